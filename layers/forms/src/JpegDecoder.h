#pragma once
// Decodes a JPEG picture into rows of blue, green and red bytes, as Windows
// bitmaps keep them. A damaged, cut or unsupported picture gives false (and an
// empty picture) and nothing else happens. No window here.
#include <cstddef>
#include <vector>

struct JpegPicture {
    int width = 0;
    int height = 0;
    // height rows of width * 3 bytes, top row first.
    std::vector<unsigned char> bgr;
};

// Pictures larger than this many pixels are refused before anything is allocated for them.
constexpr long long kJpegMaxPixels = 16LL * 1024 * 1024;

bool DecodeJpeg(const unsigned char* data, size_t size, JpegPicture& picture);
