#include "TirelModel.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "TirelText.h"

namespace tirelsim {

int MirrorFlag(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return 0x01;
        case DocKind::ReducaoZ:
            return 0x02;
        case DocKind::LeituraMf:
            return 0x04;
        case DocKind::LeituraX:
            return 0x08;
        case DocKind::Gerencial:
            return 0x10;
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            return 0x20;
        case DocKind::NaoFiscal:
            return 0x40;
        case DocKind::NaoFiscalCancel:
            return 0x80;
    }
    return 0;
}

const char* DocTitle(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return "CUPOM FISCAL";
        case DocKind::ReducaoZ:
            return "REDUÇÃO Z";
        case DocKind::LeituraMf:
            return "LEITURA DA MEMÓRIA FISCAL";
        case DocKind::LeituraX:
            return "LEITURA X";
        case DocKind::Gerencial:
            return "RELATÓRIO GERENCIAL";
        case DocKind::Ccd:
            return "COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::EstornoCcd:
            return "ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::NaoFiscal:
            return "COMPROVANTE NÃO FISCAL";
        case DocKind::NaoFiscalCancel:
            return "COMPROVANTE NÃO FISCAL CANCELAMENTO";
    }
    return "";
}

const char* DocDenomination(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return "CF";
        case DocKind::ReducaoZ:
            return "RZ";
        case DocKind::LeituraMf:
            return "MF";
        case DocKind::LeituraX:
            return "LX";
        case DocKind::Gerencial:
            return "RG";
        case DocKind::Ccd:
            return "CC";
        case DocKind::EstornoCcd:
            return "EC";
        case DocKind::NaoFiscal:
            return "CN";
        case DocKind::NaoFiscalCancel:
            return "NC";
    }
    return "";
}

long long Item::Net() const {
    if (Cancelled()) return 0;
    return Gross() - CancelledValue() - discount + surcharge;
}

long long Item::Value() const {
    if (Cancelled()) return 0;
    return Net() - subtotalDiscount + subtotalSurcharge;
}

long long Item::ValueAtCancel() const {
    return Gross() - discount + surcharge - subtotalDiscount + subtotalSurcharge;
}

long long Document::Subtotal() const {
    if (items.empty()) return amount;
    long long sum = 0;
    for (const Item& item : items) sum += item.Net();
    return sum;
}

long long Document::Total() const { return Subtotal() - discount + surcharge; }

long long Document::Paid() const {
    long long sum = 0;
    for (const Payment& payment : payments) sum += payment.amount;
    return sum;
}

long long Document::GrossSale() const {
    long long sum = amount < 0 ? -amount : amount;
    for (const Item& item : items) sum += item.GrossSale();
    return sum;
}

namespace {

// Gives each item floor(amount * weight / total) by running sums, so the shares
// add up to the amount to the cent and none passes its weight (amount <= total).
void Share(std::vector<Item*>& items, long long amount, long long Item::*share) {
    long long total = 0;
    for (Item* item : items) total += item->Net();
    long long running = 0, given = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        running += items[i]->Net();
        const long long upTo = i + 1 == items.size() ? amount : ScaledShare(amount, running, total);
        items[i]->*share = upTo - given;
        given = upTo;
    }
}

}  // namespace

bool Apportion(Document& document, bool issDiscount) {
    std::vector<Item*> live, discountable;
    long long discountableValue = 0;
    for (Item& item : document.items) {
        item.subtotalDiscount = item.subtotalSurcharge = 0;
        if (item.Net() <= 0) continue;
        live.push_back(&item);
        if (IsIss(item.tax) && !issDiscount) continue;
        discountable.push_back(&item);
        discountableValue += item.Net();
    }
    if (document.discount > discountableValue || (document.surcharge > 0 && live.empty())) {
        for (Item& item : document.items) item.subtotalDiscount = item.subtotalSurcharge = 0;
        return false;
    }
    if (document.discount > 0) Share(discountable, document.discount, &Item::subtotalDiscount);
    if (document.surcharge > 0) Share(live, document.surcharge, &Item::subtotalSurcharge);
    return true;
}

Hardware HardwareOf(const PrinterState& state, const PrinterSwitches& switches) {
    Hardware hardware;
    hardware.port = switches.port.value_or(state.port);
    hardware.speed = switches.speed.value_or(state.speed);
    hardware.connected = switches.connected;
    hardware.zqrvx = switches.zqrvx;
    hardware.nationalCode = switches.nationalCode.value_or(state.nationalCode);
    hardware.status = switches.status;
    return hardware;
}

