// The binary images of a simulated printer's memories, in the two layouts
// both makers use. Pure logic.
//
// The container (every memory but the Quorvane MFD, which wraps one):
//   bytes  0-7    magic, each maker's own ("TIRELMEM", "QVIMAGE" and a zero)
//          8-9    format, 1 (little-endian, as every number here)
//         10      kind of memory, each maker's own numbers
//         11      range type: 0 dates (DDMMAAAA, or as the download asked), 1 CRZ, 2 COO, 3 all
//         12-27   maker, 28-47 model, 48-67 serial (texts padded with zeros)
//         68-79   range start, 80-91 range end (texts padded with zeros)
//         92-95   Z reductions, 96-99 documents in the body
//        100-103  the body's length
//        104-123  zeros
//        124-127  CRC-32 of the header and the body, taken with these four bytes zero
//        128-     the body: each maker's own records (HistoryCodec.h's binary form),
//                 then erased flash (0xFF) up to a whole 4 KiB block
//
// The MFD image of the Quorvane printers, as Daxmon's scanner reader rebuilds
// it from the PDF417 barcodes of a printed detail tape, and as the printer
// downloads it:
//   bytes 0-524287        the blank template: 0xFF
//         524288-525823   six records of 256 bytes: one byte (0 in the first
//                         three, 1 in the last three), "PDF-417", zeros up to
//                         byte 253, then the CRC-16/KERMIT of bytes 0-253, low byte first
//         525824- (0x80600) the data, in blocks of 668 bytes: a container
//         after the data  256 bytes 0xFF
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FiscalHistory.h"

namespace fiscal {

constexpr size_t kImageHeaderSize = 128;
constexpr size_t kImageBlock = 4096;

struct ImageHeader {
    std::string magic;  // 8 bytes
    unsigned kind = 0;
    std::string maker, model, serial;
    Range range;
    unsigned reductions = 0, documents = 0;
};

// Whether a header names that maker, model and serial, as far as its fields hold them.
bool HeaderNames(const ImageHeader& header, const std::string& maker, const std::string& model,
                 const std::string& serial);

// The container of a body: its header and its erased tail.
std::string WrapImage(const ImageHeader& header, const std::string& body);
// Reads a container of the magic: nullopt, body untouched, unless its format,
// length, checksum and erased tail are right.
std::optional<ImageHeader> UnwrapImage(const std::string& bytes, const std::string& magic,
                                       std::string& body);

uint32_t Crc32(const std::string& data);
// CRC-16/KERMIT (polynomial 0x1021 reflected, initial 0): "123456789" gives 0x2189.
uint16_t Crc16Kermit(const std::string& data);

constexpr size_t kMfdBlankSize = 524288;
constexpr size_t kMfdRecordSize = 256;
constexpr size_t kMfdDataOffset = 525824;  // 0x80600
constexpr size_t kScannerBlock = 668;      // the data of one barcode
constexpr size_t kScannerTail = 256;

// The blank template, without data.
std::string MfdTemplate();
// The MFD image of its data, as a complete reading leaves it.
std::string MfdImage(const std::string& data);
// The scanner's writing of one barcode's data into an image (the template
// when it is empty): the data at kMfdDataOffset + position, and after the
// last block's data the tail of 0xFF.
void PlaceScannedBlock(std::string& image, size_t position, const std::string& data, bool last);
// The data of an MFD image (everything from kMfdDataOffset); nullopt when its
// template part is not the template.
std::optional<std::string> MfdData(const std::string& image);

}  // namespace fiscal
