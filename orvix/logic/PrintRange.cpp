/*
 * Checks the print dialogs' typed ranges and builds the fiscal-memory report type. Each check
 * stops at the first field in error and returns its message. Dates go through ConvertDate into the
 * printer's form, while CRZ and COO texts go into range as typed.
 */
#include "PrintRange.h"

#include "DateText.h"

namespace {

// Only '0' to '9' (an empty text passes): a byte of an accented letter is no digit.
bool AllDigits(const std::string& text) {
    // Rejecting anything past 15 characters also keeps Value within 64 bits, since 15 digits stay
    // below 10^15.
    if (text.size() > kPrintFieldChars) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of at most kPrintFieldChars digits, which a 64-bit number holds.
unsigned long long Value(const std::string& digits) {
    unsigned long long value = 0;
    for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

bool ToPrinterDate(const std::string& typed, std::string& date) {
    // The buffer is sized for the longest accepted field plus a terminator and is zero-filled, so
    // the copy needs no terminator of its own. ConvertDate then rewrites it in place.
    char text[kPrintFieldChars + 1] = {};
    if (typed.size() > kPrintFieldChars) return false;
    typed.copy(text, typed.size());
    if (!ConvertDate(text, sizeof(text))) return false;
    date = text;
    return true;
}

}  // namespace

const char* CheckDateRange(const std::string& start, const std::string& end, PrintRange& range) {
    if (!ToPrinterDate(start, range.start)) return "O campo INÍCIO não contém um Data Válida.";
    if (!ToPrinterDate(end, range.end)) return "O campo FIM não contém uma Data válida.";
    return nullptr;
}

const char* CheckCrzRange(const std::string& start, const std::string& end, PrintRange& range) {
    if (!AllDigits(start)) return "O campo INÍCIO não contém um CRZ.";
    if (!AllDigits(end)) return "O campo FIM não contém um CRZ.";
    if (Value(start) == 0 || Value(end) == 0) return "O valor do CRZ tem que ser diferente de zero.";
    // The values are compared as numbers, not as texts: start "12" with end "9" is refused, even
    // though "9" sorts after "12".
    if (Value(end) < Value(start)) return "O CRZ do campo FIM não pode ser menor que o do campo INÍCIO.";
    range = {start, end};
    return nullptr;
}

const char* CheckCooRange(const std::string& start, const std::string& end, PrintRange& range) {
    if (!AllDigits(start)) return "O campo INÍCIO não contém um COO.";
    if (!AllDigits(end)) return "O campo FIM não contém um COO.";
    range = {start, end};
    return nullptr;
}

int FiscalMemoryReportType(bool byCrz, bool simplified, bool mirror) {
    // By dates, simplified, with the mirror: (5 | 2) + 12 = 19, and 19 & 0x10 is set, so
    // IsMirrorReport holds. Without the mirror, the values 4 to 7 never reach 0x10.
    return ((byCrz ? 4 : 5) | (simplified ? 2 : 0)) + (mirror ? 12 : 0);
}

bool IsMirrorReport(int type) { return (type & 0x10) != 0; }
