// What the reading dialogs show while a run works, window-free: the progress
// text the printer DLL writes, read and shown as a percentage and a bar, the
// bars that only cycle, and the port the run opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "ProgressText.h"

namespace {

TEST(ProgressText, ProgressTextsReadAndShowAsPercentages) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {{"0", "0,00%"},      {"1", "0,01%"},       {"99", "0,99%"},  {"100", "1,00%"},
                          {"1234", "12,34%"}, {"10000", "100,00%"}, {"0%", "0,00%"},  {"lixo", "0,00%"},
                          {"", "0,00%"},      {"-50", "0,00%"},     {"99999", "100,00%"}};
    for (const Case& test : cases) {
        char shown[16] = {};
        FormatProgress(ProgressValue(test.text), shown, sizeof(shown));
        EXPECT_STREQ(shown, test.shown) << test.text;
    }
}

TEST(ProgressText, ProgressBarsFollowTheirRules) {
    struct Progress {
        const char* text;
        int bar;
        const char* shown;
    };
    for (const Progress& p : {Progress{"1234", 12, "12,34%"}, Progress{"", 0, "0,00%"}, Progress{"5", 0, "0,05%"},
                              Progress{"9999", 99, "99,99%"}, Progress{"10000", 100, "100,00%"}}) {
        char shown[16] = {};
        FormatProgress(ProgressValue(p.text), shown, sizeof(shown));
        EXPECT_STREQ(shown, p.shown) << p.text;
        EXPECT_EQ(ProgressBarPosition(ProgressValue(p.text)), p.bar) << p.text;
    }
    // The fiscal memory's bar: 5, 10, ..., 100, 0, 5, ...
    const std::pair<int, int> steps[] = {{0, 5}, {5, 10}, {95, 100}, {100, 0}};
    for (const auto& [from, to] : steps) EXPECT_EQ(NextCyclingPosition(from), to);
}

TEST(ProgressText, TextsReadAsAPlainConversionDoesWithinAnInt) {
    struct Case {
        const char* text;
        int value;
        int bar;
    };
    const Case cases[] = {
        {" 1234", 1234, 12},             // leading blanks are skipped
        {"+77", 77, 0},                  // and a sign read
        {"12,5", 12, 0},                 // the number ends at the first other character
        {"2147483647", 2147483647, 100},
        {"2147483648", 2147483647, 100},  // beyond an int: the nearest int, never a wrapped value
        {"4294967297", 2147483647, 100},
        {"99999999999", 2147483647, 100},
        {"-2147483649", -2147483647 - 1, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ProgressValue(test.text), test.value) << test.text;
        EXPECT_EQ(ProgressBarPosition(ProgressValue(test.text)), test.bar) << test.text;
    }
}

TEST(ProgressText, ABufferTheDllFilledToTheEndIsReadNoFurther) {
    // The job's progress buffer followed by other digits, as fields lie in a record.
    struct Record {
        char progress[kDumpProgressSize];
        char next[4];
    } record;
    std::memcpy(record.progress, "0000001234", kDumpProgressSize);
    std::memcpy(record.next, "9999", sizeof(record.next));
    EXPECT_EQ(ReadProgress(record.progress), 1234);

    char reading[kProgressTextSize];
    std::memcpy(reading, "00000005678", kProgressTextSize);
    EXPECT_EQ(ReadProgress(reading), 5678);
    const char early[kProgressTextSize] = "42\0" "999";
    EXPECT_EQ(ReadProgress(early), 42);
}

TEST(ProgressText, PercentIsCutToItsBuffer) {
    struct Case {
        size_t size;
        const char* shown;
    };
    for (const Case& test : {Case{kPercentTextSize, "100,00%"}, Case{8, "100,00%"}, Case{4, "100"}, Case{1, ""}}) {
        char shown[kPercentTextSize + 1];
        std::memset(shown, 'x', sizeof(shown));
        FormatProgress(10000, shown, test.size);
        EXPECT_STREQ(shown, test.shown) << test.size;
        EXPECT_EQ(shown[test.size], 'x') << "written beyond the size given";
    }
}

TEST(ProgressText, ConnectionTexts) {
    EXPECT_EQ(ConnectionText(0, 115200), "Conectado na porta USB.");
    EXPECT_EQ(ConnectionText(3, 9600), "Conectado na COM3 a 9600bps.");
    EXPECT_EQ(ConnectionText(12, 38400), "Conectado na COM12 a 38400bps.");
    EXPECT_EQ(ConnectionText(4, 19200, "Conectado em COM"), "Conectado em COM4 a 19200bps.");
    EXPECT_EQ(ConnectionText(0, 9600, "Conectado em COM"), "Conectado na porta USB.");
}

}  // namespace
