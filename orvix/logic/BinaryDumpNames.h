#pragma once
// What a binary dump of a printer memory is called, without windows.h.
#include <string>

// The two memories a dump saves.
enum class DumpMemory { Fiscal, DetailTape };

// Where the DLL writes a dump for `target`: beside it, under a name of our own,
// so that the dump replaces the target only once it is complete.
std::string DumpTemporaryPath(const std::string& target);
