/*
 * Reads and writes the text forms of dates and real numbers. A date is parsed by fixed character
 * positions: year at 0–3, month at 5–6, day at 8–9, then optionally hour, minute and second at 11,
 * 14 and 17. It is checked against the calendar before it becomes a day serial. Writing a date
 * decodes the serial into parts and prints them in the same layout.
 */
#include "ValueText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/Values.h"

namespace valuetext {

namespace {

// The number of `count` digits at text[at]; -1 when they are not all digits.
int DigitsAt(const std::string& text, size_t at, size_t count) {
    // The length check comes first, so a short text gives −1 instead of reading past its end.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// True when the text ends at `at`, or continues with a point and at least one digit up to its end.
// "…:00.5" passes, while "…:00." and "…:00Z" fail.
bool FractionAt(const std::string& text, size_t at) {
    if (at == text.size()) return true;
    if (text[at] != '.' || at + 1 == text.size()) return false;
    for (size_t i = at + 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

bool ParseDateText(const std::string& text, double& serial) {
    TDateParts p;
    p.year = DigitsAt(text, 0, 4);
    p.month = DigitsAt(text, 5, 2);
    p.day = DigitsAt(text, 8, 2);
    // The digit checks at 5 and 8 have already shown the text is at least 10 characters long, so
    // reading text[4] and text[7] stays in bounds.
    if (p.year < 0 || p.month < 0 || p.day < 0 || text[4] != '-' || text[7] != '-') return false;
    if (text.size() > 10) {
        if (text[10] != ' ' && text[10] != 'T') return false;
        p.hour = DigitsAt(text, 11, 2);
        p.minute = DigitsAt(text, 14, 2);
        if (p.hour < 0 || p.minute < 0 || text[13] != ':') return false;
        // Seconds are optional: a 16-character text stops here, with second left as TDateParts
        // sets it.
        if (text.size() > 16) {
            p.second = DigitsAt(text, 17, 2);
            if (p.second < 0 || text[16] != ':' || !FractionAt(text, 19)) return false;
        }
    }
    if (!ValidDateParts(p)) return false;
    serial = EncodeDateSerial(p);
    return true;
}

std::string DateText(double serial) {
    const TDateParts p = DecodeDateSerial(serial);
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buffer;
}

bool ParseReal(const std::string& text, double& value) {
    // strtod would skip leading blanks, so they are refused first. The end check then refuses
    // trailing characters, and the errno and finiteness checks refuse out-of-range numbers and
    // "inf" or "nan".
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace valuetext
