#pragma once
// The system folder as the lookups of the printer DLLs use it, and the lookup
// of a file in a list of folders.
#include <string>
#include <vector>

// Folders where a DLL is looked for, in order; "" stands for no folder.
using TPastas = std::vector<std::string>;

// The system folder with a trailing separator.
std::string DiretorioSistemaComBarra();
// The system folder with a trailing separator on Windows of the NT line from
// version 6 on, on x86 or x64; on any other system "" (no folder: a file
// looked up there is not found).
std::string DiretorioSistemaPorVersao();
// The full name of the file in the first folder that holds it; "" when none does.
std::string ArquivoNasPastas(const TPastas& pastas, const std::string& nome);
