#pragma once
// The names of the CAT 52 files, one a day: the maker's code and the model's
// character from the printer's model, the end of its serial number, a ".",
// and the day, month and year, one character each. The model and the serial
// come from an image file: only the model table and the serial's letters and
// digits reach the name, so nothing of the file can make it a path. No window here.
#include <string>

#include "Datas.h"

// The name given for a model the rule does not know (or a serial without a
// letter or digit): no file of that printer can be named.
constexpr char kNomeCAT52Incompativel[] = "_";

// One character of a date's number: 0 to 9 that digit, 10 to 31 "A" to "V",
// any other number "@".
char encodeDateCAT52(int numero);

// The serial's part of the name: its letters and digits (ASCII), the last
// five of them (all when fewer).
std::string SerieCAT52(const std::string& serie);

// The day's file name, without folder: maker code, model character, serial
// part, ".", then the day, month and two-digit year encoded ("QR510FI",
// "...12345", 13 December 2026 give "QVD12345.DCQ"). The model and the serial
// are taken as the DLL gives them, padded with blanks; the model is compared
// without those, case included. kNomeCAT52Incompativel when the model is none
// of the table's or the serial part is empty.
std::string NomeArquivoCAT52(const std::string& modelo, const std::string& serie, const DataHora& dia);
