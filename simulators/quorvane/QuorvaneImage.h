// Memory images of the simulated Quorvane printer (MFD, TDM, MF and basic
// software) in our own small format, and the ranges a download or a tape print
// asks for. Pure logic: no Windows calls.
//
// An image is text, one record a line ending in CR LF:
//   QVIMG|1|<MFD|TDM|MF|SB>
//   ID|maker|model|serial|kind|software|cnpj|ie|company|user|cash register|printer kind|mode
//   CT|crz|cro|coo|gnf|ccf|grg|cfd|cbp|cdc|grand total   (the printer's counters)
//   RG|kind|start|end|user                             (the range as asked)
//   D|... I|... P|... Z|...                            (documents, QuorvaneModel.h)
//   SW|version|code                                    (basic software image only)
//   SIG|<256 hexadecimal digits>                        RSA signature of all lines before
#pragma once

#include <string>
#include <vector>

#include "QuorvaneModel.h"

namespace quorsim {

enum class Memory { Mfd, Tdm, Mf, Sb };
const char* MemoryName(Memory memory);

// AAAAMMDD numbers for dates, counters otherwise; All takes everything.
struct Range {
    enum Kind { All, Dates, Coo, Crz } kind = All;
    long long first = 0, last = 0;
    int user = 0;  // COO ranges: the user whose documents are wanted
    std::string askedKind, askedStart, askedEnd, askedUser;
};

// The range of a download or tape print: kind "0" everything, "1" two dates
// "ddmmyy", "2" two counters (COO, or CRZ when byCrz) of at most six digits
// and a user of one or two digits. False when the range is not valid.
bool ParseDownloadRange(const std::string& kind, const std::string& start, const std::string& end,
                        const std::string& user, bool byCrz, Range& range);
// Fiscal-memory readings: CRZ counters of at most six digits, or dates "ddmmyyyy".
bool ParseCrzRange(const std::string& first, const std::string& last, Range& range);
bool ParseDateRange(const std::string& first, const std::string& last, Range& range);

// The documents of the range that the memory holds (MF: the Z reductions).
std::vector<const Document*> Select(const PrinterState& state, Memory memory, const Range& range);

// Every line of an image before its signature line.
std::string ImageBody(const PrinterState& state, Memory memory, const Range& range,
                      const std::vector<const Document*>& documents);
std::string SignatureLine(const std::string& signatureHex);

struct Image {
    Memory memory = Memory::Mfd;
    Identity identity;
    Counters counters;
    std::string rangeKind, rangeStart, rangeEnd, rangeUser;
    std::vector<Document> documents;
    std::string software;
    std::string body;       // the signed bytes
    std::string signature;  // hexadecimal
};

// Reads an image, checking every line; false when anything is out of shape.
bool ParseImage(const std::string& bytes, Image& image);

// The basic software's version line of an SB image.
std::string SoftwareLine(const Identity& identity);

}  // namespace quorsim
