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

}  // namespace simcommon
