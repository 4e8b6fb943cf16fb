// The mirror files' arithmetic and searches, window-free: scrolling over a file
// of any size, the search keys, and the first line holding a key whichever
// way the processor scans.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "MirrorFile.h"
#include "MirrorLines.h"
#include "TextScan.h"

using orvixtest::MirrorLine;
using orvixtest::NumberedMirror;
using orvixtest::kCooColumn;

namespace {

// A temporary file holding the bytes, open for reading from its start; removed when closed.
std::FILE* FileOf(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    if (!file) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

}  // namespace

TEST(MirrorFile, ScrollArithmetic) {
    struct Case {
        int64_t records;
        int64_t current;
        MirrorScroll move;
        int thumb;
        int64_t line;
        int position;
    } const cases[] = {
        {1000, 1, MirrorScroll::Track, 101, 11, 110},      // 100 x 0.1 + 1
        {1000, 1, MirrorScroll::Track, 10001, 980, 9800},  // the last page
        {1000, 975, MirrorScroll::PageDown, 0, 980, 9800},
        {1000, 500, MirrorScroll::PageUp, 0, 470, 4700},
        {1000, 500, MirrorScroll::LineDown, 0, 501, 5010},
        {1000, 1, MirrorScroll::LineUp, 0, 1, 10},
        {1000, 20, MirrorScroll::Stay, 0, 20, 200},  // thumb release, top, bottom, end of scroll
        {15, 1, MirrorScroll::PageDown, 0, 1, 666},
        {15, 1, MirrorScroll::Track, 10001, 1, 666},
        {0, 1, MirrorScroll::Track, 5000, 1, 1},  // no whole line: no step, the thumb at the top
    };
    // The step is worked out once per file size, because both the move and the bar position are
    // derived from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " lines, from " << c.current);
        const double step = MirrorScrollStep(c.records);
        const int64_t line = MirrorScrollTo(c.move, c.thumb, c.current, c.records, step);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(MirrorScrollPosition(line, step), c.position);
    }
}

// COO keys are zero-padded to six digits and longer numbers are kept whole. Date keys are
// right-aligned to ten characters, or cut to their first ten.
TEST(MirrorFile, SearchKeys) {
    EXPECT_EQ(MirrorCooKey(123), "COO:000123");
    EXPECT_EQ(MirrorCooKey(1234567), "COO:1234567");
    EXPECT_EQ(MirrorDateKey("1/2/2024"), "  1/2/2024");
    EXPECT_EQ(MirrorDateKey("01/02/2024 10:00"), "01/02/2024");
    // Only the leading digits count: text with no digits gives 0, and a number past the int range
    // gives INT_MAX.
    const std::pair<const char*, int> numbers[] = {{"123", 123}, {"abc", 0}, {"12ab", 12}, {"99999999999", INT_MAX}};
    for (const auto& [text, number] : numbers) EXPECT_EQ(MirrorCooNumber(text), number) << text;
}

TEST(MirrorFile, SearchFindsTheFirstLineHoldingTheKey) {
    const std::string coo = "COO:000123";
    struct Case {
        const char* what;
        std::string file;
        std::string key;
        size_t column;
        int64_t line;
    } const cases[] = {
        {"line 500 of 1000", NumberedMirror(1000, {{500, coo}, {700, coo}}), coo, kCooColumn, 500},
        {"COO at column 44", NumberedMirror(3) + std::string(44, ' ') + coo + "  \r\n", coo, kCooColumn, -1},
        {"COO at column 46", NumberedMirror(3) + std::string(46, ' ') + coo + "\r\n", coo, kCooColumn, 3},
        {"short line", NumberedMirror(3) + "CUPOM " + coo + "\r\n", coo, kCooColumn, -1},
        {"another number", NumberedMirror(5, {{2, "COO:000124"}, {3, "COO:00123"}}), coo, kCooColumn, -1},
        {"key ending the line", NumberedMirror(2) + std::string(46, ' ') + coo, coo, kCooColumn, 2},
        {"NUL before the key", NumberedMirror(2) + std::string(10, ' ') + '\0' + std::string(35, ' ') + coo + "\r\n",
         coo, kCooColumn, -1},
        {"a 2100-character line reads as three", std::string(2100, '=') + "\r\n" + NumberedMirror(20, {{19, coo}}),
         coo, kCooColumn, 22},
        {"a 2043-character line and CR LF reads as two", std::string(2043, '=') + "\r\n" + MirrorLine("", coo), coo,
         kCooColumn, 2},
        {"twenty thousand empty lines", std::string(20000, '\n') + MirrorLine("", coo), coo, kCooColumn, 20000},
        {"key across the 1022nd character", std::string(1017, '=') + coo + "\r\n", coo, 0, -1},
        {"date anywhere in the line", NumberedMirror(6, {{2, "01/02/2024"}, {4, "  1/2/2024"}}),
         MirrorDateKey("1/2/2024"), 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case runs under each scan that UseTextScan accepts, and scans the processor cannot
        // use are skipped, so all available scans must agree.
        for (const TextScan scan : {TextScan::Portable, TextScan::Sse2, TextScan::Avx2}) {
            if (!UseTextScan(scan)) continue;
            // A fresh stream is opened for each scan, since a search reads the stream forward from
            // its start.
            std::FILE* file = FileOf(c.file);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(FindMirrorLine(file, c.key, c.column), c.line) << "scan " << static_cast<int>(scan);
            std::fclose(file);
        }
    }
    EXPECT_EQ(MirrorPageAround(500), 490);
    EXPECT_EQ(MirrorPageAround(4), 0);
}
