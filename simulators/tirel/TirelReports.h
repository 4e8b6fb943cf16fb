// Readings of the simulated printer: ranges, document mirrors (fixed 58-byte
// lines), the Leitura X and fiscal-memory mirrors, the files of one reading
// (the fiscal ones are the shared FiscalFiles) and the per-day split of an Ato
// COTEPE file. Pure logic.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FiscalFiles.h"
#include "TirelModel.h"

namespace tirelsim {

struct ParamFault {
    int code = kParamOk;
    int field = 0;
};

// Validates a range; on failure fills fault with the argument position
// (startField, startField + 1 for the end, typeField) and returns false.
bool CheckRange(const Range& range, ParamFault& fault, int startField, int typeField);

// Width of a mirror line without its CR LF.
constexpr size_t kMirrorWidth = 56;

struct ReadingRequest {
    Range range;
    int documentFlags = 0;
    int memoryFlags = 0;
    int fileFlags = 0;
};

// The printer and its user as the fiscal files name them.
fiscal::Identity IdentityOf(const PrinterState& memory, const Hardware& hardware);

// True when the request asks for at least one file.
bool RequestsOutput(const ReadingRequest& request);

struct OutputFile {
    std::string suffix;  // "_ESP.TXT", "_CTP.TXT", "_PAF.TXT", "_SIN.TXT", "_SPED.TXT"
    std::string content;
};

// The EAD record that signs a file: "EAD", the signature of every byte of the
// content, CR LF (the maker's, TirelEad.h). Empty: the files go unsigned.
using EadSigner = std::function<std::string(const std::string& content)>;

// The files of one reading; every file but the mirror and the SINTEGRA and SPED
// texts carries its EAD record while the printer's signature switch is on.
// kTirelErrRange when the range holds nothing.
int BuildReading(const PrinterState& memory, const Hardware& hardware,
                 const ReadingRequest& request, const EadSigner& ead,
                 std::vector<OutputFile>& files);

// Which memory dumps a reading from files needs.
bool NeedsDetailTape(const ReadingRequest& request);

// Mirror of one document, with the user's header and the printer's footer.
std::string DocumentMirror(const PrinterState& memory, const Hardware& hardware,
                           const Document& document);
// Mirror of a fiscal-memory reading over the selected Z reductions.
std::string FiscalMemoryMirror(const PrinterState& memory, const Hardware& hardware,
                               const Range& range, bool simplified,
                               const std::vector<const ZReduction*>& reductions);

struct Piece {
    std::string name;  // file name only, built from validated fields
    std::string content;
};
// Splits an Ato COTEPE file into one piece per fiscal day, each signed by ead
// when it is given. Names are stem + "_DDMMAAAA.txt", or the CAT 52 name
// (manufacturer, serial, day).
int SplitCotepe(const std::string& content, const std::string& stem, bool cat52Naming,
                const EadSigner& ead, std::vector<Piece>& pieces);

}  // namespace tirelsim
