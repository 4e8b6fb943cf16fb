#include "TirelStateText.h"

#include <cstdio>
#include <vector>

#include "TirelText.h"

namespace tirelsim {

namespace {

const char kCheckKey[] = "check";
constexpr long long kMaxWide = 99999999999999999LL;  // 17 digits

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '|':
                out += "\\p";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// nullopt for an escape the writer never makes.
std::optional<std::string> Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'p':
                out += '|';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '|';
        out += Escape(fields[i]);
    }
    return out;
}

// The unescaped fields of a composite value; nullopt unless there are count
// of them (or, where a later version added fields, one of the counts allowed).
std::optional<std::vector<std::string>> Fields(const std::string& value, size_t count,
                                               size_t olderCount = 0) {
    std::vector<std::string> fields;
    for (const std::string& part : Split(value, '|')) {
        const std::optional<std::string> field = Unescape(part);
        if (!field) return std::nullopt;
        fields.push_back(*field);
    }
    if (fields.size() != count && (olderCount == 0 || fields.size() != olderCount))
        return std::nullopt;
    fields.resize(count);
    return fields;
}

bool Integer(const std::string& text, long long low, long long high, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (!AllDigits(digits) || digits.size() > 17) return false;
    value = std::stoll(digits);
    if (negative) value = -value;
    return value >= low && value <= high;
}

// Narrows into an int member; false when out of [low, high].
bool Small(const std::string& text, int& target, long long low = 0, long long high = 999999) {
    long long value = 0;
    if (!Integer(text, low, high, value)) return false;
    target = static_cast<int>(value);
    return true;
}

// Any number a long long holds with room to add: the values are judged by MemoryFault.
bool Wide(const std::string& text, long long& target) {
    return Integer(text, -kMaxWide, kMaxWide, target);
}

