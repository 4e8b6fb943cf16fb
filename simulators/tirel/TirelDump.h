// Binary images of the printer's memories: what the dump exports write and the
// readings from files take back. An image is the shared container of
// MemoryImage.h with the magic "TIRELMEM" (a 128-byte header with maker,
// model, serial, memory kind, the range it holds, counts, the body's length
// and a CRC-32; the body; erased flash up to a whole 4 KiB block), whose body
// is the printer's identity and its history in HistoryCodec.h's binary form.
// The fiscal memory holds the identity and the Z reductions; the detail tape
// also every document. Pure logic.
#pragma once

#include <optional>
#include <string>

#include "TirelReports.h"

namespace tirelsim {

enum class MemoryKind : unsigned char { Fiscal = 1, DetailTape = 2 };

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

}  // namespace tirelsim
