#include "Bitmap.h"

namespace fiscal {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;        // BI_RGB
constexpr uint32_t kBitFields = 3;  // BI_BITFIELDS
constexpr size_t kPaletteEntry = 4;

uint32_t Word(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint16_t Half(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void PutWord(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

void PutHalf(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// ITU-R BT.601 weights, as scanners make grey from colour.
uint8_t Luminance(uint8_t blue, uint8_t green, uint8_t red) {
    return static_cast<uint8_t>((299u * red + 587u * green + 114u * blue + 500u) / 1000u);
}

}  // namespace

std::optional<GreyPicture> ReadBitmap(const std::string& bytes, BitmapProblem* problem) {
    auto refuse = [problem](BitmapProblem why) {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes.compare(0, 2, "BM") != 0)
        return refuse(BitmapProblem::Header);
    const uint64_t pixelsAt = Word(bytes, 10);
    const uint64_t infoSize = Word(bytes, kFileHeaderSize);
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > pixelsAt) return refuse(BitmapProblem::Header);
    const auto width = static_cast<int32_t>(Word(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(Word(bytes, 22));
    const uint16_t bits = Half(bytes, 28);
    const uint32_t compression = Word(bytes, 30);
    uint64_t colours = Word(bytes, 46);
    // Bit fields follow the information header (or lie inside a later one).
    constexpr size_t kMasksEnd = kFileHeaderSize + kInfoHeaderSize + 12;
    const bool plainBgra = compression == kBitFields && bits == 32 && pixelsAt >= kMasksEnd &&
                           bytes.size() >= kMasksEnd && Word(bytes, 54) == 0x00FF0000u &&
                           Word(bytes, 58) == 0x0000FF00u && Word(bytes, 62) == 0x000000FFu;
    if (!(compression == kRgb || plainBgra) || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return refuse(BitmapProblem::Format);
    // Taken as 64-bit numbers: a negative height is a top-down picture.
    const int64_t height64 = rawHeight;
    const uint64_t height = static_cast<uint64_t>(height64 < 0 ? -height64 : height64);
    if (width <= 0 || height == 0 || static_cast<uint64_t>(width) > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<uint64_t>(width) * height > kMaxBitmapPixels)
        return refuse(BitmapProblem::Size);
    // The palette and the pixels lie before the file's end.
    if (pixelsAt > bytes.size()) return refuse(BitmapProblem::Truncated);
    std::vector<uint8_t> palette;
    if (bits <= 8) {
        if (colours == 0) colours = 1ull << bits;
        // The palette follows the information header.
        const uint64_t paletteAt = kFileHeaderSize + infoSize;
        if (colours > (1ull << bits) || paletteAt + colours * kPaletteEntry > pixelsAt)
            return refuse(BitmapProblem::Palette);
        for (uint64_t i = 0; i < colours; ++i) {
            const size_t at = static_cast<size_t>(paletteAt + i * kPaletteEntry);
            palette.push_back(Luminance(static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                        static_cast<uint8_t>(bytes[at + 2])));
        }
    }
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (stride * height > bytes.size() - pixelsAt) return refuse(BitmapProblem::Truncated);

    GreyPicture picture;
    picture.width = width;
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (uint64_t row = 0; row < height; ++row) {
        const uint64_t fileRow = height64 < 0 ? row : height - 1 - row;
        const size_t rowAt = static_cast<size_t>(pixelsAt + fileRow * stride);
        uint8_t* out = &picture.pixels[static_cast<size_t>(row * width)];
        for (int x = 0; x < width; ++x) {
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned byte = static_cast<unsigned char>(bytes[rowAt + bit / 8]);
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette reads as black, as Windows draws it.
                out[x] = index < palette.size() ? palette[index] : 0;
            } else {
                const size_t at = rowAt + static_cast<size_t>(x) * (bits / 8);
                out[x] = Luminance(static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                   static_cast<uint8_t>(bytes[at + 2]));
            }
        }
    }
    if (problem) *problem = BitmapProblem::None;
    return picture;
}

std::string WriteBitmap(const GreyPicture& picture) {
    const uint32_t stride = (static_cast<uint32_t>(picture.width) + 3) / 4 * 4;
    const uint32_t pixelsAt = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 256 * kPaletteEntry);
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(picture.height);
    std::string bytes = "BM";
    PutWord(bytes, pixelsAt + pixelBytes);
    PutWord(bytes, 0);
    PutWord(bytes, pixelsAt);
    PutWord(bytes, kInfoHeaderSize);
    PutWord(bytes, static_cast<uint32_t>(picture.width));
    PutWord(bytes, static_cast<uint32_t>(picture.height));
    PutHalf(bytes, 1);
    PutHalf(bytes, 8);
    PutWord(bytes, kRgb);
    PutWord(bytes, pixelBytes);
    PutWord(bytes, 2835);  // 72 dots per inch
    PutWord(bytes, 2835);
    PutWord(bytes, 256);
    PutWord(bytes, 0);
    for (unsigned grey = 0; grey < 256; ++grey) {
        for (int channel = 0; channel < 3; ++channel) bytes += static_cast<char>(grey);
        bytes += '\0';
    }
    for (int row = picture.height - 1; row >= 0; --row) {
        const auto* line = &picture.pixels[static_cast<size_t>(row) * picture.width];
        bytes.append(reinterpret_cast<const char*>(line), static_cast<size_t>(picture.width));
        bytes.append(stride - static_cast<uint32_t>(picture.width), '\0');
    }
    return bytes;
}

}  // namespace fiscal