bool Flag(const std::string& text, bool& target) {
    if (text != "0" && text != "1") return false;
    target = text == "1";
    return true;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

bool ValidClock(const std::string& clock) {
    return clock.size() == 14 && ValidDate(clock.substr(0, 8)) && ValidTime(clock.substr(8));
}

bool ValidTaxEntry(const std::string& entry) {
    return entry.size() == 5 && (entry[0] == 'T' || entry[0] == 'S') && AllDigits(entry.substr(1));
}

using TextCheck = bool (*)(const std::string&);

struct TextKey {
    const char* key;
    std::string PrinterState::*member;
    TextCheck valid;  // null: any text
};
struct IntKey {
    const char* key;
    int PrinterState::*member;
    long long low, high;
};
struct BoolKey {
    const char* key;
    bool PrinterState::*member;
};
struct ListKey {
    const char* key;
    std::vector<std::string> PrinterState::*member;
    bool fixedSize;
    TextCheck valid;
};

bool IsDate(const std::string& text) { return ValidDate(text); }
bool IsTime(const std::string& text) { return ValidTime(text); }
bool IsDateOrEmpty(const std::string& text) { return text.empty() || ValidDate(text); }
bool IsTimeOrEmpty(const std::string& text) { return text.empty() || ValidTime(text); }

const TextKey kTextKeys[] = {
    {"serial", &PrinterState::serial, nullptr},
    {"brand", &PrinterState::brand, nullptr},
    {"sw_version", &PrinterState::swVersion, nullptr},
    {"sw_date", &PrinterState::swDate, IsDate},
    {"sw_time", &PrinterState::swTime, IsTime},
    {"national_code", &PrinterState::nationalCode, nullptr},
    {"cnpj", &PrinterState::cnpj, nullptr},
    {"ie", &PrinterState::ie, nullptr},
    {"im", &PrinterState::im, nullptr},
    {"user_name", &PrinterState::userName, nullptr},
    {"user_address", &PrinterState::userAddress, nullptr},
    {"ecf_number", &PrinterState::ecfNumber, nullptr},
    {"store_number", &PrinterState::storeNumber, nullptr},
    {"operator", &PrinterState::operatorName, nullptr},
    {"clock", &PrinterState::clock, ValidClock},
    {"period_date", &PrinterState::periodDate, IsDateOrEmpty},
    {"period_time", &PrinterState::periodTime, IsTimeOrEmpty},
    {"last_command", &PrinterState::lastCommand, nullptr},
};

const IntKey kIntKeys[] = {
    {"port", &PrinterState::port, 0, 255},
    {"speed", &PrinterState::speed, 0, 1000000},
    {"user_number", &PrinterState::userNumber, 0, 99},
    {"coo", &PrinterState::coo, 0, 999999},
    {"crz", &PrinterState::crz, 0, 9999},
    {"cro", &PrinterState::cro, 0, 999},
    {"ccf", &PrinterState::ccf, 0, 999999},
    {"gnf", &PrinterState::gnf, 0, 999999},
    {"grg", &PrinterState::grg, 0, 999999},
    {"cdc", &PrinterState::cdc, 0, 9999},
    {"lx_count", &PrinterState::lxCount, 0, 999999},
    {"last_param", &PrinterState::lastParam, 0, 255},
    {"last_field", &PrinterState::lastField, 0, 99},
    {"last_comm", &PrinterState::lastComm, 0, 0xFFFF},
    {"last_result", &PrinterState::lastResult, -9999, 9999},
    {"logo_mode", &PrinterState::logoMode, 0, 3},
};

const BoolKey kBoolKeys[] = {
    {"period_open", &PrinterState::periodOpen},
    {"cheque", &PrinterState::stationBusy},
    {"ead", &PrinterState::ead},
    {"log", &PrinterState::log},
};

const ListKey kListKeys[] = {
    {"tax", &PrinterState::taxRates, false, ValidTaxEntry},
    {"nonfiscal", &PrinterState::nonFiscal, false, nullptr},
    {"report", &PrinterState::reports, false, nullptr},
    {"logo", &PrinterState::logoBlocks, true, nullptr},
    {"sintegra", &PrinterState::sintegra, true, nullptr},
    {"sped", &PrinterState::sped, true, nullptr},
    {"pafecf", &PrinterState::pafEcf, true, nullptr},
};

constexpr size_t kMaxListEntries = 64;

// Index of "name.N" (N from 1) when the key has that form.
std::optional<size_t> ListIndex(const std::string& key, const std::string& name) {
    if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 ||
        key[name.size()] != '.')
        return std::nullopt;
    const long long index = Counter(key.substr(name.size() + 1));
    if (index < 1 || index > static_cast<long long>(kMaxListEntries)) return std::nullopt;
    return static_cast<size_t>(index - 1);
}

// An entry of a growing list is replaced or appended, never left with a gap.
template <typename T>
T* Slot(std::vector<T>& list, size_t index, bool fixedSize) {
    if (index < list.size()) return &list[index];
    if (fixedSize || index > list.size()) return nullptr;
    list.emplace_back();
    return &list.back();
}

// Records are read for their shape here; MemoryFault judges their values.
bool ApplyDocument(PrinterState& state, const std::vector<std::string>& f) {
    Document d;
    if (f[0].size() != 1 || state.documents.size() >= kMaxDocuments) return false;
    d.kind = static_cast<DocKind>(f[0][0]);
    if (!(Small(f[1], d.coo) && Small(f[2], d.ccf) && Small(f[3], d.gnf) && Small(f[4], d.grg) &&
          Small(f[5], d.cdc) && Small(f[6], d.crz) && Wide(f[12], d.amount) &&
          Wide(f[13], d.discount) && Wide(f[14], d.surcharge) && Flag(f[15], d.cancelled) &&
          Flag(f[16], d.open)))
        return false;
    d.date = f[7];
    d.time = f[8];
    d.title = f[9];
    d.consumerId = f[10];
    d.consumerName = f[11];
    state.documents.push_back(d);
    return true;
}

bool ApplyReduction(PrinterState& state, const std::vector<std::string>& f) {
    ZReduction z;
    if (state.reductions.size() >= kMaxReductions ||
        !(Small(f[0], z.crz) && Small(f[1], z.coo) && Small(f[2], z.cro) &&
          Small(f[3], z.cooFirst) && Wide(f[7], z.grossSales) && Wide(f[8], z.grandTotal) &&
          (f[9].empty() || Flag(f[9], z.issDiscount))))
        return false;
    z.movementDate = f[4];
    z.date = f[5];
    z.time = f[6];
    state.reductions.push_back(z);
    return true;
}

