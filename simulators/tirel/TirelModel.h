// The simulated Tirel fiscal printer: its state (the shared fiscal history and
// what is Tirel's own), the status texts and the default history.
// Pure logic: no Windows calls, so it can be built and fuzzed natively.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FiscalHistory.h"
#include "SimControl.h"
#include "TirelCodes.h"

namespace tirelsim {

// The fiscal history and its rules are the shared ones (FiscalHistory.h).
using fiscal::Apportion;
using fiscal::Begin;
using fiscal::CancelDocument;
using fiscal::ClockDate;
using fiscal::ClockTime;
using fiscal::CloseOpen;
using fiscal::DayCanTake;
using fiscal::DayClosed;
using fiscal::DayTotals;
using fiscal::DocDenomination;
using fiscal::DocKind;
using fiscal::Document;
using fiscal::Emit;
using fiscal::FirstCooOfDay;
using fiscal::IsIss;
using fiscal::IsTaxTotalizer;
using fiscal::Item;
using fiscal::kMaxDayTotal;
using fiscal::kMaxDocuments;
using fiscal::kMaxGrandTotal;
using fiscal::kMaxItemAdjustment;
using fiscal::kMaxItems;
using fiscal::kMaxLines;
using fiscal::kMaxPayments;
using fiscal::kMaxPercent;
using fiscal::kMaxQuantity;
using fiscal::kMaxReductions;
using fiscal::kMaxTotalizers;
using fiscal::kMaxUnitPrice;
using fiscal::MemoryFault;
using fiscal::NamedEntry;
using fiscal::OpenDocument;
using fiscal::Payment;
using fiscal::Range;
using fiscal::ResolveTax;
using fiscal::Select;
using fiscal::Selection;
using fiscal::TaxRate;
using fiscal::TotalsOfDay;
using fiscal::ZPending;
using fiscal::ZReduction;
using fiscal::ZTotal;

// The rules give the DLL's own codes.
static_assert(fiscal::kRuleOk == kTirelOk && fiscal::kRuleRefused == kTirelErrState &&
                  fiscal::kRuleZPending == kTirelErrZPending,
              "the history's rules answer with the DLL's codes");

// Each document kind's bit of the document (mirror) flags.
int MirrorFlag(DocKind kind);
const char* DocTitle(DocKind kind);

using Settings = std::vector<std::pair<std::string, std::string>>;

// The printer: its identity, user and settings around the shared fiscal history.
struct PrinterState : fiscal::History {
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
// The sample history of every document kind (SampleHistory.h) in the printer,
// its taxpayer the printer's user; the settings stay.
void UseSampleHistory(PrinterState& state);

// Case-insensitive lookup in the settings or the options.
const std::string* FindSetting(const Settings& settings, const std::string& name);
void StoreSetting(Settings& settings, const std::string& name, const std::string& value);

// Whether discounts may reach ISSQN items (the printer's option "iss_discount").
bool IssDiscountAllowed(const PrinterState& state);

int FiscalWord(const PrinterState& state);
// The 20-character status text: parameter check, field, communication,
// printer word, fiscal word, return code of the last command.
std::string StatusText(const PrinterState& state, const Hardware& hardware);
// The fiscal day's data, 66 characters; the 66th is "1" while a Z reduction pends.
std::string FiscalDayText(const PrinterState& state);
std::optional<std::string> ErrorMessage(const std::string& code);

}  // namespace tirelsim
