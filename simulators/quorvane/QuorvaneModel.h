// The simulated Quorvane fiscal printer: its identity around the shared
// fiscal history (FiscalHistory.h), the counters that follow from it, and the
// text form in which the state is kept between calls. Pure logic: no Windows
// calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FiscalFiles.h"
#include "FiscalHistory.h"
#include "HistoryCodec.h"

namespace quorsim {

// The codes the printer's reports and databases give each document kind
// (Documentos.TipoDocumento); -1 for a kind they have none for.
int DocumentCode(fiscal::DocKind kind);

// The printer and its user, as the files name them, and what only Quorvane's
// calls tell.
struct Identity : fiscal::Identity {
    Identity();
    int cashRegister = 3;
    int printerKind = 1;     // 5 and above: a ticket (bilhete de passagem) printer
    std::string mode = "0";  // operation mode; "0" allows printing the tape
};

struct PrinterState {
    Identity identity;
    fiscal::History history;
    std::string keySeed;  // empty: the serial number
};

// The seed of the printer's file key: its key_seed, else its serial number.
std::string KeySeedOf(const PrinterState& state);

// Family of a model text: 3 for the QR-570 line, 1 for QR-510, QR-530 and
// ZK-90R, 2 for every other.
int FamilyOfModel(const std::string& model);

// A fresh printer: three fiscal days, 3 to 5 June 2025, closed by CRZ 1 to 3.
PrinterState DefaultState();
// The sample history of every document kind (SampleHistory.h) in the
// printer, with its CF-e receipts on a model of family 3, and its taxpayer as
// the printer's user.
void UseSampleHistory(PrinterState& state);

struct Counters {
    int crz = 0, cro = 0, coo = 0, gnf = 0, ccf = 0, grg = 0, cfd = 0, cbp = 0, cdc = 0;
    long long grandTotal = 0;  // cents
};
Counters CountersOf(const fiscal::History& history);

// The state as the text of the state file: lines "key=value" (the identity's
// keys, then the history's of HistoryCodec.h) and a last line "check=" with a
// checksum of everything before it.
//   maker model serial kind sw_version sw_date sw_time ecf_number store_number
//   cnpj ie im company address postcode district user_number cash_register
//   printer_kind mode key_seed
std::string SerializeState(const PrinterState& state);
// Applies one "key=value" onto the state (this is also how the "state" seeds
// are applied): false, with nothing applied, for an unknown key or a value out
// of shape. The seed history=sample gives the printer the sample history.
bool ApplyStateLine(PrinterState& state, const std::string& key, const std::string& raw);
// Reads a whole state file into state, which should start as PrinterState().
// nullopt when the text is sound; otherwise where it is not.
std::optional<fiscal::StateFault> ParseState(const std::string& text, PrinterState& state,
                                             bool withCheck = true);

}  // namespace quorsim
