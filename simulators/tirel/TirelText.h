// Small text helpers of the simulated printer: fixed-width fields, money,
// dates (DDMMAAAA), the printer clock (DDMMAAAAHHMMSS) and bounded copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tirelsim {

// Left-aligned, padded with blanks or cut to width; control characters become blanks.
std::string Field(const std::string& text, size_t width);
// Right-aligned digits padded with zeros; keeps the last width digits.
std::string Digits(long long value, size_t width);
// Centred in width (cut when longer).
std::string Centre(const std::string& text, size_t width);
// Text on the left, text on the right, blanks between, exactly width wide.
std::string Spread(const std::string& left, const std::string& right, size_t width);

// 1234 -> "12,34".
std::string Money(long long cents);
// "12,34", "12.34", "12" -> value with the given decimals; false when not a number.
bool ParseDecimal(const std::string& text, int decimals, long long& value);
bool AllDigits(const std::string& text);
// Decimal value of a text of 1..9 digits; -1 otherwise.
long long Counter(const std::string& text);

bool ValidDate(const std::string& ddmmaaaa);
bool ValidTime(const std::string& hhmmss);
// "AAAAMMDD" of a DDMMAAAA date, for ordering and for the official records.
std::string DateKey(const std::string& ddmmaaaa);
// "dd/mm/aaaa".
std::string SlashDate(const std::string& ddmmaaaa);
// "hh:mm:ss".
std::string ColonTime(const std::string& hhmmss);
// The clock text moved forward by seconds (days and months roll over).
std::string AddSeconds(const std::string& clock, int seconds);

bool EqualNoCase(const std::string& a, const std::string& b);
std::string Upper(std::string text);
std::vector<std::string> Split(const std::string& text, char separator);

uint32_t Fnv1a(const std::string& data, uint32_t seed = 2166136261u);

// Writes at most capacity bytes: the text, cut if needed, and its terminator.
void CopyBounded(char* target, size_t capacity, const std::string& text);

}  // namespace tirelsim
