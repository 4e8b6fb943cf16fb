#include "TirelDump.h"

#include <cstdint>
#include <vector>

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
constexpr size_t kMaxText = 4096;

// Header fields: offset and width.
constexpr size_t kFormatAt = 8, kKindAt = 10, kRangeTypeAt = 11;
constexpr size_t kMakerAt = 12, kMakerWidth = 16;
constexpr size_t kModelAt = 28, kModelWidth = 20;
constexpr size_t kSerialAt = 48, kSerialWidth = 20;
constexpr size_t kStartAt = 68, kEndAt = 80, kRangeWidth = 12;
constexpr size_t kReductionsAt = 92, kDocumentsAt = 96, kLengthAt = 100, kCrcAt = 124;

class Writer {
public:
    void Byte(unsigned value) { out_ += static_cast<char>(value & 0xFF); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) Byte(value >> (8 * i));
    }
    void I32(int value) { U32(static_cast<uint32_t>(value)); }
    void I64(long long value) {
        const uint64_t bits = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned>(bits >> (8 * i)));
    }
    void Text(const std::string& text) {
        const std::string kept = text.substr(0, kMaxText);
        U32(static_cast<uint32_t>(kept.size()));
        out_ += kept;
    }
    void Fixed(const std::string& text, size_t width) {
        std::string field = text.substr(0, width);
        field.resize(width, '\0');
        out_ += field;
    }
    std::string& Bytes() { return out_; }

private:
    std::string out_;
};

