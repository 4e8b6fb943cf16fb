#pragma once
// The system folder as the lookups of the printer DLLs use it.
#include <string>

// The system folder with a trailing separator.
std::string DiretorioSistemaComBarra();
// The system folder with a trailing separator on Windows of the NT line from
// version 6 on, on x86 or x64; on any other system "" (no folder: a file
// looked up there is not found).
std::string DiretorioSistemaPorVersao();
