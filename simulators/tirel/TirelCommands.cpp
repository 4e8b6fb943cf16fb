// What each export of the simulated printer does. Every export checks its
// arguments (a fault names the argument in the status text), then reads or
// changes the printer state; outputs never exceed the buffer sizes the
// programs hand over.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "SimRuntime.h"
#include "TirelDump.h"
#include "TirelEad.h"
#include "TirelImpl.h"
#include "TirelReports.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kValue = 1025;  // the console's returned values
constexpr size_t kPortText = 8;  // speed and port found by detection
constexpr size_t kComState = 5;
constexpr size_t kStatusText = 21;  // 20 characters and the terminator
constexpr size_t kMessage = 101;
constexpr size_t kIdentity = 116;
constexpr size_t kVersion = 12;
constexpr size_t kNationalCode = 7;
constexpr size_t kNationalName = 33;
constexpr size_t kFiscalDay = 100;
constexpr size_t kClock = 20;
constexpr size_t kZReply = 12;
constexpr size_t kProgress = 10;       // the detail-tape dump's progress text
constexpr size_t kSettingText = 1025;  // setting read with kind 1 ("Path")
constexpr size_t kSettingFlag = 2;     // setting read with kind 2 ("Ead", "Log")
constexpr size_t kReply = 1027;
constexpr size_t kMaxInputFile = 64u << 20;
constexpr int kProgressSteps = 20;

using Texts = std::vector<std::string>;
using StateFn = std::function<int(PrinterState&, const Hardware&)>;
using QueryFn = std::function<int(PrinterState&, const Hardware&, Texts&)>;

int Fault(int code, int field) {
    ReportParam(code, field);
    return kTirelErrParam;
}

// Fails on the first null pointer among (argument, its position).
int NonNull(std::initializer_list<std::pair<const void*, int>> arguments) {
    for (const auto& argument : arguments)
        if (!argument.first) return Fault(kParamNullPointer, argument.second);
    return kTirelOk;
}

bool Omits(int field) { return CurrentSwitches().Omits(std::to_string(field)); }

// A printer command: the port must be open and the printer attached.
int Printer(const StateFn& fn) {
    if (!PortOpen()) return kTirelErrComm;
    return WithState([&](PrinterState& state, const Hardware& hardware) {
        return hardware.connected ? fn(state, hardware) : kTirelErrComm;
    });
}

struct Out {
    char* buffer;
    size_t capacity;
    int field;
};

// A query: when fn succeeds, each output not left out gets its text, bounded.
int Query(std::initializer_list<Out> outs, const QueryFn& fn, bool needsPort = true) {
    for (const Out& out : outs)
        if (!out.buffer) return Fault(kParamNullPointer, out.field);
    Texts texts;
    const StateFn run = [&](PrinterState& state, const Hardware& hardware) {
        return fn(state, hardware, texts);
    };
    const int result = needsPort ? Printer(run) : WithState(run);
    if (result != kTirelOk) return result;
    size_t i = 0;
    for (const Out& out : outs) {
        if (!Omits(out.field))
            CopyBounded(out.buffer, out.capacity, i < texts.size() ? texts[i] : "");
        ++i;
    }
    return kTirelOk;
}

// A query of one text that cannot fail.
int Value(char* out, const std::function<std::string(const PrinterState&, const Hardware&)>& fn,
          size_t capacity = kValue) {
    return Query({{out, capacity, 1}},
                 [&](const PrinterState& state, const Hardware& hardware, Texts& texts) {
                     texts = {fn(state, hardware)};
                     return kTirelOk;
                 });
}

bool OptionOn(const PrinterState& state, const char* name, bool byDefault) {
    const std::string* value = FindSetting(state.options, name);
    return value ? *value == "1" : byDefault;
}

void CountOption(PrinterState& state, const char* name, long long by) {
    const std::string* value = FindSetting(state.options, name);
    const long long count = value ? Counter(*value) : 0;
    StoreSetting(state.options, name, std::to_string((count < 0 ? 0 : count) + by));
}

// "Ead" and "Log" are the signature and log switches themselves, however they are set.
void SetSwitchSetting(PrinterState& state, const std::string& name, const std::string& value) {
    StoreSetting(state.settings, name, value);
    if (EqualNoCase(name, "Ead")) state.ead = value == "1";
    if (EqualNoCase(name, "Log")) state.log = value == "1";
}

int Flag(unsigned char* out, const char* option, bool byDefault) {
    if (!out) return Fault(kParamNullPointer, 1);
    bool value = false;
    const int result = Printer([&](PrinterState& state, const Hardware&) {
        value = OptionOn(state, option, byDefault);
        return kTirelOk;
    });
    if (result == kTirelOk && !Omits(1)) *out = value ? 1 : 0;
    return result;
}

// Configuration kept as given, with no behaviour of its own.
int Option(const std::string& name, const std::string& value, bool needsPort = true) {
    const StateFn store = [&](PrinterState& state, const Hardware&) {
        StoreSetting(state.options, name, value);
        return kTirelOk;
    };
    return needsPort ? Printer(store) : WithState(store);
}

int TextsOption(const std::string& name, std::initializer_list<const char*> texts,
                bool needsPort = true) {
    std::string joined;
    int field = 1;
    for (const char* text : texts) {
        if (!text) return Fault(kParamNullPointer, field);
        if (field++ > 1) joined += '|';
        joined += text;
    }
    return Option(name, joined, needsPort);
}

std::string Join(const Texts& texts) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) joined += (i ? "|" : "") + texts[i];
    return joined;
}

// A money value as the printer takes it: no sign, at most limit cents.
int Amount(const char* text, int field, long long& cents, long long limit = kMaxDayTotal) {
    if (!text) return Fault(kParamNullPointer, field);
    if (!ParseDecimal(text, 2, cents) || cents > limit) return Fault(kParamBadValue, field);
    return kTirelOk;
}

// A discount or surcharge: money up to moneyLimit, or a percentage up to 99,99 %.
int Adjustment(const char* text, int field, bool percent, long long moneyLimit, long long& value) {
    return Amount(text, field, value, percent ? kMaxPercent : moneyLimit);
}

// Once a subtotal discount or surcharge is shared among the items, they are fixed.
bool ItemsFixed(const Document& document) {
    return document.discount != 0 || document.surcharge != 0;
}

// Discounts reach ISSQN items only where the printer allows it.
bool TakesDiscount(const PrinterState& state, const Item& item) {
    return !IsIss(item.tax) || IssDiscountAllowed(state);
}

// The gross sale a document kind adds to: fiscal for coupons, non-fiscal otherwise.
bool DayTakes(const PrinterState& state, DocKind kind, long long more) {
    return kind == DocKind::CupomFiscal ? DayCanTake(state, more, 0) : DayCanTake(state, 0, more);
}

Document* OpenOf(PrinterState& state, std::initializer_list<DocKind> kinds) {
    Document* document = OpenDocument(state);
    if (!document) return nullptr;
    for (DocKind kind : kinds)
        if (document->kind == kind) return document;
    return nullptr;
}

// The open document of that kind, else the last one of it.
const Document* CurrentOf(const PrinterState& state, DocKind kind) {
    for (auto it = state.documents.rbegin(); it != state.documents.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

// Position (from 1) of an entry given by its name or its two-digit code.
size_t EntryIndex(const std::vector<std::string>& names, const std::string& wanted) {
    if (wanted.size() == 2 && AllDigits(wanted)) {
        const size_t index = static_cast<size_t>(std::stoi(wanted));
        return index >= 1 && index <= names.size() ? index : 0;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualNoCase(names[i], wanted)) return i + 1;
    return 0;
}

std::vector<std::string> PaymentNames(const PrinterState& state) {
    std::vector<std::string> names;
    for (const NamedEntry& payment : state.payments) names.push_back(payment.name);
    return names;
}

// --------------------------------------------------------------- ports

int OpenPort(int port, int speed) {
    return WithState([&](PrinterState& state, const Hardware& hardware) {
        if (!hardware.connected || port != hardware.port) {
            state.lastComm = 4;  // no printer on that port number
            return static_cast<int>(kTirelErrPort);
        }
        if (port != 0 && speed != hardware.speed) {
            state.lastComm = 5;  // the printer answers at another speed
            return static_cast<int>(kTirelErrPort);
        }
        state.lastComm = PortOpen() ? 1 : 0;
        SetPortOpen(true);
        return static_cast<int>(kTirelOk);
    });
}

// The port configured in the DLL: "Porta" and "Velocidade", else where the printer is.
int OpenConfiguredPort() {
    int port = 0, speed = 0;
    WithState([&](PrinterState& state, const Hardware& hardware) {
        const std::string* configuredPort = FindSetting(state.settings, "Porta");
        const std::string* configuredSpeed = FindSetting(state.settings, "Velocidade");
        port = configuredPort ? static_cast<int>(Counter(*configuredPort)) : hardware.port;
        speed = configuredSpeed ? static_cast<int>(Counter(*configuredSpeed)) : hardware.speed;
        return kTirelOk;
    });
    return OpenPort(port, speed);
}

bool KnownSpeed(long long speed) {
    for (long long known : {9600, 19200, 38400, 57600, 115200})
        if (speed == known) return true;
    return false;
}

// --------------------------------------------------------------- documents

int Consumer(DocKind kind, const char* id, const char* name, const char* address, const char* line2,
             bool open) {
    if (const int r = NonNull({{id, 1}, {name, 2}, {address, 3}, {line2, 4}})) return r;
    const std::string digits = id;
    if (!digits.empty() && (!AllDigits(digits) || (digits.size() != 11 && digits.size() != 14)))
        return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (open) {
            if (const int r = Begin(state, kind, "")) return r;
        } else if (!OpenOf(state, {kind})) {
            return static_cast<int>(kTirelErrState);
        }
        Document& document = *OpenDocument(state);
        document.consumerId = digits;
        document.consumerName = name;
        document.consumerAddress = address;
        if (*address) document.lines.push_back(address);
        if (*line2) document.lines.push_back(line2);
        return static_cast<int>(kTirelOk);
    });
}

