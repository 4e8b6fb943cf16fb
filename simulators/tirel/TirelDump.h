// Binary images of the printer's memories: what the dump exports write and the
// readings from files take back. An image is a 128-byte header (maker, model,
// serial, memory kind, the range it holds, counts, the records' length and a
// CRC-32 over header and records), the records in binary, little-endian, and
// erased flash (0xFF) up to a whole 4 KiB block. The fiscal memory holds the
// identity and the Z reductions; the detail tape also every document.
// Pure logic.
#pragma once

#include <optional>
#include <string>

#include "TirelReports.h"

namespace tirelsim {

enum class MemoryKind : unsigned char { Fiscal = 1, DetailTape = 2 };

constexpr size_t kDumpHeaderSize = 128;
constexpr size_t kDumpBlock = 4096;

struct DumpHeader {
    MemoryKind kind = MemoryKind::Fiscal;
    std::string maker, model, serial;
    Range range;
    unsigned reductions = 0, documents = 0;
};

// The image of one memory over a range (Range() for all of it).
std::string MemoryDump(const PrinterState& state, const std::string& model, MemoryKind kind,
                       const Range& range);

// Reads an image back, checking everything: header, kind, checksum, every
// record's shape and values (MemoryFault), the erased tail. nullopt when
// anything is wrong; memory is then left as it was.
std::optional<DumpHeader> ReadMemoryDump(const std::string& bytes, MemoryKind kind,
                                         PrinterState& memory);

uint32_t Crc32(const std::string& data);

}  // namespace tirelsim
