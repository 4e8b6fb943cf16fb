#include "QuorvaneImage.h"

#include <cstdio>

#include "SimText.h"

namespace quorsim {

using simcommon::AllDigits;
using simcommon::Split;

namespace {

constexpr const char* kImageMagic = "QVIMG";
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

bool Ordered(const Range& range) { return range.first <= range.last; }

bool Digits(const std::string& text, long long& value) {
    if (!AllDigits(text) || text.size() > 15) return false;
    value = std::stoll(text);
    return true;
}

bool DigitsInt(const std::string& text, int& value) {
    long long number = 0;
    if (!Digits(text, number) || number > 999999999) return false;
    value = static_cast<int>(number);
    return true;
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
        case Memory::Sb:
            return "SB";
    }
    return "";
}

bool ParseDownloadRange(const std::string& kind, const std::string& start, const std::string& end,
                        const std::string& user, bool byCrz, Range& range) {
    range = Range();
    range.askedKind = kind;
    range.askedStart = start;
    range.askedEnd = end;
    range.askedUser = user;
    if (kind == "0") return true;
    if (kind == "1") {
        range.kind = Range::Dates;
        return DateNumber(start, 6, range.first) && DateNumber(end, 6, range.last) &&
               Ordered(range);
    }
    if (kind != "2") return false;
    range.kind = byCrz ? Range::Crz : Range::Coo;
    long long userNumber = 0;
    if (!byCrz) {
        if (!Counter(user, 2, userNumber)) return false;
        range.user = static_cast<int>(userNumber);
    }
    return Counter(start, 6, range.first) && Counter(end, 6, range.last) && Ordered(range);
}

bool ParseCrzRange(const std::string& first, const std::string& last, Range& range) {
    range = Range();
    range.kind = Range::Crz;
    return Counter(first, 6, range.first) && Counter(last, 6, range.last) && Ordered(range);
}

bool ParseDateRange(const std::string& first, const std::string& last, Range& range) {
    range = Range();
    range.kind = Range::Dates;
    return DateNumber(first, 8, range.first) && DateNumber(last, 8, range.last) && Ordered(range);
}

std::vector<const Document*> Select(const PrinterState& state, Memory memory, const Range& range) {
    std::vector<const Document*> selected;
    if (memory == Memory::Sb) return selected;
    for (const Document& doc : state.documents) {
        if (memory == Memory::Mf && doc.kind != kReducaoZ) continue;
        bool inside = true;
        switch (range.kind) {
            case Range::All:
                break;
            case Range::Dates: {
                const long long day = std::stoll(simcommon::DateKey(doc.date));
                inside = day >= range.first && day <= range.last;
                break;
            }
            case Range::Coo:
                inside = doc.coo >= range.first && doc.coo <= range.last && doc.user == range.user;
                break;
            case Range::Crz:
                inside = doc.crz >= range.first && doc.crz <= range.last;
                break;
        }
        if (inside) selected.push_back(&doc);
    }
    return selected;
}

std::string SoftwareLine(const Identity& identity) {
    // A stand-in for the firmware: its version and a digest-like code of the identity.
    char code[16];
    std::snprintf(code, sizeof(code), "%08X",
                  static_cast<unsigned>(simcommon::Fnv1a(identity.model + identity.software)));
    return "SW|" + identity.software + "|" + code + "\r\n";
}

std::string ImageBody(const PrinterState& state, Memory memory, const Range& range,
                      const std::vector<const Document*>& documents) {
    const Counters c = CountersOf(state);
    std::string text = std::string(kImageMagic) + "|1|" + MemoryName(memory) + "\r\n";
    text += EncodeIdentity(state.identity);
    text += "CT|" + std::to_string(c.crz) + "|" + std::to_string(c.cro) + "|" +
            std::to_string(c.coo) + "|" + std::to_string(c.gnf) + "|" + std::to_string(c.ccf) +
            "|" + std::to_string(c.grg) + "|" + std::to_string(c.cfd) + "|" +
            std::to_string(c.cbp) + "|" + std::to_string(c.cdc) + "|" +
            std::to_string(c.grandTotal) + "\r\n";
    // The range as asked: digits only reach here, so no field can break the line.
    text += "RG|" + range.askedKind + "|" + range.askedStart + "|" + range.askedEnd + "|" +
            range.askedUser + "\r\n";
    if (memory == Memory::Sb) return text + SoftwareLine(state.identity);
    return text + EncodeDocuments(documents);
}

std::string SignatureLine(const std::string& signatureHex) {
    return "SIG|" + signatureHex + "\r\n";
}

bool ParseImage(const std::string& bytes, Image& image) {
    image = Image();
    const size_t sigAt = bytes.rfind("\r\nSIG|");
    if (sigAt == std::string::npos) return false;
    image.body = bytes.substr(0, sigAt + 2);
    const std::string sigLine = bytes.substr(sigAt + 2);
    if (sigLine.size() != 4 + kSignatureDigits + 2 ||
        sigLine.compare(sigLine.size() - 2, 2, "\r\n") != 0)
        return false;
    image.signature = sigLine.substr(4, kSignatureDigits);
    if (image.signature.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;

    const std::vector<std::string> lines = Split(image.body, '\n');
    RecordReader reader(image.documents);
    // Fixed lines first: magic, identity, counters, range.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string line = lines[i];
        if (line.empty() || line.back() != '\r') return false;
        line.pop_back();
        const std::vector<std::string> f = Split(line, '|');
        bool ok = false;
        if (i == 0) {
            ok = f.size() == 3 && f[0] == kImageMagic && f[1] == "1";
            for (Memory m : {Memory::Mfd, Memory::Tdm, Memory::Mf, Memory::Sb})
                if (ok && f[2] == MemoryName(m)) image.memory = m;
            ok = ok && f[2] == MemoryName(image.memory);
        } else if (i == 1) {
            ok = DecodeIdentity(f, image.identity);
        } else if (i == 2) {
            Counters& c = image.counters;
            ok = f.size() == 11 && f[0] == "CT" && DigitsInt(f[1], c.crz) && DigitsInt(f[2], c.cro) &&
                 DigitsInt(f[3], c.coo) && DigitsInt(f[4], c.gnf) && DigitsInt(f[5], c.ccf) &&
                 DigitsInt(f[6], c.grg) && DigitsInt(f[7], c.cfd) && DigitsInt(f[8], c.cbp) &&
                 DigitsInt(f[9], c.cdc) && Digits(f[10], c.grandTotal);
        } else if (i == 3) {
            ok = f.size() == 5 && f[0] == "RG";
            if (ok) {
                image.rangeKind = f[1];
                image.rangeStart = f[2];
                image.rangeEnd = f[3];
                image.rangeUser = f[4];
            }
        } else if (image.memory == Memory::Sb) {
            ok = i == 4 && f.size() == 3 && f[0] == "SW";
            if (ok) image.software = f[1];
        } else {
            ok = reader.Line(f) && (image.memory != Memory::Mf || image.documents.back().kind == kReducaoZ);
        }
        if (!ok) return false;
    }
    // The last piece after the final line break must be empty.
    return !lines.empty() && lines.back().empty() && lines.size() >= 5;
}

}  // namespace quorsim
