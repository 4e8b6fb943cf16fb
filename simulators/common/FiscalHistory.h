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
    CupomCancelamento = 'A',  // printed when a closed coupon is cancelled
    EstornoPagamento = 'P',   // an amount moved from one means of payment to another
    IntervencaoEntrada = 'I',
    IntervencaoSaida = 'O',
};

bool KnownKind(DocKind kind);
// Two-letter denomination of the documents that the official records list
// among the others (E16); "" for the kinds they do not (coupons, whose
// cancellation E14 tells, and interventions, which E09 lists).
const char* DocDenomination(DocKind kind);
// Whether a document of the kind is non-fiscal: it moves the GNF.
bool MovesGnf(DocKind kind);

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

constexpr int kMaxInstallments = 99;

// The results of the rules: the values of the Tirel DLL's own codes, which it passes on.
constexpr int kRuleOk = 0;
constexpr int kRuleRefused = 3;   // not allowed in the printer's present state
constexpr int kRuleZPending = 7;  // a Z reduction of an earlier day is pending

// The value of a percentage (hundredths of a percent) of a base, truncated as the printer does.
long long PercentOf(long long base, int percent);

struct Item {
    std::string code;         // a non-fiscal operation's: its totalizer's number, "01"
    std::string description;  // a non-fiscal operation's: its totalizer's name
    std::string tax;          // totalizer: "01T1800", "04S0500", "F1", "I1", "N1"; "OPNF"
    std::string unit = "UN";
    long long quantity = 0;   // thousandths
    long long unitPrice = 0;  // cents
    long long discount = 0;
    long long surcharge = 0;
    // When the discount or the surcharge was given as a percentage of the
    // item's gross value: that percentage (hundredths); 0 when given as a value.
    int discountPercent = 0, surchargePercent = 0;
    long long cancelledQuantity = 0;
    // Its share of the document's discount and surcharge on the subtotal.
    long long subtotalDiscount = 0, subtotalSurcharge = 0;
    int con = 0;  // a non-fiscal operation's counter (CON) of its totalizer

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
    bool tef = false;        // paid through electronic funds transfer
    int installments = 0;    // 0: paid at once
    long long reversed = 0;  // what a later reversal moved to another means of payment
};

// An item sold, as the histories written in code give them.
Item SoldItem(const std::string& code, const std::string& description, const std::string& tax,
              long long quantity, long long unitPrice, const std::string& unit = "UN");
// A payment; through TEF, at once.
Payment PaidWith(const std::string& name, long long amount, bool tef = false);

struct Document {
    DocKind kind = DocKind::CupomFiscal;
    int coo = 0, ccf = 0, gnf = 0, grg = 0, cdc = 0;
    int cfc = 0, nfc = 0;    // the cancellation counters a cancelled coupon or voucher took
    int cer = 0;             // a management report's counter of its own report
    int con = 0;             // a non-fiscal operation given by its amount: its totalizer's CON
    int crz = 0;             // the Z reduction that closes (or will close) its fiscal day
    std::string date, time;  // DDMMAAAA, HHMMSS: when it began
    std::string endTime;     // HHMMSS: when it ended
    bool summerTime = false;
    std::string title;   // report, totalizer or payment name; a reversal's means it comes from
    std::string target;  // a reversal's means of payment it goes to
    int refCoo = 0;      // the coupon a voucher, a cancellation or a reversal is of
    std::string consumerId, consumerName, consumerAddress;
    long long amount = 0;                   // value of a non-fiscal operation or voucher
    long long discount = 0, surcharge = 0;  // on the subtotal
    // The subtotal adjustments given as percentages (hundredths of a percent
    // of the subtotal); 0 when given as values.
    int discountPercent = 0, surchargePercent = 0;
    bool surchargeFirst = false;  // the surcharge was given before the discount
    bool cancelled = false;
    bool open = false;
    std::vector<Item> items;
    std::vector<Payment> payments;
    std::vector<std::string> lines;

