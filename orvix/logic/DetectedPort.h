#pragma once
// The printer's port found by the DLL's auto-detection, for every caller that
// opens the port wherever the printer is attached.
#include <cstddef>

// TIREL_Serial_Abrir_PortaAD's two texts, zeroed before the call.
constexpr std::size_t kDetectedSpeedSize = 12;
constexpr std::size_t kDetectedPortSize = 16;

struct DetectedPort {
    char szSpeed[kDetectedSpeedSize];  // bit/s, as a decimal text
    char szPort[kDetectedPortSize];    // the COM number as a decimal text; "0" for USB
};