int SellItem(const char* code, const char* description, const char* taxCode, const char* quantity,
             const char* unitPrice, int discountKind, const char* discount) {
    if (const int r = NonNull({{code, 1},
                               {description, 2},
                               {taxCode, 3},
                               {quantity, 5},
                               {unitPrice, 6},
                               {discount, 8}}))
        return r;
    if (!*code) return Fault(kParamEmpty, 1);
    if (!*description) return Fault(kParamEmpty, 2);
    Item item;
    item.code = code;
    item.description = description;
    if (!ParseDecimal(quantity, 3, item.quantity) || item.quantity == 0 ||
        item.quantity > kMaxQuantity)
        return Fault(kParamBadValue, 5);
    if (!ParseDecimal(unitPrice, 2, item.unitPrice) || item.unitPrice > kMaxUnitPrice)
        return Fault(kParamBadValue, 6);
    long long off = 0;
    // Kind 1 gives the discount in percent, anything else in money.
    if (*discount)
        if (const int r = Adjustment(discount, 8, discountKind == 1, kMaxItemAdjustment, off))
            return r;
    item.discount =
        discountKind == 1 ? fiscal::PercentOf(item.Gross(), static_cast<int>(off)) : off;
    item.discountPercent = discountKind == 1 ? static_cast<int>(off) : 0;
    if (item.discount > item.Gross()) return Fault(kParamBadValue, 8);
    return Printer([&](PrinterState& state, const Hardware&) {
        const std::optional<std::string> tax = ResolveTax(state, taxCode);
        if (!tax) return Fault(kParamBadValue, 3);
        Document* coupon = OpenOf(state, {DocKind::CupomFiscal});
        if (!coupon || !coupon->payments.empty() || ItemsFixed(*coupon) ||
            coupon->items.size() >= kMaxItems || !DayCanTake(state, item.Gross(), 0))
            return static_cast<int>(kTirelErrState);
        item.tax = *tax;
        if (item.discount && !TakesDiscount(state, item)) return static_cast<int>(kTirelErrState);
        coupon->items.push_back(item);
        return static_cast<int>(kTirelOk);
    });
}

int NonFiscalItem(const char* totalizer, const char* amount) {
    if (const int r = NonNull({{totalizer, 1}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(state.nonFiscal, totalizer);
        if (index == 0) return Fault(kParamBadValue, 1);
        Document* voucher = OpenOf(state, {DocKind::NaoFiscal});
        if (!voucher || !voucher->payments.empty() || ItemsFixed(*voucher) ||
            voucher->items.size() >= kMaxItems || !DayCanTake(state, 0, cents))
            return static_cast<int>(kTirelErrState);
        Item item;
        item.code = Digits(static_cast<long long>(index), 2);
        item.description = state.nonFiscal[index - 1];
        item.tax = "OPNF";
        item.quantity = 1000;
        item.unitPrice = cents;
        voucher->items.push_back(item);
        return static_cast<int>(kTirelOk);
    });
}

int Pay(DocKind kind, const char* payment, const char* amount, const char* note1,
        const char* note2) {
    if (const int r = NonNull({{payment, 1}, {note1, 4}, {note2, 5}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(PaymentNames(state), payment);
        if (index == 0) return static_cast<int>(kTirelErrRange);
        Document* document = OpenOf(state, {kind});
        if (!document || document->items.empty() || document->payments.size() >= kMaxPayments)
            return static_cast<int>(kTirelErrState);
        document->payments.push_back({state.payments[index - 1].name, cents});
        return static_cast<int>(kTirelOk);
    });
}

// The item of an open document, from 1; 0 means the last one.
Item* ItemOf(Document& document, long long number) {
    if (document.items.empty() || number < 0 ||
        number > static_cast<long long>(document.items.size()))
        return nullptr;
    return &document
                .items[number == 0 ? document.items.size() - 1 : static_cast<size_t>(number - 1)];
}

// An item number given as text, from 1.
int ItemNumberOf(const char* text, int field, long long& number) {
    if (!text) return Fault(kParamNullPointer, field);
    number = Counter(text);
    return number < 1 ? Fault(kParamBadValue, field) : kTirelOk;
}

int AdjustItem(DocKind kind, long long number, int numberField, const char* value, int valueField,
               bool surcharge, bool percent) {
    long long off = 0;
    if (const int r = Adjustment(value, valueField, percent, kMaxItemAdjustment, off)) return r;
    if (number < 0) return Fault(kParamBadValue, numberField);
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, {kind});
        if (!document || !document->payments.empty() || ItemsFixed(*document))
            return static_cast<int>(kTirelErrState);
        Item* item = ItemOf(*document, number);
        if (!item) return Fault(kParamBadValue, numberField);
        const long long amount =
            percent ? fiscal::PercentOf(item->Gross(), static_cast<int>(off)) : off;
        long long& adjustment = surcharge ? item->surcharge : item->discount;
        if (item->Net() == 0 || amount > kMaxItemAdjustment ||
            (!surcharge && (amount > item->Net() + adjustment || !TakesDiscount(state, *item))) ||
            (surcharge && !DayTakes(state, kind, std::max(0LL, amount - adjustment))))
            return static_cast<int>(kTirelErrState);
        adjustment = amount;
        (surcharge ? item->surchargePercent : item->discountPercent) =
            percent ? static_cast<int>(off) : 0;
        return static_cast<int>(kTirelOk);
    });
}

// The document's items take their shares of it at once; a discount that the
// items allowed to take one cannot carry is refused.
int AdjustSubtotal(DocKind kind, const char* value, bool surcharge, bool percent) {
    long long off = 0;
    if (const int r = Adjustment(value, 1, percent, kMaxDayTotal, off)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, {kind});
        if (!document || document->items.empty() || !document->payments.empty())
            return static_cast<int>(kTirelErrState);
        const long long amount =
            percent ? fiscal::PercentOf(document->Subtotal(), static_cast<int>(off)) : off;
        long long& adjustment = surcharge ? document->surcharge : document->discount;
        if (surcharge && !DayTakes(state, kind, std::max(0LL, amount - adjustment)))
            return static_cast<int>(kTirelErrState);
        const long long before = adjustment;
        adjustment = amount;
        if (!Apportion(*document, IssDiscountAllowed(state))) {
            adjustment = before;
            Apportion(*document, IssDiscountAllowed(state));
            return static_cast<int>(kTirelErrState);
        }
        (surcharge ? document->surchargePercent : document->discountPercent) =
            percent ? static_cast<int>(off) : 0;
        // The order the two were given in, while only one of them stands.
        if ((surcharge ? document->discount : document->surcharge) == 0)
            document->surchargeFirst = surcharge;
        return static_cast<int>(kTirelOk);
    });
}

int CancelItemAdjust(DocKind kind, long long number, int numberField, bool surcharge) {
    if (number < 0) return Fault(kParamBadValue, numberField);
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, {kind});
        Item* item = document && document->payments.empty() && !ItemsFixed(*document)
                         ? ItemOf(*document, number)
                         : nullptr;
        if (!item) return static_cast<int>(kTirelErrState);
        long long& adjustment = surcharge ? item->surcharge : item->discount;
        if (adjustment == 0) return static_cast<int>(kTirelErrState);
        adjustment = 0;
        (surcharge ? item->surchargePercent : item->discountPercent) = 0;
        return static_cast<int>(kTirelOk);
    });
}

int CancelSubtotalAdjust(DocKind kind, bool surcharge) {
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, {kind});
        if (!document) return static_cast<int>(kTirelErrState);
        long long& adjustment = surcharge ? document->surcharge : document->discount;
        if (adjustment == 0 || !document->payments.empty()) return static_cast<int>(kTirelErrState);
        adjustment = 0;
        (surcharge ? document->surchargePercent : document->discountPercent) = 0;
        Apportion(*document, IssDiscountAllowed(state));
        return static_cast<int>(kTirelOk);
    });
}

// Cancels quantity of an item (0: all of it); number 0 is the last live item.
int CancelItem(DocKind kind, long long number, int numberField, long long quantity) {
    if (number < 0) return Fault(kParamBadValue, numberField);
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, {kind});
        if (!document || !document->payments.empty() || ItemsFixed(*document))
            return static_cast<int>(kTirelErrState);
        Item* item = nullptr;
        if (number == 0) {
            for (Item& candidate : document->items)
                if (candidate.Net() != 0) item = &candidate;
        } else {
            item = ItemOf(*document, number);
            if (!item) return Fault(kParamBadValue, numberField);
        }
        const long long left = item ? item->quantity - item->cancelledQuantity : 0;
        if (left <= 0 || quantity > left) return static_cast<int>(kTirelErrState);
        item->cancelledQuantity += quantity == 0 ? left : quantity;
        // What is left must still carry the item's discount.
        if (!item->Cancelled() && item->Net() < 0) {
            item->cancelledQuantity -= quantity;
            return static_cast<int>(kTirelErrState);
        }
        return static_cast<int>(kTirelOk);
    });
}

int AppendLines(std::initializer_list<const char*> lines, std::initializer_list<DocKind> kinds) {
    int field = 1;
    for (const char* line : lines)
        if (!line)
            return Fault(kParamNullPointer, field);
        else
            ++field;
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* document = OpenOf(state, kinds);
        if (!document || document->lines.size() + lines.size() > kMaxLines)
            return static_cast<int>(kTirelErrState);
        for (const char* line : lines)
            if (*line) document->lines.push_back(line);
        return static_cast<int>(kTirelOk);
    });
}

int Close(DocKind kind) {
    return Printer([&](PrinterState& state, const Hardware&) { return CloseOpen(state, kind); });
}

int Cancel(DocKind kind) {
    return Printer(
        [&](PrinterState& state, const Hardware&) { return CancelDocument(state, kind); });
}

int EmitDocument(DocKind kind, const std::string& title, long long amount) {
    return Printer([&](PrinterState& state, const Hardware&) {
        if (!DayCanTake(state, 0, amount)) return static_cast<int>(kTirelErrState);
        return Emit(state, kind, title, amount);
    });
}

int CashOperation(const char* title, const char* amount) {
    long long cents = 0;
    if (const int r = Amount(amount, 1, cents)) return r;
    if (cents == 0) return Fault(kParamBadValue, 1);
    return EmitDocument(DocKind::NaoFiscal, title, cents);
}

int Subtotal(char* out, DocKind kind) {
    return Query({{out, kValue, 1}}, [&](const PrinterState& state, const Hardware&, Texts& texts) {
        const Document* document = OpenDocument(state);
        if (!document || document->kind != kind) return static_cast<int>(kTirelErrState);
        texts = {Digits(document->Subtotal(), 14)};
        return static_cast<int>(kTirelOk);
    });
}

int VoucherLine(const std::string& line) {
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* voucher = OpenOf(state, {DocKind::Ccd});
        if (!voucher) return static_cast<int>(kTirelErrState);
        voucher->lines.push_back(line);
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- tables

int AddEntry(std::vector<std::string> PrinterState::*table, const char* name, size_t limit,
             const std::function<void(PrinterState&)>& extra = nullptr) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        std::vector<std::string>& names = state.*table;
        if (names.size() >= limit || EntryIndex(names, name) != 0)
            return static_cast<int>(kTirelErrState);
        names.push_back(std::string(name).substr(0, 15));
        if (extra) extra(state);
        return static_cast<int>(kTirelOk);
    });
}

