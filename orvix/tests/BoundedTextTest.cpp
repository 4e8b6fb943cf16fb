// The text helpers every unit uses: the bounded copy into fixed buffers and the trimming of typed texts.
#include <gtest/gtest.h>

#include <string>

#include "BoundedText.h"
#include "TextTrim.h"

namespace {

TEST(BoundedText, CopiesCutTerminatesAndClearsTheRest) {
    struct Case {
        const char* text;
        const char* kept;
        bool fitted;
    };
    const Case cases[] = {
        {"", "", true},
        {"abc", "abc", true},
        {"abcde", "abcde", true},   // five characters and the terminator: exactly full
        {"abcdef", "abcde", false},  // one too many is cut
        {"abcdefghij", "abcde", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[6];
        std::string(sizeof(buffer), 'x').copy(buffer, sizeof(buffer));
        EXPECT_EQ(CopyText(buffer, c.text), c.fitted);
        EXPECT_STREQ(buffer, c.kept);
        // Nothing of what the buffer held before shows after the text.
        for (size_t i = std::string(c.kept).size(); i < sizeof(buffer); ++i) EXPECT_EQ(buffer[i], '\0') << i;
    }
}

TEST(BoundedText, SizeGivenByTheCallerIsKeptTo) {
    char buffer[8] = "1234567";
    EXPECT_FALSE(CopyText(buffer, 4, "abcdef"));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '5') << "bytes beyond the size given stay untouched";
    EXPECT_TRUE(CopyText(buffer, 1, ""));
    EXPECT_FALSE(CopyText(buffer, 0, "a"));
    EXPECT_EQ(buffer[0], '\0');
}

TEST(BoundedText, TrimCutsOnlyTheEnds) {
    struct Case {
        const char* text;
        const char* blanks;
        const char* trimmed;
    };
    const Case cases[] = {
        {"  12032024 ", " ", "12032024"},
        {" 12 03 ", " ", "12 03"},          // inner blanks stay
        {"\t12\r\n", " ", "\t12\r\n"},      // spaces only, unless told
        {"\t 12 \r\n", " \t\r\n", "12"},
        {"   ", " ", ""},
        {"", " ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimSpaces(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(TrimSpaces(" 7 "), "7");
}

}  // namespace
