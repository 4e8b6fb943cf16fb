// The simulated Tirel fiscal printer: its state, the rules that change it, the
// status text and the text form in which the state is kept between calls.
// Pure logic: no Windows calls, so it can be built and fuzzed natively.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimControl.h"
#include "TirelCodes.h"

namespace tirelsim {

// Document kinds, each with its bit of the document (mirror) flags.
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

int MirrorFlag(DocKind kind);
const char* DocTitle(DocKind kind);
// Two-letter denomination of the non-fiscal documents in the official records.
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

using Settings = std::vector<std::pair<std::string, std::string>>;

struct PrinterState {
    // Identity
    std::string serial = "TR081200000000001234";
    std::string brand = "TIREL";
    std::string swVersion = "01.05.02", swDate = "05012024", swTime = "090000";
    std::string nationalCode = "071502";
    int port = 0;  // where the printer is attached: 0 = USB, n = COMn
    int speed = 115200;
    // User
    std::string cnpj = "12345678000195", ie = "110042490114", im = "1234567";
    std::string userName = "MERCADO EXEMPLO LTDA";
    std::string userAddress = "RUA DAS FLORES, 100 - CENTRO - SAO PAULO - SP";
    int userNumber = 1;
    std::string ecfNumber = "001", storeNumber = "0001";
    std::string operatorName = "CAIXA 01";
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
    bool chequeInProgress = false;
    // Last command, for the status text
    int lastParam = 0, lastField = 0, lastComm = 0, lastResult = 0;
    std::string lastCommand;
    // The DLL's own settings and switches
    Settings settings;  // "Path", "Ead", "Log", "Porta", "Velocidade"
    Settings options;   // stored configuration with no behaviour of its own
    bool ead = true, log = false;
    int logoMode = 0;
    std::vector<std::string> logoBlocks = std::vector<std::string>(7);
    std::vector<std::string> sintegra = std::vector<std::string>(11);
    std::vector<std::string> sped = std::vector<std::string>(5);
    std::vector<std::string> pafEcf = std::vector<std::string>(8);
    // Memories
    std::vector<Document> documents;
    std::vector<ZReduction> reductions;
};

// The hardware as the switches leave it.
struct Hardware {
    int port = 0;
    int speed = 115200;
    bool connected = true;
    bool zqrvx = true;
    std::string nationalCode;
    std::optional<std::string> status;
};

Hardware HardwareOf(const PrinterState& state, const PrinterSwitches& switches);
std::string ModelName(const Hardware& hardware);
// The identification text (at most 115 characters).
std::string PrinterIdentity(const PrinterState& state, const Hardware& hardware);

// A fresh printer with a few days of history (11 to 14 March 2024, one Z
// reduction each) whose data folder setting "Path" is dataFolder.
PrinterState DefaultState(const std::string& dataFolder);

// Case-insensitive lookup in the settings or the options.
const std::string* FindSetting(const Settings& settings, const std::string& name);
void StoreSetting(Settings& settings, const std::string& name, const std::string& value);

// Document rules. Each returns a TirelResult.
Document* OpenDocument(PrinterState& state);
const Document* OpenDocument(const PrinterState& state);
int Begin(PrinterState& state, DocKind kind, const std::string& title);
int CloseOpen(PrinterState& state, DocKind kind);
int CancelDocument(PrinterState& state, DocKind kind);
// A document issued and closed at once (Leitura X, fiscal-memory reading, cash operations).
int Emit(PrinterState& state, DocKind kind, const std::string& title, long long amount);
int ReduceZ(PrinterState& state);
bool ZPending(const PrinterState& state);
bool DayClosed(const PrinterState& state);

// Resolves a tax code as the coupon commands take it ("01", "T1800", "18,00",
// "FF", "II", "NN", "F1" ...) into its totalizer; nullopt when unknown.
std::optional<std::string> ResolveTax(const PrinterState& state, const std::string& text);
// Rate in hundredths of a percent of a totalizer ("01T1800" -> 1800), 0 otherwise.
int TaxRate(const std::string& totalizer);
bool IsIss(const std::string& totalizer);
// A totalizer of sales: a rate ("01T1800", "04S0500") or "F1", "I1", "N1" ...
bool IsTaxTotalizer(const std::string& code);
// Whether discounts may reach ISSQN items (the printer's option "iss_discount").
bool IssDiscountAllowed(const PrinterState& state);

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
DayTotals TotalsOfDay(const PrinterState& state, int crz, int untilCoo = 0x7FFFFFFF);
// Why a memory read from outside (a state file, a dump) cannot be the
// printer's: a value out of its fields or of the dates, a day past its totals,
// more than the memories hold; nullopt when it is sound. What it accepts
// keeps every total of the files within their fields.
std::optional<std::string> MemoryFault(const PrinterState& state);
// Whether the open day can take grossMore more gross sale and nonFiscalMore more
// non-fiscal operations (the open document counted) without passing kMaxDayTotal.
bool DayCanTake(const PrinterState& state, long long grossMore, long long nonFiscalMore);

int FiscalWord(const PrinterState& state);
// The 20-character status text: parameter check, field, communication,
// printer word, fiscal word, return code of the last command.
std::string StatusText(const PrinterState& state, const Hardware& hardware);
// The fiscal day's data, 66 characters; the 66th is "1" while a Z reduction pends.
std::string FiscalDayText(const PrinterState& state);
std::optional<std::string> ErrorMessage(const std::string& code);

}  // namespace tirelsim