int AddPayment(const char* name, bool linked) {
    if (!name) return Fault(kParamNullPointer, linked ? 2 : 1);
    if (!*name) return Fault(kParamEmpty, linked ? 2 : 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.payments.size() >= 20 || EntryIndex(PaymentNames(state), name) != 0)
            return static_cast<int>(kTirelErrState);
        state.payments.push_back({std::string(name).substr(0, 15), linked});
        return static_cast<int>(kTirelOk);
    });
}

// Deletes the entry given by name or code; the tables change only while no sale is open.
int RemoveEntry(const char* name,
                const std::function<std::vector<std::string>(const PrinterState&)>& names,
                const std::function<void(PrinterState&, size_t)>& erase) {
    if (!name) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.periodOpen) return static_cast<int>(kTirelErrState);
        const size_t index = EntryIndex(names(state), name);
        if (index == 0) return static_cast<int>(kTirelErrRange);
        erase(state, index - 1);
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- readings and files

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string StemOf(const std::string& path) {
    const std::string name = path.substr(FolderOf(path).size());
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// One file a long export writes.
struct Output {
    std::string path;
    std::string content;
    bool omitted = false;
};

// A half-written file, as a call that dies while writing leaves it.
void WriteStart(const Output& output, int percent) {
    FILE* file = std::fopen(output.path.c_str(), "wb");
    if (!file) return;
    std::fwrite(output.content.data(), 1, output.content.size() * percent / 100, file);
    std::fclose(file);
}

// How every long export ends: its progress moves from 0 towards 10000 (over
// progress_ms when there is a progress text to show), then each output
// replaces its target and the progress shows 10000. Under fail_at, or a cancel
// while block_at holds it, the progress stops and the call fails writing
// nothing; under partial the progress stops at its share, the start of the
// first output lands on its name and the call fails (SimProgress.h).
int FinishLongExport(const std::vector<Output>& outputs, char* progress, int progressField) {
    const ExportSwitches& switches = CurrentSwitches();
    const int failCode = switches.failCode.value_or(kTirelErrSimulated);
    const bool shown = progress && !Omits(progressField);
    auto show = [&](int value) {
        if (shown) CopyBounded(progress, kProgress, std::to_string(value));
    };
    // Without a progress text the work takes no time.
    const simcommon::ProgressOutcome outcome =
        simcommon::RunProgress(kProgressSteps, progress != nullptr, show);
    if (outcome == simcommon::ProgressOutcome::Fail) return failCode;
    if (outcome == simcommon::ProgressOutcome::Partial) {
        for (const Output& output : outputs)
            if (!output.omitted) {
                WriteStart(output, *switches.partial);
                break;
            }
        return failCode;
    }
    for (const Output& output : outputs)
        if (!output.omitted && !WriteFileReplacing(output.path, output.content)) return kTirelErrFile;
    show(10000);
    return kTirelOk;
}

// Every dump named is read and checked, so a damaged one fails the reading even
// when the request needs only the other. The fiscal memory's own dump, when
// given, is where the Z reductions come from; the two must be of one printer.
int ReadDumps(const char* mfFile, const char* mfdFile, PrinterState& memory) {
    std::optional<PrinterState> fiscal, detailTape;
    for (const auto& dump : {std::make_pair(mfFile, MemoryKind::Fiscal),
                             std::make_pair(mfdFile, MemoryKind::DetailTape)}) {
        if (!*dump.first) continue;
        std::string bytes;
        PrinterState read;
        if (!ReadFileLimited(dump.first, kMaxInputFile, bytes) ||
            !ReadMemoryDump(bytes, dump.second, read))
            return kTirelErrFile;
        (dump.second == MemoryKind::Fiscal ? fiscal : detailTape) = read;
    }
    if (fiscal && detailTape && fiscal->serial != detailTape->serial) return kTirelErrFile;
    memory = detailTape ? *detailTape : *fiscal;
    if (fiscal) memory.reductions = fiscal->reductions;
    return kTirelOk;
}

int Reading(const char* start, const char* end, int rangeType, int documentFlags, int memoryFlags,
            int fileFlags, const char* prefix, const char* mfFile, const char* mfdFile,
            bool fromFiles, char* progress, bool withProgress) {
    if (const int r = NonNull({{start, 1}, {end, 2}, {prefix, 7}})) return r;
    if (fromFiles)
        if (const int r = NonNull({{mfFile, 8}, {mfdFile, 9}})) return r;
    if (withProgress && !progress) return Fault(kParamNullPointer, 8);
    ReadingRequest request;
    request.range = {rangeType, start, end};
    request.documentFlags = documentFlags;
    request.memoryFlags = memoryFlags;
    request.fileFlags = fileFlags;
    ParamFault fault;
    if (!CheckRange(request.range, fault, 1, 3)) return Fault(fault.code, fault.field);
    if (!RequestsOutput(request)) return Fault(kParamBadValue, 4);
    if (!*prefix) return Fault(kParamEmpty, 7);

    std::vector<OutputFile> files;
    if (fromFiles) {
        const bool detailTape = NeedsDetailTape(request);
        if (!*(detailTape ? mfdFile : mfFile)) return Fault(kParamEmpty, detailTape ? 9 : 8);
        PrinterState memory;
        if (const int r = ReadDumps(mfFile, mfdFile, memory)) return r;
        const int result = WithState([&](PrinterState& state, const Hardware& hardware) {
            // The files' data and the signature switch are the DLL's, not the memories'.
            memory.ead = state.ead;
            memory.sintegra = state.sintegra;
            memory.sped = state.sped;
            memory.pafEcf = state.pafEcf;
            return BuildReading(memory, hardware, request, TirelEadRecord, files);
        });
        if (result != kTirelOk) return result;
    } else {
        const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
            return BuildReading(state, hardware, request, TirelEadRecord, files);
        });
        if (result != kTirelOk) return result;
    }
    std::vector<Output> outputs;
    for (const OutputFile& file : files)
        outputs.push_back(
            {prefix + file.suffix, file.content, CurrentSwitches().Omits(file.suffix)});
    return FinishLongExport(outputs, progress, 8);
}

// Every report the printer prints counts in option.prints; option.last_print
// says what the last one was and for which range: "LMF|type|start|end" (the
// fiscal-memory reading), "MFD|COO|start|end" or "MFD|DATA|start|end" (the detail tape).
void RecordPrint(PrinterState& state, const Texts& what) {
    CountOption(state, "prints", 1);
    StoreSetting(state.options, "last_print", Join(what));
}

int FiscalMemoryReading(const char* start, const char* end, int type, const char* mirrorPath,
                        int pathField, char* reply, int replySize) {
    if (const int r = NonNull({{start, 1}, {end, 2}, {mirrorPath, pathField}})) return r;
    // 4 to 7 print, 16 to 19 write the mirror; odd types go by date, even by CRZ.
    const bool mirror = type >= 16 && type <= 19;
    if (!mirror && (type < 4 || type > 7)) return Fault(kParamBadValue, 3);
    const Range range{(type & 1) ? 0 : 1, start, end};
    ParamFault fault;
    if (!CheckRange(range, fault, 1, 3)) return Fault(fault.code, fault.field);
    if (range.type == 1 && Counter(start) == 0) return Fault(kParamBadValue, 1);
    if (mirror && !*mirrorPath) return Fault(kParamEmpty, pathField);
    std::string text;
    size_t found = 0;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        const Selection selection = Select(state, range);
        found = selection.reductions.size();
        if (found == 0) return static_cast<int>(kTirelErrRange);
        if (!mirror) {
            if (const int r = Emit(state, DocKind::LeituraMf, "", 0)) return r;
            RecordPrint(state, {"LMF", std::to_string(type), start, end});
            return static_cast<int>(kTirelOk);
        }
        text = FiscalMemoryMirror(state, hardware, range, (type & 2) != 0, selection.reductions);
        return static_cast<int>(kTirelOk);
    });
    if (result != kTirelOk) return result;
    std::vector<Output> outputs;
    if (mirror) outputs.push_back({mirrorPath, text, Omits(pathField)});
    if (const int r = FinishLongExport(outputs, nullptr, 0)) return r;
    if (reply && replySize > 0 && !Omits(pathField + 1))
        CopyBounded(reply, static_cast<size_t>(replySize),
                    "LMF|" + std::to_string(type) + "|" + Digits(static_cast<long long>(found), 4));
    return kTirelOk;
}

int SaveDump(const char* path, int field, MemoryKind kind, const Range& range = Range(),
             char* progress = nullptr) {
    if (!path) return Fault(kParamNullPointer, field);
    if (!*path) return Fault(kParamEmpty, field);
    std::string image;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        image = MemoryDump(state, ModelName(hardware), kind, range);
        return kTirelOk;
    });
    if (result != kTirelOk) return result;
    return FinishLongExport({{path, image, Omits(field)}}, progress, field + 1);
}

int DetailTapeReport(const char* start, const char* end, int print, const char* fileName,
                     bool byDate) {
    if (const int r = NonNull({{start, 1}, {end, 2}, {fileName, 5}})) return r;
    if (!*start) return Fault(kParamEmpty, 1);
    if (!*end) return Fault(kParamEmpty, 2);
    const Range range{byDate ? 0 : 2, start, end};
    ParamFault fault;
    if (!CheckRange(range, fault, 1, 3)) return Fault(fault.code, fault.field);
    if (print == 0 && !*fileName) return Fault(kParamEmpty, 5);
    std::string text, folder;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        const Selection selection = Select(state, range);
        if (selection.documents.empty()) return static_cast<int>(kTirelErrRange);
        for (const Document* document : selection.documents)
            text += DocumentMirror(state, hardware, *document);
        const std::string* path = FindSetting(state.settings, "Path");
        folder = path ? *path : StateFolder();
        if (print != 0) RecordPrint(state, {"MFD", byDate ? "DATA" : "COO", start, end});
        return static_cast<int>(kTirelOk);
    });
    if (result != kTirelOk) return result;
    // A bare file name goes to the data folder.
    const std::string target = FolderOf(fileName).empty() ? folder + "\\" + fileName : fileName;
    std::vector<Output> outputs;
    if (print == 0) outputs.push_back({target, text, Omits(5)});
    return FinishLongExport(outputs, nullptr, 0);
}

