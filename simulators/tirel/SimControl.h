// Switches, call journal and state folder of the simulated "InterfaceTirel.dll".
// The DLL reads the switches at every call; tests (of the simulator and of the
// programs that use it) write them and read the journal through SimFolder.
//
// State folder: the environment variable TIREL_SIM_DIR, else the DLL's own folder.
//   tirel_state.txt     the printer: identity, tables, counters, documents, settings
//                       (created from defaults and the "state" seeds on first use; its
//                       last line checks the rest). One that cannot be read or is
//                       damaged fails every call with 5 and is left as it is; a call
//                       whose change cannot be written fails with 5 and keeps nothing.
//   tirel_control.txt   switches, one per line
//   tirel_journal.txt   one line per call, written when the call enters the DLL
//   tirel_release.txt   releases and cancels granted to waiting calls (one a line)
//   tirel_released.txt  releases and cancels used up (written by the DLL)
//
// Switch lines are "<target>.<switch>=<value>"; blank lines and lines starting
// with '#' are ignored. The environment variable TIREL_SIM_CONTROL holds more
// lines separated by ';'; it is read first, so the control file wins. A later
// line overrides an earlier one, and an export's own line overrides "*".
//
//   <export name> or "*" (every export); names are case-insensitive:
//     result=N        the call does nothing else and returns N
//     fail_on=N[,M..] the N-th call of that export since the journal was cleared
//                     does nothing else and returns fail_code
//     fail_code=N     result of fail_on, fail_at, partial and a cancel (default
//                     kTirelErrSimulated, 8)
//     delay=MS        sleeps MS milliseconds before doing anything
//     progress_ms=MS  progress exports spread "0".."10000" over MS (default 200)
//     block=1         waits until a release is granted for the export (SimFolder::Release;
//                     SimFolder::Cancel makes it return fail_code) or the switch is removed
//     omit=LIST       the call succeeds but leaves the listed outputs out: argument
//                     positions (1-based) of output buffers or target files, output
//                     suffixes ("_CTP.TXT", "_ESP.TXT", "_SIN.TXT", "_SPED.TXT",
//                     "_PAF.TXT"), or "*" for every output
//     fail_at=P       the readings, dumps, reports to files and the Ato COTEPE split
//                     show their progress up to P percent (P * 100 in a progress
//                     text), then write nothing and return fail_code
//     partial=P       the same exports stop their progress at P percent and write the
//                     first P percent of their first output straight to its name (no
//                     temporary file), then return fail_code
//     block_at=P      the same exports stop their progress at P percent until the call
//                     is released (it goes on) or cancelled (it returns fail_code,
//                     writing nothing)
//   A call that fails never shows "10000"; one that succeeds shows it once its
//   outputs are written (SimProgress.h).
//   Order inside a call: journal, delay, block, result / fail_on, then the work.
//
//   printer (the hardware, applied at every call):
//     port=N (0 = USB)  speed=N  connected=0|1  zqrvx=0|1 (the identity carries the
//     "ZQRVX" marker)  national_code=TEXT  status=TEXT (replaces the 20-character status)
//
//   state (seeds applied once, when a fresh state is created, i.e. by the first
//     call after SimFolder::Reset): any key of tirel_state.txt, e.g. state.coo=120,
//     state.period_open=1, state.period_date=14032024 (a Z reduction then pends),
//     state.setting.Path=C:\data; state.history=sample, the sample history of
//     every document kind (SampleHistory.h: 10 and 11 March 2025) with its
//     taxpayer as the user; and state.open=K, a document of kind K (F fiscal
//     coupon, N non-fiscal voucher, G management report, C credit/debit voucher,
//     E its reversal) left open, begun after the other seeds
//
// The fresh printer: serial TR081200000000001234, USB at 115200 bit/s, four days
// of sales from 11 to 14 March 2024 closed by CRZ 1 to 4 (COO 1 to 29), clock at
// 15/03/2024 09:00:00 with the sales period closed; settings Path = the state
// folder, Ead = 1, Log = 0. Results and parameter-check codes: TirelCodes.h.
//
// Journal lines look like: TIREL_Obter_Valor_RegistroEX("Ead", OUT, 2). Texts are
// quoted with the escapes \" \\ and \xHH (bytes below 0x20); NULL is a null
// pointer; OUT is a non-null output pointer; numbers are decimal. Lines starting
// with "# " are the simulator's notes, e.g. "# tirel_state.txt: checksum (line 212)
// in TIREL_Obter_Contadores" (a state fault), and are no calls.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "SimSwitches.h"
#include "TirelCodes.h"

namespace tirelsim {

constexpr const char* kStateFile = "tirel_state.txt";
constexpr const char* kControlFile = "tirel_control.txt";
constexpr const char* kJournalFile = "tirel_journal.txt";
constexpr const char* kReleaseFile = "tirel_release.txt";
constexpr const char* kReleasedFile = "tirel_released.txt";
constexpr const char* kFolderVariable = "TIREL_SIM_DIR";
constexpr const char* kControlVariable = "TIREL_SIM_CONTROL";
using simcommon::kDefaultProgressMs;

constexpr simcommon::SimNames kTirelNames = {kStateFile,   kControlFile,    kJournalFile,
                                             kReleaseFile, kReleasedFile,   kFolderVariable,
                                             kControlVariable};

// Switches, journal and the file helpers are the ones every simulator shares.
using simcommon::Controls;
using simcommon::CountJournalCalls;
using simcommon::ExportSwitches;
using simcommon::JoinJournalLine;
using simcommon::JournalArgument;
using simcommon::JournalCall;
using simcommon::JournalLine;
using simcommon::JournalText;
using simcommon::ParseJournalLine;
using simcommon::PendingReleases;
using simcommon::ReadWholeFile;
using simcommon::SplitLines;

struct PrinterSwitches {
    std::optional<int> port;
    std::optional<int> speed;
    bool connected = true;
    bool zqrvx = true;
    std::optional<std::string> nationalCode;
    std::optional<std::string> status;
};

// The "printer" lines of the switches.
PrinterSwitches PrinterSwitchesOf(const Controls& controls);

// The Tirel state folder seen from a test.
class SimFolder : public simcommon::SimFolder {
public:
    explicit SimFolder(std::string path) : simcommon::SimFolder(std::move(path), kTirelNames) {}
};

}  // namespace tirelsim
