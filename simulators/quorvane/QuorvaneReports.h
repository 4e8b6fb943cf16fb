// The reports the simulated QuorMFD DLLs write from a memory image: of the
// detail tape (text, RTF, XML) and of the fiscal memory (text, RTF; complete
// or simplified). The text is Windows-1252 in lines of CR LF; the RTF is a
// document any word processor opens (the same lines in Courier New, titles
// in bold); the XML is written with pugixml and declares ISO-8859-1, so the
// Latin letters of the texts stay as they are. Pure logic: no Windows calls.
#pragma once

#include <string>

#include "QuorvaneImage.h"

namespace quorsim {

// What a report covers: the image it is read from, the part of it the range
// selects and the range as the report names it (RangeText).
struct ReportScope {
    const Image& image;
    fiscal::Selection selection;
    std::string range;
    bool signatureChecked = false;  // the image's signature was verified with the key given
};

// "TOTAL", "03/06/2025 A 05/06/2025", "COO 000001 A 000014 - USUÁRIO 01", "CRZ 000001 A 000003".
std::string RangeText(const DownloadRange& range);

enum class PageFormat { Text, Rtf };

// The detail tape: every document of the selection with its items,
// adjustments, payments and counters, then the selection's Z reductions with
// their totals.
std::string TapeReport(const ReportScope& scope, PageFormat format);
// The same as an XML document: <RelatorioMFD> with <ECF>, <Periodo>,
// <Documentos> (each <Documento> with its <Item>s and <Pagamento>s) and
// <ReducoesZ> (each <ReducaoZ> with its <Totalizador>s).
std::string TapeReportXml(const ReportScope& scope);
// The fiscal memory over the selection's Z reductions. Complete: each
// reduction with its counters and totalizers, then the memory's lists (users,
// basic-software versions, detail-tape devices, restarts). Simplified: one
// line per reduction and the period's totals by totalizer.
std::string FiscalMemoryReport(const ReportScope& scope, bool complete, PageFormat format);

}  // namespace quorsim
