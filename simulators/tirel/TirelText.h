// Small text helpers of the simulated printer: money, dates (DDMMAAAA), the
// printer clock (DDMMAAAAHHMMSS); the ones every simulated printer uses
// (fixed-width fields, bounded copies ...) come from SimText.h.
#pragma once

#include <cstddef>
#include <string>

#include "SimText.h"

namespace tirelsim {

using simcommon::AllDigits;
using simcommon::CopyBounded;
using simcommon::DateKey;
using simcommon::DaysInMonth;
using simcommon::Digits;
using simcommon::EqualNoCase;
using simcommon::Field;
using simcommon::Fnv1a;
using simcommon::Money;
using simcommon::Split;
using simcommon::Upper;
using simcommon::ValidDate;

// Centred in width (cut when longer).
std::string Centre(const std::string& text, size_t width);
// Text on the left, text on the right, blanks between, exactly width wide.
std::string Spread(const std::string& left, const std::string& right, size_t width);

// "12,34", "12.34", "12" -> value with the given decimals; false when not a number.
bool ParseDecimal(const std::string& text, int decimals, long long& value);
// 1500 thousandths -> "1,500"; a negative value keeps its sign.
std::string Quantity(long long thousandths);
// floor(amount * part / whole), exact for 0 <= amount, whole < 2^40 and 0 <= part <= whole.
long long ScaledShare(long long amount, long long part, long long whole);
// Decimal value of a text of 1..9 digits; -1 otherwise.
long long Counter(const std::string& text);

bool ValidTime(const std::string& hhmmss);
// "dd/mm/aaaa".
std::string SlashDate(const std::string& ddmmaaaa);
// "hh:mm:ss".
std::string ColonTime(const std::string& hhmmss);
// The clock text moved forward by seconds (days and months roll over).
std::string AddSeconds(const std::string& clock, int seconds);

}  // namespace tirelsim
