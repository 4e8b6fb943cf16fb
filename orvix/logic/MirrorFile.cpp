/*
 * Reads pages, runs searches and works out scroll positions in the fixed-width mirror files. Every
 * line starts at a multiple of 58 bytes, so a page is reached by one seek. The scroll helpers
 * convert between line numbers and thumb units.
 */
#include "MirrorFile.h"

#include <algorithm>
#include <cstring>

#include "TextLineReader.h"
#include "TextNumber.h"

namespace {
// Fifty of the longest reads fit in one block, so a page takes one read.
constexpr size_t kPageBlock = 64 * 1024;
}  // namespace

std::string MirrorCooKey(int coo) {
    char key[24] = {};
    // %.6d pads with zeros: 123 gives "COO:000123".
    std::snprintf(key, sizeof(key), "COO:%.6d", coo);
    return key;
}

std::string MirrorDateKey(const char* text) {
    char key[11] = {};
    // For example, "1/2/2024" becomes "  1/2/2024".
    std::snprintf(key, sizeof(key), "%10.10s", text);
    return key;
}

int MirrorCooNumber(const std::string& text) { return TextNumber(text.c_str()); }

void ReadMirrorPage(FILE* file, int64_t first, char (&page)[kMirrorPageSize]) {
    // Zeroed first, so the page is terminated, and stays empty when the seek fails. Fifty lines of
    // 56 characters plus CR LF take 2900 of the 3000 bytes.
    std::memset(page, 0, sizeof(page));
    if (!SeekFile(file, first * kMirrorLineBytes)) return;
    TextLineReader lines(file, kMirrorReadChars, kPageBlock);
    size_t used = 0;
    TextPiece piece;
    for (int i = 0; i < kMirrorPageLines && lines.Next(piece); ++i) {
        const size_t shown = std::min(piece.length, kMirrorLineChars);
        std::memcpy(page + used, piece.text, shown);
        used += shown;
        page[used++] = '\r';
        page[used++] = '\n';
    }
}

int64_t FindMirrorLine(FILE* file, const std::string& key, size_t column) {
    if (!SeekFile(file, 0)) return -1;
    return TextLineReader(file, kMirrorReadChars, kMirrorSearchBlock).Find(key, column);
}

int64_t MirrorScrollTo(MirrorScroll move, int thumb, int64_t current, int64_t records, double step) {
    switch (move) {
        case MirrorScroll::LineUp: current -= 1; break;
        case MirrorScroll::LineDown: current += 1; break;
        case MirrorScroll::PageUp: current -= 30; break;
        case MirrorScroll::PageDown: current += 30; break;
        case MirrorScroll::Track: current = static_cast<int64_t>((thumb - 1) * step) + 1; break;
        case MirrorScroll::Stay: break;
    }
    // The upper limit comes first and the lower last. With 15 records, records - 20 is -5, and the
    // max then lifts it to 1.
    current = std::min(current, records - 20);
    return std::max<int64_t>(current, 1);
}

int MirrorScrollPosition(int64_t current, double step) {
    // A file with no whole line has no step: the thumb rests at the top.
    if (step <= 0) return 1;
    return static_cast<int>(static_cast<double>(current) / step);
}
