// The Registros Tipo E and CAT 52 files of the simulated QuorMFD DLLs: the Ato
// COTEPE/ICMS 17/04 records of an image (BuildCotepe of FiscalFiles.h) for the
// memories the caller's command names and the days it asks, in the layout
// version it asks, written whole under the caller's name once the call's
// progress has run; and the EAD record that signs a text file with the maker's
// key (QuorvaneCrypto.h). Families 1 and 2 leave the signing to
// QuorDLLGeraRegistroEAD; family 3's files carry their record.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "QuorvaneModel.h"

namespace quorsim {

// The memories a file is made of, as the callers name them: families 1 and 2
// by the digit of their list ("0" MF, "1" MFD, "2" TDM, "3" RZ, "4" RFD),
// family 3 by its token ("MF", "MFD", "TDM", any case).
enum class TipoECommand { MF, MFD, TDM, RZ, RFD };
std::optional<TipoECommand> TipoECommandOfDigit(const std::string& digit);
std::optional<TipoECommand> TipoECommandOfToken(const std::string& token);

// The counters families 1 and 2 are given when a printer answered, as
// QUORFI32.DLL gave them (digits); null when none did, blanks for one the
// printer did not give.
struct CounterTexts {
    const char *crz, *cro, *coo, *gnf, *ccf, *cbp, *grg, *cfd, *grandTotal;
};
// What the printer gave of each counter, for the file's E11; the image's own for the others.
struct PrinterCounts {
    std::optional<long long> crz, cro, coo, gnf, ccf, cbp, grg, cfd, grandTotal;
};
// 9 (parameter) for a counter that is neither digits (nine at most, eighteen
// for the grand total) nor blanks.
int ReadPrinterCounts(const CounterTexts& texts, PrinterCounts& counts);

struct TipoERequest {
    TipoECommand command = TipoECommand::TDM;
    bool version2 = false;             // "AC1704 02.00.00" in E01
    std::string firstDate, lastDate;   // DDMMAAAA, both included
    std::string companyName, address;  // the user's in E02; empty: the image's
    PrinterCounts counters;            // the printer's now, in E11
    std::string cashRegister;          // the ECF's number in E01; empty: the image's
    bool signs = false;                // the file ends with its EAD record (family 3)
    std::string key;                   // family 3: "modulus|exponent" the images were signed with; empty or "|": none
};

// A generation: the first failed check, else the source image (and, for a
// file of both memories made from an MFD image, the fiscal memory's image
// `mfFile`) read, the file built (6 when the image does not hold the memories
// the command names, 10 when the key given did not sign it), the call's
// progress in the output's folder, the file written whole under `output`
// (unless the switch omit names `outputPosition`), and its 100%.
int GenerateTipoE(const std::string& source, const std::string& mfFile, const std::string& output,
                  int outputPosition, const TipoERequest& request, std::initializer_list<int> checks);

// QuorDLLGeraRegistroEAD: the file's EAD record, appended (or put in place of
// the one it had), after the call's progress; 4 when it cannot be read or written.
int SignTextFile(const std::string& file);

}  // namespace quorsim
