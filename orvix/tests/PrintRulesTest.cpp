// The print dialogs' window-free rules, as tables: the four kinds of date
// text, the calendar, the conversion to DDMMAAAA, the CRZ and COO ranges and
// the fiscal-memory report type. Expected values are written as typed and sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DateText.h"
#include "PrintRange.h"

namespace {

// A range check's answer: `wanted` (nullptr: accepted, and then the texts sent).
void ExpectCheck(const char* message, const char* wanted, const PrintRange& range, const std::string& sentStart,
                 const std::string& sentEnd) {
    // A refusal leaves the range unchecked. ASSERT_NE returns from this function on a null
    // message, so EXPECT_STREQ never gets a null.
    if (!wanted) {
        EXPECT_EQ(message, nullptr);
        EXPECT_EQ(range.start, sentStart);
        EXPECT_EQ(range.end, sentEnd);
        return;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, wanted);
}

TEST(DateTextRules, TheFourKindsAreAcceptedAndSentAsEightDigits) {
    struct Case {
        const char* typed;
        int kind;
        const char* sent;
    };
    // The kinds are 1 for six digits, 2 for eight digits, 3 for dd/mm/yy and 4 for dd/mm/yyyy. A
    // two-digit year is taken as 20yy, so "311299" is sent as 31122099, and "29/02/00" is valid
    // because 2000 is a leap year.
    const Case cases[] = {
        {"010224", 1, "01022024"},     {"01022024", 2, "01022024"},   {"01/02/24", 3, "01022024"},
        {"01/02/2024", 4, "01022024"}, {"311299", 1, "31122099"},     {"29/02/00", 3, "29022000"},
        {"15031999", 2, "15031999"},   {"28/02/1900", 4, "28021900"}, {"01010001", 2, "01010001"},
        {"31/12/9999", 4, "31129999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int kind = 0;
        EXPECT_TRUE(ParseDate(c.typed, kind));
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(CheckDate(c.typed));
        // ConvertDate rewrites the text in place, so it gets a writable buffer with room to spare.
        char text[16] = {};
        std::strcpy(text, c.typed);
        ASSERT_TRUE(ConvertDate(text, sizeof(text)));
        EXPECT_STREQ(text, c.sent);
    }
}

TEST(DateTextRules, OtherFormsAndImpossibleDatesAreRefused) {
    // The splits after \xB2 and \xB9 keep a hex escape from swallowing the digits that follow.
    const char* const refused[] = {
        "29022023",     // not a leap year
        "31042024",     // April has 30 days
        "00012024",     // day 0
        "01132024",     // month 13
        "01002024",     // month 0
        "01010000",     // year 0
        "1/2/2024",     // short fields
        "01-02-2024",   // other separators
        "01/02-2024",   // one slash
        "0102/2024",    // slash out of place
        "01022024 ",    // a blank
        " 1022024",     // a blank
        "",             // nothing
        "0102202",      // 7 digits
        "010220245",    // 9 digits
        "01/02/202",    // 9 characters
        "01/02/20245",  // 11 characters
        "29/02/1900",   // 1900 is no leap year
        "3l/12/2024",   // a letter
        "01\xB2"
        "22024",  // a superscript two is no digit
        "0\xB9"
        "022024",  // nor a superscript one
    };
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        // The sentinel 77 shows whether a refused parse writes to kind.
        int kind = 77;
        EXPECT_FALSE(CheckDate(typed));
        EXPECT_FALSE(ParseDate(typed, kind));
        EXPECT_EQ(kind, 77) << "the kind is left alone";
        char text[16] = {};
        // The buffer is zeroed and at most 15 bytes are copied, so the text stays terminated; the
        // longest refused text has 11 characters.
        std::strncpy(text, typed, sizeof(text) - 1);
        EXPECT_FALSE(ConvertDate(text, sizeof(text)));
        EXPECT_STREQ(text, typed) << "an invalid date is left as typed";
    }
}

TEST(DateTextRules, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    // These cases cover the century rules: 1900 and 2100 are divisible by 100 but not by 400 and
    // are not leap years, while 2000 and 2400 are.
    const Case years[] = {{2024, true}, {2023, false}, {2000, true}, {1900, false}, {2100, false},
                          {2400, true}, {4, true},     {1, false},   {1996, true},  {2022, false}};
    for (const Case& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInMonth(2, c.year), c.leap ? 29 : 28);
    }
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(month, 2023), lengths[month - 1]) << month;
    // A month outside 1 to 12 gives 0 days.
    EXPECT_EQ(DaysInMonth(0, 2024), 0);
    EXPECT_EQ(DaysInMonth(13, 2024), 0);
}

TEST(DateTextRules, ConversionNeedsRoomForEightDigitsAndItsEnd) {
    char text[9] = "01/02/24";
    // "01/02/24" is a valid date, but 8 bytes leave no room for eight digits and the terminator.
    // The conversion is refused and the text is left unchanged, while 9 bytes are enough.
    EXPECT_FALSE(ConvertDate(text, 8));
    EXPECT_STREQ(text, "01/02/24");
    EXPECT_TRUE(ConvertDate(text, 9));
    EXPECT_STREQ(text, "01022024");
}

