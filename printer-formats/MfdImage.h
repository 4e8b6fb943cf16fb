// The MFD image of the Quorvane printers, as Daxmon's scanner reader rebuilds
// it from the PDF417 barcodes of a printed detail tape, and as the printer
// downloads it. Pure logic.
//   bytes 0-524287        the blank template: 0xFF
//         524288-525823   six records of 256 bytes: one byte (0 in the first
//                         three, 1 in the last three), "PDF-417", zeros up to
//                         byte 253, then the CRC-16/KERMIT of bytes 0-253, low byte first
//         525824- (0x80600) the data, in blocks of 668 bytes: the printer's own
//                         (the simulated printers put a memory container there)
//         after the data  256 bytes 0xFF
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Crc16Kermit.h"

namespace fiscal {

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