std::string ModelName(const Hardware& hardware) {
    return hardware.zqrvx ? "ZQRVX-4000 FI" : "TR-4000 FI";
}

std::string PrinterIdentity(const PrinterState& state, const Hardware& hardware) {
    return (state.brand + " " + ModelName(hardware) + " FAB:" + state.serial +
            " SB:" + state.swVersion + " ECF:" + state.ecfNumber)
        .substr(0, 115);
}

const std::string* FindSetting(const Settings& settings, const std::string& name) {
    for (const auto& setting : settings)
        if (EqualNoCase(setting.first, name)) return &setting.second;
    return nullptr;
}

void StoreSetting(Settings& settings, const std::string& name, const std::string& value) {
    for (auto& setting : settings)
        if (EqualNoCase(setting.first, name)) {
            setting.second = value;
            return;
        }
    settings.emplace_back(name, value);
}

namespace {

std::string ClockDate(const PrinterState& state) { return state.clock.substr(0, 8); }
std::string ClockTime(const PrinterState& state) {
    return state.clock.size() >= 14 ? state.clock.substr(8, 6) : "000000";
}

bool IsSale(DocKind kind) {
    return kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal || kind == DocKind::Ccd ||
           kind == DocKind::EstornoCcd;
}

// Numbers the document with the counters it moves and the printer's clock.
void Stamp(PrinterState& state, Document& document) {
    document.coo = ++state.coo;
    if (document.kind == DocKind::CupomFiscal)
        document.ccf = ++state.ccf;
    else if (document.kind != DocKind::ReducaoZ)
        document.gnf = ++state.gnf;
    if (document.kind == DocKind::Gerencial) document.grg = ++state.grg;
    if (document.kind == DocKind::Ccd || document.kind == DocKind::EstornoCcd)
        document.cdc = ++state.cdc;
    if (document.kind == DocKind::LeituraX) ++state.lxCount;
    document.crz = state.crz + 1;
    document.date = ClockDate(state);
    document.time = ClockTime(state);
    state.clock = AddSeconds(state.clock, 45);
}

int Issue(PrinterState& state, DocKind kind, const std::string& title, long long amount,
          bool keepOpen) {
    // A full detail-tape memory takes no more documents.
    if (OpenDocument(state) || state.chequeInProgress || state.documents.size() >= kMaxDocuments)
        return kTirelErrState;
    if (IsSale(kind)) {
        if (ZPending(state)) return kTirelErrZPending;
        if (DayClosed(state)) return kTirelErrState;
    }
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) && !state.periodOpen) {
        state.periodOpen = true;
        state.periodDate = ClockDate(state);
        state.periodTime = ClockTime(state);
    }
    Document document;
    document.kind = kind;
    document.title = title;
    document.amount = amount;
    document.open = keepOpen;
    Stamp(state, document);
    state.documents.push_back(document);
    return kTirelOk;
}

int FirstCooOfDay(const PrinterState& state, int crz) {
    for (const Document& document : state.documents)
        if (document.crz == crz) return document.coo;
    return state.coo + 1;
}

}  // namespace

Document* OpenDocument(PrinterState& state) {
    if (state.documents.empty() || !state.documents.back().open) return nullptr;
    return &state.documents.back();
}

const Document* OpenDocument(const PrinterState& state) {
    if (state.documents.empty() || !state.documents.back().open) return nullptr;
    return &state.documents.back();
}

int Begin(PrinterState& state, DocKind kind, const std::string& title) {
    return Issue(state, kind, title, 0, true);
}

int Emit(PrinterState& state, DocKind kind, const std::string& title, long long amount) {
    return Issue(state, kind, title, amount, false);
}

int CloseOpen(PrinterState& state, DocKind kind) {
    Document* document = OpenDocument(state);
    if (!document) return kTirelErrState;
    const bool matches =
        document->kind == kind || (kind == DocKind::Ccd && document->kind == DocKind::EstornoCcd);
    if (!matches) return kTirelErrState;
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) &&
        (document->items.empty() || document->Paid() < document->Total()))
        return kTirelErrState;
    document->open = false;
    return kTirelOk;
}

