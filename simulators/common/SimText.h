// Text helpers shared by the simulated printers: fixed-width fields, digits,
// money, quantities, dates and the printer clock (DDMMAAAAHHMMSS), case,
// lists, hashing and the one bounded copy into a caller's buffer.
// Pure logic: no Windows calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simcommon {

// Left-aligned, padded with blanks or cut to width; control characters become blanks.
std::string Field(const std::string& text, size_t width);
// Windows-1252 text in ASCII, as the official fixed-width layouts write it:
// accented letters without their accents (ª and º as a and o), every other
// character beyond ASCII a blank.
std::string Ascii(const std::string& text);
// Right-aligned digits padded with zeros; keeps the last width digits. A
// negative value keeps its "-" in front, in place of the first digit.
std::string Digits(long long value, size_t width);
bool AllDigits(const std::string& text);
// 1234 -> "12,34".
std::string Money(long long cents);

// Dates as DDMMAAAA.
int DaysInMonth(int month, int year);
bool ValidDate(const std::string& ddmmaaaa);
// "AAAAMMDD", for ordering and for the official records.
std::string DateKey(const std::string& ddmmaaaa);

// "12,34", "12.34", "12" -> value with the given decimals; false when not a number.
bool ParseDecimal(const std::string& text, int decimals, long long& value);
// 1500 thousandths -> "1,500"; a negative value keeps its sign.
std::string Quantity(long long thousandths);
// floor(amount * part / whole), exact for 0 <= amount, whole < 2^40 and 0 <= part <= whole.
long long ScaledShare(long long amount, long long part, long long whole);
// Decimal value of a text of 1..9 digits; -1 otherwise.
long long Counter(const std::string& text);

bool ValidTime(const std::string& hhmmss);
// "dd/mm/aaaa" of a DDMMAAAA date.
std::string SlashDate(const std::string& ddmmaaaa);
// "hh:mm:ss".
std::string ColonTime(const std::string& hhmmss);
// The clock text moved forward by seconds (days and months roll over).
std::string AddSeconds(const std::string& clock, int seconds);

bool EqualNoCase(const std::string& a, const std::string& b);
std::string Upper(std::string text);
std::string Lower(std::string text);
// Without leading and trailing blanks, tabs and carriage returns.
std::string Trim(const std::string& text);
std::vector<std::string> Split(const std::string& text, char separator);
// Comma-separated items, trimmed, empty ones dropped.
std::vector<std::string> SplitList(const std::string& text);
// A whole decimal number (sign allowed); nullopt for anything else.
std::optional<int> ParseInt(const std::string& text);
// "1" or "true" (any case).
bool IsTrue(const std::string& value);

uint32_t Fnv1a(const std::string& data, uint32_t seed = 2166136261u);

// Writes at most capacity bytes: the text, cut if needed, and its terminator.
void CopyBounded(char* target, size_t capacity, const std::string& text);
// Fills a caller's text of `chars` characters (its terminator after them is the
// caller's): the text cut to chars, with a terminator only when it is shorter.
void FillText(char* target, size_t chars, const std::string& text);

}  // namespace simcommon
