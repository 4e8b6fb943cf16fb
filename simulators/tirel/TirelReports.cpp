#include "TirelReports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "TirelText.h"

namespace tirelsim {

// ---------------------------------------------------------------- ranges

bool CheckRange(const Range& range, ParamFault& fault, int startField, int typeField) {
    auto fail = [&](int code, int field) {
        fault = {code, field};
        return false;
    };
    if (range.type < 0 || range.type > 3) return fail(kParamBadValue, typeField);
    const std::string* ends[] = {&range.start, &range.end};
    for (int i = 0; i < 2; ++i) {
        const std::string& text = *ends[i];
        if (text.empty()) return fail(kParamEmpty, startField + i);
        if (range.type == 0 ? !ValidDate(text) : Counter(text) < 0 || text.size() > 6)
            return fail(range.type == 0 ? kParamBadDate : kParamBadValue, startField + i);
    }
    const bool backwards = range.type == 0 ? DateKey(range.end) < DateKey(range.start)
                                           : Counter(range.end) < Counter(range.start);
    if (backwards) return fail(kParamBadValue, startField + 1);
    return true;
}

namespace {

bool Within(const Range& range, const std::string& date, int crz, int coo) {
    switch (range.type) {
        case 0:
            return DateKey(date) >= DateKey(range.start) && DateKey(date) <= DateKey(range.end);
        case 1:
            return crz >= Counter(range.start) && crz <= Counter(range.end);
        case 2:
            return coo >= Counter(range.start) && coo <= Counter(range.end);
        default:
            return true;
    }
}

}  // namespace

Selection Select(const PrinterState& memory, const Range& range) {
    Selection selection;
    for (const Document& document : memory.documents)
        if (!document.open && Within(range, document.date, document.crz, document.coo))
            selection.documents.push_back(&document);
    for (const ZReduction& z : memory.reductions)
        if (Within(range, z.movementDate, z.crz, z.coo)) selection.reductions.push_back(&z);
    return selection;
}

// ---------------------------------------------------------------- fixed-width records

namespace {

struct FieldLayout {
    const char* name;
    size_t width;
    bool numeric;
};

struct RecordLayout {
    const char* type;
    std::vector<FieldLayout> fields;
};

std::string DigitsOnly(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// Numbers right-aligned with zeros, texts left-aligned with blanks; the
// record type may be renamed (the PAF-ECF records reuse the E layouts).
std::string Build(const RecordLayout& layout, const std::vector<std::string>& values,
                  const char* type = nullptr) {
    std::string record = type ? type : layout.type;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldLayout& field = layout.fields[i];
        const std::string value = i < values.size() ? values[i] : std::string();
        if (!field.numeric) {
            record += Field(value, field.width);
            continue;
        }
        const std::string digits = DigitsOnly(value);
        record += digits.size() >= field.width
                      ? digits.substr(digits.size() - field.width)
                      : std::string(field.width - digits.size(), '0') + digits;
    }
    return record + "\r\n";
}

std::optional<std::string> Read(const RecordLayout& layout, const std::string& line, const char* name) {
    size_t at = std::string(layout.type).size();
    for (const FieldLayout& field : layout.fields) {
        if (std::string(field.name) == name) {
            if (line.size() < at + field.width) return std::nullopt;
            std::string value = line.substr(at, field.width);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return value;
        }
        at += field.width;
    }
    return std::nullopt;
}

std::vector<FieldLayout> WithPrefix(std::vector<FieldLayout> own) {
    std::vector<FieldLayout> fields = {
        {"serial", 20, false}, {"mf", 1, false}, {"model", 20, false}, {"user", 2, true}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

const RecordLayout kE01 = {"E01",
                         {{"serial", 20, false},
                          {"mf", 1, false},
                          {"kind", 7, false},
                          {"brand", 20, false},
                          {"model", 20, false},
                          {"swVersion", 10, false},
                          {"swDate", 8, true},
                          {"swTime", 6, true},
                          {"ecf", 3, true},
                          {"cnpj", 14, true},
                          {"command", 3, false},
                          {"crzFirst", 6, true},
                          {"crzLast", 6, true},
                          {"dateFirst", 8, true},
                          {"dateLast", 8, true},
                          {"library", 8, false},
                          {"act", 15, false}}};
const RecordLayout kE02 = {"E02",
                         {{"serial", 20, false},
                          {"mf", 1, false},
                          {"model", 20, false},
                          {"cnpj", 14, true},
                          {"ie", 14, false},
                          {"name", 40, false},
                          {"address", 120, false},
                          {"date", 8, true},
                          {"time", 6, true},
                          {"cro", 6, true},
                          {"gt", 18, true},
                          {"user", 2, true}}};
const RecordLayout kE12 = {"E12", WithPrefix({{"crz", 6, true},
                                            {"coo", 6, true},
                                            {"cro", 6, true},
                                            {"movement", 8, true},
                                            {"issued", 8, true},
                                            {"time", 6, true},
                                            {"gross", 14, true},
                                            {"issDiscount", 1, false}})};
const RecordLayout kE13 = {
    "E13", WithPrefix({{"crz", 6, true}, {"totalizer", 7, false}, {"amount", 13, true}})};
const RecordLayout kE14 = {"E14", WithPrefix({{"ccf", 6, true},
                                            {"coo", 6, true},
                                            {"date", 8, true},
                                            {"subtotal", 14, true},
                                            {"discount", 13, true},
                                            {"discountKind", 1, false},
                                            {"surcharge", 13, true},
                                            {"surchargeKind", 1, false},
                                            {"total", 14, true},
                                            {"cancelled", 1, false},
                                            {"surchargeCancelled", 13, true},
                                            {"order", 1, false},
                                            {"buyer", 40, false},
                                            {"buyerId", 14, true}})};
const RecordLayout kE15 = {"E15", WithPrefix({{"coo", 6, true},
                                            {"ccf", 6, true},
                                            {"item", 3, true},
                                            {"code", 14, false},
                                            {"description", 100, false},
                                            {"quantity", 7, true},
                                            {"unit", 3, false},
                                            {"price", 8, true},
                                            {"discount", 8, true},
                                            {"surcharge", 8, true},
                                            {"total", 14, true},
                                            {"totalizer", 7, false},
                                            {"cancelled", 1, false},
                                            {"cancelledQuantity", 7, true},
                                            {"cancelledAmount", 13, true},
                                            {"surchargeCancelled", 13, true},
                                            {"iat", 1, false},
                                            {"ippt", 1, false},
                                            {"quantityDecimals", 1, true},
                                            {"priceDecimals", 1, true}})};
const RecordLayout kE16 = {"E16", WithPrefix({{"coo", 6, true},
                                            {"gnf", 6, true},
                                            {"grg", 6, true},
                                            {"cdc", 4, true},
                                            {"crz", 6, true},
                                            {"denomination", 2, false},
                                            {"date", 8, true},
                                            {"time", 6, true}})};
const RecordLayout kE21 = {"E21", WithPrefix({{"coo", 6, true},
                                            {"ccf", 6, true},
                                            {"gnf", 6, true},
                                            {"payment", 15, false},
                                            {"amount", 13, true},
                                            {"reversed", 1, false},
                                            {"reversedAmount", 13, true}})};
const RecordLayout kR01 = {"R01",
                         {{"serial", 20, false},
                          {"mf", 1, false},
                          {"kind", 7, false},
                          {"brand", 20, false},
                          {"model", 20, false},
                          {"swVersion", 10, false},
                          {"swDate", 8, true},
                          {"swTime", 6, true},
                          {"ecf", 3, true},
                          {"cnpj", 14, true},
                          {"developerCnpj", 14, true},
                          {"developerIe", 14, false},
                          {"developerIm", 14, false},
                          {"developer", 40, false},
                          {"paf", 40, false},
                          {"pafVersion", 10, false},
                          {"md5", 32, false},
                          {"dateFirst", 8, true},
                          {"dateLast", 8, true},
                          {"erVersion", 4, false}}};

const RecordLayout kS10 = {"10",
                         {{"cnpj", 14, true},
                          {"ie", 14, false},
                          {"name", 35, false},
                          {"city", 30, false},
                          {"uf", 2, false},
                          {"fax", 10, true},
                          {"dateFirst", 8, true},
                          {"dateLast", 8, true},
                          {"agreement", 1, false},
                          {"nature", 1, false},
                          {"purpose", 1, false}}};
const RecordLayout kS11 = {"11",
                         {{"street", 34, false},
                          {"number", 5, true},
                          {"complement", 22, false},
                          {"district", 15, false},
                          {"cep", 8, true},
                          {"contact", 28, false},
                          {"phone", 12, true}}};
const RecordLayout kS60M = {"60M",
                          {{"date", 8, true},
                           {"serial", 20, false},
                           {"order", 3, true},
                           {"model", 2, false},
                           {"cooFirst", 6, true},
                           {"cooLast", 6, true},
                           {"crz", 6, true},
                           {"cro", 3, true},
                           {"gross", 16, true},
                           {"gt", 16, true},
                           {"blank", 37, false}}};
const RecordLayout kS60A = {"60A",
                          {{"date", 8, true},
                           {"serial", 20, false},
                           {"rate", 4, false},
                           {"amount", 12, true},
                           {"blank", 79, false}}};
const RecordLayout kS60D = {"60D",
                          {{"date", 8, true},
                           {"serial", 20, false},
                           {"code", 14, false},
                           {"quantity", 13, true},
                           {"amount", 16, true},
                           {"base", 16, true},
                           {"rate", 4, false},
                           {"icms", 13, true},
                           {"blank", 19, false}}};
const RecordLayout kS60I = {"60I",
                          {{"date", 8, true},
                           {"serial", 20, false},
                           {"model", 2, false},
                           {"coo", 6, true},
                           {"item", 3, true},
                           {"code", 14, false},
                           {"quantity", 13, true},
                           {"price", 13, true},
                           {"base", 12, true},
                           {"rate", 4, false},
                           {"icms", 12, true},
                           {"blank", 16, false}}};
const RecordLayout kS60R = {"60R",
                          {{"month", 6, true},
                           {"code", 14, false},
                           {"quantity", 13, true},
                           {"amount", 16, true},
                           {"base", 16, true},
                           {"rate", 4, false},
                           {"blank", 54, false}}};
const RecordLayout kS75 = {"75",
                         {{"dateFirst", 8, true},
                          {"dateLast", 8, true},
                          {"code", 14, false},
                          {"ncm", 8, false},
                          {"description", 53, false},
                          {"unit", 6, false},
                          {"ipi", 5, true},
                          {"icms", 4, true},
                          {"reduction", 5, true},
                          {"stBase", 13, true}}};

std::string N(long long value) { return std::to_string(value); }

// ---------------------------------------------------------------- mirrors

class Mirror {
public:
    void Line(const std::string& text) { text_ += Field(text, kMirrorWidth) + "\r\n"; }
    void Rule() { Line(std::string(kMirrorWidth, '-')); }
    void Pair(const std::string& left, const std::string& right) {
        Line(Spread(left, right, kMirrorWidth));
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string Cnpj(const std::string& cnpj) {
    if (cnpj.size() != 14) return cnpj;
    return cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" +
           cnpj.substr(8, 4) + "-" + cnpj.substr(12, 2);
}

std::string Quantity(long long thousandths) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld,%03lld", thousandths / 1000, thousandths % 1000);
    return text;
}

void Header(Mirror& mirror, const PrinterState& memory) {
    mirror.Line(Centre(memory.userName, kMirrorWidth));
    mirror.Line(Centre(memory.userAddress, kMirrorWidth));
    mirror.Line("CNPJ:" + Cnpj(memory.cnpj) + "  IE:" + memory.ie);
    mirror.Line("IM:" + memory.im);
    mirror.Rule();
}

void Footer(Mirror& mirror, const PrinterState& memory, const Hardware& hardware) {
    mirror.Rule();
    mirror.Pair(memory.brand + " " + ModelName(hardware),
                "ECF:" + memory.ecfNumber + " LJ:" + memory.storeNumber);
    mirror.Pair("FAB:" + memory.serial, "BR");
    mirror.Line("");
}

const ZReduction* ReductionOf(const PrinterState& memory, int crz) {
    for (const ZReduction& z : memory.reductions)
        if (z.crz == crz) return &z;
    return nullptr;
}

void Totalizers(Mirror& mirror, const std::vector<ZTotal>& totals) {
    for (const ZTotal& total : totals)
        if (total.amount != 0) mirror.Pair("  " + total.code, Money(total.amount));
}

void CouponBody(Mirror& mirror, const Document& document) {
    mirror.Line("ITEM CÓDIGO         DESCRIÇÃO");
    mirror.Line("QTD.UN. VL.UNIT(R$) ST                       VL.ITEM(R$)");
    for (size_t i = 0; i < document.items.size(); ++i) {
        const Item& item = document.items[i];
        mirror.Line(Digits(static_cast<long long>(i + 1), 3) + " " + item.code + " " +
                    item.description);
        mirror.Pair(Quantity(item.quantity) + " UN X " + Money(item.unitPrice) + " " + item.tax,
                    Money(item.Gross()));
        if (item.discount) mirror.Pair("    DESCONTO ITEM", "-" + Money(item.discount));
        if (item.surcharge) mirror.Pair("    ACRÉSCIMO ITEM", "+" + Money(item.surcharge));
        if (item.cancelledQuantity)
            mirror.Pair("    CANCELAMENTO ITEM " + Quantity(item.cancelledQuantity),
                        "-" + Money(item.CancelledValue()));
    }
}

void SaleTotals(Mirror& mirror, const Document& document) {
    mirror.Pair("SUBTOTAL R$", Money(document.Subtotal()));
    if (document.discount) mirror.Pair("DESCONTO R$", "-" + Money(document.discount));
    if (document.surcharge) mirror.Pair("ACRÉSCIMO R$", "+" + Money(document.surcharge));
    mirror.Pair("TOTAL R$", Money(document.Total()));
    for (const Payment& payment : document.payments)
        mirror.Pair(payment.name, Money(payment.amount));
    if (document.Paid() > document.Total())
        mirror.Pair("TROCO R$", Money(document.Paid() - document.Total()));
}

void ReadingXBody(Mirror& mirror, const PrinterState& memory, const Document& document) {
    const DayTotals totals = TotalsOfDay(memory, document.crz, document.coo);
    mirror.Pair("CONTADOR DE REDUÇÕES Z:", Digits(document.crz - 1, 6));
    mirror.Pair("CONTADOR DE REINÍCIO DE OPERAÇÃO:", Digits(memory.cro, 6));
    mirror.Pair("VENDA BRUTA DIÁRIA:", Money(totals.gross));
    mirror.Pair("CANCELAMENTOS:", Money(totals.cancelled));
    mirror.Pair("DESCONTOS:", Money(totals.discounts));
    mirror.Pair("ACRÉSCIMOS:", Money(totals.surcharges));
    mirror.Pair("VENDA LÍQUIDA:",
                Money(totals.gross - totals.cancelled - totals.discounts + totals.surcharges));
    mirror.Line(Centre("TOTALIZADORES PARCIAIS", kMirrorWidth));
    Totalizers(mirror, totals.byTotalizer);
}

}  // namespace

std::string DocumentMirror(const PrinterState& memory, const Hardware& hardware,
                           const Document& document) {
    Mirror mirror;
    Header(mirror, memory);
    std::string counters = SlashDate(document.date) + " " + ColonTime(document.time);
    if (document.kind == DocKind::CupomFiscal)
        counters += "  CCF:" + Digits(document.ccf, 6);
    else if (document.kind == DocKind::ReducaoZ)
        counters += "  CRZ:" + Digits(document.crz, 6);
    else
        counters += "  GNF:" + Digits(document.gnf, 6);
    // The viewer finds a document by "COO:" at column 45 or later.
    mirror.Pair(counters, "COO:" + Digits(document.coo, 6));
    mirror.Line(Centre(DocTitle(document.kind), kMirrorWidth));
    switch (document.kind) {
        case DocKind::CupomFiscal:
            CouponBody(mirror, document);
            SaleTotals(mirror, document);
            if (!document.consumerId.empty())
                mirror.Line("CPF/CNPJ CONSUMIDOR: " + document.consumerId);
            if (!document.consumerName.empty()) mirror.Line("NOME: " + document.consumerName);
            break;
        case DocKind::NaoFiscal:
            for (const Item& item : document.items)
                mirror.Pair(item.description, Money(item.Net()));
            if (document.items.empty()) mirror.Pair(document.title, Money(document.amount));
            if (!document.items.empty() || !document.payments.empty()) SaleTotals(mirror, document);
            break;
        case DocKind::NaoFiscalCancel:
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            mirror.Pair(document.title, Money(document.amount));
            break;
        case DocKind::LeituraX:
            ReadingXBody(mirror, memory, document);
            break;
        case DocKind::ReducaoZ:
            if (const ZReduction* z = ReductionOf(memory, document.crz)) {
                mirror.Pair("MOVIMENTO DO DIA:", SlashDate(z->movementDate));
                mirror.Pair("CONTADOR DE REINÍCIO DE OPERAÇÃO:", Digits(z->cro, 6));
                mirror.Pair("COO INICIAL:", Digits(z->cooFirst, 6));
                mirror.Pair("VENDA BRUTA DIÁRIA:", Money(z->grossSales));
                Totalizers(mirror, z->totals);
                mirror.Pair("GRANDE TOTAL:", Money(z->grandTotal));
            }
            break;
        case DocKind::Gerencial:
            mirror.Line(Centre(document.title, kMirrorWidth));
            break;
        case DocKind::LeituraMf:
            break;
    }
    for (const std::string& line : document.lines) mirror.Line(line);
    if (document.cancelled) mirror.Line(Centre("*** DOCUMENTO CANCELADO ***", kMirrorWidth));
    Footer(mirror, memory, hardware);
    return mirror.Text();
}

std::string FiscalMemoryMirror(const PrinterState& memory, const Hardware& hardware,
                               const Range& range, bool simplified,
                               const std::vector<const ZReduction*>& reductions) {
    Mirror mirror;
    Header(mirror, memory);
    mirror.Line(Centre(DocTitle(DocKind::LeituraMf), kMirrorWidth));
    mirror.Line(Centre(simplified ? "SIMPLIFICADA" : "COMPLETA", kMirrorWidth));
    if (range.type == 0)
        mirror.Pair("DATA INICIAL: " + SlashDate(range.start),
                    "DATA FINAL: " + SlashDate(range.end));
    else
        mirror.Pair("CRZ INICIAL: " + range.start, "CRZ FINAL: " + range.end);
    mirror.Rule();
    long long period = 0;
    for (const ZReduction* z : reductions) {
        mirror.Pair("DATA: " + SlashDate(z->movementDate) + "  CRZ:" + Digits(z->crz, 6),
                    "COO:" + Digits(z->coo, 6));
        period += z->grossSales;
        if (simplified) continue;
        mirror.Pair("  VENDA BRUTA DIÁRIA:", Money(z->grossSales));
        Totalizers(mirror, z->totals);
    }
    mirror.Rule();
    mirror.Pair("VENDA BRUTA DO PERÍODO:", Money(period));
    if (!reductions.empty()) mirror.Pair("GRANDE TOTAL:", Money(reductions.back()->grandTotal));
    Footer(mirror, memory, hardware);
    return mirror.Text();
}

// ---------------------------------------------------------------- readings

namespace {

struct Context {
    const PrinterState& memory;
    const Hardware& hardware;
    const ReadingRequest& request;
    const Selection& selection;

    std::vector<std::string> Prefix() const {
        return {memory.serial, "", ModelName(hardware), N(memory.userNumber)};
    }
    // Period covered: the asked dates, else the first and last day found.
    std::pair<std::string, std::string> Period() const {
        if (request.range.type == 0)
            return {DateKey(request.range.start), DateKey(request.range.end)};
        std::string first, last;
        auto see = [&](const std::string& date) {
            const std::string key = DateKey(date);
            if (key.empty()) return;
            if (first.empty() || key < first) first = key;
            if (last.empty() || key > last) last = key;
        };
        for (const Document* d : selection.documents) see(d->date);
        for (const ZReduction* z : selection.reductions) see(z->movementDate);
        return {first, last};
    }
    std::vector<const Document*> Coupons() const {
        std::vector<const Document*> coupons;
        for (const Document* d : selection.documents)
            if (d->kind == DocKind::CupomFiscal) coupons.push_back(d);
        return coupons;
    }
};

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The records shared by the Ato COTEPE file (E12-E21) and the PAF-ECF file
// (R02-R07); names gives the record types in that order.
std::string DayRecords(const Context& c, const char* const names[6], bool reductions,
                       bool documents) {
    std::string out;
    const std::vector<std::string> prefix = c.Prefix();
    if (reductions) {
        for (const ZReduction* z : c.selection.reductions)
            out += Build(kE12,
                         Joined(prefix, {N(z->crz), N(z->coo), N(z->cro), DateKey(z->movementDate),
                                         DateKey(z->date), z->time, N(z->grossSales), "N"}),
                         names[0]);
        for (const ZReduction* z : c.selection.reductions)
            for (const ZTotal& total : z->totals)
                out +=
                    Build(kE13, Joined(prefix, {N(z->crz), total.code, N(total.amount)}), names[1]);
    }
    if (!documents) return out;
    for (const Document* d : c.Coupons())
        out += Build(
            kE14,
            Joined(prefix, {N(d->ccf), N(d->coo), DateKey(d->date), N(d->Subtotal()),
                            N(d->discount), "V", N(d->surcharge), "V", N(d->Total()),
                            d->cancelled ? "S" : "N", "0", "D", d->consumerName, d->consumerId}),
            names[2]);
    for (const Document* d : c.Coupons())
        for (size_t i = 0; i < d->items.size(); ++i) {
            const Item& item = d->items[i];
            out += Build(kE15,
                         Joined(prefix, {N(d->coo),
                                         N(d->ccf),
                                         N(static_cast<long long>(i + 1)),
                                         item.code,
                                         item.description,
                                         N(item.quantity),
                                         "UN",
                                         N(item.unitPrice),
                                         N(item.discount),
                                         N(item.surcharge),
                                         N(item.Net()),
                                         item.tax,
                                         item.cancelledQuantity ? "S" : "N",
                                         N(item.cancelledQuantity),
                                         N(item.CancelledValue()),
                                         "0",
                                         "T",
                                         "T",
                                         "3",
                                         "2"}),
                         names[3]);
        }
    for (const Document* d : c.selection.documents)
        if (d->kind != DocKind::CupomFiscal)
            out += Build(kE16,
                         Joined(prefix, {N(d->coo), N(d->gnf), N(d->grg), N(d->cdc), N(d->crz),
                                         DocDenomination(d->kind), DateKey(d->date), d->time}),
                         names[4]);
    for (const Document* d : c.selection.documents)
        for (const Payment& payment : d->payments)
            out += Build(kE21,
                         Joined(prefix, {N(d->coo), N(d->ccf), N(d->gnf), payment.name,
                                         N(payment.amount), "N", "0"}),
                         names[5]);
    return out;
}

std::string CotepeFile(const Context& c) {
    const int memories = c.request.memoryFlags & 3;
    const std::pair<std::string, std::string> period = c.Period();
    const int crzFirst = c.selection.reductions.empty() ? 0 : c.selection.reductions.front()->crz;
    const int crzLast = c.selection.reductions.empty() ? 0 : c.selection.reductions.back()->crz;
    const PrinterState& m = c.memory;
    std::string out = Build(kE01, {m.serial, "", "ECF-IF", m.brand, ModelName(c.hardware),
                                   m.swVersion, DateKey(m.swDate), m.swTime, m.ecfNumber, m.cnpj,
                                   memories == 1   ? "MF"
                                   : memories == 2 ? "MFD"
                                                   : "TDM",
                                   N(crzFirst), N(crzLast), period.first, period.second, "01.00.00",
                                   "AC1704 01.00.00"});
    out +=
        Build(kE02, {m.serial, "", ModelName(c.hardware), m.cnpj, m.ie, m.userName, m.userAddress,
                     DateKey(m.swDate), m.swTime, N(m.cro), N(m.grandTotal), N(m.userNumber)});
    static const char* const names[6] = {"E12", "E13", "E14", "E15", "E16", "E21"};
    out += DayRecords(c, names, memories & 1, memories & 2);
    return m.ead ? out + EadRecord(out) : out;
}

std::string PafFile(const Context& c) {
    const PrinterState& m = c.memory;
    const std::pair<std::string, std::string> period = c.Period();
    std::string out = Build(kR01, {m.serial,
                                   "",
                                   "ECF-IF",
                                   m.brand,
                                   ModelName(c.hardware),
                                   m.swVersion,
                                   DateKey(m.swDate),
                                   m.swTime,
                                   m.ecfNumber,
                                   m.cnpj,
                                   m.pafEcf[0],
                                   m.pafEcf[1],
                                   m.pafEcf[2],
                                   m.pafEcf[3],
                                   m.pafEcf[4],
                                   m.pafEcf[5],
                                   m.pafEcf[6],
                                   period.first,
                                   period.second,
                                   m.pafEcf[7]});
    static const char* const names[6] = {"R02", "R03", "R04", "R05", "R06", "R07"};
    out += DayRecords(c, names, true, true);
    return m.ead ? out + EadRecord(out) : out;
}

std::string MirrorFile(const Context& c) {
    std::string out;
    for (const Document* d : c.selection.documents)
        if (MirrorFlag(d->kind) & c.request.documentFlags)
            out += DocumentMirror(c.memory, c.hardware, *d);
    return out;
}

// Rate column of the SINTEGRA records: "1800", "F", "I", "N", "ISS".
std::string SintegraRate(const std::string& totalizer) {
    if (IsIss(totalizer)) return "ISS";
    if (TaxRate(totalizer) > 0) return Digits(TaxRate(totalizer), 4);
    return totalizer.substr(0, 1);
}

long long Icms(const Item& item) {
    return IsIss(item.tax) ? 0 : item.Net() * TaxRate(item.tax) / 10000;
}

struct ProductSum {
    std::string description, tax;
    long long quantity = 0, amount = 0, icms = 0;
};

std::string SintegraFile(const Context& c) {
    const PrinterState& m = c.memory;
    const int flags = c.request.fileFlags;
    const std::pair<std::string, std::string> period = c.Period();
    std::string out;
    int type60 = 0, type75 = 0, total = 0;
    auto add = [&](const std::string& record, int* counter) {
        out += record;
        ++total;
        if (counter) ++*counter;
    };
    if (flags & 0x40) {
        const std::vector<std::string>& s = m.sintegra;
        add(Build(kS10, {m.cnpj, m.ie, s[0].empty() ? m.userName : s[0], s[5], s[7], s[8],
                         period.first, period.second, "3", "3", "1"}),
            nullptr);
        add(Build(kS11, {s[1], s[2], s[3], s[4], s[6], s[10], s[9]}), nullptr);
    }
    for (const ZReduction* z : c.selection.reductions) {
        if (flags & 0x01)
            add(Build(kS60M,
                      {DateKey(z->movementDate), m.serial, m.ecfNumber, "2D", N(z->cooFirst),
                       N(z->coo), N(z->crz), N(z->cro), N(z->grossSales), N(z->grandTotal), ""}),
                &type60);
        if (flags & 0x02)
            for (const ZTotal& t : z->totals) {
                const std::string rate = t.code == "Can-T" ? "CANC"
                                         : t.code == "DT"  ? "DESC"
                                         : t.code == "AT" || t.code == "OPNF"
                                             ? ""
                                             : SintegraRate(t.code);
                if (!rate.empty())
                    add(Build(kS60A, {DateKey(z->movementDate), m.serial, rate, N(t.amount), ""}),
                        &type60);
            }
    }
    // Sums per day and product (60D), per month and product (60R), per product (75).
    std::map<std::pair<std::string, std::string>, ProductSum> byDay, byMonth;
    std::map<std::string, ProductSum> products;
    for (const Document* d : c.Coupons()) {
        if (d->cancelled) continue;
        for (size_t i = 0; i < d->items.size(); ++i) {
            const Item& item = d->items[i];
            if (item.Net() == 0) continue;
            if (flags & 0x08)
                add(Build(kS60I, {DateKey(d->date), m.serial, "2D", N(d->coo),
                                  N(static_cast<long long>(i + 1)), item.code, N(item.quantity),
                                  N(item.unitPrice), N(item.Net()), SintegraRate(item.tax),
                                  N(Icms(item)), ""}),
                    &type60);
            for (ProductSum* sum :
                 {&byDay[{DateKey(d->date), item.code}],
                  &byMonth[{d->date.substr(2, 6), item.code}], &products[item.code]}) {
                sum->description = item.description;
                sum->tax = item.tax;
                sum->quantity += item.quantity;
                sum->amount += item.Net();
                sum->icms += Icms(item);
            }
        }
    }
    if (flags & 0x04)
        for (const auto& entry : byDay)
            add(Build(kS60D,
                      {entry.first.first, m.serial, entry.first.second, N(entry.second.quantity),
                       N(entry.second.amount), N(entry.second.amount),
                       SintegraRate(entry.second.tax), N(entry.second.icms), ""}),
                &type60);
    if (flags & 0x10)
        for (const auto& entry : byMonth)
            add(Build(kS60R, {entry.first.first, entry.first.second, N(entry.second.quantity),
                              N(entry.second.amount), N(entry.second.amount),
                              SintegraRate(entry.second.tax), ""}),
                &type60);
    if (flags & 0x20)
        for (const auto& entry : products)
            add(Build(kS75, {period.first, period.second, entry.first, "", entry.second.description,
                             "UN", "0", N(TaxRate(entry.second.tax)), "0", "0"}),
                &type75);
    if (flags & 0x40) {
        std::string record = "90" + Field(DigitsOnly(m.cnpj), 14) + Field(m.ie, 14);
        if (type60) record += "60" + Digits(type60, 8);
        if (type75) record += "75" + Digits(type75, 8);
        record += "99" + Digits(total + 1, 8);
        out += Field(record, 125) + "1\r\n";
    }
    return out;
}

std::string Pipe(const std::vector<std::string>& fields) {
    std::string line = "|";
    for (const std::string& field : fields) line += field + "|";
    return line + "\r\n";
}

std::string SpedFile(const Context& c) {
    const PrinterState& m = c.memory;
    const int profile = c.request.fileFlags & 0xFF00;
    const bool detailed = profile != 0x200;  // profile B summarises items per totalizer
    const bool summarised = profile != 0x100;
    long long pis = 0, cofins = 0;
    ParseDecimal(m.sped[1], 2, pis);
    ParseDecimal(m.sped[2], 2, cofins);
    auto share = [](long long amount, long long rate) { return Money(amount * rate / 10000); };
    auto cst = [](const std::string& tax) {
        return tax[0] == 'F' ? "060" : tax[0] == 'I' ? "040" : tax[0] == 'N' ? "041" : "000";
    };
    std::vector<std::string> lines = {
        Pipe({"C001", "0"}), Pipe({"C400", "2D", ModelName(c.hardware), m.serial, m.ecfNumber})};
    for (const ZReduction* z : c.selection.reductions) {
        std::vector<const Document*> coupons;
        for (const Document* d : c.Coupons())
            if (d->crz == z->crz) coupons.push_back(d);
        lines.push_back(Pipe({"C405", z->movementDate, N(z->cro), N(z->crz), N(z->coo),
                              Money(z->grandTotal), Money(z->grossSales)}));
        lines.push_back(Pipe({"C410", share(z->grossSales, pis), share(z->grossSales, cofins)}));
        for (const ZTotal& t : z->totals) {
            if (t.amount == 0) continue;
            lines.push_back(Pipe({"C420", t.code, Money(t.amount), "", ""}));
            if (!summarised) continue;
            std::map<std::string, std::pair<long long, long long>> items;
            for (const Document* d : coupons)
                for (const Item& item : d->items)
                    if (!d->cancelled && item.tax == t.code) {
                        items[item.code].first += item.quantity;
                        items[item.code].second += item.Net();
                    }
            for (const auto& item : items)
                lines.push_back(Pipe({"C425", item.first, Quantity(item.second.first), "UN",
                                      Money(item.second.second), share(item.second.second, pis),
                                      share(item.second.second, cofins)}));
        }
        std::map<std::string, long long> analytic;
        for (const Document* d : coupons) {
            if (detailed) {
                lines.push_back(Pipe({"C460", "2D", d->cancelled ? "02" : "00", N(d->coo), d->date,
                                      Money(d->Total()), share(d->Total(), pis),
                                      share(d->Total(), cofins), d->consumerId, d->consumerName}));
                for (const Item& item : d->items)
                    lines.push_back(Pipe({"C470", item.code, Quantity(item.quantity),
                                          Quantity(item.cancelledQuantity), "UN", Money(item.Net()),
                                          cst(item.tax), m.sped[0], Money(TaxRate(item.tax)),
                                          share(item.Net(), pis), share(item.Net(), cofins)}));
            }
            if (!d->cancelled)
                for (const Item& item : d->items) analytic[item.tax] += item.Net();
        }
        for (const auto& entry : analytic) {
            const long long base =
                TaxRate(entry.first) > 0 && !IsIss(entry.first) ? entry.second : 0;
            lines.push_back(Pipe({"C490", cst(entry.first), m.sped[0], Money(TaxRate(entry.first)),
                                  Money(entry.second), Money(base),
                                  Money(base * TaxRate(entry.first) / 10000), m.sped[3]}));
        }
    }
    lines.push_back(Pipe({"C990", N(static_cast<long long>(lines.size() + 1))}));
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

}  // namespace

bool RequestsOutput(const ReadingRequest& request) {
    return request.documentFlags != 0 || (request.memoryFlags & 0x0B) != 0 ||
           (request.fileFlags & 0xFF7F) != 0;
}

bool NeedsDetailTape(const ReadingRequest& request) {
    return request.documentFlags != 0 || (request.memoryFlags & 0x0A) != 0 ||
           (request.fileFlags & 0xFF7F) != 0;
}

int BuildReading(const PrinterState& memory, const Hardware& hardware,
                 const ReadingRequest& request, std::vector<OutputFile>& files) {
    const Selection selection = Select(memory, request.range);
    if (selection.documents.empty() && selection.reductions.empty()) return kTirelErrRange;
    const Context context{memory, hardware, request, selection};
    files.clear();
    if (request.documentFlags) files.push_back({"_ESP.TXT", MirrorFile(context)});
    if (request.memoryFlags & 3) files.push_back({"_CTP.TXT", CotepeFile(context)});
    if (request.memoryFlags & 8) files.push_back({"_PAF.TXT", PafFile(context)});
    if (request.fileFlags & 0x7F) files.push_back({"_SIN.TXT", SintegraFile(context)});
    if (request.fileFlags & 0xFF00) files.push_back({"_SPED.TXT", SpedFile(context)});
    return kTirelOk;
}

// ---------------------------------------------------------------- dumps and signature

namespace {

const char kMfMagic[] = "TIRELMF1";
const char kMfdMagic[] = "TIRELMFD";
constexpr size_t kDumpHeader = 16;
constexpr size_t kDumpBlock = 4096;

void PutWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetWord(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

std::string MemoryDump(const PrinterState& state, bool detailTape) {
    const std::string payload =
        SerializeState(state, kWithIdentity | kWithReductions | (detailTape ? kWithDocuments : 0));
    std::string out(detailTape ? kMfdMagic : kMfMagic, 8);
    PutWord(out, static_cast<uint32_t>(payload.size()));
    PutWord(out, Fnv1a(payload));
    out += payload;
    // Unwritten memory reads as erased flash.
    out.append((kDumpBlock - out.size() % kDumpBlock) % kDumpBlock, '\xFF');
    return out;
}

bool ReadMemoryDump(const std::string& bytes, bool detailTape, PrinterState& memory) {
    if (bytes.size() < kDumpHeader || bytes.compare(0, 8, detailTape ? kMfdMagic : kMfMagic) != 0)
        return false;
    const uint32_t length = GetWord(bytes, 8);
    if (length > bytes.size() - kDumpHeader) return false;
    const std::string payload = bytes.substr(kDumpHeader, length);
    if (Fnv1a(payload) != GetWord(bytes, 12)) return false;
    memory = PrinterState();
    ParseState(payload, memory);
    return true;
}

std::string EadRecord(const std::string& content) {
    std::string record = "EAD";
    for (uint32_t i = 0; i < 32; ++i) {
        char hex[9];
        std::snprintf(hex, sizeof(hex), "%08x",
                      static_cast<unsigned>(Fnv1a(content, 2166136261u + i)));
        record += hex;
    }
    return record + "\r\n";
}

// ---------------------------------------------------------------- splitter

namespace {

bool Alphanumeric(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A date key AAAAMMDD that names a real day, back as DDMMAAAA; empty otherwise.
std::string DayOf(const std::optional<std::string>& key) {
    if (!key || key->size() != 8) return std::string();
    const std::string date = key->substr(6, 2) + key->substr(4, 2) + key->substr(0, 4);
    return ValidDate(date) ? date : std::string();
}

// CAT 52 name: manufacturer (3), the serial's last five characters, then
// day (1-9, A-V), month (1-9, A-C) and the year's last digit as extension.
std::string Cat52Name(const std::string& maker, const std::string& serial,
                      const std::string& date) {
    static const char kBase32[] = "123456789ABCDEFGHIJKLMNOPQRSTUV";
    const int day = std::stoi(date.substr(0, 2));
    const int month = std::stoi(date.substr(2, 2));
    return maker + serial.substr(serial.size() - 5) + "." + kBase32[day - 1] + kBase32[month - 1] +
           date.substr(7, 1);
}

}  // namespace

int SplitCotepe(const std::string& content, const std::string& stem, bool cat52Naming, bool ead,
                std::vector<Piece>& pieces) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(content))
        if (!line.empty()) lines.push_back(line);
    if (lines.empty() || lines[0].compare(0, 3, "E01") != 0) return kTirelErrFile;
    const std::string serial = Read(kE01, lines[0], "serial").value_or("");
    std::string maker;
    for (char c : Read(kE01, lines[0], "brand").value_or(""))
        if (std::isalnum(static_cast<unsigned char>(c)) && maker.size() < 3)
            maker += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!Alphanumeric(serial) || serial.size() < 5 || maker.size() != 3) return kTirelErrFile;

    std::map<std::string, std::string> dayOfCrz, dayOfCoo;
    for (const std::string& line : lines) {
        const std::string type = line.substr(0, 3);
        if (type == "E12")
            dayOfCrz[Read(kE12, line, "crz").value_or("")] = DayOf(Read(kE12, line, "movement"));
        if (type == "E14")
            dayOfCoo[Read(kE14, line, "coo").value_or("")] = DayOf(Read(kE14, line, "date"));
        if (type == "E16")
            dayOfCoo[Read(kE16, line, "coo").value_or("")] = DayOf(Read(kE16, line, "date"));
    }
    auto lookup = [](const std::map<std::string, std::string>& map,
                     const std::optional<std::string>& key) {
        const auto found = key ? map.find(*key) : map.end();
        return found == map.end() ? std::string() : found->second;
    };
    std::string header;
    std::map<std::string, std::string> days;  // by AAAAMMDD
    for (const std::string& line : lines) {
        const std::string type = line.substr(0, 3);
        std::string day;
        if (type == "E12")
            day = DayOf(Read(kE12, line, "movement"));
        else if (type == "E13")
            day = lookup(dayOfCrz, Read(kE13, line, "crz"));
        else if (type == "E14")
            day = DayOf(Read(kE14, line, "date"));
        else if (type == "E15")
            day = lookup(dayOfCoo, Read(kE15, line, "coo"));
        else if (type == "E16")
            day = DayOf(Read(kE16, line, "date"));
        else if (type == "E21")
            day = lookup(dayOfCoo, Read(kE21, line, "coo"));
        else if (type < "E12")
            header += line + "\r\n";
        if (!day.empty()) days[DateKey(day)] += line + "\r\n";
    }
    if (days.empty()) return kTirelErrRange;
    pieces.clear();
    for (const auto& day : days) {
        const std::string date =
            day.first.substr(6, 2) + day.first.substr(4, 2) + day.first.substr(0, 4);
        std::string text = header + day.second;
        if (ead) text += EadRecord(text);
        pieces.push_back(
            {cat52Naming ? Cat52Name(maker, serial, date) : stem + "_" + date + ".txt", text});
    }
    return kTirelOk;
}

}  // namespace tirelsim
