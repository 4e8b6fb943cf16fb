#pragma once
// Brazilian conventions (R$, "1.234,56", dd/mm/yyyy), whatever the system's,
// for as long as the object lives: what tests of formatted values assume.
#include <data/Formats.h>

class BrazilianFormats {
public:
    BrazilianFormats() : saved_(FormatSettings()) {
        TFormatSettings& s = FormatSettings();
        s.CurrencyString = "R$";
        s.CurrencyFormat = 2;
        s.NegCurrFormat = 9;
        s.CurrencyDecimals = 2;
        s.ThousandSeparator = '.';
        s.DecimalSeparator = ',';
        s.DateSeparator = '/';
        s.TimeSeparator = ':';
    }
    ~BrazilianFormats() { FormatSettings() = saved_; }
    BrazilianFormats(const BrazilianFormats&) = delete;
    BrazilianFormats& operator=(const BrazilianFormats&) = delete;

private:
    TFormatSettings saved_;
};
