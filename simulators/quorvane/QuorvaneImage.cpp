#include "QuorvaneImage.h"

#include <cstdio>

#include "HistoryCodec.h"
#include "SimText.h"

namespace quorsim {

using simcommon::AllDigits;

namespace {

const char kMagic[] = "QVIMAGE";
constexpr size_t kSignatureDigits = 256;

bool Counter(const std::string& text, size_t maxDigits, long long& value) {
    if (!AllDigits(text) || text.size() > maxDigits) return false;
    value = std::stoll(text);
    return value >= 1;
}

// "ddmmyy" or "ddmmyyyy" into AAAAMMDD.
bool DateNumber(const std::string& text, size_t digits, long long& value) {
    if (text.size() != digits || !AllDigits(text)) return false;
    const std::string full = digits == 6 ? text.substr(0, 4) + "20" + text.substr(4) : text;
    if (!simcommon::ValidDate(full)) return false;
    value = std::stoll(simcommon::DateKey(full));
    return true;
}

bool Ordered(const DownloadRange& range) { return range.first <= range.last; }

// AAAAMMDD back to DDMMAAAA.
std::string Date(long long key) {
    const std::string text = simcommon::Digits(key, 8);
    return text.substr(6, 2) + text.substr(4, 2) + text.substr(0, 4);
}

// The identity's fields, in the order the body keeps them.
std::string Identity::*const kIdentityTexts[] = {
    &Identity::brand,     &Identity::model,       &Identity::serial,      &Identity::kind,
    &Identity::mf,        &Identity::swVersion,   &Identity::swDate,      &Identity::swTime,
    &Identity::ecfNumber, &Identity::storeNumber, &Identity::cnpj,        &Identity::ie,
    &Identity::im,        &Identity::userName,    &Identity::userAddress, &Identity::mode};
int Identity::*const kIdentityWholes[] = {&Identity::userNumber, &Identity::cashRegister,
                                          &Identity::printerKind};

template <class V, class I>
void IdentityFields(V& v, I& id) {
    for (auto member : kIdentityTexts) v.Text(id.*member);
    for (auto member : kIdentityWholes) v.Whole(id.*member);
}

struct Out {
    fiscal::ByteWriter& out;
    void Text(const std::string& text) { out.Text(text); }
    void Whole(int value) { out.I32(value); }
};

struct In {
    fiscal::ByteReader& in;
    void Text(std::string& text) { text = in.Text(); }
    void Whole(int& value) { value = in.I32(); }
};

std::string SoftwareCode(const Identity& identity) {
    // A stand-in for the firmware: a digest-like code of the model and version.
    char code[16];
    std::snprintf(code, sizeof(code), "%08X",
                  static_cast<unsigned>(simcommon::Fnv1a(identity.model + identity.swVersion)));
    return code;
}

bool KnownMemory(unsigned kind) { return kind >= 1 && kind <= 6; }

// The header's range type: what the asked range selects by.
int RangeType(const DownloadRange& range) {
    switch (range.kind) {
        case DownloadRange::Dates:
            return 0;
        case DownloadRange::Crz:
            return 1;
        case DownloadRange::Coo:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

const char* MemoryName(Memory memory) {
    switch (memory) {
        case Memory::Mfd:
            return "MFD";
        case Memory::Tdm:
            return "TDM";
        case Memory::Mf:
            return "MF";
        case Memory::Rz:
            return "RZ";
        case Memory::Rfd:
            return "RFD";
        case Memory::Sb:
            return "SB";
    }
    return "";
}

bool ParseDownloadRange(const std::string& kind, const std::string& start, const std::string& end,
                        const std::string& user, bool byCrz, DownloadRange& range) {
    range = DownloadRange();
    range.askedKind = kind;
    range.askedStart = start;
    range.askedEnd = end;
    range.askedUser = user;
    if (kind == "0") return true;
    if (kind == "1") {
        range.kind = DownloadRange::Dates;
        return DateNumber(start, 6, range.first) && DateNumber(end, 6, range.last) &&
               Ordered(range);
    }
    if (kind != "2") return false;
    range.kind = byCrz ? DownloadRange::Crz : DownloadRange::Coo;
    long long userNumber = 0;
    if (!byCrz) {
        if (!Counter(user, 2, userNumber)) return false;
        range.user = static_cast<int>(userNumber);
    }
    return Counter(start, 6, range.first) && Counter(end, 6, range.last) && Ordered(range);
}

bool ParseCrzRange(const std::string& first, const std::string& last, DownloadRange& range) {
    range = DownloadRange();
    range.kind = DownloadRange::Crz;
    return Counter(first, 6, range.first) && Counter(last, 6, range.last) && Ordered(range);
}

bool ParseDateRange(const std::string& first, const std::string& last, DownloadRange& range) {
    range = DownloadRange();
    range.kind = DownloadRange::Dates;
    return DateNumber(first, 8, range.first) && DateNumber(last, 8, range.last) && Ordered(range);
}

fiscal::Selection Select(const PrinterState& state, Memory memory, const DownloadRange& range) {
    if (memory == Memory::Sb) return fiscal::Selection();
    fiscal::Range wanted;
    switch (range.kind) {
        case DownloadRange::All:
            break;
        case DownloadRange::Dates:
            wanted = {0, Date(range.first), Date(range.last)};
            break;
        case DownloadRange::Coo:
        case DownloadRange::Crz:
            wanted = {range.kind == DownloadRange::Coo ? 2 : 1, std::to_string(range.first),
                      std::to_string(range.last)};
            break;
    }
    fiscal::Selection selection = fiscal::Select(state.history, wanted);
    // Another user's COO range holds none of this one's documents.
    if (range.kind == DownloadRange::Coo && range.user != state.identity.userNumber)
        selection = fiscal::Selection();
    if (memory == Memory::Mf) selection.documents.clear();
    return selection;
}

std::string SignedBody(const PrinterState& state, Memory memory, const DownloadRange& range) {
    const fiscal::Selection selection = Select(state, memory, range);
    fiscal::ByteWriter out;
    Out visitor{out};
    IdentityFields(visitor, state.identity);
    for (const std::string* asked :
         {&range.askedKind, &range.askedStart, &range.askedEnd, &range.askedUser})
        out.Text(*asked);
    fiscal::WriteHistory(out, state.history, selection.reductions, selection.documents);
    out.Text(memory == Memory::Sb ? SoftwareCode(state.identity) : std::string());
    return out.Bytes();
}

std::string ImageFile(const PrinterState& state, Memory memory, const DownloadRange& range,
                      const std::string& signedBody, const std::string& signatureHex) {
    const fiscal::Selection selection = Select(state, memory, range);
    fiscal::ImageHeader header;
    header.magic = kMagic;
    header.kind = static_cast<unsigned>(memory);
    header.maker = state.identity.brand;
    header.model = state.identity.model;
    header.serial = state.identity.serial;
    header.range = {RangeType(range), range.askedStart, range.askedEnd};
    header.reductions = static_cast<unsigned>(selection.reductions.size());
    header.documents = static_cast<unsigned>(selection.documents.size());
    fiscal::ByteWriter signature;
    signature.Text(signatureHex);
    const std::string container = fiscal::WrapImage(header, signedBody + signature.Bytes());
    return memory == Memory::Mfd ? fiscal::MfdImage(container) : container;
}

std::optional<Image> ReadImage(const std::string& bytes) {
    // An MFD image is its container in the scanner's layout; no other memory is.
    const std::optional<std::string> scanned = fiscal::MfdData(bytes);
    std::string body;
    const std::optional<fiscal::ImageHeader> header =
        fiscal::UnwrapImage(scanned ? *scanned : bytes, kMagic, body);
    if (!header || !KnownMemory(header->kind) ||
        (static_cast<Memory>(header->kind) == Memory::Mfd) != scanned.has_value())
        return std::nullopt;
    Image image;
    image.memory = static_cast<Memory>(header->kind);
    fiscal::ByteReader in(body, 0, body.size());
    In visitor{in};
    IdentityFields(visitor, image.identity);
    for (std::string* asked :
         {&image.rangeKind, &image.rangeStart, &image.rangeEnd, &image.rangeUser})
        *asked = in.Text();
    fiscal::ReadHistory(in, image.history);
    image.software = in.Text();
    image.signature = in.Text();
    if (!in.Ok() || !in.AtEnd() || image.signature.size() != kSignatureDigits ||
        image.signature.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return std::nullopt;
    // The signature is the body's last text: its length and its digits.
    image.signedBody = body.substr(0, body.size() - 4 - kSignatureDigits);
    // The header tells what the body holds.
    const Identity& id = image.identity;
    if (!fiscal::HeaderNames(*header, id.brand, id.model, id.serial) ||
        header->reductions != image.history.reductions.size() ||
        header->documents != image.history.documents.size() ||
        ((image.memory == Memory::Mf || image.memory == Memory::Sb) &&
         !image.history.documents.empty()) ||
        (image.memory != Memory::Sb) != image.software.empty() ||
        fiscal::MemoryFault(image.history))
        return std::nullopt;
    return image;
}

}  // namespace quorsim
