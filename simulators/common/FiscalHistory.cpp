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

bool KnownKind(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
        case DocKind::ReducaoZ:
        case DocKind::LeituraMf:
        case DocKind::LeituraX:
        case DocKind::Gerencial:
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
        case DocKind::NaoFiscal:
        case DocKind::NaoFiscalCancel:
        case DocKind::CupomCancelamento:
        case DocKind::EstornoPagamento:
        case DocKind::IntervencaoEntrada:
        case DocKind::IntervencaoSaida:
            return true;
    }
    return false;
}

const char* DocDenomination(DocKind kind) {
    switch (kind) {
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
        case DocKind::EstornoPagamento:
            return "CN";
        case DocKind::NaoFiscalCancel:
            return "NC";
        default:
            return "";
    }
}

bool MovesGnf(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
        case DocKind::ReducaoZ:
        case DocKind::CupomCancelamento:
        case DocKind::IntervencaoEntrada:
        case DocKind::IntervencaoSaida:
            return false;
        default:
            return true;
    }
}

long long PercentOf(long long base, int percent) { return base * percent / 10000; }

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

Item SoldItem(const std::string& code, const std::string& description, const std::string& tax,
              long long quantity, long long unitPrice, const std::string& unit) {
    Item item;
    item.code = code;
    item.description = description;
    item.tax = tax;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.unit = unit;
    return item;
}

