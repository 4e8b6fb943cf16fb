#include "data/Formats.h"

#include <windows.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/Values.h"

namespace {

// What a locale setting holds, or `fallback` when the system gives nothing.
std::string LocaleText(LCTYPE what, const std::string& fallback) {
    char text[32] = {};
    const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, what, text, sizeof(text));
    return length > 1 ? std::string(text, static_cast<size_t>(length - 1)) : fallback;
}

int LocaleNumber(LCTYPE what, int fallback, int highest) {
    const std::string text = LocaleText(what, std::string());
    int64_t value = 0;
    return ParseInteger(text, value) && value >= 0 && value <= highest ? static_cast<int>(value) : fallback;
}

char LocaleChar(LCTYPE what, char fallback) {
    const std::string text = LocaleText(what, std::string());
    return text.size() == 1 ? text[0] : fallback;
}

TFormatSettings SystemSettings() {
    TFormatSettings s;
    s.CurrencyString = LocaleText(LOCALE_SCURRENCY, s.CurrencyString);
    s.CurrencyFormat = LocaleNumber(LOCALE_ICURRENCY, s.CurrencyFormat, 3);
    s.NegCurrFormat = LocaleNumber(LOCALE_INEGCURR, s.NegCurrFormat, 15);
    s.CurrencyDecimals = LocaleNumber(LOCALE_ICURRDIGITS, s.CurrencyDecimals, 9);
    s.ThousandSeparator = LocaleChar(LOCALE_STHOUSAND, s.ThousandSeparator);
    s.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, s.DecimalSeparator);
    s.DateSeparator = LocaleChar(LOCALE_SDATE, s.DateSeparator);
    s.TimeSeparator = LocaleChar(LOCALE_STIME, s.TimeSeparator);
    return s;
}

std::string Padded(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof(text), "%0*d", width, value);
    return text;
}

// The digits of an integer, grouped by thousands when `separator` is not 0.
std::string IntegerDigits(uint64_t value, int minimum, char separator) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<size_t>(minimum)) digits.insert(0, minimum - digits.size(), '0');
    if (value == 0 && minimum == 0) digits.clear();
    if (!separator) return digits;
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

uint64_t PowerOfTen(int exponent) {
    uint64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

// |value| * 10^-scale as a number of 10^-decimals units, rounded half away from zero.
uint64_t Rescaled(int64_t value, int scale, int decimals) {
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (scale > decimals) {
        const uint64_t divisor = PowerOfTen(scale - decimals);
        return magnitude / divisor + (magnitude % divisor >= (divisor + 1) / 2 ? 1 : 0);
    }
    return magnitude * PowerOfTen(decimals - scale);
}

struct NumberPattern {
    std::string prefix, suffix;
    int integerZeros = 0;
    int minDecimals = 0, maxDecimals = 0;
    bool thousands = false;
};

const int kMostDecimals = 8;

NumberPattern ParsePattern(const std::string& pattern) {
    NumberPattern p;
    auto placeholder = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    size_t first = 0;
    while (first < pattern.size() && !placeholder(pattern[first])) ++first;
    size_t last = first;
    while (last < pattern.size() && placeholder(pattern[last])) ++last;
    p.prefix = pattern.substr(0, first);
    p.suffix = pattern.substr(last);
    bool decimals = false;
    for (size_t i = first; i < last; ++i) {
        const char c = pattern[i];
        if (c == '.') {
            decimals = true;
        } else if (!decimals) {
            p.integerZeros += c == '0';
            p.thousands = p.thousands || c == ',';
        } else if (c == '0' || c == '#') {
            p.maxDecimals += 1;
            if (c == '0') p.minDecimals = p.maxDecimals;
        }
    }
    if (p.maxDecimals > kMostDecimals) p.maxDecimals = kMostDecimals;
    if (p.minDecimals > p.maxDecimals) p.minDecimals = p.maxDecimals;
    return p;
}

// The digits of a magnitude in units of 10^-decimals: integer part, separator, decimals (trimmed to `keep`).
std::string Digits(uint64_t units, int decimals, int keep, int integerMinimum, char thousands) {
    const uint64_t scale = PowerOfTen(decimals);
    std::string text = IntegerDigits(units / scale, integerMinimum, thousands);
    std::string fraction = decimals ? std::to_string(units % scale + scale).substr(1) : std::string();
    while (static_cast<int>(fraction.size()) > keep && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += FormatSettings().DecimalSeparator + fraction;
    if (text.empty()) text = "0";
    return text;
}

}  // namespace

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = SystemSettings();
    return settings;
}

std::string FormatDateTime(const std::string& pattern, double serial) {
    const TDateParts p = DecodeDateSerial(serial);
    const TFormatSettings& s = FormatSettings();
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const size_t close = pattern.find(c, i + 1);
            const size_t end = close == std::string::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end == pattern.size() ? end : end + 1;
            continue;
        }
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t count = 1;
        while (i + count < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + count])) == lower)
            ++count;
        const int width = count >= 2 ? 2 : 1;
        switch (lower) {
            case 'd':
                out += Padded(p.day, width);
                break;
            case 'm':
                out += Padded(afterHour ? p.minute : p.month, width);
                break;
            case 'y':
                out += count <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
                break;
            case 'h':
                out += Padded(p.hour, width);
                break;
            case 'n':
                out += Padded(p.minute, width);
                break;
            case 's':
                out += Padded(p.second, width);
                break;
            case '/':
                out.append(count, s.DateSeparator);
                break;
            case ':':
                out.append(count, s.TimeSeparator);
                break;
            default:
                out.append(pattern, i, count);
                break;
        }
        if (std::isalpha(static_cast<unsigned char>(lower))) afterHour = lower == 'h';
        i += count;
    }
    return out;
}

std::string FormatDecimal(const std::string& pattern, int64_t value, int scale) {
    const NumberPattern p = ParsePattern(pattern);
    const uint64_t units = Rescaled(value, scale, p.maxDecimals);
    const std::string digits = Digits(units, p.maxDecimals, p.minDecimals, p.integerZeros,
                                      p.thousands ? FormatSettings().ThousandSeparator : '\0');
    return (value < 0 && units != 0 ? "-" : "") + p.prefix + digits + p.suffix;
}

std::string FormatFloat(const std::string& pattern, double value) {
    const int decimals = ParsePattern(pattern).maxDecimals;
    const double scaled = std::round(value * static_cast<double>(PowerOfTen(decimals)));
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return value < 0 ? "-INF" : "INF";
    return FormatDecimal(pattern, static_cast<int64_t>(scaled), decimals);
}

std::string CurrencyText(int64_t tenThousandths) {
    static const char* const kPositive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const kNegative[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                            "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const TFormatSettings& s = FormatSettings();
    const int decimals = s.CurrencyDecimals > kMostDecimals ? kMostDecimals : s.CurrencyDecimals;
    const uint64_t units = Rescaled(tenThousandths, 4, decimals);
    const std::string number = Digits(units, decimals, decimals, 1, s.ThousandSeparator);
    const bool negative = tenThousandths < 0 && units != 0;
    const std::string layout = negative ? kNegative[s.NegCurrFormat & 15] : kPositive[s.CurrencyFormat & 3];
    std::string out;
    for (char c : layout) {
        if (c == '$')
            out += s.CurrencyString;
        else if (c == '1')
            out += number;
        else
            out += c;
    }
    return out;
}
