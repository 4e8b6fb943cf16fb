/*
 * Turns a 1-bit BMP into the printer's logo texts in three steps. ReadLogoBitmapInfo checks the
 * headers and where the rows lie. LayLogoRows then copies the rows, top first, into a fixed buffer
 * filled with 0xFF, and ConvertLogoBits reads that buffer 24 rows at a time into hex texts.
 * LogoBlocksToSend and LogoSizeClass work on those texts afterwards. Each step checks sizes
 * against the fixed buffers itself, so none relies on a check made by another.
 */
#include "LogoBitmap.h"

#include <climits>
#include <cstring>

namespace {

// The file header holds the signature at 0 and the pixel offset at 10. The information header
// follows, starting with its own size.
constexpr std::size_t kFileHeaderBytes = 14;
// The information headers a bitmap loads with: the old 12-byte one, and the
// 40-byte one with its extensions (bit masks, version 4, version 5).
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 52, 56, 108, 124};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

std::uint16_t Read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t ReadSigned32(const unsigned char* p) {
    const std::uint32_t value = Read32(p);
    // Above INT32_MAX the bits stand for a negative number. For example, 0xFFFFFF58 has ~value =
    // 167, giving -167 - 1 = -168: a top-down image of 168 rows.
    return value <= INT32_MAX ? static_cast<std::int32_t>(value)
                              : -static_cast<std::int32_t>(~value) - 1;  // two's complement, without overflow
}

bool KnownInfoHeader(std::uint32_t size) {
    for (std::uint32_t known : kInfoHeaderSizes)
        if (size == known) return true;
    return false;
}

// RLE rows are accepted only bottom-up and only at their own depth; bit masks only at 16 or 32
// bits.
bool CompressionFits(std::uint32_t compression, int bitsPerPixel, bool topDown) {
    switch (compression) {
        case kRgb:
            return true;
        case kRle8:
            return bitsPerPixel == 8 && !topDown;
        case kRle4:
            return bitsPerPixel == 4 && !topDown;
        case kBitFields:
            return bitsPerPixel == 16 || bitsPerPixel == 32;
        default:
            return false;
    }
}

bool KnownDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
           bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Whether rows of rowBytes each fit between offset and the end.
bool RowsFit(std::uint64_t offset, std::uint64_t rowBytes, std::uint64_t rows, std::uint64_t end) {
    // Dividing instead of multiplying rows by rowBytes keeps large header values from overflowing.
    // For example, 168 rows of 72 bytes from offset 62 need end - 62 >= 12096.
    return rowBytes > 0 && offset <= end && (end - offset) / rowBytes >= rows;
}

}  // namespace

