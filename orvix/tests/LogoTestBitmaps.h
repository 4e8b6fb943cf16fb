#pragma once
// BMP files for the logo tests, written byte by byte as a paint program saves
// them: a 14-byte file header, a 40-byte information header, for 1 bit per
// pixel a palette of black (0) and white (1), then the rows padded to 4 bytes.
#include <string>
#include <utility>
#include <vector>

namespace logotest {

struct TestBitmap {
    int width;
    int height;
    // Whether the pixel at (x, y), y counted from the top, is black (none when null).
    bool (*black)(int x, int y) = nullptr;
    int bitsPerPixel = 1;  // 1 or 24
    bool topDown = false;  // rows stored top row first (a negative height)
    unsigned char padding = 0x00;  // what the bytes past each row's pixels hold
    std::vector<std::pair<int, int>> dots = {};  // black pixels besides those of `black`
};

// A black-and-white image with black pixels at these places only.
TestBitmap WithDots(int width, int height, std::vector<std::pair<int, int>> dots);
// The same image stored the other way, and what the row padding holds.
TestBitmap Stored(TestBitmap bitmap, bool topDown, unsigned char padding);

std::string BitmapFile(const TestBitmap& bitmap);

}  // namespace logotest
