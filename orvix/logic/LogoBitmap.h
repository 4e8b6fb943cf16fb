#pragma once
// The printer's logo, made from a black-and-white BMP file: the file's
// headers checked, its rows laid out top row first, and the logo text the
// printer takes (bands of 24 dot rows, each column a 24-bit value written as
// six hexadecimal digits); then what is sent of it and the size class that
// switches it on. No window is needed for any of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The largest logo: 575 x 168 pixels on printers of the wide kind, 480 x 168 on the others.
constexpr int kLogoMaxWidthWide = 575;
constexpr int kLogoMaxWidthOther = 480;
constexpr int kLogoMaxHeight = 168;
constexpr int kLogoBandRows = 24;
// One block of text per band; the eighth is never sent.
constexpr std::size_t kLogoBlockCount = 8;
constexpr std::size_t kLogoSentBlockCount = 7;
// 576 columns of six digits, the most a block holds.
constexpr std::size_t kLogoBlockChars = 3456;
// The rows of the largest image, 72 bytes each, and one byte more.
constexpr std::size_t kLogoBitsSize = 12097;

using LogoBlocks = char[kLogoBlockCount][kLogoBlockChars + 1];
using LogoBits = unsigned char[kLogoBitsSize];

// What a BMP file's headers say.
struct LogoBitmapInfo {
    int width = 0;
    int height = 0;  // rows, whichever way the file holds them
    int bitsPerPixel = 0;
    bool topDown = false;            // the file holds its top row first
    std::uint64_t pixelOffset = 0;   // where the rows start in the file
    std::uint64_t fileRowBytes = 0;  // one row in the file, padded to 4 bytes
};

// The headers of a BMP file of fileSize bytes, of which data holds the first
// size. Nothing when it is no bitmap that can be loaded: another signature, a
// damaged header, an unknown compression, or rows beyond the end of the file.
// A 1-bit-per-pixel image must be uncompressed.
std::optional<LogoBitmapInfo> ReadLogoBitmapInfo(const unsigned char* data, std::size_t size,
                                                 std::uint64_t fileSize);

// The row length of the laid-out image: the width in bytes, rounded up to a multiple of 4.
std::size_t LogoStride(int width);

// Lays the image's rows into bits, top row first and LogoStride(width) bytes a
// row: only the image's own bytes of each row, with the bits past the width
// set; 0xFF everywhere else. False (bits all 0xFF) unless the image has 1 bit
// per pixel, is at most 575 x 168, and its rows lie in data.
bool LayLogoRows(const LogoBitmapInfo& info, const unsigned char* data, std::size_t size, LogoBits& bits);

// The logo text of each band b below height / 24 rounded up: for each column
// from 0 to the width (the one just past the image is always blank), six
// lower-case hexadecimal digits of the band's 24 rows, the top row in the
// highest bit; a pixel bit of 0 is a dot. Rows below the image come from the
// 0xFF fill. The blocks after the last band hold 3456 "0". False (every block
// empty) when the sizes do not fit bits or a block.
bool ConvertLogoBits(const LogoBits& bits, int width, int height, std::size_t stride, LogoBlocks& blocks);

// The texts sent as blocks 1 to 7: each block's own, except that block 6 goes
// with "8" as its first character when block 5 holds a dot and block 6 none.
std::array<std::string, kLogoSentBlockCount> LogoBlocksToSend(const LogoBlocks& blocks);

// The size class the logo is switched on with, from the length of the last
// text sent: on the wide kind up to 720 gives 1, up to 1872 gives 2, longer 3;
// on the other kind up to 1476 gives 1, longer 2.
int LogoSizeClass(bool wideKind, std::size_t lastLength);
