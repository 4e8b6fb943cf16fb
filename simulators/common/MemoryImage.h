// The binary images of a simulated printer's memories, in the container both
// makers use (the Quorvane MFD image wraps one in the layout of
// printer-formats/MfdImage.h). Pure logic.
//
// The container:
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

}  // namespace fiscal
