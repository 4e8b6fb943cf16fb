#include "HistoryCodec.h"

#include <cstdio>

#include "SimSwitches.h"
#include "SimText.h"

namespace fiscal {

using simcommon::AllDigits;
using simcommon::Split;
using simcommon::ValidDate;
using simcommon::ValidTime;

namespace {

constexpr long long kMaxWide = 99999999999999999LL;  // 17 digits
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxListEntries = 64;  // of a table kept as name.N

// ---------------------------------------------------------------- the records' fields

// Each record's fields, in the order both forms keep them. A visitor has
// Count (a counter or small number), Money (any amount), Text, Flag and Kind.
template <class V, class D>
void DocumentFields(V& v, D& d) {
    v.Kind(d.kind);
    v.Count(d.coo);
    v.Count(d.ccf);
    v.Count(d.gnf);
    v.Count(d.grg);
    v.Count(d.cdc);
    v.Count(d.crz);
    v.Text(d.date);
    v.Text(d.time);
    v.Text(d.title);
    v.Text(d.consumerId);
    v.Text(d.consumerName);
    v.Money(d.amount);
    v.Money(d.discount);
    v.Money(d.surcharge);
    v.Flag(d.cancelled);
    v.Flag(d.open);
    v.Count(d.cfc);
    v.Count(d.nfc);
    v.Count(d.cer);
    v.Count(d.con);
    v.Text(d.endTime);
    v.Flag(d.summerTime);
    v.Text(d.target);
    v.Count(d.refCoo);
    v.Text(d.consumerAddress);
    v.Count(d.discountPercent);
    v.Count(d.surchargePercent);
    v.Flag(d.surchargeFirst);
}

template <class V, class I>
void ItemFields(V& v, I& i) {
    v.Text(i.code);
    v.Text(i.description);
    v.Text(i.tax);
    v.Money(i.quantity);
    v.Money(i.unitPrice);
    v.Money(i.discount);
    v.Money(i.surcharge);
    v.Money(i.cancelledQuantity);
    v.Money(i.subtotalDiscount);
    v.Money(i.subtotalSurcharge);
    v.Text(i.unit);
    v.Count(i.discountPercent);
    v.Count(i.surchargePercent);
    v.Count(i.con);
}

template <class V, class P>
void PaymentFields(V& v, P& p) {
    v.Text(p.name);
    v.Money(p.amount);
    v.Flag(p.tef);
    v.Count(p.installments);
    v.Money(p.reversed);
}

template <class V, class Z>
void ReductionFields(V& v, Z& z) {
    v.Count(z.crz);
    v.Count(z.coo);
    v.Count(z.cro);
    v.Count(z.cooFirst);
    v.Text(z.movementDate);
    v.Text(z.date);
    v.Text(z.time);
    v.Money(z.grossSales);
    v.Money(z.grandTotal);
    v.Flag(z.issDiscount);
    v.Text(z.openDate);
    v.Text(z.openTime);
    v.Flag(z.summerTime);
    v.Count(z.gnf);
    v.Count(z.ccf);
    v.Count(z.cfc);
    v.Count(z.nfc);
    v.Count(z.grg);
    v.Count(z.cdc);
    v.Count(z.cfd);
}

template <class V, class T>
void TotalFields(V& v, T& t) {
    v.Text(t.code);
    v.Money(t.amount);
}

template <class V, class U>
void UserFields(V& v, U& u) {
    v.Count(u.number);
    v.Text(u.cnpj);
    v.Text(u.ie);
    v.Text(u.im);
    v.Text(u.uf);
    v.Count(u.cro);
    v.Money(u.grandTotal);
    v.Text(u.date);
    v.Text(u.time);
}

template <class V, class E>
void DatedFields(V& v, E& e) {
    v.Text(e.value);
    v.Count(e.cro);
    v.Count(e.user);
    v.Text(e.date);
    v.Text(e.time);
}

template <class V, class R>
void RestartFields(V& v, R& r) {
    v.Count(r.cro);
    v.Text(r.date);
    v.Text(r.time);
    v.Flag(r.workMemoryLost);
}

template <class V, class P>
void TapePrintFields(V& v, P& p) {
    v.Count(p.cfd);
    v.Text(p.date);
    v.Text(p.time);
    v.Count(p.cooFirst);
    v.Count(p.cooLast);
}

template <class V, class C>
void CfeFields(V& v, C& c) {
    v.Count(c.coo);
    v.Text(c.key);
    v.Count(c.number);
}

// ---------------------------------------------------------------- visitors

// Writes the fields as texts.
struct TextOut {
    std::vector<std::string> fields;
    void Count(const int& value) { fields.push_back(std::to_string(value)); }
    void Money(const long long& value) { fields.push_back(std::to_string(value)); }
    void Text(const std::string& value) { fields.push_back(value); }
    void Flag(const bool& value) { fields.push_back(value ? "1" : "0"); }
    void Kind(const DocKind& value) { fields.push_back(std::string(1, static_cast<char>(value))); }
};

// Reads the fields from texts, checking each one's shape.
struct TextIn {
    const std::vector<std::string>& fields;
    size_t at = 0;
    bool ok = true;
    const std::string& Next() { return fields[at++]; }
    void Count(int& value) { ok = ParseSmall(Next(), value) && ok; }
    void Money(long long& value) { ok = ParseWide(Next(), value) && ok; }
    void Text(std::string& value) { value = Next(); }
    void Flag(bool& value) { ok = ParseFlag(Next(), value) && ok; }
    void Kind(DocKind& value) {
        const std::string& text = Next();
        ok = text.size() == 1 && ok;
        if (text.size() == 1) value = static_cast<DocKind>(text[0]);
    }
};

// How many fields a record has, and the fewest bytes its binary form takes.
struct Shape {
    size_t fields = 0, bytes = 0;
    void Count(const int&) { fields += 1, bytes += 4; }
    void Money(const long long&) { fields += 1, bytes += 8; }
    void Text(const std::string&) { fields += 1, bytes += 4; }
    void Flag(const bool&) { fields += 1, bytes += 1; }
    void Kind(const DocKind&) { fields += 1, bytes += 1; }
};

struct BinaryOut {
    ByteWriter& out;
    void Count(const int& value) { out.I32(value); }
    void Money(const long long& value) { out.I64(value); }
    void Text(const std::string& value) { out.Text(value); }
    void Flag(const bool& value) { out.Byte(value ? 1 : 0); }
    void Kind(const DocKind& value) { out.Byte(static_cast<unsigned char>(value)); }
};

struct BinaryIn {
    ByteReader& in;
    void Count(int& value) { value = in.I32(); }
    void Money(long long& value) { value = in.I64(); }
    void Text(std::string& value) { value = in.Text(); }
    void Flag(bool& value) { value = in.Byte() != 0; }
    void Kind(DocKind& value) { value = static_cast<DocKind>(in.Byte()); }
};

template <class T, void (*Fields)(Shape&, const T&)>
Shape ShapeOf() {
    Shape shape;
    Fields(shape, T());
    return shape;
}

// A record as one escaped value.
template <class T, void (*Fields)(TextOut&, const T&)>
std::string Joined(const T& record) {
    TextOut out;
    Fields(out, record);
    return JoinFields(out.fields);
}

// A record read from one value; false when its fields are not all of their shape.
template <class T, void (*Fields)(Shape&, const T&), void (*Read)(TextIn&, T&)>
bool Parsed(const std::string& raw, T& record) {
    const std::optional<std::vector<std::string>> fields =
        SplitFields(raw, ShapeOf<T, Fields>().fields);
    if (!fields) return false;
    TextIn in{*fields};
    Read(in, record);
    return in.ok;
}

// A list of records in the binary form: its count, then each.
template <class T, void (*Write)(BinaryOut&, const T&)>
void WriteList(ByteWriter& out, const std::vector<T>& list) {
    out.U32(static_cast<uint32_t>(list.size()));
    BinaryOut visitor{out};
    for (const T& record : list) Write(visitor, record);
}

template <class T, void (*Fields)(Shape&, const T&), void (*Read)(BinaryIn&, T&)>
void ReadList(ByteReader& in, std::vector<T>& list, size_t limit) {
    list.resize(in.Count(limit, ShapeOf<T, Fields>().bytes));
    BinaryIn visitor{in};
    for (T& record : list) Read(visitor, record);
}

// ---------------------------------------------------------------- text keys

bool ValidClock(const std::string& clock) {
    return clock.size() == 14 && ValidDate(clock.substr(0, 8)) && ValidTime(clock.substr(8));
}
bool IsDateOrEmpty(const std::string& text) { return text.empty() || ValidDate(text); }
bool IsTimeOrEmpty(const std::string& text) { return text.empty() || ValidTime(text); }
bool ValidTaxEntry(const std::string& entry) {
    return entry.size() == 5 && (entry[0] == 'T' || entry[0] == 'S') && AllDigits(entry.substr(1));
}

const StateKeys<History> kHistoryKeys = {
    {{"clock", &History::clock, ValidClock},
     {"period_date", &History::periodDate, IsDateOrEmpty},
     {"period_time", &History::periodTime, IsTimeOrEmpty}},
    {{"coo", &History::coo, 0, 999999},
     {"crz", &History::crz, 0, 9999},
     {"cro", &History::cro, 0, 999},
     {"ccf", &History::ccf, 0, 999999},
     {"gnf", &History::gnf, 0, 999999},
     {"grg", &History::grg, 0, 999999},
     {"cdc", &History::cdc, 0, 9999},
     {"lx_count", &History::lxCount, 0, 999999},
     {"cfc", &History::cfc, 0, 9999},
     {"nfc", &History::nfc, 0, 9999},
     {"cfd", &History::cfd, 0, 999999},
     {"cbp", &History::cbp, 0, 999999}},
    {{"period_open", &History::periodOpen},
     {"cheque", &History::stationBusy},
     {"summer_time", &History::summerTime}},
};

struct ListKey {
    const char* key;
    std::vector<std::string> History::*member;
    bool (*valid)(const std::string&);  // null: any text
};

const ListKey kListKeys[] = {
    {"tax", &History::taxRates, ValidTaxEntry},
    {"nonfiscal", &History::nonFiscal, nullptr},
    {"report", &History::reports, nullptr},
};

// An entry of a list is replaced or appended, never left with a gap.
template <typename T>
T* Slot(std::vector<T>& list, size_t index) {
    if (index < list.size()) return &list[index];
    if (index > list.size()) return nullptr;
    list.emplace_back();
    return &list.back();
}

// A record line of the fiscal memory's lists, appended to its list.
template <class T, void (*Fields)(Shape&, const T&), void (*Read)(TextIn&, T&)>
bool AppendParsed(std::vector<T>& list, const std::string& raw, size_t limit) {
    T record;
    if (list.size() >= limit || !Parsed<T, Fields, Read>(raw, record)) return false;
    list.push_back(record);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- text helpers

std::optional<size_t> ListIndex(const std::string& key, const std::string& name) {
    if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 ||
        key[name.size()] != '.')
        return std::nullopt;
    const long long index = simcommon::Counter(key.substr(name.size() + 1));
    if (index < 1 || index > static_cast<long long>(kMaxListEntries)) return std::nullopt;
    return static_cast<size_t>(index - 1);
}

std::string EscapeValue(const std::string& text) {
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

std::optional<std::string> UnescapeValue(const std::string& text) {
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

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '|';
        out += EscapeValue(fields[i]);
    }
    return out;
}

std::optional<std::vector<std::string>> SplitFields(const std::string& value, size_t count) {
    std::vector<std::string> fields;
    for (const std::string& part : Split(value, '|')) {
        const std::optional<std::string> field = UnescapeValue(part);
        if (!field) return std::nullopt;
        fields.push_back(*field);
    }
    if (fields.size() != count) return std::nullopt;
    return fields;
}

bool ParseWhole(const std::string& text, long long low, long long high, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (!AllDigits(digits) || digits.size() > 17) return false;
    const long long parsed = negative ? -std::stoll(digits) : std::stoll(digits);
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool ParseSmall(const std::string& text, int& target, long long low, long long high) {
    long long value = 0;
    if (!ParseWhole(text, low, high, value)) return false;
    target = static_cast<int>(value);
    return true;
}

// Any number a long long holds with room to add: the values are judged by MemoryFault.
bool ParseWide(const std::string& text, long long& target) {
    return ParseWhole(text, -kMaxWide, kMaxWide, target);
}

bool ParseFlag(const std::string& text, bool& target) {
    if (text != "0" && text != "1") return false;
    target = text == "1";
    return true;
}

// ---------------------------------------------------------------- state texts

namespace {

const char kCheckKey[] = "check";

std::string Checksum(const std::string& text) {
    char check[16];
    std::snprintf(check, sizeof(check), "%08X", static_cast<unsigned>(simcommon::Fnv1a(text)));
    return check;
}

}  // namespace

std::string SealStateText(const std::string& lines) {
    return lines + kCheckKey + "=" + Checksum(lines) + "\n";
}

std::optional<StateFault> ApplyStateText(
    const std::string& text, bool withCheck,
    const std::function<bool(const std::string& key, const std::string& raw)>& apply) {
    const std::vector<std::string> lines = simcommon::SplitLines(text);
    size_t count = lines.size();
    if (withCheck) {
        const std::string expected = count ? lines.back() : std::string();
        const size_t body = text.rfind(std::string(kCheckKey) + "=");
        if (body == std::string::npos ||
            expected != std::string(kCheckKey) + "=" + Checksum(text.substr(0, body)))
            return StateFault{count, "checksum"};
        --count;
    }
    for (size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 ||
            !apply(line.substr(0, equals), line.substr(equals + 1)))
            return StateFault{i + 1, line.substr(0, equals == std::string::npos ? 40 : equals)};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- text form

std::string HistoryText(const History& h) {
    std::string out;
    auto put = [&](const std::string& key, const std::string& value) {
        out += key + "=" + value + "\n";
    };
    auto n = [](long long value) { return std::to_string(value); };
    out += kHistoryKeys.Lines(h);
    put("gt", n(h.grandTotal));
    for (size_t i = 0; i < h.payments.size(); ++i)
        put("payment." + n(static_cast<long long>(i + 1)),
            JoinFields({h.payments[i].name, h.payments[i].flag ? "1" : "0"}));
    for (const ListKey& k : kListKeys) {
        const std::vector<std::string>& list = h.*k.member;
        for (size_t i = 0; i < list.size(); ++i)
            put(std::string(k.key) + "." + n(static_cast<long long>(i + 1)), EscapeValue(list[i]));
    }
    for (const ZReduction& z : h.reductions) {
        put("z", Joined<ZReduction, ReductionFields<TextOut, const ZReduction>>(z));
        for (const auto& [key, list] :
             {std::make_pair("ztotal", &z.totals), std::make_pair("znf", &z.nonFiscalTotals),
              std::make_pair("zpay", &z.paymentTotals)})
            for (const ZTotal& total : *list)
                put(key, Joined<ZTotal, TotalFields<TextOut, const ZTotal>>(total));
    }
    for (const Document& d : h.documents) {
        put("doc", Joined<Document, DocumentFields<TextOut, const Document>>(d));
        for (const Item& item : d.items)
            put("item", Joined<Item, ItemFields<TextOut, const Item>>(item));
        for (const Payment& payment : d.payments)
            put("pay", Joined<Payment, PaymentFields<TextOut, const Payment>>(payment));
        for (const std::string& line : d.lines) put("line", EscapeValue(line));
    }
    for (const UserRecord& user : h.users)
        put("user", Joined<UserRecord, UserFields<TextOut, const UserRecord>>(user));
    for (const auto& [key, list] :
         {std::make_pair("gtcoding", &h.gtCodings), std::make_pair("sbversion", &h.swVersions),
          std::make_pair("mfddevice", &h.mfdDevices)})
        for (const Dated& entry : *list)
            put(key, Joined<Dated, DatedFields<TextOut, const Dated>>(entry));
    for (const Restart& restart : h.restarts)
        put("restart", Joined<Restart, RestartFields<TextOut, const Restart>>(restart));
    for (const TapePrint& print : h.tapePrints)
        put("tapeprint", Joined<TapePrint, TapePrintFields<TextOut, const TapePrint>>(print));
    for (const CfeReceipt& receipt : h.cfe)
        put("cfe", Joined<CfeReceipt, CfeFields<TextOut, const CfeReceipt>>(receipt));
    return out;
}

std::optional<bool> ApplyHistoryLine(History& h, const std::string& key, const std::string& raw) {
    if (const std::optional<bool> applied = kHistoryKeys.Apply(h, key, raw)) return applied;
    if (key == "gt") return ParseWide(raw, h.grandTotal);
    if (const std::optional<size_t> index = ListIndex(key, "payment")) {
        const auto f = SplitFields(raw, 2);
        NamedEntry entry;
        if (!f || (*f)[0].empty() || !ParseFlag((*f)[1], entry.flag)) return false;
        NamedEntry* slot = Slot(h.payments, *index);
        if (!slot) return false;
        entry.name = (*f)[0];
        *slot = entry;
        return true;
    }
    for (const ListKey& k : kListKeys) {
        if (const std::optional<size_t> index = ListIndex(key, k.key)) {
            const std::optional<std::string> value = UnescapeValue(raw);
            if (!value || (k.valid && !k.valid(*value))) return false;
            std::string* slot = Slot(h.*k.member, *index);
            if (!slot) return false;
            *slot = *value;
            return true;
        }
    }
    if (key == "z") {
        return AppendParsed<ZReduction, ReductionFields<Shape, const ZReduction>,
                            ReductionFields<TextIn, ZReduction>>(h.reductions, raw, kMaxReductions);
    }
    if (key == "ztotal" || key == "znf" || key == "zpay") {
        if (h.reductions.empty()) return false;
        ZReduction& z = h.reductions.back();
        std::vector<ZTotal>& list = key == "ztotal" ? z.totals
                                    : key == "znf"  ? z.nonFiscalTotals
                                                    : z.paymentTotals;
        if (!AppendParsed<ZTotal, TotalFields<Shape, const ZTotal>, TotalFields<TextIn, ZTotal>>(
                list, raw, kMaxTotalizers))
            return false;
        return !list.back().code.empty();
    }
    if (key == "doc") {
        return AppendParsed<Document, DocumentFields<Shape, const Document>,
                            DocumentFields<TextIn, Document>>(h.documents, raw, kMaxDocuments);
    }
    if (key == "item" || key == "pay" || key == "line") {
        if (h.documents.empty()) return false;
        Document& d = h.documents.back();
        if (key == "item")
            return AppendParsed<Item, ItemFields<Shape, const Item>, ItemFields<TextIn, Item>>(
                d.items, raw, kMaxItems);
        if (key == "pay")
            return AppendParsed<Payment, PaymentFields<Shape, const Payment>,
                                PaymentFields<TextIn, Payment>>(d.payments, raw, kMaxPayments);
        const std::optional<std::string> line = UnescapeValue(raw);
        if (!line || d.lines.size() >= kMaxLines) return false;
        d.lines.push_back(*line);
        return true;
    }
    if (key == "user")
        return AppendParsed<UserRecord, UserFields<Shape, const UserRecord>,
                            UserFields<TextIn, UserRecord>>(h.users, raw, kMaxReductions);
    if (key == "gtcoding" || key == "sbversion" || key == "mfddevice") {
        std::vector<Dated>& list = key == "gtcoding"    ? h.gtCodings
                                   : key == "sbversion" ? h.swVersions
                                                        : h.mfdDevices;
        return AppendParsed<Dated, DatedFields<Shape, const Dated>, DatedFields<TextIn, Dated>>(
            list, raw, kMaxReductions);
    }
    if (key == "restart")
        return AppendParsed<Restart, RestartFields<Shape, const Restart>,
                            RestartFields<TextIn, Restart>>(h.restarts, raw, kMaxReductions);
    if (key == "tapeprint")
        return AppendParsed<TapePrint, TapePrintFields<Shape, const TapePrint>,
                            TapePrintFields<TextIn, TapePrint>>(h.tapePrints, raw, kMaxDocuments);
    if (key == "cfe")
        return AppendParsed<CfeReceipt, CfeFields<Shape, const CfeReceipt>,
                            CfeFields<TextIn, CfeReceipt>>(h.cfe, raw, kMaxDocuments);
    return std::nullopt;
}

// ---------------------------------------------------------------- binary form

void ByteWriter::Byte(unsigned value) { out_ += static_cast<char>(value & 0xFF); }

void ByteWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) Byte(value >> (8 * i));
}

void ByteWriter::I64(long long value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned>(bits >> (8 * i)));
}

void ByteWriter::Text(const std::string& text) {
    const std::string kept = text.substr(0, kMaxText);
    U32(static_cast<uint32_t>(kept.size()));
    out_ += kept;
}

void ByteWriter::Fixed(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    out_ += field;
}

ByteReader::ByteReader(const std::string& bytes, size_t at, size_t end)
    : bytes_(bytes), at_(at), end_(end) {}

bool ByteReader::Need(size_t size) {
    if (ok_ && end_ - at_ >= size) return true;
    Fail();
    return false;
}

void ByteReader::Fail() {
    ok_ = false;
    at_ = end_;
}

unsigned ByteReader::Byte() {
    if (!Need(1)) return 0;
    return static_cast<unsigned char>(bytes_[at_++]);
}

uint32_t ByteReader::U32() {
    if (!Need(4)) return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
}

long long ByteReader::I64() {
    if (!Need(8)) return 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
    return static_cast<long long>(bits);
}

std::string ByteReader::Text() {
    const uint32_t size = U32();
    if (size > kMaxText || !Need(size)) {
        Fail();
        return std::string();
    }
    const std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
}

size_t ByteReader::Count(size_t limit, size_t minimumSize) {
    const uint32_t count = U32();
    if (count > limit || (ok_ && count * minimumSize > end_ - at_)) {
        Fail();
        return 0;
    }
    return count;
}

namespace {

// The counters, the clock and the fiscal day, in the binary form.
template <class V, class H>
void HistoryScalars(V& v, H& h) {
    v.Count(h.coo);
    v.Count(h.crz);
    v.Count(h.cro);
    v.Count(h.ccf);
    v.Count(h.gnf);
    v.Count(h.grg);
    v.Count(h.cdc);
    v.Count(h.lxCount);
    v.Count(h.cfc);
    v.Count(h.nfc);
    v.Count(h.cfd);
    v.Count(h.cbp);
    v.Money(h.grandTotal);
    v.Text(h.clock);
    v.Flag(h.summerTime);
    v.Flag(h.periodOpen);
    v.Text(h.periodDate);
    v.Text(h.periodTime);
    v.Flag(h.stationBusy);
}

void WriteNames(ByteWriter& out, const std::vector<std::string>& names) {
    out.U32(static_cast<uint32_t>(names.size()));
    for (const std::string& name : names) out.Text(name);
}

void ReadNames(ByteReader& in, std::vector<std::string>& names) {
    names.resize(in.Count(kMaxListEntries, 4));
    for (std::string& name : names) name = in.Text();
}

constexpr size_t kListCount = 4;  // the bytes of a list's count

}  // namespace

void WriteHistory(ByteWriter& out, const History& h,
                  const std::vector<const ZReduction*>& reductions,
                  const std::vector<const Document*>& documents) {
    BinaryOut visitor{out};
    HistoryScalars(visitor, h);
    WriteNames(out, h.taxRates);
    out.U32(static_cast<uint32_t>(h.payments.size()));
    for (const NamedEntry& payment : h.payments) {
        out.Text(payment.name);
        out.Byte(payment.flag ? 1 : 0);
    }
    WriteNames(out, h.nonFiscal);
    WriteNames(out, h.reports);
    out.U32(static_cast<uint32_t>(reductions.size()));
    for (const ZReduction* z : reductions) {
        ReductionFields(visitor, *z);
        for (const std::vector<ZTotal>* list : {&z->totals, &z->nonFiscalTotals, &z->paymentTotals})
            WriteList<ZTotal, TotalFields<BinaryOut, const ZTotal>>(out, *list);
    }
    out.U32(static_cast<uint32_t>(documents.size()));
    for (const Document* d : documents) {
        DocumentFields(visitor, *d);
        WriteList<Item, ItemFields<BinaryOut, const Item>>(out, d->items);
        WriteList<Payment, PaymentFields<BinaryOut, const Payment>>(out, d->payments);
        WriteNames(out, d->lines);
    }
    WriteList<UserRecord, UserFields<BinaryOut, const UserRecord>>(out, h.users);
    for (const std::vector<Dated>* list : {&h.gtCodings, &h.swVersions, &h.mfdDevices})
        WriteList<Dated, DatedFields<BinaryOut, const Dated>>(out, *list);
    WriteList<Restart, RestartFields<BinaryOut, const Restart>>(out, h.restarts);
    WriteList<TapePrint, TapePrintFields<BinaryOut, const TapePrint>>(out, h.tapePrints);
    WriteList<CfeReceipt, CfeFields<BinaryOut, const CfeReceipt>>(out, h.cfe);
}

void ReadHistory(ByteReader& in, History& h) {
    BinaryIn visitor{in};
    HistoryScalars(visitor, h);
    ReadNames(in, h.taxRates);
    h.payments.resize(in.Count(kMaxListEntries, 5));
    for (NamedEntry& payment : h.payments) {
        payment.name = in.Text();
        payment.flag = in.Byte() != 0;
    }
    ReadNames(in, h.nonFiscal);
    ReadNames(in, h.reports);
    const size_t reductionBytes =
        ShapeOf<ZReduction, ReductionFields<Shape, const ZReduction>>().bytes + 3 * kListCount;
    h.reductions.resize(in.Count(kMaxReductions, reductionBytes));
    for (ZReduction& z : h.reductions) {
        ReductionFields(visitor, z);
        for (std::vector<ZTotal>* list : {&z.totals, &z.nonFiscalTotals, &z.paymentTotals})
            ReadList<ZTotal, TotalFields<Shape, const ZTotal>, TotalFields<BinaryIn, ZTotal>>(
                in, *list, kMaxTotalizers);
    }
    const size_t documentBytes =
        ShapeOf<Document, DocumentFields<Shape, const Document>>().bytes + 3 * kListCount;
    h.documents.resize(in.Count(kMaxDocuments, documentBytes));
    for (Document& d : h.documents) {
        DocumentFields(visitor, d);
        ReadList<Item, ItemFields<Shape, const Item>, ItemFields<BinaryIn, Item>>(in, d.items,
                                                                                  kMaxItems);
        ReadList<Payment, PaymentFields<Shape, const Payment>, PaymentFields<BinaryIn, Payment>>(
            in, d.payments, kMaxPayments);
        d.lines.resize(in.Count(kMaxLines, 4));
        for (std::string& line : d.lines) line = in.Text();
    }
    ReadList<UserRecord, UserFields<Shape, const UserRecord>, UserFields<BinaryIn, UserRecord>>(
        in, h.users, kMaxReductions);
    for (std::vector<Dated>* list : {&h.gtCodings, &h.swVersions, &h.mfdDevices})
        ReadList<Dated, DatedFields<Shape, const Dated>, DatedFields<BinaryIn, Dated>>(
            in, *list, kMaxReductions);
    ReadList<Restart, RestartFields<Shape, const Restart>, RestartFields<BinaryIn, Restart>>(
        in, h.restarts, kMaxReductions);
    ReadList<TapePrint, TapePrintFields<Shape, const TapePrint>,
             TapePrintFields<BinaryIn, TapePrint>>(in, h.tapePrints, kMaxDocuments);
    ReadList<CfeReceipt, CfeFields<Shape, const CfeReceipt>, CfeFields<BinaryIn, CfeReceipt>>(
        in, h.cfe, kMaxDocuments);
}

}  // namespace fiscal
