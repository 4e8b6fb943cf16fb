#include "FiscalHistory.h"

#include <map>

#include "SimText.h"

namespace fiscal {

using simcommon::AddSeconds;
using simcommon::AllDigits;
using simcommon::Counter;
using simcommon::DateKey;
using simcommon::Digits;
using simcommon::ParseDecimal;
using simcommon::ScaledShare;
using simcommon::Upper;
using simcommon::ValidDate;
using simcommon::ValidTime;

bool KnownKind(DocKind kind) { return DocDenomination(kind)[0] != '\0'; }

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

std::string ClockDate(const History& history) { return history.clock.substr(0, 8); }
std::string ClockTime(const History& history) {
    return history.clock.size() >= 14 ? history.clock.substr(8, 6) : "000000";
}

int FirstCooOfDay(const History& history, int crz) {
    for (const Document& document : history.documents)
        if (document.crz == crz) return document.coo;
    return history.coo + 1;
}

namespace {

bool IsSale(DocKind kind) {
    return kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal || kind == DocKind::Ccd ||
           kind == DocKind::EstornoCcd;
}

// Numbers the document with the counters it moves and the printer's clock.
void Stamp(History& history, Document& document) {
    document.coo = ++history.coo;
    if (document.kind == DocKind::CupomFiscal)
        document.ccf = ++history.ccf;
    else if (document.kind != DocKind::ReducaoZ)
        document.gnf = ++history.gnf;
    if (document.kind == DocKind::Gerencial) document.grg = ++history.grg;
    if (document.kind == DocKind::Ccd || document.kind == DocKind::EstornoCcd)
        document.cdc = ++history.cdc;
    if (document.kind == DocKind::LeituraX) ++history.lxCount;
    document.crz = history.crz + 1;
    document.date = ClockDate(history);
    document.time = ClockTime(history);
    history.clock = AddSeconds(history.clock, 45);
}

int Issue(History& history, DocKind kind, const std::string& title, long long amount,
          bool keepOpen) {
    // A full detail-tape memory takes no more documents.
    if (OpenDocument(history) || history.stationBusy || history.documents.size() >= kMaxDocuments)
        return kRuleRefused;
    if (IsSale(kind)) {
        if (ZPending(history)) return kRuleZPending;
        if (DayClosed(history)) return kRuleRefused;
    }
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) && !history.periodOpen) {
        history.periodOpen = true;
        history.periodDate = ClockDate(history);
        history.periodTime = ClockTime(history);
    }
    Document document;
    document.kind = kind;
    document.title = title;
    document.amount = amount;
    document.open = keepOpen;
    Stamp(history, document);
    history.documents.push_back(document);
    return kRuleOk;
}

}  // namespace

Document* OpenDocument(History& history) {
    if (history.documents.empty() || !history.documents.back().open) return nullptr;
    return &history.documents.back();
}

const Document* OpenDocument(const History& history) {
    if (history.documents.empty() || !history.documents.back().open) return nullptr;
    return &history.documents.back();
}

int Begin(History& history, DocKind kind, const std::string& title) {
    return Issue(history, kind, title, 0, true);
}

int Emit(History& history, DocKind kind, const std::string& title, long long amount) {
    return Issue(history, kind, title, amount, false);
}

int CloseOpen(History& history, DocKind kind) {
    Document* document = OpenDocument(history);
    if (!document) return kRuleRefused;
    const bool matches =
        document->kind == kind || (kind == DocKind::Ccd && document->kind == DocKind::EstornoCcd);
    if (!matches) return kRuleRefused;
    if ((kind == DocKind::CupomFiscal || kind == DocKind::NaoFiscal) &&
        (document->items.empty() || document->Paid() < document->Total()))
        return kRuleRefused;
    document->open = false;
    return kRuleOk;
}

int CancelDocument(History& history, DocKind kind) {
    if (Document* open = OpenDocument(history)) {
        if (open->kind != kind) return kRuleRefused;
        open->cancelled = true;
        open->open = false;
        return kRuleOk;
    }
    // Only the last document of the open day can still be cancelled.
    if (history.documents.empty()) return kRuleRefused;
    Document& last = history.documents.back();
    if (last.kind != kind || last.cancelled || last.crz != history.crz + 1) return kRuleRefused;
    last.cancelled = true;
    if (kind == DocKind::NaoFiscal)
        return Emit(history, DocKind::NaoFiscalCancel, last.title, last.Total());
    return kRuleOk;
}