int ReduceDay(const char* date, const char* time, char* reply) {
    if (const int r = NonNull({{date, 1}, {time, 2}})) return r;
    if (*date && !ValidDate(date)) return Fault(kParamDateOrEmpty, 1);
    if (*time && !ValidTime(time)) return Fault(kParamTimeOrEmpty, 2);
    int crz = 0;
    const int result = Printer([&](PrinterState& state, const Hardware&) {
        const int r = ReduceZ(state, IssDiscountAllowed(state));
        crz = state.crz;
        return r;
    });
    if (result == kTirelOk && reply && !Omits(4)) CopyBounded(reply, kZReply, Digits(crz, 6));
    return result;
}

std::string NumberedNames(const std::vector<std::string>& names) {
    Texts entries;
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back(Digits(static_cast<long long>(i + 1), 2) + names[i]);
    return Join(entries);
}

// A total of the open fiscal day, as 14 digits in cents.
int DayTotal(char* value, long long DayTotals::*total) {
    return Value(value, [&](const PrinterState& s, const Hardware&) {
        return Digits(TotalsOfDay(s, s.crz + 1).*total, 14);
    });
}

// Printed lines of the open or last document of a kind (any kind when none is given).
int PrintedLines(char* lines, std::initializer_list<DocKind> kinds) {
    return Value(lines, [&](const PrinterState& s, const Hardware& hw) {
        for (auto it = s.documents.rbegin(); it != s.documents.rend(); ++it)
            if (kinds.size() == 0 ||
                std::find(kinds.begin(), kinds.end(), it->kind) != kinds.end()) {
                const std::string text = DocumentMirror(s, hw, *it);
                return Digits(static_cast<long long>(std::count(text.begin(), text.end(), '\n')),
                              4);
            }
        return Digits(0, 4);
    });
}

// A figure of the open or last coupon.
int CouponFigure(char* out, const std::function<std::string(const Document&)>& figure) {
    return Query({{out, kValue, 1}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        const Document* coupon = CurrentOf(s, DocKind::CupomFiscal);
        if (!coupon) return static_cast<int>(kTirelErrRange);
        texts = {figure(*coupon)};
        return static_cast<int>(kTirelOk);
    });
}

int NumberOption(const char* name, const char* text, long long limit) {
    if (!text) return Fault(kParamNullPointer, 1);
    const long long value = Counter(text);
    if (value < 0 || value > limit) return Fault(kParamBadValue, 1);
    return Option(name, std::to_string(value));
}

int SetOperator(const char* name) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.operatorName = std::string(name).substr(0, 20);
        return kTirelOk;
    });
}

int PrintCheque(const char* bank, const char* amount, const char* payee, const char* city,
                const char* date, const char* message) {
    if (const int r = NonNull({{bank, 1}, {payee, 4}, {city, 5}, {date, 6}, {message, 7}}))
        return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    if (*date && !ValidDate(date)) return Fault(kParamDateOrEmpty, 6);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (OpenDocument(state) || state.stationBusy) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "last_cheque",
                     Join({bank, Digits(cents, 14), payee, city, date}));
        return static_cast<int>(kTirelOk);
    });
}

