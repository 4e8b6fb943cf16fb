// The text helpers of the simulated printer's mirrors; the ones every
// simulated printer uses (fields, money, dates, the clock ...) come from SimText.h.
#pragma once

#include <cstddef>
#include <string>

#include "SimText.h"

namespace tirelsim {

using simcommon::AddSeconds;
using simcommon::AllDigits;
using simcommon::ColonTime;
using simcommon::CopyBounded;
using simcommon::Counter;
using simcommon::DateKey;
using simcommon::DaysInMonth;
using simcommon::Digits;
using simcommon::EqualNoCase;
using simcommon::Field;
using simcommon::Fnv1a;
using simcommon::Money;
using simcommon::ParseDecimal;
using simcommon::Quantity;
using simcommon::ScaledShare;
using simcommon::SlashDate;
using simcommon::Split;
using simcommon::Upper;
using simcommon::ValidDate;
using simcommon::ValidTime;

// Centred in width (cut when longer).
std::string Centre(const std::string& text, size_t width);
// Text on the left, text on the right, blanks between, exactly width wide.
std::string Spread(const std::string& left, const std::string& right, size_t width);

}  // namespace tirelsim
