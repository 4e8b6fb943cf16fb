// The whole SPED Fiscal file (EFD ICMS/IPI) around the ECF records of block C
// that BuildSped writes, with every record the guide makes mandatory: block 0
// with the taxpayer (0000), its establishment (0005), its accountant (0100),
// the units (0190) and items (0200) block C names and the remark of the fiscal
// entries (0460); block B without data; block E with the period's ICMS (E100,
// E110) owed on the ECF's sales (C490) and its obligation (E116) when there is
// ICMS to pay; blocks D, G, H and K without data; block 1 with its
// indicators (1010); block 9 with the count of every record (9900), of its own
// lines (9990) and of the file's (9999). The layout's version (COD_VER) is the
// one of the year the period begins in. Lines end in CR LF. Pure logic.
#pragma once

#include <string>

#include "FiscalFiles.h"

namespace fiscal {

// The accountant who keeps the taxpayer's books (0100).
struct SpedAccountant {
    std::string name, cpf, crc, cnpj, postcode, address, number, complement, district;
    std::string phone, fax, email, ibgeTown;
};

struct SpedFileOptions {
    SpedOptions sped;         // block C's profile and parameters (the UF among them)
    std::string name;         // NOME of 0000; empty: the identity's user
    std::string ibgeTown;     // COD_MUN of 0000: the town's IBGE code, 7 digits
    std::string taxProfile;   // IND_PERFIL of 0000: "A", "B" or "C"
    SpedAccountant accountant;
};

std::string BuildSpedFile(const FileSource& source, const SpedFileOptions& options);

}  // namespace fiscal
