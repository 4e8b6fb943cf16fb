// libFuzzer target: the state file parser, and every file of a reading over
// whatever state it accepts. What the parser accepts must read back to itself
// and keep every total of the files within range.
//
// Built natively with libFuzzer from the window-free sources (the .cpp files of
// tirel_sim_core and tirel_sim_control, and of simulators/common's sim_control);
// seeds in corpus/state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TirelReports.h"
#include "TirelStateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool withCheck : {true, false}) {
        tirelsim::PrinterState state;
        if (tirelsim::ParseState(text, state, withCheck)) continue;
        const std::string written = tirelsim::SerializeState(state);
        tirelsim::PrinterState again;
        if (tirelsim::ParseState(written, again) || tirelsim::SerializeState(again) != written)
            __builtin_trap();
        tirelsim::ReadingRequest request;
        request.documentFlags = 0xFFFF;
        request.memoryFlags = 11;
        request.fileFlags = 0x47F;
        std::vector<tirelsim::OutputFile> files;
        // The maker's signature is the DLL's: a stand-in record here.
        tirelsim::BuildReading(
            state, tirelsim::Hardware(), request,
            [](const std::string&) { return std::string("EAD\r\n"); }, files);
    }
    return 0;
}