// Endorsement text while a cheque sits in the station; ejecting ends the job.
int Endorse(std::initializer_list<const char*> lines, bool eject) {
    int field = 1;
    std::string text;
    for (const char* line : lines) {
        if (!line) return Fault(kParamNullPointer, field);
        text += (field++ > 1 ? "|" : "") + std::string(line);
    }
    return Printer([&](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "endorsement", text);
        if (eject) state.stationBusy = false;
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

// --------------------------------------------------------------- ports

int TIREL_Serial_Abrir_Porta(int speed, unsigned short port) { return OpenPort(port, speed); }

int TIREL_Serial_Abrir_Fechar_Porta_CMD(int open) {
    if (open) return OpenConfiguredPort();
    SetPortOpen(false);
    return kTirelOk;
}

int TIREL_Serial_Abrir_PortaAD(char* speedText, char* portText) {
    if (const int r = NonNull({{speedText, 1}, {portText, 2}})) return r;
    int port = 0, speed = 0;
    const int result = WithState([&](PrinterState& state, const Hardware& hardware) {
        state.lastComm = hardware.connected ? 0 : 4;
        port = hardware.port;
        speed = hardware.speed;
        return hardware.connected ? kTirelOk : kTirelErrPort;
    });
    if (result != kTirelOk) return result;
    SetPortOpen(true);
    if (!Omits(1)) CopyBounded(speedText, kPortText, std::to_string(speed));
    if (!Omits(2)) CopyBounded(portText, kPortText, std::to_string(port));
    return kTirelOk;
}

int TIREL_Serial_Abrir_PortaEX() { return OpenConfiguredPort(); }

int TIREL_Serial_Fechar_Porta() {
    SetPortOpen(false);
    return kTirelOk;
}

int TIREL_Serial_Obter_Estado_Com(char* state) {
    return Query(
        {{state, kComState, 1}},
        [](const PrinterState& s, const Hardware&, Texts& texts) {
            char text[8];
            std::snprintf(text, sizeof(text), "%04X", s.lastComm & 0xFFFF);
            texts = {text};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Serial_Config_Simplificada(int speed, int port) {
    if (port != 0 && !KnownSpeed(speed)) return Fault(kParamBadValue, 1);
    if (port < 0 || port > 255) return Fault(kParamBadValue, 2);
    return WithState([&](PrinterState& state, const Hardware&) {
        StoreSetting(state.settings, "Porta", std::to_string(port));
        StoreSetting(state.settings, "Velocidade", std::to_string(speed));
        return kTirelOk;
    });
}

// --------------------------------------------------------------- fiscal coupon

int TIREL_Fiscal_Abrir_Cupom(const char* cpfCnpj, const char* name, const char* address,
                             const char* addressLine2, int) {
    return Consumer(DocKind::CupomFiscal, cpfCnpj, name, address, addressLine2, true);
}

int TIREL_Fiscal_Vender_Item(const char* code, const char* description, const char* taxCode, int,
                             const char* quantity, const char* unitPrice, int discountKind,
                             const char* discount, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Vender_ItemEX(const char* code, const char* description, const char* taxCode, int,
                               const char* quantity, const char* unitPrice, int discountKind,
                               const char* discount, int, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Vender_Item_AD(const char* code, const char* description, const char* taxCode, int,
                                const char* quantity, const char* unitPrice, int discountKind,
                                const char* discount, int, int, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Obter_SubTotal(char* subtotal) { return Subtotal(subtotal, DocKind::CupomFiscal); }

int TIREL_Fiscal_Pagamento(const char* payment, const char* amount, int, const char* note1,
                           const char* note2) {
    return Pay(DocKind::CupomFiscal, payment, amount, note1, note2);
}

int TIREL_Fiscal_Desconto_Acrescimo_Item(const char* value, int itemNumber, int surcharge,
                                         int percent) {
    return AdjustItem(DocKind::CupomFiscal, itemNumber, 2, value, 1, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Desconto_Acrescimo_ItemEX(const char* itemNumber, const char* value, int,
                                           int surcharge, int percent) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return AdjustItem(DocKind::CupomFiscal, number, 1, value, 2, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Desconto_Acrescimo_Subtotal(const char* value, int, int surcharge, int percent) {
    return AdjustSubtotal(DocKind::CupomFiscal, value, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Cancelar_Cupom() { return Cancel(DocKind::CupomFiscal); }
int TIREL_Fiscal_Cancelar_CupomEX() { return Cancel(DocKind::CupomFiscal); }

int TIREL_Fiscal_Cancelar_Item(const char* itemNumber) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItem(DocKind::CupomFiscal, number, 1, 0);
}

int TIREL_Fiscal_Cancelar_Ultimo_Item() { return CancelItem(DocKind::CupomFiscal, 0, 1, 0); }

int TIREL_Fiscal_Cancelar_Desconto_Acrescimo_Item(int surcharge) {
    return CancelItemAdjust(DocKind::CupomFiscal, 0, 1, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* itemNumber, int surcharge) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItemAdjust(DocKind::CupomFiscal, number, 1, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(int surcharge) {
    return CancelSubtotalAdjust(DocKind::CupomFiscal, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Item_Parcial(const char* itemNumber, const char* quantity, int) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    if (!quantity) return Fault(kParamNullPointer, 2);
    long long thousandths = 0;
    if (!ParseDecimal(quantity, 3, thousandths) || thousandths == 0)
        return Fault(kParamBadValue, 2);
    return CancelItem(DocKind::CupomFiscal, number, 1, thousandths);
}

int TIREL_Fiscal_Imprimir_Mensagem(const char* line1, const char* line2, const char* line3,
                                   const char* line4, const char* line5, const char* line6,
                                   const char* line7, const char* line8) {
    return AppendLines({line1, line2, line3, line4, line5, line6, line7, line8},
                       {DocKind::CupomFiscal});
}

int TIREL_Fiscal_Imprimir_MensagemEX(const char* message) {
    return AppendLines({message}, {DocKind::CupomFiscal});
}

int TIREL_Fiscal_Configurar_Codigo_Barras_Mensagem(int symbology, int height, int width,
                                                   int position, int font, int margin) {
    return Option("coupon_barcode",
                  Join({std::to_string(symbology), std::to_string(height), std::to_string(width),
                        std::to_string(position), std::to_string(font), std::to_string(margin)}));
}

int TIREL_Fiscal_Fechar_CupomEX(char* reply) {
    return Query({{reply, kValue, 1}}, [](PrinterState& state, const Hardware&, Texts& texts) {
        if (const int r = CloseOpen(state, DocKind::CupomFiscal)) return r;
        texts = {Digits(state.coo, 6)};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Fiscal_Fechar_Cupom(int, int) { return Close(DocKind::CupomFiscal); }

int TIREL_Fiscal_Dados_Consumidor(const char* cpfCnpj, const char* name, const char* address,
                                  const char* addressLine2, int) {
    return Consumer(DocKind::CupomFiscal, cpfCnpj, name, address, addressLine2, false);
}

// --------------------------------------------------------------- non-fiscal documents

int TIREL_NaoFiscal_Abrir_Comprovante(const char* cpfCnpj, const char* name, const char* address,
                                      const char* addressLine2, int) {
    return Consumer(DocKind::NaoFiscal, cpfCnpj, name, address, addressLine2, true);
}

int TIREL_NaoFiscal_Vender_Item(const char* totalizer, const char* amount, int) {
    return NonFiscalItem(totalizer, amount);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_Item(const char* value, int itemNumber, int surcharge,
                                            int percent) {
    return AdjustItem(DocKind::NaoFiscal, itemNumber, 2, value, 1, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_ItemEX(const char* itemNumber, const char* value, int,
                                              int surcharge, int percent) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return AdjustItem(DocKind::NaoFiscal, number, 1, value, 2, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_Subtotal(const char* value, int, int surcharge,
                                                int percent) {
    return AdjustSubtotal(DocKind::NaoFiscal, value, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Pagamento(const char* payment, const char* amount, int, const char* note1,
                              const char* note2) {
    return Pay(DocKind::NaoFiscal, payment, amount, note1, note2);
}

int TIREL_NaoFiscal_Cancelar_Item(const char* itemNumber) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItem(DocKind::NaoFiscal, number, 1, 0);
}

int TIREL_NaoFiscal_Cancelar_Ultimo_Item() { return CancelItem(DocKind::NaoFiscal, 0, 1, 0); }

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(int surcharge) {
    return CancelItemAdjust(DocKind::NaoFiscal, 0, 1, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* itemNumber, int surcharge) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItemAdjust(DocKind::NaoFiscal, number, 1, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(int surcharge) {
    return CancelSubtotalAdjust(DocKind::NaoFiscal, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Comprovante() { return Cancel(DocKind::NaoFiscal); }
int TIREL_NaoFiscal_Cancelar_ComprovanteEX() { return Cancel(DocKind::NaoFiscal); }
int TIREL_NaoFiscal_Fechar_Comprovante(int) { return Close(DocKind::NaoFiscal); }

int TIREL_NaoFiscal_Abrir_CCD(const char* payment, const char* amount, int installments,
                              const char* coo) {
    if (const int r = NonNull({{payment, 1}, {coo, 4}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    if (*coo && Counter(coo) < 1) return Fault(kParamBadValue, 4);
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(PaymentNames(state), payment);
        if (index == 0 || !state.payments[index - 1].flag) return static_cast<int>(kTirelErrRange);
        const std::string name = state.payments[index - 1].name;
        // The voucher belongs to a coupon of the open day paid with that means.
        size_t coupon = 0, paid = 0;
        bool found = false;
        for (size_t d = 0; d < state.documents.size(); ++d) {
            const Document& document = state.documents[d];
            if (document.kind != DocKind::CupomFiscal || document.cancelled ||
                document.crz != state.crz + 1 || (*coo && document.coo != Counter(coo)))
                continue;
            for (size_t p = 0; p < document.payments.size(); ++p)
                if (document.payments[p].name == name && document.payments[p].amount >= cents) {
                    coupon = d;
                    paid = p;
                    found = true;
                }
        }
        if (!found) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        const int couponCoo = state.documents[coupon].coo;
        if (const int r = Begin(state, DocKind::Ccd, name)) return r;
        // The voucher tells that the payment was a card's, in that many installments.
        Payment& card = state.documents[coupon].payments[paid];
        card.tef = true;
        card.installments = std::min(std::max(installments, 1), fiscal::kMaxInstallments);
        Document& voucher = *OpenDocument(state);
        voucher.amount = cents;
        voucher.refCoo = couponCoo;
        voucher.lines = {"CUPOM FISCAL COO:" + Digits(couponCoo, 6),
                         "PARCELA 1/" + std::to_string(std::max(installments, 1))};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Abrir_Relatorio_Gerencial(const char* report) {
    if (!report) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(state.reports, report);
        if (index == 0) return Fault(kParamBadValue, 1);
        return Begin(state, DocKind::Gerencial, state.reports[index - 1]);
    });
}

int TIREL_NaoFiscal_Imprimir_Linha(const char* line) {
    return AppendLines({line}, {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Imprimir_LinhaEX(const char* line) {
    return AppendLines({line}, {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Imprimir_15Linhas(const char* line1, const char* line2, const char* line3,
                                      const char* line4, const char* line5, const char* line6,
                                      const char* line7, const char* line8, const char* line9,
                                      const char* line10, const char* line11, const char* line12,
                                      const char* line13, const char* line14, const char* line15) {
    return AppendLines({line1, line2, line3, line4, line5, line6, line7, line8, line9, line10,
                        line11, line12, line13, line14, line15},
                       {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Fechar_CCD(int) { return Close(DocKind::Ccd); }
int TIREL_NaoFiscal_Fechar_Relatorio_Gerencial(int) { return Close(DocKind::Gerencial); }

int TIREL_NaoFiscal_Cancelar_CCD(const char* payment, const char* amount, int, const char* coo,
                                 const char* cpfCnpj) {
    if (const int r = NonNull({{payment, 1}, {coo, 4}, {cpfCnpj, 5}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(PaymentNames(state), payment);
        if (index == 0 || !state.payments[index - 1].flag) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        if (const int r = Begin(state, DocKind::EstornoCcd, state.payments[index - 1].name))
            return r;
        OpenDocument(state)->amount = cents;
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Cancelar_Pagamento(const char* fromPayment, const char* toPayment,
                                       const char* amount, int) {
    if (const int r = NonNull({{fromPayment, 1}, {toPayment, 2}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 3, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const std::vector<std::string> names = PaymentNames(state);
        const size_t from = EntryIndex(names, fromPayment), to = EntryIndex(names, toPayment);
        if (from == 0 || to == 0) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        return Emit(state, DocKind::NaoFiscal, "ESTORNO " + names[from - 1] + " > " + names[to - 1],
                    cents);
    });
}

int TIREL_NaoFiscal_Nova_Parcela_CCD() { return VoucherLine("NOVA PARCELA"); }
int TIREL_NaoFiscal_Nova_Via_CCD() { return VoucherLine("SEGUNDA VIA"); }

// A reprint of the last document, a closed voucher, counts in option.ccd_reprints.
int TIREL_NaoFiscal_Reimprimir_CCD() {
    return Printer([](PrinterState& state, const Hardware&) {
        const bool last = !state.documents.empty() && state.documents.back().kind == DocKind::Ccd &&
                          !state.documents.back().open;
        if (!last) return static_cast<int>(kTirelErrState);
        CountOption(state, "ccd_reprints", 1);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Sangria(const char* amount, int) { return CashOperation("Sangria", amount); }
int TIREL_NaoFiscal_Fundo_Troco(const char* amount, int) {
    return CashOperation("Suprimento", amount);
}

int TIREL_NaoFiscal_Imprimir_Codigo_Barras(int, int, int, int, int, const char* code) {
    if (!code) return Fault(kParamNullPointer, 6);
    if (!*code) return Fault(kParamEmpty, 6);
    const std::string line = "CÓDIGO DE BARRAS: " + std::string(code);
    return AppendLines({line.c_str()}, {DocKind::Gerencial});
}

int TIREL_NaoFiscal_Obter_SubTotal(char* subtotal) {
    return Subtotal(subtotal, DocKind::NaoFiscal);
}

// --------------------------------------------------------------- fiscal reports

int TIREL_RelatorioFiscal_LeituraX() { return EmitDocument(DocKind::LeituraX, "", 0); }

int TIREL_RelatorioFiscal_RZ(const char* date, const char* time, int, char* reply) {
    if (!reply) return Fault(kParamNullPointer, 4);
    return ReduceDay(date, time, reply);
}

int TIREL_RelatorioFiscal_RZEX(int) { return ReduceDay("", "", nullptr); }

int TIREL_RelatorioFiscal_Leitura_MF(const char* start, const char* end, int type,
                                     const char* mirrorPath, const char* header, int, int) {
    if (!header) return Fault(kParamNullPointer, 5);
    return FiscalMemoryReading(start, end, type, mirrorPath, 4, nullptr, 0);
}

int TIREL_RelatorioFiscal_Salvar_LeituraX(const char* path) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    std::string text;
    const int result = Printer([&](PrinterState& state, const Hardware& hardware) {
        if (const int r = Emit(state, DocKind::LeituraX, "", 0)) return r;
        text = DocumentMirror(state, hardware, state.documents.back());
        return static_cast<int>(kTirelOk);
    });
    if (result != kTirelOk) return result;
    return FinishLongExport({{path, text, Omits(1)}}, nullptr, 0);
}

int TIREL_RelatorioFiscal_Abrir_Jornada() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (ZPending(state)) return static_cast<int>(kTirelErrZPending);
        if (state.periodOpen || DayClosed(state)) return static_cast<int>(kTirelErrState);
        state.periodOpen = true;
        state.periodDate = ClockDate(state);
        state.periodTime = state.clock.substr(8);
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- queries

int TIREL_Obter_Dados_Usuario(char* data) {
    return Value(data, [](const PrinterState& s, const Hardware&) {
        return Join({s.cnpj, s.ie, s.im, Digits(s.userNumber, 2), s.userName});
    });
}

int TIREL_Obter_Tabela_Aliquotas(char* table) {
    return Value(table, [](const PrinterState& s, const Hardware&) {
        Texts entries;
        for (size_t i = 0; i < s.taxRates.size(); ++i)
            entries.push_back(Digits(static_cast<long long>(i + 1), 2) + s.taxRates[i]);
        return Join(entries);
    });
}

int TIREL_Obter_Tabela_Aliquotas_Cupom(char* rates, char* amounts, char* taxes) {
    return Query({{rates, kValue, 1}, {amounts, kValue, 2}, {taxes, kValue, 3}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     Texts codes, values, due;
                     if (const Document* coupon = CurrentOf(s, DocKind::CupomFiscal))
                         for (const Item& item : coupon->items) {
                             codes.push_back(item.tax);
                             values.push_back(Digits(item.Net(), 14));
                             due.push_back(Digits(item.Net() * TaxRate(item.tax) / 10000, 14));
                         }
                     texts = {Join(codes), Join(values), Join(due)};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Tabela_Pagamentos(char* table) {
    return Value(table, [](const PrinterState& s, const Hardware&) {
        Texts entries;
        for (size_t i = 0; i < s.payments.size(); ++i)
            entries.push_back(Digits(static_cast<long long>(i + 1), 2) + s.payments[i].name + ":" +
                              (s.payments[i].flag ? "1" : "0"));
        return Join(entries);
    });
}

int TIREL_Obter_Tabela_NaoFiscais(char* table) {
    return Value(table,
                 [](const PrinterState& s, const Hardware&) { return NumberedNames(s.nonFiscal); });
}

int TIREL_Obter_Tabela_Relatorios_Gerenciais(char* table) {
    return Value(table,
                 [](const PrinterState& s, const Hardware&) { return NumberedNames(s.reports); });
}

int TIREL_Obter_Total_Cancelado(char* value) { return DayTotal(value, &DayTotals::cancelled); }

int TIREL_Obter_Total_Aliquotas(char* value) {
    return Value(value, [](const PrinterState& s, const Hardware&) {
        Texts totals;
        for (const ZTotal& total : TotalsOfDay(s, s.crz + 1).byTotalizer)
            if (TaxRate(total.code) > 0) totals.push_back(total.code + Digits(total.amount, 14));
        return Join(totals);
    });
}

int TIREL_Obter_Total_Bruto(char* value) { return DayTotal(value, &DayTotals::gross); }
int TIREL_Obter_Total_Descontos(char* value) { return DayTotal(value, &DayTotals::discounts); }
int TIREL_Obter_Total_Acrescimos(char* value) { return DayTotal(value, &DayTotals::surcharges); }
int TIREL_Obter_Total_Troco(char* value) { return DayTotal(value, &DayTotals::change); }
int TIREL_Obter_Venda_Liquida_ICMS(char* value) { return DayTotal(value, &DayTotals::icmsNet); }
int TIREL_Obter_Venda_Liquida_ISSQN(char* value) { return DayTotal(value, &DayTotals::issNet); }
int TIREL_Obter_Total_ICMS(char* value) { return DayTotal(value, &DayTotals::icms); }
int TIREL_Obter_Total_ISSQN(char* value) { return DayTotal(value, &DayTotals::iss); }

int TIREL_Obter_Dados_Impressora(char* data) {
    return Value(
        data, [](const PrinterState& s, const Hardware& hw) { return PrinterIdentity(s, hw); },
        kIdentity);
}

int TIREL_Obter_Cliche_Usuario(char* cliche) {
    return Value(cliche, [](const PrinterState& s, const Hardware&) {
        return Join({s.userName, s.userAddress});
    });
}

int TIREL_Obter_Data_Hora_Jornada(char* dateTime) {
    return Value(dateTime, [](const PrinterState& s, const Hardware&) {
        return s.periodOpen ? s.periodDate + s.periodTime : std::string(14, '0');
    });
}

int TIREL_Obter_Numero_ECF_Loja(char* number) {
    return Value(number, [](const PrinterState& s, const Hardware&) {
        return Join({s.ecfNumber, s.storeNumber});
    });
}

int TIREL_Obter_Hora_Relogio(char* clock) {
    return Value(
        clock, [](const PrinterState& s, const Hardware&) { return s.clock; }, kClock);
}

int TIREL_Obter_Simbolo_Moeda(char* symbol) {
    return Value(symbol, [](const PrinterState&, const Hardware&) { return std::string("R$"); });
}

int TIREL_Obter_Casas_Decimais(char* decimals) {
    return Value(decimals, [](const PrinterState&, const Hardware&) { return std::string("2|3"); });
}

int TIREL_Obter_Desconto_Iss(char* flag) {
    return Value(flag, [](const PrinterState& s, const Hardware&) {
        return std::string(OptionOn(s, "iss_discount", false) ? "1" : "0");
    });
}

int TIREL_Obter_Contadores(char* counters) {
    return Value(counters, [](const PrinterState& s, const Hardware&) {
        return Join({Digits(s.coo, 6), Digits(s.crz, 6), Digits(s.cro, 6), Digits(s.ccf, 6),
                     Digits(s.gnf, 6), Digits(s.grg, 6), Digits(s.cdc, 6)});
    });
}

int TIREL_Obter_Estado_Impressora(char* status) {
    return Value(
        status, [](const PrinterState& s, const Hardware& hw) { return StatusText(s, hw); },
        kStatusText);
}

int TIREL_Config_Dados_SPED(const char* cfop, const char* pisRate, const char* cofinsRate,
                            const char* obsCode, const char* uf) {
    if (const int r = NonNull({{cfop, 1}, {pisRate, 2}, {cofinsRate, 3}, {obsCode, 4}, {uf, 5}}))
        return r;
    long long rate = 0;
    if (!AllDigits(cfop) || std::string(cfop).size() != 4) return Fault(kParamBadValue, 1);
    if (!ParseDecimal(pisRate, 2, rate)) return Fault(kParamBadValue, 2);
    if (!ParseDecimal(cofinsRate, 2, rate)) return Fault(kParamBadValue, 3);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.sped = {cfop, pisRate, cofinsRate, obsCode, uf};
        return kTirelOk;
    });
}

int TIREL_Obter_GT(char* gt) {
    return Value(gt,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.grandTotal, 18); });
}

int TIREL_Obter_Linhas_Impressas(char* lines) { return PrintedLines(lines, {}); }
int TIREL_Obter_Linhas_Impressas_RG(char* lines) {
    return PrintedLines(lines, {DocKind::Gerencial});
}
int TIREL_Obter_Linhas_Impressas_CCD(char* lines) {
    return PrintedLines(lines, {DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_Obter_Dados_Jornada(char* data) {
    return Value(
        data, [](const PrinterState& s, const Hardware&) { return FiscalDayText(s); }, kFiscalDay);
}

int TIREL_Obter_Caracteres_Linha(char* count) {
    return Value(count, [](const PrinterState&, const Hardware&) { return std::string("48"); });
}

int TIREL_Obter_Operador(char* name) {
    return Value(name, [](const PrinterState& s, const Hardware&) { return s.operatorName; });
}

int TIREL_Obter_Numero_Ultimo_Item(char* number) {
    return CouponFigure(number, [](const Document& d) {
        return Digits(static_cast<long long>(d.items.size()), 3);
    });
}

int TIREL_Obter_Informacao_Item(const char* itemNumber, char* info) {
    if (!itemNumber) return Fault(kParamNullPointer, 1);
    const long long number = Counter(itemNumber);
    if (number < 1) return Fault(kParamBadValue, 1);
    return Query({{info, kValue, 2}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        const Document* coupon = CurrentOf(s, DocKind::CupomFiscal);
        if (!coupon || number > static_cast<long long>(coupon->items.size()))
            return Fault(kParamBadValue, 1);
        const Item& item = coupon->items[static_cast<size_t>(number - 1)];
        texts = {Join({item.code, item.description, item.tax, Digits(item.quantity, 7),
                       Digits(item.unitPrice, 8), Digits(item.Net(), 14)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Estado_Cupom(char* state) {
    return Value(state, [](const PrinterState& s, const Hardware&) {
        return std::to_string(FiscalWord(s) & 0xF);
    });
}

int TIREL_Obter_Informacao_Ultimo_Documento(char* info) {
    return Query({{info, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (s.documents.empty()) return static_cast<int>(kTirelErrRange);
        const Document& d = s.documents.back();
        texts = {Join({Digits(d.coo, 6), DocDenomination(d.kind), d.date, d.time,
                       Digits(d.Total(), 14), d.cancelled ? "1" : "0"})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Estado_Corte_Papel(unsigned char* enabled) {
    return Flag(enabled, "paper_cut", true);
}

int TIREL_Obter_Linhas_Impressas_Vendas(char* lines) {
    return CouponFigure(lines, [](const Document& d) {
        return Digits(static_cast<long long>(2 * d.items.size()), 4);
    });
}

int TIREL_Obter_Linhas_Impressas_Pagamentos(char* lines) {
    return CouponFigure(lines, [](const Document& d) {
        return Digits(static_cast<long long>(d.payments.size()), 4);
    });
}

int TIREL_Obter_Total_Itens_Vendidos(char* count) {
    return Value(count, [](const PrinterState& s, const Hardware&) {
        return Digits(TotalsOfDay(s, s.crz + 1).items, 6);
    });
}

int TIREL_Obter_Estado_Memoria_Fiscal(char* state) {
    // The fiscal memory holds 1830 Z reductions.
    return Value(state,
                 [](const PrinterState& s, const Hardware&) { return Digits(1830 - s.crz, 4); });
}

int TIREL_Obter_Estado_MFD(char* state) {
    return Value(state, [](const PrinterState& s, const Hardware& hw) {
        const std::string image = MemoryDump(s, ModelName(hw), MemoryKind::DetailTape, Range());
        return Digits(static_cast<long long>(image.size() / 1024), 8);
    });
}

int TIREL_Obter_Total_Leituras_X_Impressas(char* count) {
    return Value(count,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.lxCount, 6); });
}

int TIREL_Obter_Estado_Horario_Verao(unsigned char* enabled) { return Flag(enabled, "dst", false); }

int TIREL_Obter_Venda_Bruta(char* daily, char* total) {
    return Query({{daily, kValue, 1}, {total, kValue, 2}}, [](const PrinterState& s,
                                                              const Hardware&, Texts& texts) {
        texts = {Digits(TotalsOfDay(s, s.crz + 1).gross, 14), Digits(s.grandTotal, 18)};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Mensagem_Erro(const char* code, char* message) {
    if (!code) return Fault(kParamNullPointer, 1);
    return Query(
        {{message, kMessage, 2}},
        [&](const PrinterState&, const Hardware&, Texts& texts) {
            const std::optional<std::string> text = ErrorMessage(code);
            if (!text) return static_cast<int>(kTirelErrRange);
            texts = {*text};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Dados_MF_MFD(const char* start, const char* end, int rangeType, int documentFlags,
                             int memoryFlags, int fileFlags, const char* prefix) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, nullptr,
                   nullptr, false, nullptr, false);
}

int TIREL_Obter_Versao_DLL(char* version) {
    return Query(
        {{version, kVersion, 1}},
        [](const PrinterState&, const Hardware&, Texts& texts) {
            texts = {"2.04.0001"};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Total_JornadaEX(const char* start, const char* end, char* totals) {
    if (const int r = NonNull({{start, 1}, {end, 2}})) return r;
    ParamFault fault;
    const Range range{0, start, end};
    if (!CheckRange(range, fault, 1, 3)) return Fault(fault.code, fault.field);
    return Query({{totals, kValue, 3}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        long long gross = 0;
        const Selection selection = Select(s, range);
        for (const ZReduction* z : selection.reductions) gross += z->grossSales;
        texts = {Join(
            {Digits(static_cast<long long>(selection.reductions.size()), 4), Digits(gross, 14)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Dados_Ultima_RZ(char* data) {
    return Query({{data, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (s.reductions.empty()) return static_cast<int>(kTirelErrRange);
        const ZReduction& z = s.reductions.back();
        texts = {Join({Digits(z.crz, 6), Digits(z.coo, 6), Digits(z.cro, 6), z.movementDate, z.date,
                       z.time, Digits(z.grossSales, 14), Digits(z.grandTotal, 18)})};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Obter_Dados_Arquivos_MF_MFD(const char* start, const char* end, int rangeType,
                                      int documentFlags, int memoryFlags, int fileFlags,
                                      const char* prefix, const char* mfFile, const char* mfdFile) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, mfFile,
                   mfdFile, true, nullptr, false);
}

int TIREL_Obter_AtoCOTEPE_SeparadoEX(const char* path, int cat52Naming) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    if (cat52Naming != 0 && cat52Naming != 1) return Fault(kParamBadValue, 2);
    std::string content;
    if (!ReadFileLimited(path, kMaxInputFile, content)) return kTirelErrFile;
    bool ead = true;
    if (const int r = WithState([&](PrinterState& state, const Hardware&) {
            ead = state.ead;
            return kTirelOk;
        }))
        return r;
    std::vector<Piece> pieces;
    // Pieces go next to the source, under names built from checked fields only.
    if (const int r = SplitCotepe(content, StemOf(path), cat52Naming == 1,
                                  ead ? EadSigner(TirelEadRecord) : EadSigner(), pieces))
        return r;
    std::vector<Output> outputs;
    for (const Piece& piece : pieces) {
        // A piece never takes the place of its source.
        if (EqualNoCase(piece.name, std::string(path).substr(FolderOf(path).size()))) return kTirelErrFile;
        outputs.push_back({FolderOf(path) + piece.name, piece.content, Omits(1)});
    }
    return FinishLongExport(outputs, nullptr, 0);
}

int TIREL_Obter_Arquivos_Binarios(const char* mfFile, const char* mfdFile, int rangeType,
                                  const char* start, const char* end) {
    if (const int r = NonNull({{mfFile, 1}, {mfdFile, 2}, {start, 4}, {end, 5}})) return r;
    ParamFault fault;
    if (!CheckRange({rangeType, start, end}, fault, 4, 3)) return Fault(fault.code, fault.field);
    if (!*mfFile && !*mfdFile) return Fault(kParamEmpty, 1);
    const Range range{rangeType, start, end};
    if (*mfFile)
        if (const int r = SaveDump(mfFile, 1, MemoryKind::Fiscal, range)) return r;
    return *mfdFile ? SaveDump(mfdFile, 2, MemoryKind::DetailTape, range) : kTirelOk;
}

int TIREL_Obter_Arquivo_Binario_MF(const char* path) {
    return SaveDump(path, 1, MemoryKind::Fiscal);
}
int TIREL_Obter_Arquivo_Binario_MFD(const char* path) {
    return SaveDump(path, 1, MemoryKind::DetailTape);
}

int TIREL_Obter_Versao_SWBasicoEX(char* version, char* date, char* time) {
    return Query({{version, kValue, 1}, {date, kValue, 2}, {time, kValue, 3}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     texts = {s.swVersion, s.swDate, s.swTime};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Codigo_Nacional_ECF(char* code, char* description) {
    return Query({{code, kNationalCode, 1}, {description, kNationalName, 2}},
                 [](const PrinterState& s, const Hardware& hw, Texts& texts) {
                     texts = {hw.nationalCode, s.brand + " " + ModelName(hw)};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Numero_Usuario(char* number) {
    return Value(number,
                 [](const PrinterState& s, const Hardware&) { return Digits(s.userNumber, 2); });
}

int TIREL_Obter_Arredonda_Trunca_Fabricacao(char* rounding, char* manufacturing) {
    return Query({{rounding, kValue, 1}, {manufacturing, kValue, 2}},
                 [](const PrinterState& s, const Hardware&, Texts& texts) {
                     // Truncation and goods made by third parties, unless the state's
                     // options say otherwise (state.option.rounding=A, state.option.manufacturing=P).
                     auto option = [&s](const char* name) {
                         const std::string* value = FindSetting(s.options, name);
                         return value ? *value : std::string("T");
                     };
                     texts = {option("rounding"), option("manufacturing")};
                     return static_cast<int>(kTirelOk);
                 });
}

int TIREL_Obter_Log_Comandos(char* command, char* result) {
    return Query(
        {{command, kValue, 1}, {result, kValue, 2}},
        [](const PrinterState& s, const Hardware&, Texts& texts) {
            texts = {s.lastCommand, Digits(s.lastResult, 4)};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Obter_Estado_ReducaoZ_Automatica(unsigned char* enabled) {
    return Flag(enabled, "auto_z", false);
}

int TIREL_Obter_Valor_RegistroEX(const char* name, char* value, int kind) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    if (kind != 1 && kind != 2) return Fault(kParamBadValue, 3);
    // Kind 1 reads a text (a folder), kind 2 a one-digit flag.
    return Query(
        {{value, kind == 1 ? kSettingText : kSettingFlag, 2}},
        [&](const PrinterState& s, const Hardware&, Texts& texts) {
            const std::string* setting = FindSetting(s.settings, name);
            if (!setting) return static_cast<int>(kTirelErrRange);
            texts = {*setting};
            return static_cast<int>(kTirelOk);
        },
        false);
}

// --------------------------------------------------------------- configuration

int TIREL_Config_Aliquota(const char* rate, int iss) {
    if (!rate) return Fault(kParamNullPointer, 1);
    long long value = 0;
    if (!ParseDecimal(rate, 2, value) || value == 0 || value > 9999)
        return Fault(kParamBadValue, 1);
    const std::string entry = (iss ? "S" : "T") + Digits(value, 4);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.periodOpen || state.taxRates.size() >= 16 ||
            std::find(state.taxRates.begin(), state.taxRates.end(), entry) != state.taxRates.end())
            return static_cast<int>(kTirelErrState);
        state.taxRates.push_back(entry);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Config_Relatorio_Gerencial(const char* name) {
    return AddEntry(&PrinterState::reports, name, 20);
}
int TIREL_Config_Forma_Pagamento(const char* name) { return AddPayment(name, false); }
int TIREL_Config_Forma_PagamentoEX(int linked, const char* name) {
    return AddPayment(name, linked != 0);
}

int TIREL_Config_Totalizador_NaoFiscal(const char* name, int* index) {
    if (!index) return Fault(kParamNullPointer, 2);
    int position = 0;
    const int result = AddEntry(&PrinterState::nonFiscal, name, 20, [&](PrinterState& state) {
        position = static_cast<int>(state.nonFiscal.size());
    });
    if (result == kTirelOk && !Omits(2)) *index = position;
    return result;
}

int TIREL_Config_Horario_Verao() {
    return Printer([](PrinterState& state, const Hardware&) {
        StoreSetting(state.options, "dst", OptionOn(state, "dst", false) ? "0" : "1");
        return kTirelOk;
    });
}

int TIREL_Config_Espaco_Entre_Documentos(const char* lines) {
    return NumberOption("document_spacing", lines, 99);
}
int TIREL_Config_Espaco_Entre_Linhas(const char* dots) {
    return NumberOption("line_spacing", dots, 255);
}

int TIREL_Config_Habilita_Logotipo(int enable) {
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoMode = enable ? std::max(state.logoMode, 1) : 0;
        return kTirelOk;
    });
}

int TIREL_Config_Logotipo(const char* hexText, int length, const char* block) {
    if (const int r = NonNull({{hexText, 1}, {block, 3}})) return r;
    const std::string text = hexText;
    // Whole columns of 24 dots, six digits each, at most 576 of them.
    if (text.empty() || text.size() > 3456 || text.size() % 6 != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return Fault(kParamBadValue, 1);
    if (length != static_cast<int>(text.size())) return Fault(kParamBadValue, 2);
    const long long number = Counter(block);
    if (number < 1 || number > 7 || std::string(block).size() != 1) return Fault(kParamBadValue, 3);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoBlocks[static_cast<size_t>(number - 1)] = text;
        return kTirelOk;
    });
}

int TIREL_Config_Operador(const char* name) { return SetOperator(name); }
int TIREL_Config_OperadorEX(const char* name, int) { return SetOperator(name); }
int TIREL_Config_Corte_Papel(int enable) { return Option("paper_cut", enable ? "1" : "0"); }

int TIREL_Config_Serial_Impressora(const char* speed) {
    if (!speed) return Fault(kParamNullPointer, 1);
    const long long value = Counter(speed);
    if (!KnownSpeed(value)) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.speed = static_cast<int>(value);
        return kTirelOk;
    });
}

int TIREL_Config_Dados_Sintegra(const char* razaoSocial, const char* logradouro, const char* numero,
                                const char* complemento, const char* bairro, const char* municipio,
                                const char* cep, const char* uf, const char* fax,
                                const char* telefone, const char* contato) {
    const std::vector<const char*> fields = {razaoSocial, logradouro, numero, complemento,
                                             bairro,      municipio,  cep,    uf,
                                             fax,         telefone,   contato};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i]) return Fault(kParamNullPointer, static_cast<int>(i + 1));
    if (!*razaoSocial) return Fault(kParamEmpty, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.sintegra.assign(fields.begin(), fields.end());
        return kTirelOk;
    });
}

// The options below (segmented download, the files a real printer writes by
// itself at each Z reduction, the automatic messages) are kept as given, in
// the state's "option." entries; they have no effect on the simulated printer.
int TIREL_Config_Download_Segmentado_MFD(int enable) {
    return Option("segmented_download", enable ? "1" : "0", false);
}
int TIREL_Config_Habilita_CAT52_Auto(int mode) {
    return Option("cat52_auto", std::to_string(mode), false);
}
int TIREL_Config_Habilita_RJSSER16_Auto(int mode) {
    return Option("rjsser16_auto", std::to_string(mode), false);
}
int TIREL_Config_Habilita_Mensagem_Cupom_Mania(int mode) {
    return Option("cupom_mania", std::to_string(mode), false);
}
int TIREL_Config_Habilita_PAFECF_Auto(int mode) {
    return Option("pafecf_auto", std::to_string(mode), false);
}

int TIREL_Config_Dados_PAFECF(const char* cnpj, const char* ie, const char* im,
                              const char* developerName, const char* pafName,
                              const char* pafVersion, const char* md5, const char* erVersion) {
    const std::vector<const char*> fields = {cnpj,    ie,         im,  developerName,
                                             pafName, pafVersion, md5, erVersion};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i]) return Fault(kParamNullPointer, static_cast<int>(i + 1));
    const std::string digits = cnpj;
    if (!AllDigits(digits) || digits.size() != 14) return Fault(kParamBadValue, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.pafEcf.assign(fields.begin(), fields.end());
        return kTirelOk;
    });
}

int TIREL_Config_Mensagem_Aplicacao(const char* line1, const char* line2) {
    return TextsOption("application_message", {line1, line2});
}

int TIREL_Config_Mensagem_Aplicacao_Auto(const char* line1, const char* line2) {
    return TextsOption("application_message_auto", {line1, line2}, false);
}

int TIREL_Config_Habilita_Sintegra_Auto(int mode) {
    return Option("sintegra_auto", std::to_string(mode), false);
}

int TIREL_Config_Habilita_EAD(int enable) {
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, "Ead", enable != 0 ? "1" : "0");
        return kTirelOk;
    });
}

int TIREL_Config_ReducaoZ_Automatica(int enable) { return Option("auto_z", enable ? "1" : "0"); }

int TIREL_Config_Valor_Registro(const char* name, const char* value) {
    if (const int r = NonNull({{name, 1}, {value, 2}})) return r;
    if (!*name) return Fault(kParamEmpty, 1);
    if (std::string(value).size() >= kSettingText) return Fault(kParamBadValue, 2);
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, name, value);
        return kTirelOk;
    });
}

// --------------------------------------------------------------- deletions and clock

int TIREL_Excluir_Aliquota(const char* rate) {
    return RemoveEntry(
        rate, [](const PrinterState& s) { return s.taxRates; },
        [](PrinterState& s, size_t i) {
            s.taxRates.erase(s.taxRates.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Excluir_Relatorio_Gerencial(const char* name) {
    return RemoveEntry(
        name, [](const PrinterState& s) { return s.reports; },
        [](PrinterState& s, size_t i) {
            s.reports.erase(s.reports.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Excluir_Forma_Pagamento(const char* name) {
    return RemoveEntry(name, PaymentNames, [](PrinterState& s, size_t i) {
        s.payments.erase(s.payments.begin() + static_cast<std::ptrdiff_t>(i));
    });
}

int TIREL_Excluir_NaoFiscal(const char* name) {
    return RemoveEntry(
        name, [](const PrinterState& s) { return s.nonFiscal; },
        [](PrinterState& s, size_t i) {
            s.nonFiscal.erase(s.nonFiscal.begin() + static_cast<std::ptrdiff_t>(i));
        });
}

int TIREL_Ajustar_Relogio(const char* date, const char* time, int daylightSaving) {
    if (const int r = NonNull({{date, 1}, {time, 2}})) return r;
    if (!ValidDate(date)) return Fault(kParamBadDate, 1);
    if (!ValidTime(time)) return Fault(kParamBadTime, 2);
    const std::string clock = std::string(date) + time;
    return Printer([&](PrinterState& state, const Hardware&) {
        // The clock never goes back behind the last document.
        if (!state.documents.empty()) {
            const Document& last = state.documents.back();
            if (DateKey(date) + time < DateKey(last.date) + last.time)
                return static_cast<int>(kTirelErrState);
        }
        state.clock = clock;
        StoreSetting(state.options, "dst", daylightSaving ? "1" : "0");
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- cheques

int TIREL_Cheque_Configurar_Moeda(const char* singular, const char* plural) {
    return TextsOption("cheque_currency", {singular, plural});
}

int TIREL_Cheque_Configurar_Parametros1(const char* field1, const char* field2, const char* field3,
                                        const char* field4, const char* field5, const char* field6,
                                        const char* field7) {
    return TextsOption("cheque_layout1", {field1, field2, field3, field4, field5, field6, field7});
}

int TIREL_Cheque_Configurar_Parametros2(const char* field1, const char* field2, const char* field3,
                                        const char* field4, const char* field5, const char* field6,
                                        const char* field7, const char* field8, const char* field9,
                                        const char* field10) {
    return TextsOption("cheque_layout2", {field1, field2, field3, field4, field5, field6, field7,
                                          field8, field9, field10});
}

int TIREL_Cheque_Imprimir(const char* bank, const char* amount, int, const char* payee,
                          const char* city, const char* date, const char* message) {
    return PrintCheque(bank, amount, payee, city, date, message);
}

int TIREL_Cheque_ImprimirEX(const char* bank, const char* amount, int, const char* payee,
                            const char* city, const char* date, const char* message) {
    return PrintCheque(bank, amount, payee, city, date, message);
}

int TIREL_Cheque_Preparar_Endosso() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (OpenDocument(state) || state.stationBusy) return static_cast<int>(kTirelErrState);
        state.stationBusy = true;
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Cheque_Endosso_Estacao(const char* line1, const char* line2, int) {
    return Endorse({line1, line2}, false);
}
int TIREL_Cheque_Imprimir_Endosso(const char* text) { return Endorse({text}, true); }

int TIREL_Cheque_Ejetar_Endosso() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return kTirelErrState;
        state.stationBusy = false;
        return kTirelOk;
    });
}

int TIREL_Cheque_Cancelar_Impressao() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return kTirelErrState;
        state.stationBusy = false;
        return kTirelOk;
    });
}

int TIREL_Cheque_Endosso_EstacaoEX(const char* line1, const char* line2, int, const char* line3) {
    // The station number sits between the second and third line.
    if (!line3) return Fault(kParamNullPointer, 4);
    return Endorse({line1, line2, line3}, false);
}

// The code line of the cheque in the station.
int TIREL_Cheque_Ler_MICR(char* micr) {
    return Query({{micr, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (!s.stationBusy) return static_cast<int>(kTirelErrState);
        texts = {"<00112345<0001000123>123456789012:"};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Cheque_Endosso_EstacaoCFG(const char* line1, const char* line2, int, const char* line3,
                                    int eject) {
    if (!line3) return Fault(kParamNullPointer, 4);
    return Endorse({line1, line2, line3}, eject != 0);
}

// --------------------------------------------------------------- mechanics and authentication

// The mechanics leave their trace in the state: how often the drawer opened,
// the paper was cut, how many lines it was fed.
int TIREL_Impressora_Abrir_Gaveta() {
    return Printer([](PrinterState& state, const Hardware&) {
        CountOption(state, "drawer_openings", 1);
        return kTirelOk;
    });
}

// A cutter switched off (TIREL_Config_Corte_Papel) refuses to cut.
int TIREL_Impressora_Cortar_Papel() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!OptionOn(state, "paper_cut", true)) return static_cast<int>(kTirelErrState);
        CountOption(state, "paper_cuts", 1);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Impressora_Avancar_Papel(int lines) {
    if (lines < 0 || lines > 99) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        CountOption(state, "paper_fed_lines", lines);
        return kTirelOk;
    });
}

int TIREL_Autenticar_Imprimir(const char* text) {
    if (!text) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.documents.empty()) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "authentication", text);
        return static_cast<int>(kTirelOk);
    });
}

// Reprints count in option.authentication_reprints.
int TIREL_Autenticar_Reimprimir() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!FindSetting(state.options, "authentication")) return static_cast<int>(kTirelErrState);
        CountOption(state, "authentication_reprints", 1);
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- display and DLL services

int TIREL_Display_Enviar_Texto(const char* text) {
    if (!text) return Fault(kParamNullPointer, 1);
    return Option("display", std::string(text).substr(0, 40));
}

int TIREL_Display_Cursor(int row, int column) {
    if (row < 0 || row > 1) return Fault(kParamBadValue, 1);
    if (column < 0 || column > 19) return Fault(kParamBadValue, 2);
    return Option("display_cursor", std::to_string(row) + "," + std::to_string(column));
}

int TIREL_Display_Apagar_Texto() { return Option("display", ""); }
int TIREL_Display_Configurar(int option) { return Option("display_mode", std::to_string(option)); }
int TIREL_Display_Inicializar() { return Option("display", ""); }

int TIREL_Sys_Informar_Handle_Janela(int windowHandle) {
    return Option("window", std::to_string(windowHandle), false);
}

int TIREL_Sys_Atualizar_Janela() { return kTirelOk; }

int TIREL_Sys_Aguardar_Arquivo(const char* path, int timeoutMs) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    if (timeoutMs < 0 || timeoutMs > 600000) return Fault(kParamBadValue, 2);
    for (int waited = 0;; waited += 50) {
        if (FileExists(path)) return kTirelOk;
        if (waited >= timeoutMs) return kTirelErrFile;
        Pause(50);
    }
}

int TIREL_Sys_Bloquear_Entradas(int block) {
    return Option("input_blocked", block ? "1" : "0", false);
}

// The text has no effect on the printer (the programs pass an empty one).
int TIREL_Sys_Log(const char* text, int enable) {
    if (!text) return Fault(kParamNullPointer, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, "Log", enable != 0 ? "1" : "0");
        return kTirelOk;
    });
}

// --------------------------------------------------------------- downloads and reports

int TIREL_Obter_Dados_MF_MFD_Progresso(const char* start, const char* end, int rangeType,
                                       int documentFlags, int memoryFlags, int fileFlags,
                                       const char* prefix, char* progress) {
    return Reading(start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, nullptr,
                   nullptr, false, progress, true);
}

int TIREL_EJ_Report(const char* startCoo, const char* endCoo, int, int print, const char* fileName,
                    int, int, int) {
    return DetailTapeReport(startCoo, endCoo, print, fileName, false);
}

int TIREL_EJ_Report_By_Date(const char* startDate, const char* endDate, int, int print,
                            const char* fileName, int, int, int) {
    return DetailTapeReport(startDate, endDate, print, fileName, true);
}

int TIREL_Obter_Arquivo_Binario_MFD_Progresso(const char* path, char* progress) {
    if (!progress) return Fault(kParamNullPointer, 2);
    return SaveDump(path, 1, MemoryKind::DetailTape, Range(), progress);
}

int TIREL_Config_Habilita_LogotipoEX(int mode) {
    if (mode < 0 || mode > 3) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoMode = mode;
        return kTirelOk;
    });
}

int TIREL_FM_Report(const char* start, const char* end, int type, int, const char* mirrorPath,
                    char* reply, int replySize) {
    return FiscalMemoryReading(start, end, type, mirrorPath, 5, reply, replySize);
}

int TIREL_Salvar_Binario_MF(const char* path) { return SaveDump(path, 1, MemoryKind::Fiscal); }

// A raw command line is "number|extension|parameter|...". The printer knows
// two commands, each with the extension "0000": 0800, the communication test,
// which takes no parameter, and 0801, which echoes its parameters. It answers
// with its last return code, the command, the extension and the parameters;
// any other line is refused as a bad value (4, argument 1).
int TIREL_Send_From_FileEX(const char* commandLine, char* reply) {
    if (const int r = NonNull({{commandLine, 1}, {reply, 2}})) return r;
    const std::vector<std::string> parts = Split(commandLine, '|');
    const bool known = parts.size() >= 2 && parts[1] == "0000" &&
                       (parts[0] == "0801" || (parts[0] == "0800" && parts.size() == 2));
    if (!known) return Fault(kParamBadValue, 1);
    return Query({{reply, kReply, 2}}, [&](const PrinterState& s, const Hardware&, Texts& texts) {
        Texts answer = {Digits(s.lastResult, 4)};
        answer.insert(answer.end(), parts.begin(), parts.end());
        texts = {Join(answer)};
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace impl

}  // namespace tirelsim
