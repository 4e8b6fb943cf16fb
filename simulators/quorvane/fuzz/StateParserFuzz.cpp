// libFuzzer target: the state file parser of the simulated Quorvane printer.
// What it accepts must read back to itself.
//
// Built natively with libFuzzer from the window-free sources (quorvane_sim_model
// and the fiscal core); seeds in corpus/state.

#include <cstddef>
#include <cstdint>
#include <string>

#include "QuorvaneModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool withCheck : {true, false}) {
        quorsim::PrinterState state;
        if (quorsim::ParseState(text, state, withCheck)) continue;
        const std::string written = quorsim::SerializeState(state);
        quorsim::PrinterState again;
        if (quorsim::ParseState(written, again) || quorsim::SerializeState(again) != written)
            __builtin_trap();
    }
    return 0;
}
