/*
 * Converts decimal text to an int, accepting leading spaces and one sign, and throws EConvertError
 * for anything else or for a value outside the int range.
 */
#include "forms/SysUtils.h"

int StrToInt(const std::string& text) {
    const long long limit = 2147483648LL;  // one past INT32_MAX: INT32_MIN's magnitude
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t firstDigit = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The break stops the accumulation once a value already exceeds the magnitude of
        // INT32_MIN, so long digit strings cannot overflow long long. The trailing-digit check
        // below then rejects them.
        if (value > limit) break;
    }
    // This rejects text with no digits, such as "" or "-", and text with anything after the
    // digits, such as "12 ". It also rejects values out of range: "2147483648" gives a value equal
    // to limit, which is allowed only when negative.
    if (i == firstDigit || i != text.size() || value > (negative ? limit : limit - 1))
        throw EConvertError("'" + text + "' não é um valor inteiro válido");
    return static_cast<int>(negative ? -value : value);
}