int ReduceZ(History& history, bool issDiscount) {
    if (OpenDocument(history) || history.stationBusy) return kRuleRefused;
    if (!history.periodOpen && DayClosed(history)) return kRuleRefused;
    // A full fiscal memory (or detail tape) takes no more Z reductions.
    if (history.reductions.size() >= kMaxReductions || history.documents.size() >= kMaxDocuments)
        return kRuleRefused;
    const int crz = history.crz + 1;
    const DayTotals totals = TotalsOfDay(history, crz);
    ZReduction z;
    z.crz = crz;
    z.cro = history.cro;
    z.cooFirst = FirstCooOfDay(history, crz);
    z.movementDate = history.periodOpen ? history.periodDate : ClockDate(history);
    Document document;
    document.kind = DocKind::ReducaoZ;
    Stamp(history, document);
    history.crz = crz;
    z.coo = document.coo;
    z.date = document.date;
    z.time = document.time;
    z.grossSales = totals.gross;
    history.grandTotal += totals.gross;
    z.grandTotal = history.grandTotal;
    z.totals = totals.byTotalizer;
    z.issDiscount = issDiscount;
    history.periodOpen = false;
    history.periodDate.clear();
    history.periodTime.clear();
    history.documents.push_back(document);
    history.reductions.push_back(z);
    return kRuleOk;
}

bool ZPending(const History& history) {
    return history.periodOpen && DateKey(history.periodDate) < DateKey(ClockDate(history));
}

bool DayClosed(const History& history) {
    return !history.periodOpen && !history.reductions.empty() &&
           history.reductions.back().movementDate == ClockDate(history);
}

std::optional<std::string> ResolveTax(const History& history, const std::string& text) {
    const std::string code = Upper(text);
    for (const char* special : {"F", "I", "N"}) {
        const std::string letter = special;
        if (code == letter || code == letter + letter || code == letter + "1") return letter + "1";
    }
    auto entry = [&](size_t index) {
        return Digits(static_cast<long long>(index + 1), 2) + history.taxRates[index];
    };
    if (code.size() == 2 && AllDigits(code)) {
        const size_t index = static_cast<size_t>(std::stoi(code));
        if (index >= 1 && index <= history.taxRates.size()) return entry(index - 1);
        return std::nullopt;
    }
    std::string wanted = code;
    long long rate = 0;
    if (!(code.size() == 5 && (code[0] == 'T' || code[0] == 'S') && AllDigits(code.substr(1)))) {
        if (!ParseDecimal(code, 2, rate)) return std::nullopt;
        wanted = "T" + Digits(rate, 4);
    }
    for (size_t i = 0; i < history.taxRates.size(); ++i)
        if (history.taxRates[i] == wanted) return entry(i);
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

DayTotals TotalsOfDay(const History& history, int crz, int untilCoo) {
    DayTotals totals;
    for (size_t i = 0; i < history.taxRates.size(); ++i)
        totals.byTotalizer.push_back(
            {Digits(static_cast<long long>(i + 1), 2) + history.taxRates[i], 0});
    for (const char* code : {"F1", "I1", "N1", "Can-T", "Can-S", "DT", "DS", "AT", "AS", "OPNF"})
        totals.byTotalizer.push_back({code, 0});
    // A totalizer no longer in the table still keeps what it took that day.
    auto add = [&](const std::string& code, long long amount) {
        for (ZTotal& total : totals.byTotalizer)
            if (total.code == code) return void(total.amount += amount);
        totals.byTotalizer.push_back({code, amount});
    };
    for (const Document& document : history.documents) {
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

bool DayCanTake(const History& history, long long grossMore, long long nonFiscalMore) {
    long long fiscal = grossMore, other = nonFiscalMore;
    for (const Document& document : history.documents)
        if (document.crz == history.crz + 1)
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
    if (!KnownKind(d.kind)) return std::string("kind");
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

std::optional<std::string> MemoryFault(const History& history) {
    if (history.documents.size() > kMaxDocuments || history.reductions.size() > kMaxReductions)
        return std::string("memory full");
    if (!Within(history.grandTotal, 0, kMaxGrandTotal)) return std::string("GT");
    for (const ZReduction& z : history.reductions)
        if (const std::optional<std::string> fault = ReductionFault(z))
            return "Z reduction " + std::to_string(z.crz) + ": " + *fault;
    // Each document within its fields, and each day's sums within theirs.
    std::map<int, long long> fiscal, other;
    for (const Document& d : history.documents) {
        if (const std::optional<std::string> fault = DocumentFault(d))
            return "document COO " + std::to_string(d.coo) + ": " + *fault;
        long long& day = (d.kind == DocKind::CupomFiscal ? fiscal : other)[d.crz];
        day += d.GrossSale();
        if (day > kMaxDayTotal) return "totals of day " + std::to_string(d.crz);
    }
    return std::nullopt;
}

namespace {

bool InRange(const Range& range, const std::string& date, int crz, int coo) {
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

Selection Select(const History& history, const Range& range) {
    Selection selection;
    for (const Document& document : history.documents)
        if (!document.open && InRange(range, document.date, document.crz, document.coo))
            selection.documents.push_back(&document);
    for (const ZReduction& z : history.reductions)
        if (InRange(range, z.movementDate, z.crz, z.coo)) selection.reductions.push_back(&z);
    return selection;
}

}  // namespace fiscal
