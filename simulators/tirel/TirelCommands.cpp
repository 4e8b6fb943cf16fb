// What the families of commands share (TirelCommands.h): argument checks, the
// runs of a command or a query, options, and the documents, readings and files
// more than one family makes. Every export checks its arguments (a fault names
// the argument in the status text), then reads or changes the printer state;
// outputs never exceed the buffer sizes the programs hand over.
#include "TirelCommands.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "TirelEad.h"
#include "TirelReports.h"

namespace tirelsim {

namespace {

constexpr size_t kProgress = 10;  // the detail-tape dump's progress text
constexpr int kProgressSteps = 20;

}  // namespace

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

// A query: when fn succeeds, each output not left out gets its text, bounded.
int Query(std::initializer_list<Out> outs, const QueryFn& fn, bool needsPort) {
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

// Configuration kept as given, with no behaviour of its own.
int Option(const std::string& name, const std::string& value, bool needsPort) {
    const StateFn store = [&](PrinterState& state, const Hardware&) {
        StoreSetting(state.options, name, value);
        return kTirelOk;
    };
    return needsPort ? Printer(store) : WithState(store);
}

int TextsOption(const std::string& name, std::initializer_list<const char*> texts,
                bool needsPort) {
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
int Amount(const char* text, int field, long long& cents, long long limit) {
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

namespace {

// The gross sale a document kind adds to: fiscal for coupons, non-fiscal otherwise.
bool DayTakes(const PrinterState& state, DocKind kind, long long more) {
    return kind == DocKind::CupomFiscal ? DayCanTake(state, more, 0) : DayCanTake(state, 0, more);
}

}  // namespace

Document* OpenOf(PrinterState& state, std::initializer_list<DocKind> kinds) {
    Document* document = OpenDocument(state);
    if (!document) return nullptr;
    for (DocKind kind : kinds)
        if (document->kind == kind) return document;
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

namespace {

// The item of an open document, from 1; 0 means the last one.
Item* ItemOf(Document& document, long long number) {
    if (document.items.empty() || number < 0 ||
        number > static_cast<long long>(document.items.size()))
        return nullptr;
    return &document
                .items[number == 0 ? document.items.size() - 1 : static_cast<size_t>(number - 1)];
}

}  // namespace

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

int Subtotal(char* out, DocKind kind) {
    return Query({{out, kValue, 1}}, [&](const PrinterState& state, const Hardware&, Texts& texts) {
        const Document* document = OpenDocument(state);
        if (!document || document->kind != kind) return static_cast<int>(kTirelErrState);
        texts = {Digits(document->Subtotal(), 14)};
        return static_cast<int>(kTirelOk);
    });
}

// --------------------------------------------------------------- readings and files

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

// A half-written file, as a call that dies while writing leaves it.
void WriteStart(const Output& output, int percent) {
    FILE* file = std::fopen(output.path.c_str(), "wb");
    if (!file) return;
    std::fwrite(output.content.data(), 1, output.content.size() * percent / 100, file);
    std::fclose(file);
}

}  // namespace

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

namespace {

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

}  // namespace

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

int SaveDump(const char* path, int field, MemoryKind kind, const Range& range, char* progress) {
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

}  // namespace tirelsim