    long long Subtotal() const;
    long long Total() const;
    long long Paid() const;
    // What was paid beyond the total: the change given back.
    long long Change() const;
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
    std::string movementDate, date, time;  // the day it closes; when it was issued
    std::string openDate, openTime;        // when the day's first sale opened it; empty: unknown
    long long grossSales = 0, grandTotal = 0;
    bool issDiscount = false;  // discounts reached ISSQN items that day
    bool summerTime = false;
    // The counters as the reduction left them.
    int gnf = 0, ccf = 0, cfc = 0, nfc = 0, grg = 0, cdc = 0, cfd = 0;
    std::vector<ZTotal> totals;
    std::vector<ZTotal> nonFiscalTotals;  // by non-fiscal totalizer (E17)
    std::vector<ZTotal> paymentTotals;    // by means of payment, then "Troco" (E18)
};

struct NamedEntry {
    std::string name;
    bool flag = false;  // payments: linked to a credit/debit voucher
};

// A user the printer had, and when it became one.
struct UserRecord {
    int number = 1;
    std::string cnpj, ie, im, uf;
    int cro = 0;
    long long grandTotal = 0;  // the grand total when it was recorded
    std::string date, time;
};

// A dated entry of the fiscal memory: a basic-software version, a detail-tape
// device's serial number, a coding of the grand total.
struct Dated {
    std::string value;
    int cro = 0;
    int user = 0;
    std::string date, time;
};

// A restart of operation (an intervention): the CRO it gave.
struct Restart {
    int cro = 0;
    std::string date, time;
    bool workMemoryLost = false;
};

// A print of the detail tape (its CFD) and what it held.
struct TapePrint {
    int cfd = 0;
    std::string date, time;
    int cooFirst = 0, cooLast = 0;
};

// An electronic fiscal receipt (CF-e) the printer issued for a coupon: with
// the coupon's items, payments and buyer and the identity, all its XML needs.
struct CfeReceipt {
    int coo = 0;
    std::string key;  // the access key, 44 digits
    int number = 0;   // nCFe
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
    int cfc = 0, nfc = 0, cfd = 0, cbp = 0;
    long long grandTotal = 0;
    // Clock and fiscal day
    std::string clock = "15032024090000";  // DDMMAAAAHHMMSS
    bool summerTime = false;
    bool periodOpen = false;
    std::string periodDate, periodTime;
    // A job outside the documents (a cheque) holds the printer: no document starts.
    bool stationBusy = false;
    // Memories
    std::vector<Document> documents;
    std::vector<ZReduction> reductions;
    // The fiscal memory's lists
    std::vector<UserRecord> users;  // the current user last
    std::vector<Dated> gtCodings, swVersions, mfdDevices;
    std::vector<Restart> restarts;
    std::vector<TapePrint> tapePrints;
    std::vector<CfeReceipt> cfe;
};

std::string ClockDate(const History& history);
std::string ClockTime(const History& history);

// Document rules. Each returns kRuleOk, kRuleRefused or kRuleZPending.
Document* OpenDocument(History& history);
const Document* OpenDocument(const History& history);
int Begin(History& history, DocKind kind, const std::string& title);
int CloseOpen(History& history, DocKind kind);
// Cancels the open document of the kind, or the last one when it is that
// kind, of the open day and not cancelled yet; a non-fiscal voucher's
// cancellation prints its own document.
int CancelDocument(History& history, DocKind kind);
// After a closed coupon's cancellation, the document that prints it.
int IssueCouponCancellation(History& history);
// A document issued and closed at once (Leitura X, fiscal-memory reading, cash operations).
int Emit(History& history, DocKind kind, const std::string& title, long long amount);
// Moves an amount paid on coupon refCoo of the open day from one means of
// payment to another, with a document of its own.
int ReversePayment(History& history, int refCoo, const std::string& from, const std::string& to,
                   long long amount);
// A technical intervention, outside a fiscal day: its entry and exit, the restart it gives.
int Intervene(History& history, bool workMemoryLost);
// A print of the detail tape over a range of COO.
int PrintTape(History& history, int cooFirst, int cooLast);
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
    long long icms = 0, iss = 0, icmsNet = 0, issNet = 0;
    long long change = 0;  // of the coupons
    int items = 0;
    std::vector<ZTotal> byTotalizer;
    std::vector<ZTotal> nonFiscalByName;  // the live non-fiscal operations by totalizer
    // What each means of payment took (reversals moved), then kChangeName: the change given.
    std::vector<ZTotal> payments;
};
// The name of the change among the means of payment of a day (E18).
constexpr const char* kChangeName = "Troco";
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
