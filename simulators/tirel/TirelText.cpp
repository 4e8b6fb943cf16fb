#include "TirelText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tirelsim {

std::string Field(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    // Fixed-width records and mirror lines must keep their shape whatever the text holds.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

std::string Digits(long long value, size_t width) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() > width) return text.substr(text.size() - width);
    return std::string(width - text.size(), '0') + text;
}

std::string Centre(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    const size_t left = (width - text.size()) / 2;
    return Field(std::string(left, ' ') + text, width);
}

std::string Spread(const std::string& left, const std::string& right, size_t width) {
    if (left.size() + right.size() >= width) return Field(left + right, width);
    return left + std::string(width - left.size() - right.size(), ' ') + right;
}

std::string Money(long long cents) {
    char text[32];
    const long long magnitude = cents < 0 ? -cents : cents;
    std::snprintf(text, sizeof(text), "%s%lld,%02lld", cents < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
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

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

long long Counter(const std::string& text) {
    if (!AllDigits(text) || text.size() > 9) return -1;
    return std::stoll(text);
}

namespace {

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : days[month - 1];
}

}  // namespace

bool ValidDate(const std::string& date) {
    if (date.size() != 8 || !AllDigits(date)) return false;
    const int day = std::stoi(date.substr(0, 2));
    const int month = std::stoi(date.substr(2, 2));
    const int year = std::stoi(date.substr(4, 4));
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(month, year);
}

bool ValidTime(const std::string& time) {
    if (time.size() != 6 || !AllDigits(time)) return false;
    return std::stoi(time.substr(0, 2)) < 24 && std::stoi(time.substr(2, 2)) < 60 &&
           std::stoi(time.substr(4, 2)) < 60;
}

std::string DateKey(const std::string& date) {
    if (date.size() != 8) return std::string();
    return date.substr(4, 4) + date.substr(2, 2) + date.substr(0, 2);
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
        if (++day > DaysIn(month, year)) {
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

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

uint32_t Fnv1a(const std::string& data, uint32_t seed) {
    uint32_t hash = seed;
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

void CopyBounded(char* target, size_t capacity, const std::string& text) {
    if (!target || capacity == 0) return;
    const size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

}  // namespace tirelsim
