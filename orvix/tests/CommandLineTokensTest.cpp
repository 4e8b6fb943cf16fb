// Orvix's command line split into its arguments and checked, without a window
// (the extraction it asks for is CommandLine's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLineRequest.h"

namespace {

// Tokens asks for slots in order until Token returns null, reading at most 20 so that it never
// asks past the request's slots. Each token is copied into a std::string while the request is
// still alive.
std::vector<std::string> Tokens(const std::string& commandLine) {
    CommandLineRequest request(commandLine.c_str());
    std::vector<std::string> tokens;
    for (int i = 0; i < 20 && request.Token(i); ++i) tokens.push_back(request.Token(i));
    return tokens;
}

using Words = std::vector<std::string>;

// Commas and runs of blanks both separate tokens. Leading dashes are dropped while inner ones
// stay, and quotes group blanks into one token. An unclosed quote runs to the end, backslashes are
// kept as they are, and an empty line gives no tokens at all.
TEST(CommandLineTokens, TokensAreSplitAsTheProgramReadsThem) {
    struct Case {
        const char* commandLine;
        Words tokens;
    };
    const Case cases[] = {
        {"orvix.exe 1 01032024 31032024 0 0 3 0 C:\\saida\\x",
         {"orvix.exe", "1", "01032024", "31032024", "0", "0", "3", "0", "C:\\saida\\x"}},
        {"orvix.exe,1,,2  3", {"orvix.exe", "1", "2", "3"}},
        {"orvix.exe -1 --5 12-34", {"orvix.exe", "1", "5", "12-34"}},
        {"\"C:\\Program Files\\orvix.exe\" 1 \"Z:\\a b\\c\"", {"C:\\Program Files\\orvix.exe", "1", "Z:\\a b\\c"}},
        {"orvix.exe \"abc def", {"orvix.exe", "abc def"}},
        {"orvix.exe \"\"\"", {"orvix.exe", "\""}},
        {"orvix.exe C:\\a b", {"orvix.exe", "C:\\a", "b"}},
        {"", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.commandLine);
        EXPECT_EQ(Tokens(test.commandLine), test.tokens);
    }
}

TEST(CommandLineTokens, ManyTokensAndLongLinesStayInsideTheRequest) {
    std::string many = "orvix.exe";
    // This builds 30 tokens, the executable followed by 1 to 29, which is more than the request
    // can hold.
    for (int i = 1; i < 30; ++i) many += " " + std::to_string(i);
    const Words tokens = Tokens(many);
    // Only the first 20 survive, the executable plus 1 to 19, so the last kept token is "19".
    ASSERT_EQ(tokens.size(), 20u);  // the request's token slots
    EXPECT_EQ(tokens.back(), "19");

    // The line is 12 + 3,000 = 3,012 characters, with the third token far longer than the limit.
    const std::string longLine = "orvix.exe 1 " + std::string(3000, 'x');
    const Words cut = Tokens(longLine);
    ASSERT_EQ(cut.size(), 3u);
    // "orvix.exe 1 " takes 12 of the 2,048 kept characters, so the third token holds the remaining
    // 2,036.
    EXPECT_EQ(cut[2].size(), 2048u - 12);  // the line is kept to 2,048 characters
}

TEST(CommandLineTokens, ArgumentsAreCheckedAndNumbersRead) {
    EXPECT_FALSE(CommandLineRequest("orvix.exe").HasArguments());
    // One argument after the executable counts as having arguments, but it is not a valid request.
    const CommandLineRequest onlyTwo("orvix.exe 2");
    EXPECT_TRUE(onlyTwo.HasArguments());
    EXPECT_FALSE(onlyTwo.IsValid());
    // Seven arguments, one short of the eight the program reads, make the request invalid.
    EXPECT_FALSE(CommandLineRequest("orvix.exe 1 01032024 31032024 0 0 3 0").IsValid());
    // A first argument of 2 is refused even with all eight present, while 10 below is accepted.
    EXPECT_FALSE(CommandLineRequest("orvix.exe 2 01032024 31032024 0 0 3 0 p").IsValid());
    // A ninth argument ("extra") is tolerated, and non-numeric text in number places does not make
    // the line invalid.
    const CommandLineRequest valid("orvix.exe 10 01032024 31032024 0 12abc x +7 p extra");
    EXPECT_TRUE(valid.IsValid());
    // TokenNumber reads leading digits. "12abc" gives 12, "x" gives 0 and "+7" gives 7, while slot
    // 12 lies past the ten tokens and gives 0.
    EXPECT_EQ(valid.TokenNumber(5), 12);
    EXPECT_EQ(valid.TokenNumber(6), 0);
    EXPECT_EQ(valid.TokenNumber(7), 7);
    EXPECT_EQ(valid.TokenNumber(12), 0);
}

}  // namespace
