/*
 * Builds BMP files in memory for tests, byte by byte: WithDots and Stored fill in a TestBitmap,
 * and BitmapFile turns it into a file string. BitmapFile writes the headers with Put16 and Put32,
 * which store each field least significant byte first. It then writes the rows, asking IsDot for
 * the colour of each pixel.
 */
#include "LogoTestBitmaps.h"

#include <cstdint>

namespace logotest {

namespace {

void Put16(std::string& out, unsigned value) {
    // Precedence makes the next line (value >> 8) & 0xFF, so 0x1234 gives the bytes 0x34, then
    // 0x12.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool IsDot(const TestBitmap& bitmap, int x, int y) {
    // Checks the `black` function first when one is set, then scans the dots in order, so each
    // pixel costs one pass over the list.
    if (bitmap.black && bitmap.black(x, y)) return true;
    for (const auto& dot : bitmap.dots)
        if (dot.first == x && dot.second == y) return true;
    return false;
}

}  // namespace

// bitsPerPixel keeps its default of 1 and `black` stays null, so only the listed dots come out
// black.
TestBitmap WithDots(int width, int height, std::vector<std::pair<int, int>> dots) {
    TestBitmap bitmap{width, height};
    bitmap.dots = std::move(dots);
    return bitmap;
}

TestBitmap Stored(TestBitmap bitmap, bool topDown, unsigned char padding) {
    bitmap.topDown = topDown;
    bitmap.padding = padding;
    return bitmap;
}

std::string BitmapFile(const TestBitmap& bitmap) {
    const bool mono = bitmap.bitsPerPixel == 1;
    const unsigned paletteBytes = mono ? 8 : 0;
    // Width 10 gives (10 + 7) / 8 = 2 bytes at 1 bit per pixel, or 30 bytes at 24 bits.
    const unsigned pixelBytes = mono ? (bitmap.width + 7) / 8 : bitmap.width * 3;
    // Rounds up to a multiple of 4: 2 becomes 4, 30 becomes 32, and 8 stays 8.
    const unsigned rowBytes = (pixelBytes + 3) / 4 * 4;
    // Gives 62 with the two 4-byte palette entries, 54 without them.
    const unsigned offset = 14 + 40 + paletteBytes;
    std::string file = "BM";
    Put32(file, offset + rowBytes * bitmap.height);
    Put32(file, 0);
    Put32(file, offset);
    Put32(file, 40);
    Put32(file, static_cast<std::uint32_t>(bitmap.width));
    Put32(file, static_cast<std::uint32_t>(bitmap.topDown ? -bitmap.height : bitmap.height));
    Put16(file, 1);
    Put16(file, static_cast<unsigned>(bitmap.bitsPerPixel));
    Put32(file, 0);  // uncompressed
    Put32(file, rowBytes * bitmap.height);
    Put32(file, 2835);  // 72 dots an inch
    Put32(file, 2835);
    // Palette entries in use: 2 for the black-and-white palette, 0 for 24-bit images, which carry
    // no palette.
    Put32(file, mono ? 2 : 0);
    Put32(file, 0);
    if (mono) {
        Put32(file, 0x00000000);  // 0: black
        Put32(file, 0x00FFFFFF);  // 1: white
    }
    for (int stored = 0; stored < bitmap.height; ++stored) {
        // Bottom-up files store the bottom row first, so stored row 0 is image row height - 1.
        const int y = bitmap.topDown ? stored : bitmap.height - 1 - stored;
        std::string row(rowBytes, static_cast<char>(bitmap.padding));
        for (int x = 0; x < bitmap.width; ++x) {
            const bool black = IsDot(bitmap, x, y);
            if (mono) {
                // Bit set: white, the palette's entry 1.
                unsigned char& byte = reinterpret_cast<unsigned char&>(row[x / 8]);
                // The row starts filled with padding, so each byte is cleared at its first pixel;
                // otherwise padding bits would be OR'd into the pixel bits.
                if (x % 8 == 0) byte = 0;
                // Pixel 0 of a byte is its highest bit: x = 9 sets 0x80 >> 1 = 0x40 in byte 1.
                if (!black) byte = static_cast<unsigned char>(byte | 0x80 >> (x % 8));
            } else {
                for (int channel = 0; channel < 3; ++channel) row[x * 3 + channel] = static_cast<char>(black ? 0 : 0xFF);
            }
        }
        // Bits past the width in the last byte keep the padding's value.
        if (mono && bitmap.width % 8) {
            unsigned char& last = reinterpret_cast<unsigned char&>(row[(bitmap.width - 1) / 8]);
            // Width 10 leaves 10 % 8 = 2 pixels in the last byte, so beyond = 0xFF >> 2 = 0x3F,
            // the six low bits that hold no pixel.
            const unsigned char beyond = static_cast<unsigned char>(0xFF >> (bitmap.width % 8));
            last = static_cast<unsigned char>((last & ~beyond) | (bitmap.padding & beyond));
        }
        file += row;
    }
    return file;
}

}  // namespace logotest
