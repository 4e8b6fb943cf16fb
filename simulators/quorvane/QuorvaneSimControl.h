// Switches, call journal and state folder of the simulated Quorvane DLLs:
// "QUORFI32.DLL", "QuorMFD.dll", "QuorMFD2.dll" and "QuorMFD3.dll". The four
// share one state folder, one switch file and one journal, so a test sees the
// calls of all of them in order. The DLLs read the switches at every call;
// tests write them and read the journal through SimFolder.
//
// State folder: the environment variable QUORVANE_SIM_DIR, else the DLL's own folder.
//   quorvane_state.txt     the printer: identity, documents, tape prints, key seed
//                          (created from defaults and the "state" seeds on first use;
//                          a state file that cannot be read makes the calls fail)
//   quorvane_control.txt   switches, one per line
//   quorvane_journal.txt   one line per call, written when the call enters the DLL
//   quorvane_release.txt   releases granted to blocked calls (one export name a line)
//   quorvane_released.txt  releases used up (written by the DLL)
//
// Switch lines are "<target>.<switch>=<value>"; blank lines and lines starting
// with '#' are ignored. The environment variable QUORVANE_SIM_CONTROL holds more
// lines separated by ';'; it is read first, so the control file wins. A later
// line overrides an earlier one, and an export's own line overrides "*".
//
//   <export name> or "*" (every export of the four DLLs); names are case-insensitive:
//     result=N        the call does nothing else and returns N
//     fail_on=N[,M..] the N-th call of that export since the journal was cleared
//                     does nothing else and returns fail_code
//     fail_code=N     result of fail_on (default -1 in QUORFI32, 7 in the QuorMFD DLLs)
//     delay=MS        sleeps MS milliseconds before doing anything
//     progress_ms=MS  the downloads spread their progress lines over MS (default 200)
//     block=1         waits until a release is granted for the export (SimFolder::Release)
//                     or the switch is removed
//     partial=P       the downloads (MFD, TDM, MF, SB) write the first P percent of
//                     their image to the target after their progress, then return
//                     fail_code (default -1)
//     omit=LIST       the call succeeds but leaves the listed outputs out: argument
//                     positions (1-based) of output buffers or target files,
//                     "progresso.txt", "retorno.txt", or "*" for every output
//   Order inside a call: journal, delay, block, result / fail_on, then the work.
//
//   printer (the hardware, applied at every call):
//     port=NAME (default COM1; "USB" or "COMn")  connected=0|1
//
//   state (seeds applied once, when a fresh state is created, i.e. by the first
//     call after SimFolder::Reset): model=QR570FIII (its family decides the TDM
//     download and the "ProtocoloUnico" the printer speaks), serial=TEXT, mode=TEXT
//     (what Quorvane_FI_VerificaModoOperacao gives; "0" allows the tape print),
//     printer_kind=N, cash_register=N, cro=N, cbp=N, clock=DDMMAAAAHHMMSS,
//     key_seed=TEXT (the signing key follows from it; default: the serial number)
//
// The fresh printer: QUORVANE QR510FI (family 1), serial QV051000000000012345, on
// COM1; three fiscal days, 3 to 5 June 2025, closed by CRZ 1 to 3 (COO 1 to 14:
// coupons with items and payments, a cancelled item, a cancelled coupon, a
// Leitura X, a non-fiscal operation, a management report, credit vouchers),
// grand total 97,64; clock 06/06/2025 08:00:00.
//
// QUORFI32.DLL reads "quorfi32.ini" section "Sistema" from the program's folder
// after Quorvane_FI_SelecionaIniLocal (when the file is there), else from the
// system folder; once, at its first use, and again at each
// Quorvane_FI_ReloadINIFile. The calls that talk to the printer fail as a real
// printer's would: no settings file -4; a "Porta" that names no port -5; no
// printer on that port 0; a printer that is off (printer.connected=0) or that
// speaks another "ProtocoloUnico" ("1" for family 3, "0" or missing for the
// others) -13. Readings go to "retorno.txt" in the folder of "Path" (default C:).
// Downloads write "progresso.txt" in the folder of their target, one line
// "<what>: NN%" rewritten from 0% to 100%. Images: QuorvaneImage.h. EAD records
// and file signatures: RSA-1024 (exponent 3) over SHA-256, QuorvaneCrypto.h;
// Quorvane_FI_CheckEADSignatureEECFC gives 1 for a valid record, 0 for a file
// without one or with a wrong one, -2 for a malformed key, -1 for a file that
// cannot be read.
//
// The QuorMFD DLLs check their arguments (source image missing or not an
// image 1, no serial number 2, dates 3, no text output named 4, no database
// output named 5, nothing in the source 6, other parameters 9) and then, until the
// generation they stand for is built, write nothing and return 7 ("Comando não
// executado."). These generating exports are such stubs now:
//   QuorMFD.dll, QuorMFD2.dll: QuorGeraTxtTotal, QuorGeraTxtPorData, QuorGeraTxtPorCOO,
//     QuorGeraRtfTotal, QuorGeraRtfPorData, QuorGeraRtfPorCOO, QuorGeraMdbTotal,
//     QuorGeraMdbPorData, QuorGeraMdbPorCOO, QuorGeraXmlTotal, QuorGeraXmlPorData,
//     QuorGeraXmlPorCOO, QuorRelatorioMFTxt, QuorRelatorioMFRtf, QuorGeraSintegra,
//     QuorGeraRegistrosTipoE, QuorGeraRegistrosTipoE_V2, QuorGeraRegistrosTipoE_CAT52,
//     QuorGeraRegistrosTipoE_CAT52_V2, QuorGeraSpedFiscalCompleto, QuorGeraSpedFiscalECF,
//     QuorOpenPdf417ToMfd, QuorAddBmpFile, QuorClosePdf417ToMfd
//   QuorMFD3.dll: every export (QuorValidate, QuorValidaCFe, QuorGeraXmlCfePorData,
//     QuorGeraXmlCfePorCOO, QuorGeraTxtTotal, QuorGeraTxtPorData, QuorGeraTxtPorCOO,
//     QuorGeraSqliteDBTotal, QuorGeraSqliteDBPorData, QuorGeraSqliteDBPorCOO,
//     QuorGeraTxtMFPorData, QuorGeraTxtMFPorCRZ, QuorGeraSintegra, the four
//     QuorGeraRegistrosTipoE*, QuorGeraSpedFiscalCompleto, QuorGeraSpedFiscalECF)
// QuorDLLGeraRegistroEAD is whole: it appends (or replaces) the EAD record of a
// text file, signed with the printer's key; 4 when the file cannot be read or written.
//
// Journal lines look like: Quorvane_FI_DownloadMFD("m.mfd", "0", "0", "0", "1").
// Texts are quoted with the escapes \" \\ and \xHH (bytes below 0x20); NULL is a
// null pointer; OUT is a non-null output pointer; numbers are decimal.
#pragma once

#include <string>
#include <utility>

#include "SimSwitches.h"

namespace quorsim {

constexpr const char* kStateFile = "quorvane_state.txt";
constexpr const char* kControlFile = "quorvane_control.txt";
constexpr const char* kJournalFile = "quorvane_journal.txt";
constexpr const char* kReleaseFile = "quorvane_release.txt";
constexpr const char* kReleasedFile = "quorvane_released.txt";
constexpr const char* kFolderVariable = "QUORVANE_SIM_DIR";
constexpr const char* kControlVariable = "QUORVANE_SIM_CONTROL";

constexpr simcommon::SimNames kQuorvaneNames = {kStateFile,   kControlFile,    kJournalFile,
                                                kReleaseFile, kReleasedFile,   kFolderVariable,
                                                kControlVariable};

// What a generating QuorMFD export that is not built yet returns.
constexpr int kQuorMfdNotBuilt = 7;

using simcommon::JournalCall;
using simcommon::JournalText;

// The Quorvane state folder seen from a test.
class SimFolder : public simcommon::SimFolder {
public:
    explicit SimFolder(std::string path)
        : simcommon::SimFolder(std::move(path), kQuorvaneNames) {}
};

}  // namespace quorsim