Payment PaidWith(const std::string& name, long long amount, bool tef) {
    Payment payment;
    payment.name = name;
    payment.amount = amount;
    payment.tef = tef;
    payment.installments = tef ? 1 : 0;
    return payment;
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

long long Document::Change() const {
    const long long over = Paid() - Total();
    return over > 0 ? over : 0;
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
           kind == DocKind::EstornoCcd || kind == DocKind::EstornoPagamento;
}

// Numbers the document with the counters it moves and the printer's clock.
void Stamp(History& history, Document& document) {
    document.coo = ++history.coo;
    if (document.kind == DocKind::CupomFiscal)
        document.ccf = ++history.ccf;
    else if (MovesGnf(document.kind))
        document.gnf = ++history.gnf;
    if (document.kind == DocKind::Gerencial) {
        document.grg = ++history.grg;
        document.cer = 1;
        for (const Document& earlier : history.documents)
            if (earlier.kind == DocKind::Gerencial && earlier.title == document.title)
                ++document.cer;
    }
    if (document.kind == DocKind::Ccd || document.kind == DocKind::EstornoCcd)
        document.cdc = ++history.cdc;
    if (document.kind == DocKind::LeituraX) ++history.lxCount;
    document.crz = history.crz + 1;
    document.date = ClockDate(history);
    document.time = ClockTime(history);
    document.summerTime = history.summerTime;
    history.clock = AddSeconds(history.clock, 45);
    document.endTime = ClockTime(history);
}

// The operations of the non-fiscal totalizer `name` issued before the document
// being closed, and those of that document before `upTo`.
int OperationsBefore(const History& history, const Document& document, const std::string& name,
                     size_t upTo) {
    int count = 0;
    for (const Document& earlier : history.documents) {
        if (earlier.kind != DocKind::NaoFiscal || &earlier == &document) continue;
        if (earlier.items.empty()) count += earlier.title == name;
        for (const Item& item : earlier.items) count += item.description == name;
    }
    for (size_t i = 0; i < upTo && i < document.items.size(); ++i)
        count += document.items[i].description == name;
    return count;
}

// Each operation of a non-fiscal voucher takes its totalizer's next CON.
void CountOperations(const History& history, Document& document) {
    if (document.items.empty())
        document.con = OperationsBefore(history, document, document.title, 0) + 1;
    for (size_t i = 0; i < document.items.size(); ++i)
        document.items[i].con =
            OperationsBefore(history, document, document.items[i].description, i) + 1;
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
    if (kind == DocKind::NaoFiscal && !keepOpen) CountOperations(history, document);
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
    if (kind == DocKind::NaoFiscal) CountOperations(history, *document);
    document->open = false;
    document->endTime = ClockTime(history);
    return kRuleOk;
}

namespace {

// The cancellation counter a cancelled document takes.
void CountCancel(History& history, Document& document) {
    if (document.kind == DocKind::CupomFiscal) document.cfc = ++history.cfc;
    if (document.kind == DocKind::NaoFiscal) document.nfc = ++history.nfc;
}

}  // namespace

int CancelDocument(History& history, DocKind kind) {
    if (Document* open = OpenDocument(history)) {
        if (open->kind != kind) return kRuleRefused;
        open->cancelled = true;
        open->open = false;
        open->endTime = ClockTime(history);
        CountCancel(history, *open);
        return kRuleOk;
    }
    // Only the last document of the open day can still be cancelled.
    if (history.documents.empty()) return kRuleRefused;
    Document& last = history.documents.back();
    if (last.kind != kind || last.cancelled || last.crz != history.crz + 1) return kRuleRefused;
    last.cancelled = true;
    CountCancel(history, last);
    if (kind != DocKind::NaoFiscal) return kRuleOk;
    const int nfc = last.nfc, refCoo = last.coo;
    const int result = Emit(history, DocKind::NaoFiscalCancel, last.title, last.Total());
    if (result == kRuleOk) {
        history.documents.back().nfc = nfc;
        history.documents.back().refCoo = refCoo;
    }
    return result;
}

int IssueCouponCancellation(History& history) {
    if (history.documents.empty()) return kRuleRefused;
    const Document& last = history.documents.back();
    if (last.kind != DocKind::CupomFiscal || !last.cancelled || last.crz != history.crz + 1)
        return kRuleRefused;
    const int cfc = last.cfc, ccf = last.ccf, refCoo = last.coo;
    const long long total = last.Total();
    const int result = Emit(history, DocKind::CupomCancelamento, "", total);
    if (result == kRuleOk) {
        Document& cancellation = history.documents.back();
        cancellation.cfc = cfc;
        cancellation.ccf = ccf;
        cancellation.refCoo = refCoo;
    }
    return result;
}

int ReversePayment(History& history, int refCoo, const std::string& from, const std::string& to,
                   long long amount) {
    if (amount <= 0 || from == to) return kRuleRefused;
    size_t document = 0, payment = 0;
    bool found = false;
    for (size_t d = 0; d < history.documents.size(); ++d) {
        const Document& coupon = history.documents[d];
        if (coupon.coo != refCoo || coupon.kind != DocKind::CupomFiscal || coupon.cancelled ||
            coupon.crz != history.crz + 1)
            continue;
        for (size_t p = 0; p < coupon.payments.size(); ++p)
            if (coupon.payments[p].name == from &&
                coupon.payments[p].amount - coupon.payments[p].reversed >= amount) {
                document = d;
                payment = p;
                found = true;
            }
    }
    if (!found) return kRuleRefused;
    if (const int r = Emit(history, DocKind::EstornoPagamento, from, amount)) return r;
    history.documents[document].payments[payment].reversed += amount;
    history.documents.back().target = to;
    history.documents.back().refCoo = refCoo;
    return kRuleOk;
}

int Intervene(History& history, bool workMemoryLost) {
    if (OpenDocument(history) || history.periodOpen || history.stationBusy) return kRuleRefused;
    if (const int r = Emit(history, DocKind::IntervencaoEntrada, "", 0)) return r;
    ++history.cro;
    history.restarts.push_back(
        {history.cro, ClockDate(history), ClockTime(history), workMemoryLost});
    return Emit(history, DocKind::IntervencaoSaida, "", 0);
}

int PrintTape(History& history, int cooFirst, int cooLast) {
    if (cooFirst < 1 || cooLast < cooFirst || cooLast > history.coo || OpenDocument(history))
        return kRuleRefused;
    history.tapePrints.push_back(
        {++history.cfd, ClockDate(history), ClockTime(history), cooFirst, cooLast});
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
    z.openDate = history.periodDate;
    z.openTime = history.periodTime;
    z.summerTime = history.summerTime;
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
    z.nonFiscalTotals = totals.nonFiscalByName;
    z.paymentTotals = totals.payments;
    z.issDiscount = issDiscount;
    z.gnf = history.gnf;
    z.ccf = history.ccf;
    z.cfc = history.cfc;
    z.nfc = history.nfc;
    z.grg = history.grg;
    z.cdc = history.cdc;
    z.cfd = history.cfd;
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
    // The non-fiscal operations by totalizer and the means of payment with the change.
    auto addTo = [](std::vector<ZTotal>& list, const std::string& name, long long amount) {
        for (ZTotal& total : list)
            if (total.code == name) return void(total.amount += amount);
        list.push_back({name, amount});
    };
    long long change = 0;
    for (const Document& d : history.documents) {
        if (d.crz != crz || d.open || d.coo >= untilCoo || d.cancelled) continue;
        if (d.kind == DocKind::NaoFiscal) {
            if (d.items.empty()) addTo(totals.nonFiscalByName, d.title, d.amount);
            for (const Item& item : d.items)
                if (!item.Cancelled())
                    addTo(totals.nonFiscalByName, item.description, item.Value());
        }
        if (d.kind == DocKind::CupomFiscal || d.kind == DocKind::NaoFiscal) {
            for (const Payment& p : d.payments)
                addTo(totals.payments, p.name, p.amount - p.reversed);
            change += d.Change();
        }
        if (d.kind == DocKind::EstornoPagamento) addTo(totals.payments, d.target, d.amount);
    }
    if (!totals.payments.empty()) addTo(totals.payments, kChangeName, change);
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
    if (!Within(item.discountPercent, 0, kMaxPercent) ||
        !Within(item.surchargePercent, 0, kMaxPercent))
        return "percentage";
    if (item.unit.empty() || item.unit.size() > 3) return "unit";
    return std::nullopt;
}

bool ValidEnd(const std::string& time) { return time.empty() || ValidTime(time); }

std::optional<std::string> DocumentFault(const Document& d) {
    if (!KnownKind(d.kind)) return std::string("kind");
    if (!ValidDate(d.date) || !ValidTime(d.time) || !ValidEnd(d.endTime))
        return std::string("date or time");
    if (d.items.size() > kMaxItems || d.payments.size() > kMaxPayments ||
        d.lines.size() > kMaxLines)
        return std::string("too many entries");
    if (!FitsMoney(d.amount) || !Adjustment(d.discount) || !Adjustment(d.surcharge))
        return std::string("amount");
    if (!Within(d.discountPercent, 0, kMaxPercent) || !Within(d.surchargePercent, 0, kMaxPercent))
        return std::string("percentage");
    for (const Item& item : d.items)
        if (const std::optional<std::string> fault = ItemFault(item)) return fault;
    for (const Payment& payment : d.payments)
        if (!FitsMoney(payment.amount) || !Within(payment.reversed, 0, payment.amount) ||
            !Within(payment.installments, 0, kMaxInstallments))
            return std::string("payment");
    return std::nullopt;
}

bool ValidStamp(const std::string& date, const std::string& time) {
    return ValidDate(date) && ValidTime(time);
}

std::optional<std::string> ReductionFault(const ZReduction& z) {
    if (!ValidDate(z.movementDate) || !ValidStamp(z.date, z.time) ||
        !(z.openDate.empty() || ValidDate(z.openDate)) || !ValidEnd(z.openTime))
        return std::string("date or time");
    if (!FitsMoney(z.grossSales) || !Within(z.grandTotal, 0, kMaxGrandTotal) ||
        z.totals.size() > kMaxTotalizers)
        return std::string("totals");
    for (const std::vector<ZTotal>* list : {&z.totals, &z.nonFiscalTotals, &z.paymentTotals})
        for (const ZTotal& total : *list)
            if (total.code.empty() || !FitsMoney(total.amount)) return std::string("totalizer");
    if (z.nonFiscalTotals.size() > kMaxTotalizers || z.paymentTotals.size() > kMaxTotalizers)
        return std::string("totals");
    return std::nullopt;
}

// The fiscal memory's lists: dated entries, within what the memory holds.
std::optional<std::string> ListsFault(const History& h) {
    for (const size_t size : {h.users.size(), h.gtCodings.size(), h.swVersions.size(),
                              h.mfdDevices.size(), h.restarts.size()})
        if (size > kMaxReductions) return std::string("memory full");
    if (h.tapePrints.size() > kMaxDocuments || h.cfe.size() > kMaxDocuments)
        return std::string("memory full");
    for (const UserRecord& user : h.users)
        if (!ValidStamp(user.date, user.time) || !Within(user.grandTotal, 0, kMaxGrandTotal))
            return std::string("user");
    for (const std::vector<Dated>* list : {&h.gtCodings, &h.swVersions, &h.mfdDevices})
        for (const Dated& entry : *list)
            if (!ValidStamp(entry.date, entry.time) || entry.value.empty())
                return std::string("dated entry");
    for (const Restart& restart : h.restarts)
        if (!ValidStamp(restart.date, restart.time)) return std::string("restart");
    for (const TapePrint& print : h.tapePrints)
        if (!ValidStamp(print.date, print.time) || print.cooFirst > print.cooLast)
            return std::string("tape print");
    for (const CfeReceipt& receipt : h.cfe)
        if (receipt.key.size() != 44 || !AllDigits(receipt.key)) return std::string("CF-e key");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MemoryFault(const History& history) {
    if (history.documents.size() > kMaxDocuments || history.reductions.size() > kMaxReductions)
        return std::string("memory full");
    if (!Within(history.grandTotal, 0, kMaxGrandTotal)) return std::string("GT");
    if (const std::optional<std::string> fault = ListsFault(history)) return fault;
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
