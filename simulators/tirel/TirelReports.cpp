#include "TirelReports.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "TirelRecords.h"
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
    mirror.Pair("VENDA LÍQUIDA:", Money(totals.gross - totals.cancelled - totals.discounts));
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
        case DocKind::CupomCancelamento:
            mirror.Pair(document.title, Money(document.amount));
            break;
        case DocKind::EstornoPagamento:
            mirror.Pair(document.title + " > " + document.target, Money(document.amount));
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
        case DocKind::IntervencaoEntrada:
        case DocKind::IntervencaoSaida:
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

fiscal::Identity IdentityOf(const PrinterState& memory, const Hardware& hardware) {
    fiscal::Identity id;
    id.serial = memory.serial;
    id.brand = memory.brand;
    id.model = ModelName(hardware);
    id.swVersion = memory.swVersion;
    id.swDate = memory.swDate;
    id.swTime = memory.swTime;
    id.ecfNumber = memory.ecfNumber;
    id.storeNumber = memory.storeNumber;
    id.cnpj = memory.cnpj;
    id.ie = memory.ie;
    id.im = memory.im;
    id.userName = memory.userName;
    id.userAddress = memory.userAddress;
    id.userNumber = memory.userNumber;
    return id;
}

bool RequestsOutput(const ReadingRequest& request) {
    return request.documentFlags != 0 || (request.memoryFlags & 0x0B) != 0 ||
           (request.fileFlags & 0xFF7F) != 0;
}

bool NeedsDetailTape(const ReadingRequest& request) {
    return request.documentFlags != 0 || (request.memoryFlags & 0x0A) != 0 ||
           (request.fileFlags & 0xFF7F) != 0;
}

int BuildReading(const PrinterState& memory, const Hardware& hardware,
                 const ReadingRequest& request, const EadSigner& ead,
                 std::vector<OutputFile>& files) {
    const Selection selection = Select(memory, request.range);
    if (selection.documents.empty() && selection.reductions.empty()) return kTirelErrRange;
    const fiscal::Identity identity = IdentityOf(memory, hardware);
    const fiscal::FileSource source{identity, memory, request.range};
    // The signature switch is the DLL's: every file but the mirror carries it.
    auto sign = [&](const std::string& text) { return memory.ead && ead ? text + ead(text) : text; };
    files.clear();
    if (request.documentFlags) {
        std::string mirror;
        for (const Document* d : selection.documents)
            if (MirrorFlag(d->kind) & request.documentFlags)
                mirror += DocumentMirror(memory, hardware, *d);
        files.push_back({"_ESP.TXT", mirror});
    }
    if (request.memoryFlags & 3) {
        const int memories = request.memoryFlags & 3;
        const fiscal::CotepeCommand command = memories == 1   ? fiscal::CotepeCommand::MF
                                              : memories == 2 ? fiscal::CotepeCommand::MFD
                                                              : fiscal::CotepeCommand::TDM;
        files.push_back({"_CTP.TXT", sign(fiscal::BuildCotepe(source, {command}))});
    }
    if (request.memoryFlags & 8)
        files.push_back({"_PAF.TXT", sign(fiscal::BuildPaf(source, {memory.pafEcf}))});
    if (request.fileFlags & 0x7F)
        files.push_back(
            {"_SIN.TXT", fiscal::BuildSintegra(source, {request.fileFlags, memory.sintegra})});
    if (request.fileFlags & 0xFF00)
        files.push_back({"_SPED.TXT", fiscal::BuildSped(source, {fiscal::TirelSpedProfile(request.fileFlags), memory.sped})});
    return kTirelOk;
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

int SplitCotepe(const std::string& content, const std::string& stem, bool cat52Naming,
                const EadSigner& ead, std::vector<Piece>& pieces) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(content))
        if (!line.empty()) lines.push_back(line);
    if (lines.empty() || lines[0].compare(0, 3, "E01") != 0) return kTirelErrFile;
    const std::string serial = ReadField(kE01, lines[0], "serial").value_or("");
    std::string maker;
    for (char c : ReadField(kE01, lines[0], "brand").value_or(""))
        if (std::isalnum(static_cast<unsigned char>(c)) && maker.size() < 3)
            maker += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!Alphanumeric(serial) || serial.size() < 5 || maker.size() != 3) return kTirelErrFile;

    std::map<std::string, std::string> dayOfCrz, dayOfCoo;
    for (const std::string& line : lines) {
        const std::string type = line.substr(0, 3);
        if (type == "E12")
            dayOfCrz[ReadField(kE12, line, "crz").value_or("")] =
                DayOf(ReadField(kE12, line, "movement"));
        if (type == "E14")
            dayOfCoo[ReadField(kE14, line, "coo").value_or("")] =
                DayOf(ReadField(kE14, line, "date"));
        if (type == "E16")
            dayOfCoo[ReadField(kE16, line, "coo").value_or("")] =
                DayOf(ReadField(kE16, line, "date"));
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
            day = DayOf(ReadField(kE12, line, "movement"));
        else if (type == "E13")
            day = lookup(dayOfCrz, ReadField(kE13, line, "crz"));
        else if (type == "E14")
            day = DayOf(ReadField(kE14, line, "date"));
        else if (type == "E15")
            day = lookup(dayOfCoo, ReadField(kE15, line, "coo"));
        else if (type == "E16")
            day = DayOf(ReadField(kE16, line, "date"));
        else if (type == "E21")
            day = lookup(dayOfCoo, ReadField(kE21, line, "coo"));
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
        if (ead) text += ead(text);
        pieces.push_back(
            {cat52Naming ? Cat52Name(maker, serial, date) : stem + "_" + date + ".txt", text});
    }
    return kTirelOk;
}

}  // namespace tirelsim
