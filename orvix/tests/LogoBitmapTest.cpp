// The logo's window-free rules, as tables: which files are bitmaps that load,
// how a black-and-white image becomes the printer's blocks, what is sent of
// them and the size class. Expected texts are written as the printer reads them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "BoundedText.h"
#include "LogoBitmap.h"
#include "LogoTestBitmaps.h"

using logotest::BitmapFile;
using logotest::Stored;
using logotest::TestBitmap;
using logotest::WithDots;

namespace {

const std::string kBlankBlock(3456, '0');

std::optional<LogoBitmapInfo> Info(const std::string& file) {
    return ReadLogoBitmapInfo(reinterpret_cast<const unsigned char*>(file.data()), file.size(), file.size());
}

// The file with a little-endian value written over `bytes` of its bytes from `at`.
std::string Patched(std::string file, size_t at, std::uint32_t value, int bytes = 4) {
    std::string field;
    for (int i = 0; i < bytes; ++i) field += static_cast<char>(value >> (8 * i) & 0xFF);
    return file.replace(at, field.size(), field);
}

struct Converted {
    bool ok = false;
    std::string blocks[kLogoBlockCount];
};

// The file read, laid out and converted as the dialog does it.
Converted Convert(const std::string& file) {
    Converted result;
    const auto info = Info(file);
    if (!info) return result;
    LogoBits bits;
    if (!LayLogoRows(*info, reinterpret_cast<const unsigned char*>(file.data()), file.size(), bits)) return result;
    LogoBlocks blocks;
    result.ok = ConvertLogoBits(bits, info->width, info->height, LogoStride(info->width), blocks);
    for (size_t b = 0; b < kLogoBlockCount; ++b) result.blocks[b] = blocks[b];
    return result;
}

// Six digits of one column of a block.
std::string Column(const std::string& block, int column) { return block.substr(static_cast<size_t>(column) * 6, 6); }


TEST(LogoConfigRules, OnlyLoadableBitmapsAreRead) {
    const std::string mono = BitmapFile(WithDots(16, 3, {{0, 0}}));  // 62 bytes of headers and palette, rows of 4
    const std::string colour = BitmapFile({5, 2, nullptr, 24});      // rows of 15 bytes padded to 16
    std::string core = "BM";
    core += std::string(8, '\0') + std::string("\x20\0\0\0", 4);  // rows at 32, after a palette of two 3-byte colours
    core += std::string("\x0C\0\0\0\x08\0\x02\0\x01\0\x01\0", 12) + std::string("\0\0\0\xFF\xFF\xFF", 6);
    core += std::string("\x7F\0\0\0\xFE\0\0\0", 8);
    struct Loads {
        const char* name;
        std::string file;
        int width, height, bits;
        bool topDown;
        std::uint64_t offset, rowBytes;
    };
    const Loads loads[] = {
        {"1 bit, bottom-up", mono, 16, 3, 1, false, 62, 4},
        {"1 bit, top-down", BitmapFile({16, 3, nullptr, 1, true}), 16, 3, 1, true, 62, 4},
        {"24 bits", colour, 5, 2, 24, false, 54, 16},
        {"old 12-byte header", core, 8, 2, 1, false, 32, 4},
    };
    for (const Loads& c : loads) {
        SCOPED_TRACE(c.name);
        const auto info = Info(c.file);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
        EXPECT_EQ(info->bitsPerPixel, c.bits);
        EXPECT_EQ(info->topDown, c.topDown);
        EXPECT_EQ(info->pixelOffset, c.offset);
        EXPECT_EQ(info->fileRowBytes, c.rowBytes);
    }
    const struct {
        const char* name;
        std::string file;
    } refusals[] = {
        {"another signature", Patched(mono, 0, 'B' | 'A' << 8, 2)},
        {"cut inside the rows", mono.substr(0, mono.size() - 1)},
        {"cut inside the header", mono.substr(0, 30)},
        {"unknown header size", Patched(mono, 14, 64)},
        {"header larger than the file", Patched(mono, 14, 0xFFFFFFF0u)},
        {"two planes", Patched(mono, 26, 2, 2)},
        {"1 bit compressed", Patched(mono, 30, 1)},
        {"RLE with 24 bits", Patched(colour, 30, 1)},
        {"unknown depth", Patched(mono, 28, 2, 2)},
        {"no width", Patched(mono, 18, 0)},
        {"negative width", Patched(mono, 18, 0xFFFFFFF0u)},
        {"no height", Patched(mono, 22, 0)},
        {"lowest height", Patched(mono, 22, 0x80000000u)},
        {"rows inside the header", Patched(mono, 10, 20)},
        {"rows past the end", Patched(mono, 10, 0xFFFFFF00u)},
        {"rows that cannot exist", Patched(Patched(Patched(colour, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF), 28, 32, 2)},
    };
    for (const auto& c : refusals) EXPECT_FALSE(Info(c.file).has_value()) << c.name;
}

TEST(LogoConfigRules, ALargeColourFileIsJudgedByItsHeaders) {
    // Only the start of a big file is read; its headers still tell its size and depth.
    const std::string file = BitmapFile({600, 50, nullptr, 24});
    const auto info = ReadLogoBitmapInfo(reinterpret_cast<const unsigned char*>(file.data()), 100, file.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 600);
    EXPECT_EQ(info->bitsPerPixel, 24);
    // A black-and-white image whose rows were not read cannot be laid out.
    const std::string mono = BitmapFile({100, 50, nullptr});
    const auto monoInfo = ReadLogoBitmapInfo(reinterpret_cast<const unsigned char*>(mono.data()), 100, mono.size());
    ASSERT_TRUE(monoInfo);
    LogoBits bits;
    EXPECT_FALSE(LayLogoRows(*monoInfo, reinterpret_cast<const unsigned char*>(mono.data()), 100, bits));
}

TEST(LogoConfigRules, RowsAreLaidOutTopRowFirstWithOnlyTheImagesBytes) {
    // 12 x 3, the row padding all zeros (dots, if it were read); a dot at the top left and the bottom right.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const std::string file = BitmapFile(Stored(WithDots(12, 3, {{0, 0}, {11, 2}}), topDown, 0x00));
        const auto info = Info(file);
        ASSERT_TRUE(info);
        LogoBits bits;
        ASSERT_TRUE(LayLogoRows(*info, reinterpret_cast<const unsigned char*>(file.data()), file.size(), bits));
        EXPECT_EQ(LogoStride(12), 4u);
        const unsigned char expected[] = {
            0x7F, 0xFF, 0xFF, 0xFF,  // top row: the dot, then the 4 bits past the width set, then no padding
            0xFF, 0xFF, 0xFF, 0xFF,  //
            0xFF, 0xEF, 0xFF, 0xFF,  // bottom row: the dot in column 11
            0xFF, 0xFF, 0xFF, 0xFF,  // no image row here
        };
        EXPECT_EQ(std::memcmp(bits, expected, sizeof(expected)), 0);
        EXPECT_EQ(bits[kLogoBitsSize - 1], 0xFF);
    }
}

TEST(LogoConfigRules, StridesAreRoundedUpToFourBytes) {
    const struct {
        int width;
        size_t stride;
    } cases[] = {{1, 4}, {8, 4}, {32, 4}, {33, 8}, {100, 16}, {480, 60}, {575, 72}};
    for (const auto& c : cases) EXPECT_EQ(LogoStride(c.width), c.stride) << c.width;
}

TEST(LogoConfigRules, ImagesBecomeBandsOfColumns) {
    TestBitmap columnZero{32, 30, [](int x, int) { return x == 0; }};
    struct Case {
        const char* name;
        TestBitmap bitmap;
        size_t bands;                                    // blocks with data; the rest are 3456 "0"
        size_t length;                                   // of each data block
        std::vector<std::pair<int, std::string>> block1;  // (column, digits) of the first block
        int lastBand;                                    // a band whose column 2 is checked
        std::string lastBandColumn2;
    };
    const Case cases[] = {
        {"one dot", WithDots(1, 1, {{0, 0}}), 1, 12, {{0, "800000"}, {1, "000000"}}, 0, ""},
        {"width 8, zero padding", WithDots(8, 1, {{0, 0}, {7, 0}}), 1, 54,
         {{0, "800000"}, {1, "000000"}, {7, "800000"}, {8, "000000"}}, 0, ""},
        {"width 5, rows 8 and 23", WithDots(5, 24, {{4, 8}, {3, 23}, {2, 0}}), 1, 36,
         {{2, "800000"}, {3, "000001"}, {4, "008000"}, {5, "000000"}}, 0, ""},
        {"width 32: the next row's first byte is not a column", columnZero, 2, 198,
         {{0, "ffffff"}, {31, "000000"}, {32, "000000"}}, 1, "000000"},
        {"top-down", Stored(WithDots(5, 24, {{4, 8}, {3, 23}, {2, 0}}), true, 0xFF), 1, 36,
         {{2, "800000"}, {3, "000001"}, {4, "008000"}, {5, "000000"}}, 0, ""},
        {"144 rows: six bands", WithDots(9, 144, {{2, 143}}), 6, 60, {{2, "000000"}}, 5, "000001"},
        {"145 rows: seven bands", WithDots(9, 145, {{2, 144}}), 7, 60, {{2, "000000"}}, 6, "800000"},
        {"168 rows, width 100", WithDots(100, 168, {{2, 167}}), 7, 606, {{100, "000000"}}, 6, "000001"},
        {"575 x 168", WithDots(575, 168, {{574, 0}}), 7, 3456, {{574, "800000"}, {575, "000000"}}, 6, "000000"},
        {"480 x 100", WithDots(480, 100, {{2, 99}}), 5, 2886, {{480, "000000"}}, 4, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Converted converted = Convert(BitmapFile(c.bitmap));
        ASSERT_TRUE(converted.ok);
        for (size_t b = 0; b < kLogoBlockCount; ++b) {
            SCOPED_TRACE("block " + std::to_string(b + 1));
            if (b < c.bands) {
                EXPECT_EQ(converted.blocks[b].size(), c.length);
            } else {
                EXPECT_EQ(converted.blocks[b], kBlankBlock);
            }
            EXPECT_EQ(converted.blocks[b].find_first_not_of("0123456789abcdef"), std::string::npos);
        }
        for (const auto& column : c.block1) EXPECT_EQ(Column(converted.blocks[0], column.first), column.second);
        if (!c.lastBandColumn2.empty()) {
            EXPECT_EQ(Column(converted.blocks[c.lastBand], 2), c.lastBandColumn2);
        }
    }
}

TEST(LogoConfigRules, TheSameImageStoredEitherWayGivesTheSameBlocks) {
    // Every column of a different pattern, so a swapped column or row would show.
    const TestBitmap pattern{37, 50, [](int x, int y) { return (x * 7 + y * 3) % 5 == 0; }};
    const Converted bottomUp = Convert(BitmapFile(pattern));
    const Converted topDown = Convert(BitmapFile(Stored(pattern, true, 0x5A)));
    ASSERT_TRUE(bottomUp.ok);
    ASSERT_TRUE(topDown.ok);
    for (size_t b = 0; b < kLogoBlockCount; ++b) EXPECT_EQ(bottomUp.blocks[b], topDown.blocks[b]) << b;
    // (0,0) (5,0) (1,1) ... : column 0 has dots in rows 0, 5, 10, 15, 20 of the first band.
    EXPECT_EQ(Column(bottomUp.blocks[0], 0), "842108");
    EXPECT_EQ(Column(bottomUp.blocks[0], 1), "421084");
}

TEST(LogoConfigRules, SizesOutsideTheBuffersAreRefused) {
    LogoBits bits;
    std::memset(bits, 0, sizeof(bits));
    const struct {
        int width, height;
        size_t stride;
    } cases[] = {{0, 10, 4}, {576, 10, 72}, {10, 0, 4}, {10, 169, 4}, {100, 10, 12}, {575, 168, 80}};
    for (const auto& c : cases) {
        LogoBlocks blocks;
        EXPECT_FALSE(ConvertLogoBits(bits, c.width, c.height, c.stride, blocks)) << c.width << "x" << c.height;
        for (size_t b = 0; b < kLogoBlockCount; ++b) EXPECT_EQ(blocks[b][0], '\0');
    }
}

TEST(LogoConfigRules, BlockSixIsMarkedAfterADottedBlockFive) {
    const std::string dotted = "000000" "000010", blank = "000000" "000000", marked = "800000" "000000";
    struct Case {
        const char* name;
        std::string fifth, sixth, sentSixth;
    };
    const Case cases[] = {
        {"dots in 5, none in 6", dotted, blank, marked},
        {"none in 5", blank, blank, blank},
        {"dots in both", dotted, "000a00000000", "000a00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogoBlocks blocks = {};
        for (size_t b = 0; b < kLogoBlockCount; ++b) CopyText(blocks[b], "0" + std::to_string(b + 1) + "0000");
        CopyText(blocks[4], c.fifth);
        CopyText(blocks[5], c.sixth);
        const auto sent = LogoBlocksToSend(blocks);
        EXPECT_EQ(sent[4], c.fifth);
        EXPECT_EQ(sent[5], c.sentSixth);
        for (size_t b : {0, 1, 2, 3, 6}) EXPECT_EQ(sent[b], "0" + std::to_string(b + 1) + "0000");
        EXPECT_EQ(std::string(blocks[5]), c.sixth);  // the block itself is kept as converted
    }
}

TEST(LogoConfigRules, SizeClassFollowsTheLastTextSent) {
    const struct {
        bool wide;
        size_t length;
        int sizeClass;
    } cases[] = {{true, 606, 1},   {true, 720, 1},   {true, 721, 2},  {true, 1872, 2}, {true, 1873, 3},
                 {true, 3456, 3},  {false, 606, 1},  {false, 1476, 1}, {false, 1477, 2}, {false, 3456, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(LogoSizeClass(c.wide, c.length), c.sizeClass) << (c.wide ? "wide " : "other ") << c.length;
}

}  // namespace
