#include "MemoryImage.h"

#include <vector>

#include "HistoryCodec.h"

namespace fiscal {

namespace {

constexpr unsigned kFormat = 1;
constexpr size_t kMagicSize = 8;

// Header fields: offset and width.
constexpr size_t kFormatAt = 8, kKindAt = 10, kRangeTypeAt = 11;
constexpr size_t kMakerAt = 12, kMakerWidth = 16;
constexpr size_t kModelAt = 28, kModelWidth = 20;
constexpr size_t kSerialAt = 48, kSerialWidth = 20;
constexpr size_t kStartAt = 68, kEndAt = 80, kRangeWidth = 12;
constexpr size_t kReductionsAt = 92, kDocumentsAt = 96, kLengthAt = 100, kCrcAt = 124;

std::string FixedText(const std::string& bytes, size_t at, size_t width) {
    std::string text = bytes.substr(at, width);
    const size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

uint32_t WordAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void PutWordAt(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool Erased(const std::string& bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != '\xFF') return false;
    return true;
}

}  // namespace

uint32_t Crc32(const std::string& data) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool HeaderNames(const ImageHeader& header, const std::string& maker, const std::string& model,
                 const std::string& serial) {
    // As the header keeps a text: cut to its field, up to a zero byte.
    auto kept = [](const std::string& text, size_t width) {
        const std::string cut = text.substr(0, width);
        return cut.substr(0, cut.find('\0'));
    };
    return header.maker == kept(maker, kMakerWidth) && header.model == kept(model, kModelWidth) &&
           header.serial == kept(serial, kSerialWidth);
}

std::string WrapImage(const ImageHeader& h, const std::string& body) {
    ByteWriter header;
    header.Fixed(h.magic, kMagicSize);
    header.Byte(kFormat);
    header.Byte(kFormat >> 8);
    header.Byte(h.kind);
    header.Byte(static_cast<unsigned>(h.range.type));
    header.Fixed(h.maker, kMakerWidth);
    header.Fixed(h.model, kModelWidth);
    header.Fixed(h.serial, kSerialWidth);
    header.Fixed(h.range.start, kRangeWidth);
    header.Fixed(h.range.end, kRangeWidth);
    header.U32(h.reductions);
    header.U32(h.documents);
    header.U32(static_cast<uint32_t>(body.size()));
    std::string image = header.Bytes();
    image.resize(kImageHeaderSize, '\0');
    image += body;
    PutWordAt(image, kCrcAt, Crc32(image));
    // Unwritten memory reads as erased flash.
    image.append((kImageBlock - image.size() % kImageBlock) % kImageBlock, '\xFF');
    return image;
}

std::optional<ImageHeader> UnwrapImage(const std::string& bytes, const std::string& magic,
                                       std::string& body) {
    std::string wanted = magic;
    wanted.resize(kMagicSize, '\0');
    if (bytes.size() < kImageHeaderSize || bytes.compare(0, kMagicSize, wanted) != 0)
        return std::nullopt;
    const unsigned format = static_cast<unsigned char>(bytes[kFormatAt]) |
                            static_cast<unsigned char>(bytes[kFormatAt + 1]) << 8;
    if (format != kFormat) return std::nullopt;
    const size_t length = WordAt(bytes, kLengthAt);
    if (length > bytes.size() - kImageHeaderSize) return std::nullopt;
    const size_t end = kImageHeaderSize + length;
    std::string checked = bytes.substr(0, end);
    PutWordAt(checked, kCrcAt, 0);
    if (Crc32(checked) != WordAt(bytes, kCrcAt) || !Erased(bytes, end, bytes.size()))
        return std::nullopt;
    ImageHeader header;
    header.magic = magic;
    header.kind = static_cast<unsigned char>(bytes[kKindAt]);
    header.maker = FixedText(bytes, kMakerAt, kMakerWidth);
    header.model = FixedText(bytes, kModelAt, kModelWidth);
    header.serial = FixedText(bytes, kSerialAt, kSerialWidth);
    header.range = {static_cast<unsigned char>(bytes[kRangeTypeAt]),
                    FixedText(bytes, kStartAt, kRangeWidth), FixedText(bytes, kEndAt, kRangeWidth)};
    header.reductions = WordAt(bytes, kReductionsAt);
    header.documents = WordAt(bytes, kDocumentsAt);
    body = bytes.substr(kImageHeaderSize, length);
    return header;
}

}  // namespace fiscal
