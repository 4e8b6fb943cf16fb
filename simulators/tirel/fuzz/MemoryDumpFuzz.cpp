// libFuzzer target: the reader of binary memory dumps, which come from files
// a user picks. What it accepts must write back to the same records.
//
// Built natively with libFuzzer from the window-free sources (the .cpp files of
// tirel_sim_core and tirel_sim_control, and of simulators/common's sim_control);
// seeds in corpus/dump.

#include <cstddef>
#include <cstdint>
#include <string>

#include "TirelDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (tirelsim::MemoryKind kind :
         {tirelsim::MemoryKind::Fiscal, tirelsim::MemoryKind::DetailTape}) {
        tirelsim::PrinterState memory;
        const std::optional<tirelsim::DumpHeader> header =
            tirelsim::ReadMemoryDump(bytes, kind, memory);
        if (!header) continue;
        const std::string again = tirelsim::MemoryDump(memory, header->model, kind, header->range);
        tirelsim::PrinterState reread;
        if (!tirelsim::ReadMemoryDump(again, kind, reread) ||
            reread.documents.size() != memory.documents.size() ||
            reread.reductions.size() != memory.reductions.size())
            __builtin_trap();
    }
    return 0;
}
