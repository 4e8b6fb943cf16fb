// Reads a whole SPED Fiscal file (EFD ICMS/IPI) back as the tax office's
// validator would, by its own reading of the layout guide, and gives the
// faults it finds (one text each; empty when everything holds). Pure logic.
#pragma once

#include <string>

#include "FiscalCheck.h"

namespace fiscal {

// - 0000 first and 9999 last; the blocks in the guide's order (0, C, D, E,
//   G, H, K, 1, 9), each opened by its x001 and closed by its x990, which
//   counts the block's lines;
// - 0000: its period (DT_INI not after DT_FIN, real dates), CNPJ of 14
//   digits, a UF of two letters, COD_MUN of 7 digits, IND_PERFIL A, B or C;
//   every C405 day inside the period, and E100's period the same;
// - every item of C425, C470 and C495 declared once in 0200, and every
//   unit of 0200, C425, C470 and C495 in 0190;
// - E110: the debits are the ICMS of the ECF's analytic records (C490), and
//   the balance and what is to pay follow from its own columns;
// - block 9: one 9900 per record type with its count (9900, 9990 and 9999
//   among them), 9990 the lines of block 9, 9999 the lines of the file;
// - block C held to CheckSped with the profile and the UF of 0000.
Faults CheckSpedFile(const std::string& content, const std::string& profileText = std::string());

}  // namespace fiscal
