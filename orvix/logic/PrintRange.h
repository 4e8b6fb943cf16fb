#pragma once
// The ranges the print dialogs send to the printer, checked as typed: dates
// (any kind of DateText.h, sent as DDMMAAAA), CRZ numbers for the fiscal-memory
// reading and COO numbers for the detail tape (sent as typed). And the
// fiscal-memory reading's report type. No window needed.
#include <cstddef>
#include <string>

// The longest start or end a print dialog takes: its edits hold no more.
constexpr std::size_t kPrintFieldChars = 15;

struct PrintRange {
    std::string start, end;
};

// Each gives nullptr and fills `range`, or the message for the first field in error.
// A field longer than kPrintFieldChars is in error. Dates: both valid.
const char* CheckDateRange(const std::string& start, const std::string& end, PrintRange& range);
// CRZ: digits only, neither value 0 (an empty field counts as 0), the end not below the start.
const char* CheckCrzRange(const std::string& start, const std::string& end, PrintRange& range);
// COO: digits only (empty fields too); the rest is the printer's to judge.
const char* CheckCooRange(const std::string& start, const std::string& end, PrintRange& range);

// 4 by CRZ or 5 by dates, or-ed with 2 for the simplified reading, plus 12 for
// the mirror: 4 to 7 print, 16 to 19 write the mirror file.
int FiscalMemoryReportType(bool byCrz, bool simplified, bool mirror);
bool IsMirrorReport(int type);