TEST(PrintRangeRules, DatesAreCheckedStartFirstAndSentAsEightDigits) {
    struct Case {
        const char *start, *end;
        const char* message;  // nullptr: accepted
        const char *sentStart, *sentEnd;
    };
    const char* kStartBad = "O campo INÍCIO não contém um Data Válida.";
    const char* kEndBad = "O campo FIM não contém uma Data válida.";
    // The start is checked first, so {"1/2/2024", "x"} gets the start message although both are
    // bad. Trailing blanks make a date invalid, and the messages are compared exactly as written.
    const Case cases[] = {
        {"010224", "29/02/2024", nullptr, "01022024", "29022024"},
        {"01/02/24", "15032024", nullptr, "01022024", "15032024"},
        // Dates are not put in order: the printer judges the range.
        {"15032024", "01022024", nullptr, "15032024", "01022024"},
        {"29022023", "01032023", kStartBad, "", ""},
        {"", "", kStartBad, "", ""},
        {"01022024", "31042024", kEndBad, "", ""},
        {"01022024", "", kEndBad, "", ""},
        {"1/2/2024", "x", kStartBad, "", ""},
        {"01022024", "01/02/2024      ", kEndBad, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        PrintRange range;
        ExpectCheck(CheckDateRange(c.start, c.end, range), c.message, range, c.sentStart, c.sentEnd);
    }
}

TEST(PrintRangeRules, CrzRangesAreDigitsNotZeroAndInOrder) {
    struct Case {
        const char *start, *end;
        const char* message;
    };
    const char* kStartBad = "O campo INÍCIO não contém um CRZ.";
    const char* kEndBad = "O campo FIM não contém um CRZ.";
    const char* kZero = "O valor do CRZ tem que ser diferente de zero.";
    const char* kOrder = "O CRZ do campo FIM não pode ser menor que o do campo INÍCIO.";
    // A start that isn't digits is reported before the end, then the zero check runs, then the
    // order check. The order is numeric, so "00010" is 10, which is above 9 and refused. An empty
    // text passes the digit test but counts as zero, and 16 characters are refused as not a CRZ.
    const Case cases[] = {
        {"3", "5", nullptr},
        {"0003", "05", nullptr},
        {"7", "7", nullptr},
        {"000000000000009", "10", nullptr},
        {"999999999999999", "999999999999999", nullptr},
        {"0001", "0000", kZero},
        {"0", "5", kZero},
        {"", "5", kZero},  // an empty start passes the digit test
        {"5", "", kZero},
        {"5", "3", kOrder},
        {"10", "9", kOrder},
        {"00010", "9", kOrder},
        {"3a", "5", kStartBad},
        {" 3", "5", kStartBad},
        {"-3", "5", kStartBad},
        {"3", "5 ", kEndBad},
        {"x", "y", kStartBad},
        {"1234567890123456", "1234567890123456", kStartBad},  // longer than the edit holds
        {"1", "1234567890123456", kEndBad},
        {"\xB9", "5", kStartBad},  // a superscript one is no digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        PrintRange range;
        // Sent as typed, leading zeros kept.
        ExpectCheck(CheckCrzRange(c.start, c.end, range), c.message, range, c.start, c.end);
    }
}

TEST(PrintRangeRules, CooRangesNeedOnlyDigits) {
    struct Case {
        const char *start, *end;
        const char* message;
    };
    const char* kStartBad = "O campo INÍCIO não contém um COO.";
    const char* kEndBad = "O campo FIM não contém um COO.";
    // Only the digit test and the 16-character limit apply here. Order and emptiness are not
    // checked.
    const Case cases[] = {
        {"000010", "000005", nullptr},  // an end below the start is the printer's to judge
        {"", "", nullptr},              // so are empty fields
        {"0", "0", nullptr},
        {"12", "34", nullptr},
        {"12a", "34", kStartBad},
        {"12", "3 4", kEndBad},
        {"1234567890123456", "1", kStartBad},
        {"\xB2", "1", kStartBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        PrintRange range;
        ExpectCheck(CheckCooRange(c.start, c.end, range), c.message, range, c.start, c.end);
    }
}

TEST(PrintRangeRules, FiscalMemoryReportTypeFromRangeSimplifiedAndMirror) {
    struct Case {
        bool byCrz, simplified, mirror;
        int type;
    };
    // The base is 4 for a CRZ range and 5 for a date range. Simplified adds 2 and mirror adds 12,
    // so a simplified mirror report by date is 5+2+12=19.
    const Case cases[] = {
        {true, false, false, 4},  {true, true, false, 6},  {true, false, true, 16},  {true, true, true, 18},
        {false, false, false, 5}, {false, true, false, 7}, {false, false, true, 17}, {false, true, true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int type = FiscalMemoryReportType(c.byCrz, c.simplified, c.mirror);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(IsMirrorReport(type), c.mirror);
    }
}

}  // namespace