std::optional<LogoBitmapInfo> ReadLogoBitmapInfo(const unsigned char* data, std::size_t size,
                                                 std::uint64_t fileSize) {
    // The 18 bytes are the file header plus the information header's size field, which is read
    // next.
    if (!data || size > fileSize || size < kFileHeaderBytes + 4) return std::nullopt;
    if (data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const std::uint32_t headerBytes = Read32(data + kFileHeaderBytes);
    // The whole information header must lie in data, since fields up to its 20th byte are read
    // below.
    if (headerBytes > size - kFileHeaderBytes) return std::nullopt;
    const unsigned char* header = data + kFileHeaderBytes;
    std::int64_t width = 0, height = 0;
    int planes = 0, bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    // The 12-byte header uses unsigned 16-bit sizes, so it can never describe a top-down image.
    if (headerBytes == kCoreHeaderBytes) {
        width = Read16(header + 4);
        height = Read16(header + 6);
        planes = Read16(header + 8);
        bitsPerPixel = Read16(header + 10);
    } else if (KnownInfoHeader(headerBytes)) {
        width = ReadSigned32(header + 4);
        height = ReadSigned32(header + 8);
        planes = Read16(header + 12);
        bitsPerPixel = Read16(header + 14);
        compression = Read32(header + 16);
    } else {
        return std::nullopt;
    }
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    // Also rejects zero or negative widths, more rows than an int holds, and depths outside the
    // six that BMP uses.
    if (planes != 1 || width <= 0 || rows == 0 || rows > INT_MAX || !KnownDepth(bitsPerPixel) ||
        !CompressionFits(compression, bitsPerPixel, topDown) || (bitsPerPixel == 1 && compression != kRgb))
        return std::nullopt;

    LogoBitmapInfo info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(rows);
    info.bitsPerPixel = bitsPerPixel;
    info.topDown = topDown;
    info.pixelOffset = Read32(data + 10);
    // Rows are padded to 32 bits: 575 pixels at 1 bit take (575 + 31) / 32 * 4 = 72 bytes.
    info.fileRowBytes = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
    // The rows come after the headers and end within the file; compressed rows at least start in it.
    if (info.pixelOffset < kFileHeaderBytes + headerBytes || info.pixelOffset >= fileSize) return std::nullopt;
    // Only uncompressed rows have a known length to check. RLE data only has to start inside the
    // file.
    if ((compression == kRgb || compression == kBitFields) &&
        !RowsFit(info.pixelOffset, info.fileRowBytes, info.height, fileSize))
        return std::nullopt;
    return info;
}

std::size_t LogoStride(int width) {
    const std::size_t bytes = width > 0 ? (static_cast<std::size_t>(width) + 7) / 8 : 0;
    return (bytes + 3) / 4 * 4;
}

bool LayLogoRows(const LogoBitmapInfo& info, const unsigned char* data, std::size_t size, LogoBits& bits) {
    // Filled first, so every return leaves the buffer defined, with set (blank) bits wherever
    // nothing was copied.
    std::memset(bits, 0xFF, sizeof(bits));
    if (!data || info.bitsPerPixel != 1 || info.width < 1 || info.width > kLogoMaxWidthWide || info.height < 1 ||
        info.height > kLogoMaxHeight)
        return false;
    const std::size_t rowBytes = (static_cast<std::size_t>(info.width) + 7) / 8;
    // fileRowBytes may not match info.width, so both the row size and the rows' place in data are
    // checked again here.
    if (info.fileRowBytes < rowBytes || !RowsFit(info.pixelOffset, info.fileRowBytes, info.height, size))
        return false;
    const std::size_t stride = LogoStride(info.width);
    const unsigned tail = static_cast<unsigned>(info.width % 8);
    for (int row = 0; row < info.height; ++row) {
        // A bottom-up file holds the image's top row last.
        const int fileRow = info.topDown ? row : info.height - 1 - row;
        const unsigned char* source =
            data + static_cast<std::size_t>(info.pixelOffset + static_cast<std::uint64_t>(fileRow) * info.fileRowBytes);
        unsigned char* target = bits + static_cast<std::size_t>(row) * stride;
        std::memcpy(target, source, rowBytes);
        // Pixels past the width are blank, whatever the file holds there.
        if (tail) target[rowBytes - 1] = static_cast<unsigned char>(target[rowBytes - 1] | 0xFFu >> tail);
    }
    return true;
}

bool ConvertLogoBits(const LogoBits& bits, int width, int height, std::size_t stride, LogoBlocks& blocks) {
    std::memset(blocks, 0, sizeof(blocks));
    if (width < 1 || width > kLogoMaxWidthWide || height < 1 || height > kLogoMaxHeight) return false;
    // Bands round up: 30 rows give 2 bands, and rows 30 to 47 are read from the 0xFF fill.
    const int bands = (height + kLogoBandRows - 1) / kLogoBandRows;
    const std::size_t lastRow = static_cast<std::size_t>(bands * kLogoBandRows - 1);
    // The farthest byte read is column width - 1 of the last band's last row. At 575 x 168 with
    // stride 72 that is 167 * 72 + 71 = 12095, inside the 12097 bytes.
    if (stride < (static_cast<std::size_t>(width) + 7) / 8 || stride > kLogoBitsSize ||
        lastRow * stride + static_cast<std::size_t>(width - 1) / 8 >= kLogoBitsSize)
        return false;

    static const char kDigits[] = "0123456789abcdef";
    for (int band = 0; band < bands; ++band) {
        char* text = blocks[band];
        std::size_t length = 0;
        // width + 1 columns of six digits: at the widest, 576 * 6 = 3456, exactly one block.
        for (int column = 0; column <= width; ++column) {
            unsigned byte = 0;
            for (int k = 0; k < kLogoBandRows; ++k) {
                // The column just past the image is always blank.
                if (column < width) {
                    const std::size_t row = static_cast<std::size_t>(band * kLogoBandRows + k);
                    const unsigned char pixel = bits[static_cast<std::size_t>(column / 8) + stride * row];
                    // k % 8 restarts the bit order for each group of eight rows, so each byte
                    // covers eight rows with the upper one in 0x80.
                    if (!(pixel & (0x80u >> (column % 8)))) byte |= 0x80u >> (k % 8);
                }
                // After rows 7, 15 and 23 a byte is complete and goes out as two digits, six
                // digits per column.
                if (k % 8 == 7) {
                    text[length++] = kDigits[byte >> 4];
                    text[length++] = kDigits[byte & 0x0F];
                    byte = 0;
                }
            }
        }
        text[length] = '\0';
    }
    // Height is at most 168, so there are at most 7 bands and the eighth block is always filled
    // here.
    for (std::size_t block = static_cast<std::size_t>(bands); block < kLogoBlockCount; ++block) {
        std::memset(blocks[block], '0', kLogoBlockChars);
        blocks[block][kLogoBlockChars] = '\0';
    }
    return true;
}

std::array<std::string, kLogoSentBlockCount> LogoBlocksToSend(const LogoBlocks& blocks) {
    std::array<std::string, kLogoSentBlockCount> texts;
    // A dot is any character other than '0'.
    auto holdsDot = [](const std::string& text) { return text.find_first_not_of('0') != std::string::npos; };
    for (std::size_t block = 0; block < kLogoSentBlockCount; ++block)
        texts[block].assign(blocks[block], ::strnlen(blocks[block], kLogoBlockChars));
    std::string& sixth = texts[5];
    if (holdsDot(texts[4]) && !sixth.empty() && !holdsDot(sixth)) sixth[0] = '8';
    return texts;
}

int LogoSizeClass(bool wideKind, std::size_t lastLength) {
    if (wideKind) return lastLength <= 720 ? 1 : lastLength <= 1872 ? 2 : 3;
    return lastLength <= 1476 ? 1 : 2;
}