int CancelDocument(PrinterState& state, DocKind kind) {
    if (Document* open = OpenDocument(state)) {
        if (open->kind != kind) return kTirelErrState;
        open->cancelled = true;
        open->open = false;
        return kTirelOk;
    }
    // Only the last document of the open day can still be cancelled.
    if (state.documents.empty()) return kTirelErrState;
    Document& last = state.documents.back();
    if (last.kind != kind || last.cancelled || last.crz != state.crz + 1) return kTirelErrState;
    last.cancelled = true;
    if (kind == DocKind::NaoFiscal)
        return Emit(state, DocKind::NaoFiscalCancel, last.title, last.Total());
    return kTirelOk;
}

int ReduceZ(PrinterState& state) {
    if (OpenDocument(state) || state.chequeInProgress) return kTirelErrState;
    if (!state.periodOpen && DayClosed(state)) return kTirelErrState;
    // A full fiscal memory (or detail tape) takes no more Z reductions.
    if (state.reductions.size() >= kMaxReductions || state.documents.size() >= kMaxDocuments)
        return kTirelErrState;
    const int crz = state.crz + 1;
    const DayTotals totals = TotalsOfDay(state, crz);
    ZReduction z;
    z.crz = crz;
    z.cro = state.cro;
    z.cooFirst = FirstCooOfDay(state, crz);
    z.movementDate = state.periodOpen ? state.periodDate : ClockDate(state);
    Document document;
    document.kind = DocKind::ReducaoZ;
    Stamp(state, document);
    state.crz = crz;
    z.coo = document.coo;
    z.date = document.date;
    z.time = document.time;
    z.grossSales = totals.gross;
    state.grandTotal += totals.gross;
    z.grandTotal = state.grandTotal;
    z.totals = totals.byTotalizer;
    z.issDiscount = IssDiscountAllowed(state);
    state.periodOpen = false;
    state.periodDate.clear();
    state.periodTime.clear();
    state.documents.push_back(document);
    state.reductions.push_back(z);
    return kTirelOk;
}

bool ZPending(const PrinterState& state) {
    return state.periodOpen && DateKey(state.periodDate) < DateKey(ClockDate(state));
}

bool DayClosed(const PrinterState& state) {
    return !state.periodOpen && !state.reductions.empty() &&
           state.reductions.back().movementDate == ClockDate(state);
}

std::optional<std::string> ResolveTax(const PrinterState& state, const std::string& text) {
    const std::string code = Upper(text);
    for (const char* special : {"F", "I", "N"}) {
        const std::string letter = special;
        if (code == letter || code == letter + letter || code == letter + "1") return letter + "1";
    }
    auto entry = [&](size_t index) {
        return Digits(static_cast<long long>(index + 1), 2) + state.taxRates[index];
    };
    if (code.size() == 2 && AllDigits(code)) {
        const size_t index = static_cast<size_t>(std::stoi(code));
        if (index >= 1 && index <= state.taxRates.size()) return entry(index - 1);
        return std::nullopt;
    }
    std::string wanted = code;
    long long rate = 0;
    if (!(code.size() == 5 && (code[0] == 'T' || code[0] == 'S') && AllDigits(code.substr(1)))) {
        if (!ParseDecimal(code, 2, rate)) return std::nullopt;
        wanted = "T" + Digits(rate, 4);
    }
    for (size_t i = 0; i < state.taxRates.size(); ++i)
        if (state.taxRates[i] == wanted) return entry(i);
    return std::nullopt;
}

int TaxRate(const std::string& totalizer) {
    if (totalizer.size() != 7 || (totalizer[2] != 'T' && totalizer[2] != 'S') ||
        !AllDigits(totalizer.substr(3)))
        return 0;
    return std::stoi(totalizer.substr(3));
}

bool IsIss(const std::string& totalizer) { return totalizer.size() == 7 && totalizer[2] == 'S'; }

bool IsTaxTotalizer(const std::string& code) {
    if (TaxRate(code) > 0) return true;
    return code.size() == 2 && (code[0] == 'F' || code[0] == 'I' || code[0] == 'N') &&
           code[1] >= '1' && code[1] <= '9';
}

bool IssDiscountAllowed(const PrinterState& state) {
    const std::string* option = FindSetting(state.options, "iss_discount");
    return option && *option == "1";
}