bool ApplyItem(Document& document, const std::vector<std::string>& f) {
    Item item;
    if (document.items.size() >= kMaxItems ||
        !(Wide(f[3], item.quantity) && Wide(f[4], item.unitPrice) && Wide(f[5], item.discount) &&
          Wide(f[6], item.surcharge) && Wide(f[7], item.cancelledQuantity) &&
          (f[8].empty() || Wide(f[8], item.subtotalDiscount)) &&
          (f[9].empty() || Wide(f[9], item.subtotalSurcharge))))
        return false;
    item.code = f[0];
    item.description = f[1];
    item.tax = f[2];
    document.items.push_back(item);
    return true;
}

bool ApplyRecordLine(PrinterState& state, const std::string& key, const std::string& raw) {
    if (key == "doc") {
        const auto f = Fields(raw, 17);
        return f && ApplyDocument(state, *f);
    }
    if (key == "z") {
        const auto f = Fields(raw, 10, 9);
        return f && ApplyReduction(state, *f);
    }
    if (key == "ztotal") {
        const auto f = Fields(raw, 2);
        long long amount = 0;
        if (!f || state.reductions.empty() || (*f)[0].empty() || !Wide((*f)[1], amount) ||
            state.reductions.back().totals.size() >= kMaxTotalizers)
            return false;
        state.reductions.back().totals.push_back({(*f)[0], amount});
        return true;
    }
    if (state.documents.empty()) return false;
    Document& document = state.documents.back();
    if (key == "item") {
        const auto f = Fields(raw, 10, 8);
        return f && ApplyItem(document, *f);
    }
    if (key == "pay") {
        const auto f = Fields(raw, 2);
        long long amount = 0;
        if (!f || !Wide((*f)[1], amount) || document.payments.size() >= kMaxPayments) return false;
        document.payments.push_back({(*f)[0], amount});
        return true;
    }
    if (key == "line") {
        const std::optional<std::string> line = Unescape(raw);
        if (!line || document.lines.size() >= kMaxLines) return false;
        document.lines.push_back(*line);
        return true;
    }
    return false;
}

}  // namespace

std::string EscapeStateValue(const std::string& value) { return Escape(value); }

std::string SerializeState(const PrinterState& state) {
    std::string out;
    auto put = [&](const std::string& key, const std::string& value) {
        out += key + "=" + Escape(value) + "\n";
    };
    auto putJoined = [&](const char* key, const std::vector<std::string>& fields) {
        out += std::string(key) + "=" + Join(fields) + "\n";
    };
    auto n = [](long long value) { return std::to_string(value); };
    for (const TextKey& k : kTextKeys) put(k.key, state.*k.member);
    for (const IntKey& k : kIntKeys) put(k.key, n(state.*k.member));
    for (const BoolKey& k : kBoolKeys) put(k.key, Flag(state.*k.member));
    put("gt", n(state.grandTotal));
    for (size_t i = 0; i < state.payments.size(); ++i)
        out += "payment." + n(static_cast<long long>(i + 1)) + "=" +
               Join({state.payments[i].name, Flag(state.payments[i].flag)}) + "\n";
    for (const ListKey& k : kListKeys) {
        const std::vector<std::string>& list = state.*k.member;
        for (size_t i = 0; i < list.size(); ++i)
            put(std::string(k.key) + "." + n(static_cast<long long>(i + 1)), list[i]);
    }
    for (const auto& setting : state.settings) put("setting." + setting.first, setting.second);
    for (const auto& option : state.options) put("option." + option.first, option.second);
    for (const ZReduction& z : state.reductions) {
        putJoined("z", {n(z.crz), n(z.coo), n(z.cro), n(z.cooFirst), z.movementDate, z.date, z.time,
                        n(z.grossSales), n(z.grandTotal), Flag(z.issDiscount)});
        for (const ZTotal& total : z.totals) putJoined("ztotal", {total.code, n(total.amount)});
    }
    for (const Document& d : state.documents) {
        putJoined("doc", {std::string(1, static_cast<char>(d.kind)), n(d.coo), n(d.ccf), n(d.gnf),
                          n(d.grg), n(d.cdc), n(d.crz), d.date, d.time, d.title, d.consumerId,
                          d.consumerName, n(d.amount), n(d.discount), n(d.surcharge),
                          Flag(d.cancelled), Flag(d.open)});
        for (const Item& i : d.items)
            putJoined("item", {i.code, i.description, i.tax, n(i.quantity), n(i.unitPrice),
                               n(i.discount), n(i.surcharge), n(i.cancelledQuantity),
                               n(i.subtotalDiscount), n(i.subtotalSurcharge)});
        for (const Payment& p : d.payments) putJoined("pay", {p.name, n(p.amount)});
        for (const std::string& line : d.lines) put("line", line);
    }
    char check[16];
    std::snprintf(check, sizeof(check), "%08X", static_cast<unsigned>(Fnv1a(out)));
    return out + kCheckKey + "=" + check + "\n";
}

