#pragma once
// Reading the printer DLL's text outputs as its line-by-line C readers do, but
// in large blocks: reports and mirrors run to gigabytes, and reading them line
// by line with small reads would make every search crawl.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TextKey;

// Positioning beyond 2 GB (the 32-bit runtime's fseek stops there).
bool SeekFile(FILE* file, int64_t offset);
// The size in bytes; the file is left positioned at its end. -1 when it cannot be told.
int64_t FileSize(FILE* file);

// One read of a text line: what fgets of at most maxChars characters gives on a
// text-mode stream, without the line end. A line longer than maxChars comes in
// several pieces; a NUL ends the text as it ends a C string.
struct TextPiece {
    const char* text = nullptr;  // not terminated; valid until the next read
    size_t length = 0;
    bool endsLine = false;  // the piece took the line end (CR LF or LF)
};

class TextLineReader {
public:
    // Reads `file` from where it stands, in blocks of blockBytes. The file is open in
    // binary: the reader itself takes CR LF as one line end.
    TextLineReader(FILE* file, size_t maxChars, size_t blockBytes);

    bool Next(TextPiece& piece);

    // Reads on to the first piece holding `key` (not empty) at `fromColumn` or
    // further right, and returns its number, counting the next piece as 0;
    // -1 when no piece holds it.
    int64_t Find(const std::string& key, size_t fromColumn);

private:
    // Keeps at least a whole piece and its line end ahead, unless the file ends first.
    void Fill();
    size_t Ahead() const { return end_ - pos_; }
    // Counts the pieces of whole lines in the buffer from a line start on, to the
    // first piece holding the key (true, its number in `hit`) or to the buffer's end.
    bool ScanLines(const TextKey& key, size_t fromColumn, int64_t& number, int64_t& hit);
    int64_t PiecesOfLine(size_t start, size_t newline) const;
    // Whether the key at `at`, in the line from lineStart, stands within one piece's text at fromColumn or beyond.
    bool HoldsAt(const TextKey& key, size_t fromColumn, size_t lineStart, size_t at) const;

    FILE* file_;
    size_t maxChars_;
    size_t block_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    bool atLineStart_ = true;
};
