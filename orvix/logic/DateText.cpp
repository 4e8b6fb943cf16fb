/*
 * Recognises a date by matching its length and slash positions against four layouts, then checks
 * its numbers with DaysInMonth. ParseDate and CheckDate report that match, and ConvertDate
 * rewrites a matched date as eight digits in place.
 */
#include "DateText.h"

namespace {

// One accepted form: its total length, where the month and year digits begin, and how many digits
// the year has.
struct DateLayout {
    std::size_t length;
    int kind;
    bool slashed;         // "/" at positions 2 and 5
    std::size_t monthAt;  // the day is always at 0
    std::size_t yearAt;
    std::size_t yearDigits;
};

// Two layouts share length 8, and Fits tells them apart by the slashes: "01022024" is DDMMAAAA and
// "01/02/24" is DD/MM/AA.
const DateLayout kLayouts[] = {
    {6, kDateDDMMAA, false, 2, 4, 2},
    {8, kDateDDMMAAAA, false, 2, 4, 4},
    {8, kDateSlashedDDMMAA, true, 3, 6, 2},
    {10, kDateSlashedDDMMAAAA, true, 3, 6, 4},
};

struct Date {
    int kind, day, month, year;
};

// Only '0' to '9': a byte of an accented letter is no digit, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The date as the DLL takes it.
const std::size_t kConvertedChars = 8;

// Digits only: Fits has already checked every position before this is called.
int Number(const char* text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

bool Fits(const char* text, std::size_t length, const DateLayout& layout) {
    if (length != layout.length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const bool slash = layout.slashed && (i == 2 || i == 5);
        if (slash ? text[i] != '/' : !IsDigit(text[i])) return false;
    }
    return true;
}

bool Decode(const char* text, Date& date) {
    if (!text) return false;
    // No accepted date is longer than 10 characters: the text is never read past the 11th.
    std::size_t length = 0;
    while (length <= 10 && text[length]) ++length;
    for (const DateLayout& layout : kLayouts) {
        if (!Fits(text, length, layout)) continue;
        const int year = Number(text, layout.yearAt, layout.yearDigits);
        date = {layout.kind, Number(text, 0, 2), Number(text, layout.monthAt, 2),
                layout.yearDigits == 2 ? 2000 + year : year};
        // A month of 00 or 13 gets 0 days from DaysInMonth, so the day test rejects it.
        return date.year >= 1 && date.day >= 1 && date.day <= DaysInMonth(date.month, date.year);
    }
    return false;
}

}  // namespace

bool ParseDate(const char* text, int& kind) {
    Date date = {};
    if (!Decode(text, date)) return false;
    kind = date.kind;
    return true;
}

bool CheckDate(const char* text) {
    int kind = 0;
    return ParseDate(text, kind);
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ConvertDate(char* text, std::size_t size) {
    Date date = {};
    // The result needs eight digits and a terminator, hence a size of at least 9. Both checks come
    // before any write, so a rejected call leaves the text as it was.
    if (!Decode(text, date) || size <= kConvertedChars) return false;
    const int fields[] = {date.day, date.month, date.year};
    const int widths[] = {2, 2, 4};
    char* at = text;
    for (int i = 0; i < 3; ++i) {
        // Each field is written from its last digit back, so day 5 becomes "05" and "050324"
        // becomes "05032024".
        for (int digit = widths[i] - 1, value = fields[i]; digit >= 0; --digit, value /= 10)
            at[digit] = static_cast<char>('0' + value % 10);
        at += widths[i];
    }
    *at = '\0';
    return true;
}
