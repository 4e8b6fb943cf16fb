// Windows bitmap files (.bmp) as grey pictures, for the barcodes of a printed
// detail tape. Pure logic. A bitmap a user picks is outside input: ReadBitmap
// checks its headers, sizes and palette against the file before it reads or
// allocates anything.
//
// Read: uncompressed bitmaps of 1, 4, 8, 24 or 32 bits per pixel, bottom-up
// or top-down, with the information header of Windows 3 or any later one (40
// bytes or more); 32 bits also with the bit fields of a plain BGRA layout.
// Written: 8 bits per pixel with a palette of 256 greys, bottom-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fiscal {

// Limits of a picture read: far above a scanned tape's, small enough to keep
// one picture's memory bounded.
constexpr uint32_t kMaxBitmapSide = 16384;
constexpr uint64_t kMaxBitmapPixels = 32ull << 20;

// Row by row from the top, one byte of luminance (0 black, 255 white) a pixel.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

enum class BitmapProblem {
    None,
    Header,       // no "BM", or headers shorter than they say or than a file can be
    Format,       // compressed, or bits per pixel other than those read
    Size,         // no pixel, or more than the limits
    Palette,      // more colours than the bits allow, or past the pixels' start
    Truncated,    // the pixels end before the picture does
};

std::optional<GreyPicture> ReadBitmap(const std::string& bytes, BitmapProblem* problem = nullptr);
std::string WriteBitmap(const GreyPicture& picture);

}  // namespace fiscal
