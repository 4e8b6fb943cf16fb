#pragma once
// How values are shown: the system's conventions (currency, separators) and
// the format patterns of dates and numbers that fields and programs use.
#include <cstdint>
#include <string>

// The conventions of the user's system, read once from it; a program or a
// test may change them, and what is formatted afterwards follows.
struct TFormatSettings {
    std::string CurrencyString = "$";
    // Where the symbol goes: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // Negative amounts: the sixteen layouts of the system's setting (0 "($1)", 1 "-$1" ... 15 "(1 $)").
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
};
TFormatSettings& FormatSettings();

// A date and time by a pattern: d dd (day), m mm (month; minutes right
// after an hour), yy, yyyy (and yyy) (year), h hh, n nn (minutes), s ss,
// "/" and ":" the separators of the settings, text in quotes as it is, every
// other character as it is.
std::string FormatDateTime(const std::string& pattern, double serial);

// A number by a pattern of "0" (a digit always shown), "#" (a digit shown
// when needed), one "." (the decimal separator of the settings) and "," (thousands
// grouped); characters before and after the digits are shown as they are
// ("R$ 0.00"). The value is exact: `value` units of 10^-scale, rounded half away from zero.
std::string FormatDecimal(const std::string& pattern, int64_t value, int scale);
std::string FormatFloat(const std::string& pattern, double value);

// An amount of money (ten-thousandths) in the system's currency format.
std::string CurrencyText(int64_t tenThousandths);
