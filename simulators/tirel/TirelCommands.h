// What the families of commands of the simulated printer share: the checks of
// their arguments, the runs of a command or a query on the printer state, the
// options, and the documents, readings and files that more than one family
// makes. Each family of exports has its own file (TirelCommands<Family>.cpp:
// Ports, Coupon, NonFiscal, FiscalReports, Queries, Configuration,
// DeletionsClock, Cheques, Mechanics, Display, Downloads); TirelImpl.h
// declares every export from the DLL header's list, the one table the host
// dispatches the calls by (SimRuntimeWin.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "SimRuntime.h"
#include "TirelDump.h"
#include "TirelImpl.h"
#include "TirelText.h"

namespace tirelsim {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kValue = 1025;        // the console's returned values
constexpr size_t kSettingText = 1025;  // setting read with kind 1 ("Path")
constexpr size_t kMaxInputFile = 64u << 20;

using Texts = std::vector<std::string>;
using StateFn = std::function<int(PrinterState&, const Hardware&)>;
using QueryFn = std::function<int(PrinterState&, const Hardware&, Texts&)>;

int Fault(int code, int field);
// Fails on the first null pointer among (argument, its position).
int NonNull(std::initializer_list<std::pair<const void*, int>> arguments);
bool Omits(int field);
// A printer command: the port must be open and the printer attached.
int Printer(const StateFn& fn);

struct Out {
    char* buffer;
    size_t capacity;
    int field;
};

// A query: when fn succeeds, each output not left out gets its text, bounded.
int Query(std::initializer_list<Out> outs, const QueryFn& fn, bool needsPort = true);

bool OptionOn(const PrinterState& state, const char* name, bool byDefault);
void CountOption(PrinterState& state, const char* name, long long by);
// "Ead" and "Log" are the signature and log switches themselves, however they are set.
void SetSwitchSetting(PrinterState& state, const std::string& name, const std::string& value);
// Configuration kept as given, with no behaviour of its own.
int Option(const std::string& name, const std::string& value, bool needsPort = true);
int TextsOption(const std::string& name, std::initializer_list<const char*> texts, bool needsPort = true);
std::string Join(const Texts& texts);

// A money value as the printer takes it: no sign, at most limit cents.
int Amount(const char* text, int field, long long& cents, long long limit = kMaxDayTotal);
// A discount or surcharge: money up to moneyLimit, or a percentage up to 99,99 %.
int Adjustment(const char* text, int field, bool percent, long long moneyLimit, long long& value);
// Once a subtotal discount or surcharge is shared among the items, they are fixed.
bool ItemsFixed(const Document& document);
// Discounts reach ISSQN items only where the printer allows it.
bool TakesDiscount(const PrinterState& state, const Item& item);
Document* OpenOf(PrinterState& state, std::initializer_list<DocKind> kinds);
// Position (from 1) of an entry given by its name or its two-digit code.
size_t EntryIndex(const std::vector<std::string>& names, const std::string& wanted);
std::vector<std::string> PaymentNames(const PrinterState& state);

bool KnownSpeed(long long speed);

// The documents a coupon and a non-fiscal voucher share.
int Consumer(DocKind kind, const char* id, const char* name, const char* address, const char* line2,
             bool open);
int Pay(DocKind kind, const char* payment, const char* amount, const char* note1, const char* note2);
int ItemNumberOf(const char* text, int field, long long& number);
int AdjustItem(DocKind kind, long long number, int numberField, const char* value, int valueField,
               bool surcharge, bool percent);
int AdjustSubtotal(DocKind kind, const char* value, bool surcharge, bool percent);
int CancelItemAdjust(DocKind kind, long long number, int numberField, bool surcharge);
int CancelSubtotalAdjust(DocKind kind, bool surcharge);
int CancelItem(DocKind kind, long long number, int numberField, long long quantity);
int AppendLines(std::initializer_list<const char*> lines, std::initializer_list<DocKind> kinds);
int Close(DocKind kind);
int Cancel(DocKind kind);
int EmitDocument(DocKind kind, const std::string& title, long long amount);
int Subtotal(char* out, DocKind kind);

// The readings and files more than one family writes.
std::string FolderOf(const std::string& path);
// One file a long export writes.
struct Output {
    std::string path;
    std::string content;
    bool omitted = false;
};
int FinishLongExport(const std::vector<Output>& outputs, char* progress, int progressField);
int Reading(const char* start, const char* end, int rangeType, int documentFlags, int memoryFlags,
            int fileFlags, const char* prefix, const char* mfFile, const char* mfdFile,
            bool fromFiles, char* progress, bool withProgress);
void RecordPrint(PrinterState& state, const Texts& what);
int FiscalMemoryReading(const char* start, const char* end, int type, const char* mirrorPath,
                        int pathField, char* reply, int replySize);
int SaveDump(const char* path, int field, MemoryKind kind, const Range& range = Range(),
             char* progress = nullptr);

}  // namespace tirelsim
