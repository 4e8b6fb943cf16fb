// The memory images of the simulated Quorvane printer and the ranges a
// download or a tape print asks for. Pure logic: no Windows calls.
//
// Every image is the shared container of MemoryImage.h with the magic
// "QVIMAGE" (its header names maker, model, serial, the kind of memory, the
// range asked and the counts; a CRC-32 checks it), and the MFD image wraps its
// container in the layout Daxmon's scanner reader rebuilds (MfdImage.h: blank
// template, the six "PDF-417" records, the data from 0x80600, 256 bytes 0xFF after it),
// so an image rebuilt from barcodes or scanner packets reads as a downloaded
// one. Kinds (header byte 10):
//   1 MFD  the detail tape: the range's documents and Z reductions
//   2 TDM  both memories (generation-3 printers): the same, downloaded by CRZ
//   3 MF   the fiscal memory: the Z reductions only
//   4 RZ   the documents of a range's Z reductions, as their bitmaps give them
//   5 RFD  the detail-tape records of a range (Registro de Fita Detalhe)
//   6 SB   the basic software: its version and a code
// The body, in HistoryCodec.h's binary form: the identity (maker, model,
// serial, kind, additional memory, software version with its date and time,
// ECF and store numbers, CNPJ, IE, IM, company, address, user, cash register,
// printer kind, operation mode), the range as asked (kind, start, end, user),
// the history of the range, the software's code; then the printer's RSA
// signature (256 hexadecimal digits) of every body byte before it.
#pragma once

#include <optional>
#include <string>

#include "MemoryImage.h"
#include "MfdImage.h"
#include "QuorvaneModel.h"

namespace quorsim {

enum class Memory : unsigned { Mfd = 1, Tdm = 2, Mf = 3, Rz = 4, Rfd = 5, Sb = 6 };
const char* MemoryName(Memory memory);

// A download's or a tape print's range: AAAAMMDD numbers for dates, counters
// otherwise; All takes everything.
struct DownloadRange {
    enum Kind { All, Dates, Coo, Crz } kind = All;
    long long first = 0, last = 0;
    int user = 0;  // COO ranges: the user whose documents are wanted
    std::string askedKind, askedStart, askedEnd, askedUser;
};

// The range of a download or tape print: kind "0" everything, "1" two dates
// "ddmmyy", "2" two counters (COO, or CRZ when byCrz) of at most six digits
// and a user of one or two digits. False when the range is not valid.
bool ParseDownloadRange(const std::string& kind, const std::string& start, const std::string& end,
                        const std::string& user, bool byCrz, DownloadRange& range);
// Fiscal-memory readings: CRZ counters of at most six digits, or dates "ddmmyyyy".
bool ParseCrzRange(const std::string& first, const std::string& last, DownloadRange& range);
bool ParseDateRange(const std::string& first, const std::string& last, DownloadRange& range);

// What a memory holds of a range: its Z reductions and (but the fiscal
// memory and the basic software) its documents; a COO range only of its user.
fiscal::Selection Select(const PrinterState& state, Memory memory, const DownloadRange& range);

struct Image {
    Memory memory = Memory::Mfd;
    Identity identity;
    fiscal::History history;  // the range's, with the printer's counters and lists
    std::string rangeKind, rangeStart, rangeEnd, rangeUser;
    std::string software;    // SB: the basic software's code
    std::string signedBody;  // the bytes the signature signs
    std::string signature;   // 256 hexadecimal digits
};

// Every byte of an image's body before its signature.
std::string SignedBody(const PrinterState& state, Memory memory, const DownloadRange& range);
// The image of a signed body and its signature.
std::string ImageFile(const PrinterState& state, Memory memory, const DownloadRange& range,
                      const std::string& signedBody, const std::string& signatureHex);

// The one reader of every image the QuorMFD and QUORFI32 exports are given:
// the MFD in its scanner layout, every other memory in its container. nullopt
// when anything is out of shape (layout, checksum, a record, a value the
// memory cannot hold).
std::optional<Image> ReadImage(const std::string& bytes);
// Whether the bytes carry an image's container where the printer puts it (at
// their start, or where an MFD image keeps its data), whatever else is wrong
// with them: a file that was an image, perhaps changed since.
bool HoldsImageContainer(const std::string& bytes);

}  // namespace quorsim
