#include "TirelDump.h"

#include <cstdint>
#include <vector>

#include "HistoryCodec.h"
#include "TirelText.h"

namespace tirelsim {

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

namespace {

const char kMagic[8] = {'T', 'I', 'R', 'E', 'L', 'M', 'E', 'M'};
constexpr unsigned kFormat = 1;

// Header fields: offset and width.
constexpr size_t kFormatAt = 8, kKindAt = 10, kRangeTypeAt = 11;
constexpr size_t kMakerAt = 12, kMakerWidth = 16;
constexpr size_t kModelAt = 28, kModelWidth = 20;
constexpr size_t kSerialAt = 48, kSerialWidth = 20;
constexpr size_t kStartAt = 68, kEndAt = 80, kRangeWidth = 12;
constexpr size_t kReductionsAt = 92, kDocumentsAt = 96, kLengthAt = 100, kCrcAt = 124;

using fiscal::ByteReader;
using fiscal::ByteWriter;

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

// The printer's own identity, before its history.
std::string PrinterState::*const kIdentityTexts[] = {
    &PrinterState::serial,      &PrinterState::brand,       &PrinterState::swVersion,
    &PrinterState::swDate,      &PrinterState::swTime,      &PrinterState::nationalCode,
    &PrinterState::cnpj,        &PrinterState::ie,          &PrinterState::im,
    &PrinterState::userName,    &PrinterState::userAddress, &PrinterState::ecfNumber,
    &PrinterState::storeNumber, &PrinterState::operatorName};

void WriteIdentity(ByteWriter& w, const PrinterState& s) {
    for (auto member : kIdentityTexts) w.Text(s.*member);
    w.I32(s.userNumber);
}

void ReadIdentity(ByteReader& r, PrinterState& s) {
    for (auto member : kIdentityTexts) s.*member = r.Text();
    s.userNumber = r.I32();
}

}  // namespace

std::string MemoryDump(const PrinterState& state, const std::string& model, MemoryKind kind,
                       const Range& range) {
    // All of a memory is the full range of the readings.
    const Range stored = range.type == 3 ? Range{3, "000001", "999999"} : range;
    const Selection selection = Select(state, stored);
    const bool detailTape = kind == MemoryKind::DetailTape;
    ByteWriter records;
    WriteIdentity(records, state);
    const std::vector<const Document*> documents =
        detailTape ? selection.documents : std::vector<const Document*>();
    fiscal::WriteHistory(records, state, selection.reductions, documents);

    ByteWriter header;
    header.Bytes().assign(kMagic, sizeof(kMagic));
    header.Byte(kFormat);
    header.Byte(kFormat >> 8);
    header.Byte(static_cast<unsigned>(kind));
    header.Byte(static_cast<unsigned>(stored.type));
    header.Fixed(state.brand, kMakerWidth);
    header.Fixed(model, kModelWidth);
    header.Fixed(state.serial, kSerialWidth);
    header.Fixed(stored.start, kRangeWidth);
    header.Fixed(stored.end, kRangeWidth);
    header.U32(static_cast<uint32_t>(selection.reductions.size()));
    header.U32(static_cast<uint32_t>(documents.size()));
    header.U32(static_cast<uint32_t>(records.Bytes().size()));
    std::string image = header.Bytes();
    image.resize(kDumpHeaderSize, '\0');
    image += records.Bytes();
    PutWordAt(image, kCrcAt, Crc32(image));
    // Unwritten memory reads as erased flash.
    image.append((kDumpBlock - image.size() % kDumpBlock) % kDumpBlock, '\xFF');
    return image;
}

std::optional<DumpHeader> ReadMemoryDump(const std::string& bytes, MemoryKind kind,
                                         PrinterState& memory) {
    if (bytes.size() < kDumpHeaderSize ||
        bytes.compare(0, sizeof(kMagic), kMagic, sizeof(kMagic)) != 0)
        return std::nullopt;
    const unsigned format = static_cast<unsigned char>(bytes[kFormatAt]) |
                            static_cast<unsigned char>(bytes[kFormatAt + 1]) << 8;
    if (format != kFormat || bytes[kKindAt] != static_cast<char>(kind)) return std::nullopt;
    const size_t length = WordAt(bytes, kLengthAt);
    if (length > bytes.size() - kDumpHeaderSize) return std::nullopt;
    const size_t end = kDumpHeaderSize + length;
    std::string checked = bytes.substr(0, end);
    PutWordAt(checked, kCrcAt, 0);
    if (Crc32(checked) != WordAt(bytes, kCrcAt)) return std::nullopt;
    for (size_t i = end; i < bytes.size(); ++i)
        if (bytes[i] != '\xFF') return std::nullopt;

    DumpHeader header;
    header.kind = kind;
    header.maker = FixedText(bytes, kMakerAt, kMakerWidth);
    header.model = FixedText(bytes, kModelAt, kModelWidth);
    header.serial = FixedText(bytes, kSerialAt, kSerialWidth);
    header.range = {static_cast<unsigned char>(bytes[kRangeTypeAt]),
                    FixedText(bytes, kStartAt, kRangeWidth), FixedText(bytes, kEndAt, kRangeWidth)};
    header.reductions = WordAt(bytes, kReductionsAt);
    header.documents = WordAt(bytes, kDocumentsAt);

    PrinterState read;
    ByteReader r(bytes, kDumpHeaderSize, end);
    ReadIdentity(r, read);
    fiscal::ReadHistory(r, read);
    if (!r.Ok() || !r.AtEnd() || read.serial != header.serial || read.brand != header.maker ||
        read.reductions.size() != header.reductions || read.documents.size() != header.documents ||
        (kind == MemoryKind::Fiscal && !read.documents.empty()) || MemoryFault(read))
        return std::nullopt;
    // The records are those of the range the header names, all of them closed.
    ParamFault fault;
    const Selection inRange = Select(read, header.range);
    if (!CheckRange(header.range, fault, 1, 3) ||
        inRange.reductions.size() != read.reductions.size() ||
        inRange.documents.size() != read.documents.size())
        return std::nullopt;
    memory = read;
    return header;
}

}  // namespace tirelsim