// Every read checks what is left; the first fault sticks.
class Reader {
public:
    Reader(const std::string& bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == end_; }
    unsigned Byte() {
        if (!Need(1)) return 0;
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    int I32() { return static_cast<int>(U32()); }
    long long I64() {
        if (!Need(8)) return 0;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
        return static_cast<long long>(bits);
    }
    std::string Text() {
        const uint32_t size = U32();
        if (size > kMaxText || !Need(size)) return Fail();
        const std::string text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }
    // A count of records, each at least minimumSize bytes, that cannot pass limit.
    size_t Count(size_t limit, size_t minimumSize) {
        const uint32_t count = U32();
        if (count > limit || (ok_ && count * minimumSize > end_ - at_)) {
            Fail();
            return 0;
        }
        return count;
    }

private:
    bool Need(size_t size) {
        if (ok_ && end_ - at_ >= size) return true;
        Fail();
        return false;
    }
    std::string Fail() {
        ok_ = false;
        at_ = end_;
        return std::string();
    }
    const std::string& bytes_;
    size_t at_, end_;
    bool ok_ = true;
};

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

std::string PrinterState::*const kIdentityTexts[] = {
    &PrinterState::serial,      &PrinterState::brand,       &PrinterState::swVersion,
    &PrinterState::swDate,      &PrinterState::swTime,      &PrinterState::nationalCode,
    &PrinterState::cnpj,        &PrinterState::ie,          &PrinterState::im,
    &PrinterState::userName,    &PrinterState::userAddress, &PrinterState::ecfNumber,
    &PrinterState::storeNumber, &PrinterState::operatorName};
int PrinterState::*const kIdentityCounters[] = {
    &PrinterState::userNumber, &PrinterState::cro, &PrinterState::crz, &PrinterState::coo,
    &PrinterState::ccf,        &PrinterState::gnf, &PrinterState::grg, &PrinterState::cdc};

void WriteIdentity(Writer& w, const PrinterState& s) {
    for (auto member : kIdentityTexts) w.Text(s.*member);
    for (auto member : kIdentityCounters) w.I32(s.*member);
    w.I64(s.grandTotal);
    w.U32(static_cast<uint32_t>(s.taxRates.size()));
    for (const std::string& rate : s.taxRates) w.Text(rate);
}

void ReadIdentity(Reader& r, PrinterState& s) {
    for (auto member : kIdentityTexts) s.*member = r.Text();
    for (auto member : kIdentityCounters) s.*member = r.I32();
    s.grandTotal = r.I64();
    s.taxRates.resize(r.Count(kMaxTotalizers, 4));
    for (std::string& rate : s.taxRates) rate = r.Text();
}

void WriteReduction(Writer& w, const ZReduction& z) {
    for (int value : {z.crz, z.coo, z.cro, z.cooFirst}) w.I32(value);
    for (const std::string* text : {&z.movementDate, &z.date, &z.time}) w.Text(*text);
    w.I64(z.grossSales);
    w.I64(z.grandTotal);
    w.Byte(z.issDiscount ? 1 : 0);
    w.U32(static_cast<uint32_t>(z.totals.size()));
    for (const ZTotal& total : z.totals) {
        w.Text(total.code);
        w.I64(total.amount);
    }
}

ZReduction ReadReduction(Reader& r) {
    ZReduction z;
    for (int* value : {&z.crz, &z.coo, &z.cro, &z.cooFirst}) *value = r.I32();
    for (std::string* text : {&z.movementDate, &z.date, &z.time}) *text = r.Text();
    z.grossSales = r.I64();
    z.grandTotal = r.I64();
    z.issDiscount = r.Byte() != 0;
    z.totals.resize(r.Count(kMaxTotalizers, 12));
    for (ZTotal& total : z.totals) {
        total.code = r.Text();
        total.amount = r.I64();
    }
    return z;
}

void WriteDocument(Writer& w, const Document& d) {
    w.Byte(static_cast<unsigned char>(d.kind));
    for (int value : {d.coo, d.ccf, d.gnf, d.grg, d.cdc, d.crz}) w.I32(value);
    for (const std::string* text : {&d.date, &d.time, &d.title, &d.consumerId, &d.consumerName})
        w.Text(*text);
    for (long long value : {d.amount, d.discount, d.surcharge}) w.I64(value);
    w.Byte((d.cancelled ? 1 : 0) | (d.open ? 2 : 0));
    w.U32(static_cast<uint32_t>(d.items.size()));
    for (const Item& i : d.items) {
        for (const std::string* text : {&i.code, &i.description, &i.tax}) w.Text(*text);
        for (long long value : {i.quantity, i.unitPrice, i.discount, i.surcharge,
                                i.cancelledQuantity, i.subtotalDiscount, i.subtotalSurcharge})
            w.I64(value);
    }
    w.U32(static_cast<uint32_t>(d.payments.size()));
    for (const Payment& p : d.payments) {
        w.Text(p.name);
        w.I64(p.amount);
    }
    w.U32(static_cast<uint32_t>(d.lines.size()));
    for (const std::string& line : d.lines) w.Text(line);
}

Document ReadDocument(Reader& r) {
    Document d;
    d.kind = static_cast<DocKind>(r.Byte());
    for (int* value : {&d.coo, &d.ccf, &d.gnf, &d.grg, &d.cdc, &d.crz}) *value = r.I32();
    for (std::string* text : {&d.date, &d.time, &d.title, &d.consumerId, &d.consumerName})
        *text = r.Text();
    for (long long* value : {&d.amount, &d.discount, &d.surcharge}) *value = r.I64();
    const unsigned flags = r.Byte();
    d.cancelled = flags & 1;
    d.open = flags & 2;
    d.items.resize(r.Count(kMaxItems, 68));
    for (Item& i : d.items) {
        for (std::string* text : {&i.code, &i.description, &i.tax}) *text = r.Text();
        for (long long* value : {&i.quantity, &i.unitPrice, &i.discount, &i.surcharge,
                                 &i.cancelledQuantity, &i.subtotalDiscount, &i.subtotalSurcharge})
            *value = r.I64();
    }
    d.payments.resize(r.Count(kMaxPayments, 12));
    for (Payment& p : d.payments) {
        p.name = r.Text();
        p.amount = r.I64();
    }
    d.lines.resize(r.Count(kMaxLines, 4));
    for (std::string& line : d.lines) line = r.Text();
    return d;
}

}  // namespace

std::string MemoryDump(const PrinterState& state, const std::string& model, MemoryKind kind,
                       const Range& range) {
    // All of a memory is the full range of the readings.
    const Range stored = range.type == 3 ? Range{3, "000001", "999999"} : range;
    const Selection selection = Select(state, stored);
    const bool detailTape = kind == MemoryKind::DetailTape;
    Writer records;
    WriteIdentity(records, state);
    records.U32(static_cast<uint32_t>(selection.reductions.size()));
    for (const ZReduction* z : selection.reductions) WriteReduction(records, *z);
    const size_t documents = detailTape ? selection.documents.size() : 0;
    records.U32(static_cast<uint32_t>(documents));
    if (detailTape)
        for (const Document* d : selection.documents) WriteDocument(records, *d);

    Writer header;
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
    header.U32(static_cast<uint32_t>(documents));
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
    read.taxRates.clear();
    Reader r(bytes, kDumpHeaderSize, end);
    ReadIdentity(r, read);
    read.reductions.resize(r.Count(kMaxReductions, 49));
    for (ZReduction& z : read.reductions) z = ReadReduction(r);
    read.documents.resize(r.Count(kMaxDocuments, 82));
    for (Document& d : read.documents) d = ReadDocument(r);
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
