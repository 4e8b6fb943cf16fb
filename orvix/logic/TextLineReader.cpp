#include "TextLineReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "TextScan.h"

bool SeekFile(FILE* file, int64_t offset) {
#if defined(_WIN32)
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

int64_t FileSize(FILE* file) {
#if defined(_WIN32)
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    return _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    return ftello(file);
#endif
}

namespace {

// The search looks at the text 64 bytes (a group) at a time.
constexpr size_t kGroup = 64;
constexpr size_t kNoGroup = static_cast<size_t>(-1);
// Bytes beyond the data that the scanner may read (it compares 16 at a time).
constexpr size_t kSlack = 64;

// Blanks and digits fill reports; letters less so; punctuation least.
int Rarity(char c) {
    if (c == ' ') return 0;
    if (c >= '0' && c <= '9') return 1;
    const char lower = static_cast<char>(c | 0x20);
    if (lower >= 'a' && lower <= 'z') return 2;
    return 3;
}

// The rarest character but the one at `skip` (`skip` itself when there is no other).
size_t RarestExcept(const std::string& text, size_t skip) {
    size_t best = skip;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != skip && (best == skip || Rarity(text[i]) > Rarity(text[best]))) best = i;
    }
    return best;
}

int LowestBit(uint64_t bits) { return __builtin_ctzll(bits); }
int HighestBit(uint64_t bits) { return 63 - __builtin_clzll(bits); }

}  // namespace

TextLineReader::TextLineReader(FILE* file, size_t maxChars, size_t blockBytes)
    : file_(file), maxChars_(maxChars), block_(std::max(blockBytes, 2 * (maxChars + 1))), buffer_(block_ + kSlack) {}

void TextLineReader::Fill() {
    // A piece needs up to maxChars characters and the LF after them in sight.
    if (eof_ || Ahead() > maxChars_) return;
    std::memmove(buffer_.data(), buffer_.data() + pos_, Ahead());
    end_ -= pos_;
    pos_ = 0;
    while (!eof_ && end_ < block_) {
        const size_t got = std::fread(buffer_.data() + end_, 1, block_ - end_, file_);
        if (got == 0) eof_ = true;
        end_ += got;
    }
}

bool TextLineReader::Next(TextPiece& piece) {
    Fill();
    if (Ahead() == 0) return false;
    const char* start = buffer_.data() + pos_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', std::min(Ahead(), maxChars_ + 1)));
    size_t length = std::min(Ahead(), maxChars_);
    size_t used = length;
    bool endsLine = false;
    if (newline) {
        size_t content = static_cast<size_t>(newline - start);
        if (content > 0 && start[content - 1] == '\r') --content;
        if (content < maxChars_) {
            length = content;
            used = static_cast<size_t>(newline - start) + 1;
            endsLine = true;
        }
    }
    pos_ += used;
    atLineStart_ = endsLine;
    if (const void* nul = std::memchr(start, '\0', length)) length = static_cast<size_t>(static_cast<const char*>(nul) - start);
    piece.text = start;
    piece.length = length;
    piece.endsLine = endsLine;
    return true;
}

int64_t TextLineReader::PiecesOfLine(size_t start, size_t newline) const {
    const size_t raw = newline - start;
    if (raw < maxChars_) return 1;
    const size_t content = raw - (buffer_[newline - 1] == '\r' ? 1 : 0);
    return static_cast<int64_t>(content / maxChars_ + 1);
}

bool TextLineReader::HoldsAt(const TextKey& key, size_t fromColumn, size_t lineStart, size_t at) const {
    const char* base = buffer_.data();
    const size_t length = key.length;
    const size_t offset = at - lineStart;
    const size_t column = offset % maxChars_;
    if (column < fromColumn || column + length > maxChars_) return false;
    // A CR just before the LF is part of the line end, not of the text.
    if (base[at + length - 1] == '\r' && base[at + length] == '\n') return false;
    return std::memchr(base + lineStart + (offset - column), '\0', column + length) == nullptr;
}

bool TextLineReader::ScanLines(const TextKey& key, size_t fromColumn, int64_t& number, int64_t& hit) {
    const TextScanner& scanner = CurrentTextScanner();
    const char* base = buffer_.data();
    const size_t length = key.length;
    // A group is looked at while its sifted places, the key from them and the byte after are in the buffer.
    if (end_ < pos_ + kGroup + length) return false;
    const size_t last = end_ - kGroup - length;
    // Groups are passed over counting one piece per line end while a line end
    // comes often enough that no line can reach maxChars; else looked at closely.
    const int limit = maxChars_ > 2 * kGroup ? static_cast<int>((maxChars_ - (kGroup - 1)) / kGroup) : 0;
    int quiet = 0;
    size_t lineStart = pos_;
    uint64_t ends = 0, candidates = 0;
    auto countLines = [&](uint64_t lineEnds, size_t group) {
        for (; lineEnds; lineEnds &= lineEnds - 1) {
            const size_t newline = group + static_cast<size_t>(LowestBit(lineEnds));
            number += PiecesOfLine(lineStart, newline);
            lineStart = newline + 1;
        }
    };
    for (size_t group = pos_; group <= last; group += kGroup) {
        if (quiet < limit) {
            size_t lastEndGroup = kNoGroup;
            group = scanner.skim(base, group, last, key, limit, quiet, number, lastEndGroup);
            if (lastEndGroup != kNoGroup) {
                scanner.masks(base + lastEndGroup, key, ends, candidates);
                lineStart = lastEndGroup + static_cast<size_t>(HighestBit(ends)) + 1;
            }
            if (group > last) break;
        }
        scanner.masks(base + group, key, ends, candidates);
        quiet = ends ? 0 : quiet + 1;
        while (candidates) {
            const size_t at = group + static_cast<size_t>(LowestBit(candidates));
            candidates &= candidates - 1;
            if (std::memcmp(base + at, key.text, length) != 0) continue;
            const uint64_t before = ends & ((uint64_t{1} << (at - group)) - 1);
            ends &= ~before;
            countLines(before, group);
            if (HoldsAt(key, fromColumn, lineStart, at)) {
                hit = number + static_cast<int64_t>((at - lineStart) / maxChars_);
                return true;
            }
        }
        countLines(ends, group);
    }
    // The line not yet ended is read piece by piece.
    pos_ = lineStart;
    return false;
}

int64_t TextLineReader::Find(const std::string& text, size_t fromColumn) {
    // A piece's text never holds a line end.
    if (text.find('\n') != std::string::npos) return -1;
    // The rarest character and the last (a counter's or a date's, which changes most) sift.
    const size_t firstAt = RarestExcept(text, text.size());
    const size_t secondAt = text.size() - 1 != firstAt ? text.size() - 1 : RarestExcept(text, firstAt);
    const TextKey key{text.data(), text.size(), text[firstAt], firstAt, text[secondAt], secondAt};
    int64_t number = 0;
    for (;;) {
        Fill();
        int64_t hit = 0;
        if (atLineStart_ && ScanLines(key, fromColumn, number, hit)) return hit;
        TextPiece piece;
        if (!Next(piece)) return -1;
        if (piece.length > fromColumn &&
            std::string_view(piece.text + fromColumn, piece.length - fromColumn).find(text) != std::string_view::npos)
            return number;
        ++number;
    }
}