DayTotals TotalsOfDay(const PrinterState& state, int crz, int untilCoo) {
    DayTotals totals;
    for (size_t i = 0; i < state.taxRates.size(); ++i)
        totals.byTotalizer.push_back(
            {Digits(static_cast<long long>(i + 1), 2) + state.taxRates[i], 0});
    for (const char* code : {"F1", "I1", "N1", "Can-T", "Can-S", "DT", "DS", "AT", "AS", "OPNF"})
        totals.byTotalizer.push_back({code, 0});
    // A totalizer no longer in the table still keeps what it took that day.
    auto add = [&](const std::string& code, long long amount) {
        for (ZTotal& total : totals.byTotalizer)
            if (total.code == code) return void(total.amount += amount);
        totals.byTotalizer.push_back({code, amount});
    };
    for (const Document& document : state.documents) {
        if (document.crz != crz || document.open || document.coo >= untilCoo) continue;
        if (document.kind == DocKind::NaoFiscal && !document.cancelled) {
            totals.nonFiscal += document.Total();
            continue;
        }
        if (document.kind != DocKind::CupomFiscal) continue;
        for (const Item& item : document.items) {
            const bool iss = IsIss(item.tax);
            long long cancelled = 0, discounts = item.discount + item.subtotalDiscount,
                      surcharges = 0;
            totals.gross += item.GrossSale();
            if (document.cancelled || item.Cancelled()) {
                cancelled = item.ValueAtCancel();
            } else {
                cancelled = item.CancelledValue();
                surcharges = item.surcharge + item.subtotalSurcharge;
                add(item.tax, item.Value());
                ++totals.items;
                const long long tax = item.Value() * TaxRate(item.tax) / 10000;
                if (iss) {
                    totals.iss += tax;
                    totals.issNet += item.Value();
                } else if (TaxRate(item.tax) > 0) {
                    totals.icms += tax;
                    totals.icmsNet += item.Value();
                }
            }
            add(iss ? "Can-S" : "Can-T", cancelled);
            add(iss ? "DS" : "DT", discounts);
            add(iss ? "AS" : "AT", surcharges);
            totals.cancelled += cancelled;
            totals.discounts += discounts;
            totals.surcharges += surcharges;
        }
        if (!document.cancelled && document.Paid() > document.Total())
            totals.change += document.Paid() - document.Total();
    }
    add("OPNF", totals.nonFiscal);
    return totals;
}

bool DayCanTake(const PrinterState& state, long long grossMore, long long nonFiscalMore) {
    long long fiscal = grossMore, other = nonFiscalMore;
    for (const Document& document : state.documents)
        if (document.crz == state.crz + 1)
            (document.kind == DocKind::CupomFiscal ? fiscal : other) += document.GrossSale();
    return grossMore >= 0 && nonFiscalMore >= 0 && fiscal <= kMaxDayTotal && other <= kMaxDayTotal;
}

