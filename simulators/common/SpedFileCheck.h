// Reads a whole SPED Fiscal file (EFD ICMS/IPI) back as the tax office's
// validator would, by its own reading of the layout guide, and gives the
// faults it finds (one text each; empty when everything holds). Pure logic.
#pragma once

#include <string>

#include "FiscalCheck.h"

namespace fiscal {

// - 0000 first and 9999 last; the blocks in the guide's order (0, B, C, D,
//   E, G, H, K, 1, 9), each opened by its x001 and closed by its x990, which
//   counts the block's lines, x001's indicator "0" for a block with data and
//   "1" for one without;
// - the records every file has (0000, 0001, 0005, 0100, 0990, each block's
//   opening and closing, E100 with its E110, 1010, 9900, 9990, 9999), each
//   once where the guide says so;
// - 0000: its period (DT_INI not after DT_FIN, real dates), the layout's
//   version (COD_VER) of the year the period begins in, a CNPJ with its
//   check digits, a UF of two letters and an IE by its rule (São Paulo's
//   for SP), COD_MUN of 7 digits, IND_PERFIL A, B or C; every C405 day inside
//   the period, and E100's period the same; every CF-e key of C465 issued by
//   0000's CNPJ;
// - 0005 with the establishment's name, CEP, street and district; 0100 with
//   the accountant's name, CPF (check digits), CRC, e-mail and COD_MUN, a
//   CNPJ with its check digits when there is one;
// - every item of C425, C470 and C495 declared once in 0200, whose COD_BARRA
//   is a GTIN with its check digit or nothing, and every unit of 0200, C425,
//   C470 and C495 in 0190; every remark code of C490 declared once in 0460;
// - E110: the debits are the ICMS of the ECF's analytic records (C490), and
//   the balance and what is to pay follow from its own columns; its ICMS to
//   pay and special debits are the obligations of E116, which name their
//   origin, due date, revenue code and the file's month;
// - 1010's indicators "S" or "N", as many as the layout's version has;
// - block 9: one 9900 per record type with its count (9900, 9990 and 9999
//   among them), 9990 the lines of block 9, 9999 the lines of the file;
// - block C held to CheckSped with the profile and the UF of 0000.
Faults CheckSpedFile(const std::string& content, const std::string& profileText = std::string());

}  // namespace fiscal
