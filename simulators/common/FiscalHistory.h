// The fiscal history a simulated printer keeps, whatever its maker: the
// documents of each fiscal day with their items, adjustments and payments, the
// Z reductions with their totalizers, the counters and the tables, and the
// rules by which a printer adds to it (documents issued, closed, cancelled, a
// day reduced). Both simulated makers keep one and write their fiscal files
// from it (FiscalFiles.h). Pure logic: no Windows calls.
//
// Money is in cents, quantities in thousandths, rates in hundredths of a
// percent; dates are DDMMAAAA, times HHMMSS, the clock DDMMAAAAHHMMSS.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fiscal {

// Document kinds, by the letter the state files keep.
enum class DocKind : char {
    CupomFiscal = 'F',
    ReducaoZ = 'Z',
    LeituraMf = 'M',
    LeituraX = 'X',
    Gerencial = 'G',
    Ccd = 'C',
    EstornoCcd = 'E',
    NaoFiscal = 'N',
    NaoFiscalCancel = 'K',
};

bool KnownKind(DocKind kind);
// Two-letter denomination of the non-fiscal documents in the official records (E16).
const char* DocDenomination(DocKind kind);

// What the printer's fields hold; larger values are refused where they enter.
constexpr long long kMaxQuantity = 9999999;         // thousandths: an item's 7 digits
constexpr long long kMaxUnitPrice = 99999999;       // cents: an item's 8 digits
constexpr long long kMaxItemAdjustment = 99999999;  // an item's discount or surcharge: 8 digits
constexpr long long kMaxPercent = 9999;             // 99,99 %
// The narrowest field that carries a day's total (SINTEGRA 60A, 12 digits):
// no day's gross sale, nor its non-fiscal operations, may pass it.
constexpr long long kMaxDayTotal = 999999999999;
// What the memories hold.
constexpr size_t kMaxItems = 999;  // items of a document: 3 digits
constexpr size_t kMaxPayments = 20;
constexpr size_t kMaxLines = 1000;
constexpr size_t kMaxDocuments = 100000;
constexpr size_t kMaxReductions = 1830;
constexpr size_t kMaxTotalizers = 64;                     // totals of one Z reduction
constexpr long long kMaxGrandTotal = 9999999999999999LL;  // 16 digits (SINTEGRA 60M)

// The results of the rules: the values of the Tirel DLL's own codes, which it passes on.
constexpr int kRuleOk = 0;
constexpr int kRuleRefused = 3;   // not allowed in the printer's present state
constexpr int kRuleZPending = 7;  // a Z reduction of an earlier day is pending

struct Item {
    std::string code;
    std::string description;
    std::string tax;          // totalizer: "01T1800", "04S0500", "F1", "I1", "N1"
    long long quantity = 0;   // thousandths
    long long unitPrice = 0;  // cents
    long long discount = 0;
    long long surcharge = 0;
    long long cancelledQuantity = 0;
    // Its share of the document's discount and surcharge on the subtotal.
    long long subtotalDiscount = 0, subtotalSurcharge = 0;

    long long Gross() const { return quantity * unitPrice / 1000; }
    bool Cancelled() const { return cancelledQuantity >= quantity; }
    // The value of a partial cancellation.
    long long CancelledValue() const { return cancelledQuantity * unitPrice / 1000; }
    // After its own discount and surcharge and what was cancelled; 0 once all of it is.
    long long Net() const;
    // What it books to its totalizer: Net with its share of the subtotal adjustments.
    long long Value() const;
    // What a cancellation of all of it (or of its document) books: everything but the discounts.
    long long ValueAtCancel() const;
    // What it adds to the day's gross sale: its price and every surcharge on it.
    long long GrossSale() const { return Gross() + surcharge + subtotalSurcharge; }
};

struct Payment {
    std::string name;
    long long amount = 0;
};

struct Document {
    DocKind kind = DocKind::CupomFiscal;
    int coo = 0, ccf = 0, gnf = 0, grg = 0, cdc = 0;
    int crz = 0;             // the Z reduction that closes (or will close) its fiscal day
    std::string date, time;  // DDMMAAAA, HHMMSS
    std::string title;       // report, totalizer or payment name
    std::string consumerId, consumerName;
    long long amount = 0;                   // value of a non-fiscal operation or voucher
    long long discount = 0, surcharge = 0;  // on the subtotal
    bool cancelled = false;
    bool open = false;
    std::vector<Item> items;
    std::vector<Payment> payments;
    std::vector<std::string> lines;

    long long Subtotal() const;
    long long Total() const;
    long long Paid() const;
    // What it registers, by its amount or its items with every surcharge; bounds the day's totals.
    long long GrossSale() const;
};

// Shares the subtotal discount and surcharge of a document among its items in
// proportion to their values, to the cent; the discount only among the items
// that take one (ISSQN items only when issDiscount). False, with the shares
// cleared, when the discount is larger than those items' value.
bool Apportion(Document& document, bool issDiscount);