namespace {

bool Within(long long value, long long low, long long high) {
    return value >= low && value <= high;
}
bool FitsMoney(long long value) { return Within(value, -kMaxDayTotal, kMaxDayTotal); }
bool Adjustment(long long value) { return Within(value, 0, kMaxDayTotal); }

std::optional<std::string> ItemFault(const Item& item) {
    if (!Within(item.quantity, 1, kMaxQuantity) ||
        !Within(item.cancelledQuantity, 0, item.quantity))
        return "quantity";
    if (!Within(item.unitPrice, 0, kMaxUnitPrice)) return "unit price";
    for (long long adjustment :
         {item.discount, item.surcharge, item.subtotalDiscount, item.subtotalSurcharge})
        if (!Adjustment(adjustment)) return "discount or surcharge";
    return std::nullopt;
}

std::optional<std::string> DocumentFault(const Document& d) {
    if (MirrorFlag(d.kind) == 0) return std::string("kind");
    if (!ValidDate(d.date) || !ValidTime(d.time)) return std::string("date or time");
    if (d.items.size() > kMaxItems || d.payments.size() > kMaxPayments ||
        d.lines.size() > kMaxLines)
        return std::string("too many entries");
    if (!FitsMoney(d.amount) || !Adjustment(d.discount) || !Adjustment(d.surcharge))
        return std::string("amount");
    for (const Item& item : d.items)
        if (const std::optional<std::string> fault = ItemFault(item)) return fault;
    for (const Payment& payment : d.payments)
        if (!FitsMoney(payment.amount)) return std::string("payment");
    return std::nullopt;
}

std::optional<std::string> ReductionFault(const ZReduction& z) {
    if (!ValidDate(z.movementDate) || !ValidDate(z.date) || !ValidTime(z.time))
        return std::string("date or time");
    if (!FitsMoney(z.grossSales) || !Within(z.grandTotal, 0, kMaxGrandTotal) ||
        z.totals.size() > kMaxTotalizers)
        return std::string("totals");
    for (const ZTotal& total : z.totals)
        if (total.code.empty() || !FitsMoney(total.amount)) return std::string("totalizer");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MemoryFault(const PrinterState& state) {
    if (state.documents.size() > kMaxDocuments || state.reductions.size() > kMaxReductions)
        return std::string("memory full");
    if (!Within(state.grandTotal, 0, kMaxGrandTotal)) return std::string("GT");
    for (const ZReduction& z : state.reductions)
        if (const std::optional<std::string> fault = ReductionFault(z))
            return "Z reduction " + std::to_string(z.crz) + ": " + *fault;
    // Each document within its fields, and each day's sums within theirs.
    std::map<int, long long> fiscal, other;
    for (const Document& d : state.documents) {
        if (const std::optional<std::string> fault = DocumentFault(d))
            return "document COO " + std::to_string(d.coo) + ": " + *fault;
        long long& day = (d.kind == DocKind::CupomFiscal ? fiscal : other)[d.crz];
        day += d.GrossSale();
        if (day > kMaxDayTotal) return "totals of day " + std::to_string(d.crz);
    }
    return std::nullopt;
}

int FiscalWord(const PrinterState& state) {
    int word = 0xC000;  // fiscalised mode, normal operation, fiscal memory in order
    if (state.periodOpen) word |= 0x80;
    if (state.chequeInProgress) return word | 9;
    if (const Document* document = OpenDocument(state)) {
        switch (document->kind) {
            case DocKind::CupomFiscal:
                return word | 1;
            case DocKind::Ccd:
                return word | 2;
            case DocKind::EstornoCcd:
                return word | 3;
            case DocKind::Gerencial:
                return word | 4;
            case DocKind::NaoFiscal:
                return word | 8;
            default:
                break;
        }
    }
    return word;
}

std::string StatusText(const PrinterState& state, const Hardware& hardware) {
    if (hardware.status) return Field(*hardware.status, 20);
    char text[32];
    std::snprintf(text, sizeof(text), "%02X%02d%04X%04X%04X", state.lastParam & 0xFF,
                  state.lastField % 100, state.lastComm & 0xFFFF, 0, FiscalWord(state) & 0xFFFF);
    return text + Digits(state.lastResult, 4);
}

std::string FiscalDayText(const PrinterState& state) {
    const int crz = state.crz + 1;
    const bool any = FirstCooOfDay(state, crz) <= state.coo;
    // Fixed widths whatever the stored texts hold: callers read position 65.
    auto fixed = [](const std::string& text, size_t width) {
        return text.size() == width && AllDigits(text) ? text : std::string(width, '0');
    };
    return fixed(state.periodOpen ? state.periodDate : ClockDate(state), 8) +
           fixed(state.periodOpen ? state.periodTime : std::string(), 6) + Digits(crz, 6) +
           Digits(any ? FirstCooOfDay(state, crz) : 0, 6) + Digits(state.coo, 6) +
           Digits(TotalsOfDay(state, crz).gross, 14) + Digits(state.cro, 6) + Digits(state.ccf, 6) +
           Digits(state.gnf, 6) + (state.periodOpen ? "1" : "0") + (ZPending(state) ? "1" : "0");
}

std::optional<std::string> ErrorMessage(const std::string& code) {
    static const char* const messages[] = {
        "Comando executado com sucesso.",
        "Erro de comunicação com a impressora.",
        "Não foi possível abrir a porta de comunicação.",
        "Comando não permitido no estado atual da impressora.",
        "Parâmetro inválido.",
        "Erro na leitura ou gravação de arquivo.",
        "Nenhum registro encontrado no intervalo solicitado.",
        "Redução Z pendente.",
        "Falha simulada.",
        "Erro interno da biblioteca.",
    };
    const long long value = Counter(code);
    if (value < 0 || value >= static_cast<long long>(sizeof(messages) / sizeof(messages[0])))
        return std::nullopt;
    return std::string(messages[value]);
}

// ---------------------------------------------------------------- history

namespace {

struct Product {
    const char* code;
    const char* description;
    const char* tax;
    long long price;
};

const Product kCatalogue[] = {
    {"7891000100103", "ARROZ TIPO 1 5KG", "01", 2490},
    {"7891000055120", "FEIJAO CARIOCA 1KG", "03", 899},
    {"7896004000012", "OLEO DE SOJA 900ML", "02", 749},
    {"7891910000197", "ACUCAR REFINADO 1KG", "FF", 459},
    {"0000000000017", "SERVICO DE ENTREGA", "04", 1000},
};

void SellDay(PrinterState& state, int day) {
    const std::string date = Digits(11 + day, 2) + "032024";
    state.clock = date + "080000";
    Emit(state, DocKind::LeituraX, "", 0);
    Emit(state, DocKind::NaoFiscal, "Suprimento", 10000);
    const int coupons = 3 + day % 2;
    for (int c = 0; c < coupons; ++c) {
        Begin(state, DocKind::CupomFiscal, "");
        Document& coupon = *OpenDocument(state);
        for (int k = 0; k < 1 + (day + c) % 3; ++k) {
            const Product& product = kCatalogue[(day * 3 + c + k) % 5];
            Item item;
            item.code = product.code;
            item.description = product.description;
            item.tax = ResolveTax(state, product.tax).value_or("F1");
            item.quantity = 1000 * (1 + (c + k) % 2);
            item.unitPrice = product.price;
            coupon.items.push_back(item);
        }
        const bool byCard = day == 2 && c == 0;
        const long long total = coupon.Total();
        coupon.payments.push_back(
            {byCard ? "Cartão Crédito" : "Dinheiro", byCard ? total : (total / 1000 + 1) * 1000});
        CloseOpen(state, DocKind::CupomFiscal);
        if (byCard) {
            Begin(state, DocKind::Ccd, "Cartão Crédito");
            Document& voucher = *OpenDocument(state);
            voucher.amount = total;
            voucher.lines = {"CUPOM FISCAL COO:" + Digits(coupon.coo, 6), "PARCELA 1/1"};
            CloseOpen(state, DocKind::Ccd);
        }
    }
    if (day == 1) {
        CancelDocument(state, DocKind::CupomFiscal);
        Begin(state, DocKind::Gerencial, "Geral");
        OpenDocument(state)->lines = {"FECHAMENTO PARCIAL", "OPERADOR: CAIXA 01"};
        CloseOpen(state, DocKind::Gerencial);
    }
    if (day == 3) Emit(state, DocKind::NaoFiscal, "Sangria", 5000);
    state.clock = date + "220000";
    ReduceZ(state);
}

}  // namespace

PrinterState DefaultState(const std::string& dataFolder) {
    PrinterState state;
    state.taxRates = {"T1800", "T1200", "T0700", "S0500"};
    state.payments = {
        {"Dinheiro", false}, {"Cheque", false}, {"Cartão Crédito", true}, {"Cartão Débito", true}};
    state.nonFiscal = {"Sangria", "Suprimento", "Recebimento"};
    state.reports = {"Geral", "Fechamento Caixa"};
    state.settings = {{"Path", dataFolder}, {"Ead", "1"}, {"Log", "0"}};
    state.sintegra = {"MERCADO EXEMPLO LTDA",
                      "RUA DAS FLORES",
                      "100",
                      "LOJA 1",
                      "CENTRO",
                      "SAO PAULO",
                      "01001000",
                      "SP",
                      "1133334444",
                      "1133335555",
                      "JOSE DA SILVA"};
    state.sped = {"5102", "1,65", "7,60", "OBS01", "SP"};
    state.pafEcf = {"98765432000198",
                    "123456789012",
                    "7654321",
                    "SOFTWARE HOUSE EXEMPLO LTDA",
                    "PAF EXEMPLO",
                    "01.00.00",
                    "0123456789abcdef0123456789abcdef",
                    "0105"};
    for (int day = 0; day < 4; ++day) SellDay(state, day);
    state.clock = "15032024090000";
    return state;
}

}  // namespace tirelsim
