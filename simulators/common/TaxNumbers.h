// The check digits of the numbers the fiscal files carry: the CNPJ and the
// CPF of the Receita Federal, São Paulo's inscrição estadual, the GTIN of a
// bar code and the access key of an electronic fiscal document. Each takes
// the number as its digits alone, as the files write them. Pure logic.
#pragma once

#include <string>

namespace fiscal {

// 14 digits, the last two the modulo-11 check digits of the twelve before them.
bool ValidCnpj(const std::string& digits);
// 11 digits, the last two the modulo-11 check digits of the nine before them.
bool ValidCpf(const std::string& digits);
// A buyer's number: a CPF of 11 digits or a CNPJ of 14.
bool ValidCpfOrCnpj(const std::string& digits);
// Whether the state's rule holds the IE: São Paulo's ("SP": 12 digits, the
// 9th and the 12th check digits) for an IE of São Paulo; an IE of another
// state is not held to any rule here.
bool ValidIe(const std::string& ie, const std::string& uf);
// A GTIN-8, -12, -13 or -14: its digits with the modulo-10 check digit last.
bool ValidGtin(const std::string& code);
// An electronic fiscal document's access key (CF-e, NF-e): 44 digits, the
// last the modulo-11 check digit of the others, the issuer's CNPJ (digits 7
// to 20) with its own.
bool ValidAccessKey(const std::string& key);

}  // namespace fiscal