struct ZTotal {
    std::string code;  // totalizer: a tax one ("01T1800", "04S0500", "F1", "I1", "N1"),
                       // "Can-T"/"Can-S", "DT"/"DS", "AT"/"AS" for the cancels, discounts
                       // and surcharges of ICMS/ISSQN items, "OPNF" for non-fiscal operations
    long long amount = 0;
};

struct ZReduction {
    int crz = 0, coo = 0, cro = 0, cooFirst = 0;
    std::string movementDate, date, time;
    long long grossSales = 0, grandTotal = 0;
    bool issDiscount = false;  // discounts reached ISSQN items that day
    std::vector<ZTotal> totals;
};

struct NamedEntry {
    std::string name;
    bool flag = false;  // payments: linked to a credit/debit voucher
};

// What a printer has issued and the counters and tables that go with it.
struct History {
    // Tables
    std::vector<std::string> taxRates;  // "T1800", "S0500"; the code is the index, from 01
    std::vector<NamedEntry> payments;
    std::vector<std::string> nonFiscal;
    std::vector<std::string> reports;
    // Counters
    int coo = 0, crz = 0, cro = 1, ccf = 0, gnf = 0, grg = 0, cdc = 0, lxCount = 0;
    long long grandTotal = 0;
    // Clock and fiscal day
    std::string clock = "15032024090000";  // DDMMAAAAHHMMSS
    bool periodOpen = false;
    std::string periodDate, periodTime;
    // A job outside the documents (a cheque) holds the printer: no document starts.
    bool stationBusy = false;
    // Memories
    std::vector<Document> documents;
    std::vector<ZReduction> reductions;
};

std::string ClockDate(const History& history);
std::string ClockTime(const History& history);

// Document rules. Each returns kRuleOk, kRuleRefused or kRuleZPending.
Document* OpenDocument(History& history);
const Document* OpenDocument(const History& history);
int Begin(History& history, DocKind kind, const std::string& title);
int CloseOpen(History& history, DocKind kind);
int CancelDocument(History& history, DocKind kind);
// A document issued and closed at once (Leitura X, fiscal-memory reading, cash operations).
int Emit(History& history, DocKind kind, const std::string& title, long long amount);
// Closes the fiscal day; issDiscount: discounts may reach ISSQN items.
int ReduceZ(History& history, bool issDiscount);
bool ZPending(const History& history);
bool DayClosed(const History& history);
// The first COO of the fiscal day closed by Z reduction crz (the next COO when it has none).
int FirstCooOfDay(const History& history, int crz);

// Resolves a tax code as the coupon commands take it ("01", "T1800", "18,00",
// "FF", "II", "NN", "F1" ...) into its totalizer; nullopt when unknown.
std::optional<std::string> ResolveTax(const History& history, const std::string& text);
// Rate in hundredths of a percent of a totalizer ("01T1800" -> 1800), 0 otherwise.
int TaxRate(const std::string& totalizer);
bool IsIss(const std::string& totalizer);
// A totalizer of sales: a rate ("01T1800", "04S0500") or "F1", "I1", "N1" ...
bool IsTaxTotalizer(const std::string& code);

// A day's totals. The gross sale is everything the items registered, surcharges
// included: it equals the tax totalizers plus the cancels and the discounts.
// The surcharge totalizers tell how much of the tax totalizers came from surcharges.
struct DayTotals {
    long long gross = 0, cancelled = 0, discounts = 0, surcharges = 0, nonFiscal = 0;
    long long icms = 0, iss = 0, icmsNet = 0, issNet = 0, change = 0;
    int items = 0;
    std::vector<ZTotal> byTotalizer;
};
// Totals of the fiscal day closed by Z reduction crz, over the closed documents before untilCoo.
DayTotals TotalsOfDay(const History& history, int crz, int untilCoo = 0x7FFFFFFF);
// Why a memory read from outside (a state file, a dump) cannot be the
// printer's: a value out of its fields or of the dates, a day past its totals,
// more than the memories hold; nullopt when it is sound. What it accepts
// keeps every total of the files within their fields.
std::optional<std::string> MemoryFault(const History& history);
// Whether the open day can take grossMore more gross sale and nonFiscalMore more
// non-fiscal operations (the open document counted) without passing kMaxDayTotal.
bool DayCanTake(const History& history, long long grossMore, long long nonFiscalMore);

// A range of the memories: type 0 by date (DDMMAAAA), 1 by CRZ, 2 by COO, 3 everything.
struct Range {
    int type = 3;
    std::string start, end;
};

// The closed documents and the Z reductions of a range.
struct Selection {
    std::vector<const Document*> documents;
    std::vector<const ZReduction*> reductions;
};
Selection Select(const History& history, const Range& range);

}  // namespace fiscal
