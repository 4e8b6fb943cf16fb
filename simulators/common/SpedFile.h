// The whole SPED Fiscal file (EFD ICMS/IPI) around the ECF records of block C
// that BuildSped writes: block 0 with the taxpayer (0000) and the units (0190)
// and items (0200) block C names; block E with the period's ICMS (E100, E110)
// owed on the ECF's sales (C490); blocks D, G, H, K and 1 without movement;
// block 9 with the count of every record (9900), of its own lines (9990) and
// of the file's (9999). Lines end in CR LF. Pure logic.
#pragma once

#include <string>

#include "FiscalFiles.h"

namespace fiscal {

struct SpedFileOptions {
    SpedOptions sped;         // block C's profile and parameters (the UF among them)
    std::string name;         // NOME of 0000; empty: the identity's user
    std::string ibgeTown;     // COD_MUN of 0000: the town's IBGE code, 7 digits
    std::string taxProfile;   // IND_PERFIL of 0000: "A", "B" or "C"
};

std::string BuildSpedFile(const FileSource& source, const SpedFileOptions& options);

}  // namespace fiscal
