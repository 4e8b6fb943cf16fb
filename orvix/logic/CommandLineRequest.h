#pragma once
// One extraction asked for on the command line:
//   orvix.exe 1 <start> <end> <range type> <document flags> <memory flags> <file flags> <prefix>
// The text is split in place on blanks and commas; a "-" where a token could
// begin is dropped; a token opened by a double quote runs to the next one.
// Window-free; ConsoleExtraction runs the reading it asks for.

class CommandLineRequest {
public:
    static const int kMaxCommandLine = 2048;
    static const int kTokenSlots = 20;

    explicit CommandLineRequest(const char* commandLine);

    bool HasArguments() const;
    bool IsValid() const;

    const char* Token(int index) const { return index >= 0 && index < kTokenSlots ? m_apszTokens[index] : nullptr; }
    // The token's leading decimal digits (optionally signed) as an int; 0 when there are none.
    int TokenNumber(int index) const;
    // Whether the line and the arguments of a valid request fit where they go:
    // the line into its 2,048 characters, the texts into the job's fields, the
    // numbers into an int.
    bool ArgumentsFit() const;

private:
    void Tokenize();
    bool NumberFits(int index) const;

    char m_szCommandLine[kMaxCommandLine + 1];
    char* m_apszTokens[kTokenSlots];
    bool m_bCut = false;  // the line was longer than kMaxCommandLine
};
