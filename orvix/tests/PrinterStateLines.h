#pragma once
// The printer state dialog's texts for tests: its lines as the dialog shows
// them, and state texts with two chosen words.
#include <string>

namespace orvixtest {

// Port lines.
inline const char kUsb[] = "Impressora na porta: USB \r\n";
inline const char kCom3[] = "Impressora na porta: COM3 a 9600 bps  \r\n";
// The simulated printer's clock.
inline const char kClock[] = "Data/hora da impressora: 15/03/2024  09:00:00 \r\n\r\n";
inline const char kOnline[] = "Impressora Online \r\n";
// The fiscalised printer's first lines, whatever its period and document.
inline const char kFiscalised[] =
    "Modo fiscalizado \r\nModo de operação normal \r\nMemória Fiscal em operação normal \r\n";

// A state text with these two words, and distinct other sub-fields.
inline std::string Status(const char* printerWord, const char* fiscalWord) {
    return std::string("0012") + "0001" + printerWord + fiscalWord + "0003";
}

}  // namespace orvixtest
