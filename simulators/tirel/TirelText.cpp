#include "TirelText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tirelsim {

std::string Centre(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    const size_t left = (width - text.size()) / 2;
    return Field(std::string(left, ' ') + text, width);
}

std::string Spread(const std::string& left, const std::string& right, size_t width) {
    if (left.size() + right.size() >= width) return Field(left + right, width);
    return left + std::string(width - left.size() - right.size(), ' ') + right;
}

std::string Quantity(long long thousandths) {
    const long long magnitude = thousandths < 0 ? -thousandths : thousandths;
    char text[40];
    std::snprintf(text, sizeof(text), "%s%lld,%03lld", thousandths < 0 ? "-" : "",
                  magnitude / 1000, magnitude % 1000);
    return text;
}

bool ParseDecimal(const std::string& text, int decimals, long long& value) {
    long long whole = 0;
    long long fraction = 0;
    int fractionDigits = 0;
    bool seenSeparator = false;
    bool seenDigit = false;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (seenSeparator) return false;
            seenSeparator = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            seenDigit = true;
            if (!seenSeparator) {
                if (whole > 100000000000LL) return false;
                whole = whole * 10 + (c - '0');
            } else if (fractionDigits < decimals) {
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            }
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    for (int i = fractionDigits; i < decimals; ++i) fraction *= 10;
    value = whole * scale + fraction;
    return true;
}

long long ScaledShare(long long amount, long long part, long long whole) {
    if (whole <= 0 || amount <= 0 || part <= 0) return 0;
    // part = high * 2^20 + low keeps every product below 2^61.
    const long long high = part >> 20, low = part & 0xFFFFF;
    const long long upper = high * amount;
    return ((upper / whole) << 20) + (((upper % whole) << 20) + low * amount) / whole;
}

long long Counter(const std::string& text) {
    if (!AllDigits(text) || text.size() > 9) return -1;
    return std::stoll(text);
}

bool ValidTime(const std::string& time) {
    if (time.size() != 6 || !AllDigits(time)) return false;
    return std::stoi(time.substr(0, 2)) < 24 && std::stoi(time.substr(2, 2)) < 60 &&
           std::stoi(time.substr(4, 2)) < 60;
}

std::string SlashDate(const std::string& date) {
    if (date.size() != 8) return date;
    return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 4);
}

std::string ColonTime(const std::string& time) {
    if (time.size() != 6) return time;
    return time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2);
}

std::string AddSeconds(const std::string& clock, int seconds) {
    if (clock.size() != 14 || !ValidDate(clock.substr(0, 8))) return clock;
    int day = std::stoi(clock.substr(0, 2));
    int month = std::stoi(clock.substr(2, 2));
    int year = std::stoi(clock.substr(4, 4));
    long total = std::stol(clock.substr(8, 2)) * 3600 + std::stol(clock.substr(10, 2)) * 60 +
                 std::stol(clock.substr(12, 2)) + seconds;
    while (total >= 86400) {
        total -= 86400;
        if (++day > DaysInMonth(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    if (total < 0) total = 0;
    return Digits(day, 2) + Digits(month, 2) + Digits(year, 4) + Digits(total / 3600, 2) +
           Digits(total / 60 % 60, 2) + Digits(total % 60, 2);
}

}  // namespace tirelsim
