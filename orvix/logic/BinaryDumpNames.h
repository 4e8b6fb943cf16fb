#pragma once
// The binary dumps of the printer's memories, without windows.h. A dump is
// written beside its target first (TemporaryBesideTarget, OutputNames.h).
#include "OutputNames.h"

// The two memories a dump saves.
enum class DumpMemory { Fiscal, DetailTape };
