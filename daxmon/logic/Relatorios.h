#pragma once
// The rules of the report windows: the extension of each report kind and the
// range texts of the fiscal-memory reports. No window here.
#include <string>

// The report kinds as the detail-tape report window numbers them: its save
// chooser's entries on families 1 and 2. Family 3 has the text and, in the
// place of the RTF kind, the SQLite database.
enum TTipoRelatorio { kRelatorioTexto = 1, kRelatorioRtf = 2, kRelatorioMdb = 3, kRelatorioXml = 4 };

// The extension (without its ".") of a report of the kind: "txt", "rtf",
// "mdb", "xml"; on family 3 "txt" for the text kind and "sqlite" for any other.
std::string ExtensaoRelatorio(bool familia3, int tipo);

// A CRZ as the fiscal-memory reports take it: the last six characters of
// "000000" followed by the text ("7" gives "000007", "" gives "000000").
std::string CrzComZeros(const std::string& texto);
// The reading's kind: "d" by dates, "c" by CRZ; upper case for the complete reading.
std::string TipoLeituraMF(bool porData, bool completa);
