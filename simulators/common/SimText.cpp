#include "SimText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace simcommon {

std::string Field(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    // Fixed-width records and mirror lines must keep their shape whatever the text holds.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

std::string Ascii(const std::string& text) {
    // The letters of 0xC0 to 0xFF, in Windows-1252's order; a blank where none fits.
    static const char kLetters[] =
        "AAAAAAACEEEEIIII"
        "DNOOOOO OUUUUY  "
        "aaaaaaaceeeeiiii"
        "dnooooo ouuuuy y";
    std::string out = text;
    for (char& c : out) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) continue;
        c = byte >= 0xC0 ? kLetters[byte - 0xC0] : byte == 0xAA ? 'a' : byte == 0xBA ? 'o' : ' ';
    }
    return out;
}

std::string Digits(long long value, size_t width) {
    const bool negative = value < 0 && width > 1;
    const size_t room = negative ? width - 1 : width;
    std::string text = std::to_string(value);
    if (value < 0) text.erase(0, 1);
    if (text.size() > room) text = text.substr(text.size() - room);
    return (negative ? "-" : "") + std::string(room - text.size(), '0') + text;
}

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Money(long long cents) {
    char text[32];
    const long long magnitude = cents < 0 ? -cents : cents;
    std::snprintf(text, sizeof(text), "%s%lld,%02lld", cents < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return text;
}

int DaysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

bool ValidDate(const std::string& date) {
    if (date.size() != 8 || !AllDigits(date)) return false;
    const int day = std::stoi(date.substr(0, 2));
    const int month = std::stoi(date.substr(2, 2));
    const int year = std::stoi(date.substr(4, 4));
    return year >= 1 && day >= 1 && day <= DaysInMonth(month, year);
}

std::string DateKey(const std::string& date) {
    if (date.size() != 8) return std::string();
    return date.substr(4, 4) + date.substr(2, 2) + date.substr(0, 2);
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

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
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

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    for (const std::string& part : Split(text, ','))
        if (!Trim(part).empty()) items.push_back(Trim(part));
    return items;
}

std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

bool IsTrue(const std::string& value) { return value == "1" || Lower(value) == "true"; }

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

void FillText(char* target, size_t chars, const std::string& text) {
    if (!target || chars == 0) return;
    if (text.size() >= chars) {
        std::memcpy(target, text.data(), chars);
        return;
    }
    CopyBounded(target, text.size() + 1, text);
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

}  // namespace simcommon