bool ApplyStateLine(PrinterState& state, const std::string& key, const std::string& raw) {
    const std::optional<std::string> value = Unescape(raw);
    if (!value) return false;
    for (const TextKey& k : kTextKeys) {
        if (key != k.key) continue;
        if (k.valid && !k.valid(*value)) return false;
        state.*k.member = *value;
        return true;
    }
    for (const IntKey& k : kIntKeys)
        if (key == k.key) return Small(*value, state.*k.member, k.low, k.high);
    for (const BoolKey& k : kBoolKeys)
        if (key == k.key) return Flag(*value, state.*k.member);
    if (key == "gt") return Wide(*value, state.grandTotal);
    if (const std::optional<size_t> index = ListIndex(key, "payment")) {
        const auto f = Fields(raw, 2);
        NamedEntry entry;
        if (!f || (*f)[0].empty() || !Flag((*f)[1], entry.flag)) return false;
        NamedEntry* slot = Slot(state.payments, *index, false);
        if (!slot) return false;
        entry.name = (*f)[0];
        *slot = entry;
        return true;
    }
    for (const ListKey& k : kListKeys) {
        if (const std::optional<size_t> index = ListIndex(key, k.key)) {
            if (k.valid && !k.valid(*value)) return false;
            std::string* slot = Slot(state.*k.member, *index, k.fixedSize);
            if (!slot) return false;
            *slot = *value;
            return true;
        }
    }
    if (key.compare(0, 8, "setting.") == 0 && key.size() > 8) {
        StoreSetting(state.settings, key.substr(8), *value);
        return true;
    }
    if (key.compare(0, 7, "option.") == 0 && key.size() > 7) {
        StoreSetting(state.options, key.substr(7), *value);
        return true;
    }
    return ApplyRecordLine(state, key, raw);
}

std::optional<StateFault> ParseState(const std::string& text, PrinterState& state, bool withCheck) {
    const std::vector<std::string> lines = SplitLines(text);
    size_t count = lines.size();
    if (withCheck) {
        // The last line checks every byte before it: a cut or altered file fails here.
        const std::string expected = count ? lines.back() : std::string();
        const size_t body = text.rfind(std::string(kCheckKey) + "=");
        char check[16];
        std::snprintf(
            check, sizeof(check), "%08X",
            static_cast<unsigned>(Fnv1a(text.substr(0, body == std::string::npos ? 0 : body))));
        if (body == std::string::npos || expected != std::string(kCheckKey) + "=" + check)
            return StateFault{count, "checksum"};
        --count;
    }
    for (size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 ||
            !ApplyStateLine(state, line.substr(0, equals), line.substr(equals + 1)))
            return StateFault{i + 1, line.substr(0, equals == std::string::npos ? 40 : equals)};
    }
    if (const std::optional<std::string> broken = MemoryFault(state)) return StateFault{0, *broken};
    return std::nullopt;
}

}  // namespace tirelsim
