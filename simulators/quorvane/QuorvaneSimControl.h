// Switches, call journal and state folder of the simulated Quorvane DLLs:
// "QUORFI32.DLL", "QuorMFD.dll", "QuorMFD2.dll" and "QuorMFD3.dll". The four
// share one state folder, one switch file and one journal, so a test sees the
// calls of all of them in order. The DLLs read the switches at every call;
// tests write them and read the journal through SimFolder.
//
// State folder: the environment variable QUORVANE_SIM_DIR, else the DLL's own folder.
//   quorvane_state.txt     the printer: its identity, key seed and fiscal history
//                          (created from defaults and the "state" seeds on first use)
//   quorvane_control.txt   switches, one per line
//   quorvane_journal.txt   one line per call, written when the call enters the DLL
//   quorvane_release.txt   releases and cancels granted to waiting calls (one a line)
//   quorvane_released.txt  releases and cancels used up (written by the DLL)
//   fita-<CFD>-<n>.bmp     the PDF417 barcodes of each printed detail tape, as a
//                          scanner application saves them (below)
//
// The state file: lines "key=value" (QuorvaneModel.h: maker, model, serial,
// kind, sw_version, sw_date, sw_time, ecf_number, store_number, cnpj, ie, im,
// company, address, user_number, cash_register, printer_kind, mode, key_seed;
// then the history's keys of HistoryCodec.h) and a last line "check=" with a
// checksum of the lines before it. A state file that cannot be read, out of
// shape, with a wrong checksum or with a history that does not add up, and a
// "state" seed that cannot be applied, are not mended nor replaced: the call
// fails (-1 in QUORFI32, 7 in the QuorMFD DLLs) and the journal gets a line
// "# quorvane_state.txt: <what> in <export>" after the call's own, <what> such
// as "checksum (line 132)" or "seed state.cro refused".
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
//     fail_code=N     result of fail_on, fail_at, partial and a cancel (default -1 in
//                     QUORFI32, 7 in the QuorMFD DLLs)
//     delay=MS        sleeps MS milliseconds before doing anything
//     block=1         waits until a release is granted for the export (SimFolder::Release;
//                     SimFolder::Cancel makes it return fail_code) or the switch is removed
//     omit=LIST       the call succeeds but leaves the listed outputs out: argument
//                     positions (1-based) of output buffers or target files,
//                     "progresso.txt", "retorno.txt", or "*" for every output
//   The long calls (the QUORFI32 downloads, the QuorMFD generating exports)
//   write "progresso.txt" in the folder of their output, one line
//   "<what>: NN%" rewritten as they go ("Download da Memória Fiscal", "Gerando
//   arquivo" ...), under these switches alike (SimProgress.h):
//     progress_ms=MS  the progress takes MS (default 200)
//     fail_at=P       the progress stops at P% and the call returns fail_code, writing nothing
//     partial=P       the progress stops at P%; a download writes the first P percent of
//                     its image to its target, then the call returns fail_code
//     block_at=P      the progress stops at P% until the call is released (it goes on)
//                     or cancelled (it returns fail_code, writing nothing)
//   A call that fails never shows 100%; one that succeeds shows it once its output is written.
//   Order inside a call: journal, delay, block, result / fail_on, then the work.
//
//   printer (the hardware, applied at every call):
//     port=NAME (default COM1; "USB" or "COMn")  connected=0|1
//
//   database (the database reports, applied at every call):
//     fail=1          the database cannot be built (a full disk, say): the
//                     QuorGeraMdb* and QuorGeraSqliteDB* exports return 5 and
//                     write nothing
//
//   state (seeds applied once, when a fresh state is created, i.e. by the first
//     call after SimFolder::Reset): any key of the state file, e.g. model=QR570FIII
//     (its family decides the TDM download, the "ProtocoloUnico" the printer speaks
//     and whether the sample history has CF-e receipts), serial=TEXT, mode=TEXT (what
//     Quorvane_FI_VerificaModoOperacao gives; "0" allows the tape print),
//     printer_kind=N, cash_register=N, user_number=N, cro=N, cbp=N,
//     clock=DDMMAAAAHHMMSS, key_seed=TEXT (the printer's file key follows from it;
//     default: the serial number), postcode=TEXT and district=TEXT (of the user's
//     address, which the whole SPED file names); and history=sample, the sample
//     history of every document kind (SampleHistory.h: 10 and 11 March 2025, COO 1
//     to 24) with its taxpayer as the user (user 2, CNPJ 11222333000181).
//
// The fresh printer: QUORVANE QR510FI (family 1), serial QV051000000000012345, on
// COM1; its user PADARIA MODELO LTDA (user 1, CNPJ 23456789000195, IE of São
// Paulo 330055669789); three fiscal days, 3 to 5 June 2025, closed by CRZ 1 to 3 (COO 1 to 14:
// coupons with items and payments, a cancelled item, a cancelled coupon, a
// Leitura X, a non-fiscal operation, a management report, credit vouchers),
// grand total 123,34 (it grows by each day's gross sale); clock 06/06/2025 08:00:00.
//
// QUORFI32.DLL reads "quorfi32.ini" section "Sistema" from the program's folder
// after Quorvane_FI_SelecionaIniLocal (when the file is there), else from the
// system folder; once, at its first use, and again at each
// Quorvane_FI_ReloadINIFile. A file without "Porta" is on COM1, as a fresh
// installation is. The calls that talk to the printer fail as a real
// printer's would: no settings file -4; a "Porta" that names no port -5; no
// printer on that port 0; a printer that is off (printer.connected=0) or that
// speaks another "ProtocoloUnico" ("1" for family 3, "0" or missing for the
// others) -13. Readings go to "retorno.txt" in the folder of "Path" (default C:).
// Quorvane_FI_ImpressaoFitaDetalhe, in mode "0", records the print (the
// detail-tape counter CFD goes up by one) and leaves its tape's barcodes in the
// state folder: "fita-<CFD>-<n>.bmp", CFD in six digits and n the barcode's
// place on the tape from 001, each the bitmap (Bitmap.h) of one packet
// (ScannerPackets.h) of the range's MFD image as a download gives it right
// after the print; -1 when they cannot be written.
// Images: QuorvaneImage.h (the MFD in the scanner's layout, the TDM, MF, RZ,
// RFD and SB images in the container of MemoryImage.h); every export reads
// them through its one reader. Signatures: RSA-1024 (exponent 3) over
// SHA-256, QuorvaneCrypto.h. Each printer signs its images and answers
// Quorvane_FI_RetornaChavePublicaAssinaturaArquivos with its own key; the
// files' EAD records are signed with the maker's key, whose public half is
// printer-api/QuorvaneEadKey.h. Quorvane_FI_CheckEADSignatureEECFC gives 1
// for a valid record, 0 for a file without one or with a wrong one, -2 for a
// malformed key, -1 for a file that cannot be read.
//
// The QuorMFD DLLs check their arguments (source image missing or not an
// image 1, no serial number 2, dates 3, no text output named 4, no database
// output named 5, nothing in the source 6, other parameters 9; the dates
// "dd/mm/yyyy", but "ddmmyy" for the day of QuorGeraRegistrosTipoE_CAT52 and
// _CAT52_V2 and for the fiscal-memory reports; family 3's Tipo E from "MF"
// needs its MF file, 1 without it). A generating export then reads its image
// and shows its progress.
// The reports are whole (QuorvaneReports.h): the detail tape's
// (QuorGeraTxt*, QuorGeraRtf*, QuorGeraXml*, and family 3's QuorGeraTxt* with
// the printer key, which must have signed the image, 10 otherwise) and the
// fiscal memory's (QuorRelatorioMFTxt, QuorRelatorioMFRtf, QuorGeraTxtMFPorData,
// QuorGeraTxtMFPorCRZ) write the range's part of the image, nothing in the
// range 6, on their destination (argument 2, which omit=2 leaves out);
// partial leaves the start of the report there.
// The databases are whole (QuorvaneDatabase.h): QuorGeraMdbTotal, PorData and
// PorCOO (destination 2) and family 3's QuorGeraSqliteDBTotal, PorData and
// PorCOO (destination 3, its fiscal-memory lists from the MF file when named)
// write the range's documents as a SQLite file with the Access files' tables;
// one that cannot be built (5) leaves no file, an empty one neither.
// Built on the fiscal core, every family: QuorGeraSintegra (the month of the
// image's history with the taxpayer's data and the record mask; 6 for a month
// without a Z reduction) and QuorGeraSpedFiscalECF / QuorGeraSpedFiscalCompleto
// (block C of the family's profile "A", "B" or "T", or the whole file with
// every block the guide makes mandatory, the establishment's CEP and district
// the identity's postcode and district, the accountant the same for every
// user, SpedFile.h; the rates "dd,dd" from 0 to 100 and, for the whole file, an
// IBGE code of 7 digits, else 9; family 3's key, when given, must be the one that
// signed the image, else 10). Their source is an MFD image (or family 3's TDM);
// the file goes to the destination once its progress is through.
// The PDF417 decoding of QuorMFD.dll and QuorMFD2.dll is whole, without
// progress: QuorOpenPdf417ToMfd names the MFD file (1 for no name or a folder
// that is not there) and drops an unfinished decoding; QuorAddBmpFile reads
// one bitmap (Bitmap.h) and its PDF417 symbol (QuorvanePdf417.h), whose bytes
// are one packet of ScannerPackets.h, into the image: 9 for a file that cannot
// be read, 6 for a bitmap, symbol or packet out of shape or of another image, 7
// without an open decoding; QuorClosePdf417ToMfd ends the decoding and writes
// the file only when every block is there and it reads as the printer's image
// (6 otherwise, 1 when the file cannot be written, 7 without an open decoding).
// QuorDLLGeraRegistroEAD is whole: it appends (or replaces) the EAD record of a
// text file, signed with the maker's key, after its progress ("Gerando
// assinatura EAD"); 4 when the file cannot be read or written.
// The four QuorGeraRegistrosTipoE* of every family are whole (QuorMfdTipoE.h):
// the Ato COTEPE records of the image for the memories the command names
// (families 1 and 2 "0" MF to "4" RFD, family 3 "MF", "MFD", "TDM") and the
// days asked, version 2 from the _V2 ones, the user's name and address and the
// printer's counters when given; 6 when the image holds none of those
// memories; family 3 takes an MFD image with its MF file, refuses images its
// key did not sign (10) and ends its file with the EAD record.
// The CF-e exports of QuorMFD3.dll are whole (QuorvaneCfe.h, QuorvaneCfeXml.h):
//   QuorGeraXmlCfePorData, QuorGeraXmlCfePorCOO write one XML file per CF-e
//     receipt of the image's history whose coupon was issued in the range
//     (dates of its day, or its COO) and closed (a coupon cancelled while
//     still open has none), named "CFe<access key>.xml" inside the
//     folder, signed (XMLDSig, RSA-SHA256) with the file key of the printer
//     that made the image (the attached printer's when the serials agree). The
//     progress goes to "progresso.txt" in that folder. 4 for a folder that is
//     not there or a file that cannot be written (the files are all written or
//     none: those a failing call had written are taken back, what their names
//     held put back), 6 when the range holds no receipt or a receipt's key is
//     not a valid access key (44 digits, the last its check digit): then
//     nothing is written. omit=2 leaves the files out.
//   QuorValidate (an image) and QuorValidaCFe (a CF-e file), without progress,
//     check the file's signature under the key "modulus|exponent": 0 valid, 1
//     the file cannot be read (or is no image), 9 no key or a malformed one,
//     10 the signature does not hold (an image changed since, its checksum
//     included, or another key), 11 a CF-e without a signature that can be
//     read, 6 a file that is no CF-e.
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

using simcommon::JournalCall;
using simcommon::JournalText;

// The Quorvane state folder seen from a test.
class SimFolder : public simcommon::SimFolder {
public:
    explicit SimFolder(std::string path)
        : simcommon::SimFolder(std::move(path), kQuorvaneNames) {}
};

}  // namespace quorsim
