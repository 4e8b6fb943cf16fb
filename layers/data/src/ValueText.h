#pragma once
// How values read from and written to a database file look as text.
#include <string>

namespace valuetext {

// "yyyy-mm-dd", "yyyy-mm-dd hh:nn" or "yyyy-mm-dd hh:nn:ss" (a "T" may stand
// for the blank; fractions of a second are dropped): its serial. False for
// anything else, a date that does not exist included.
bool ParseDateText(const std::string& text, double& serial);
// "yyyy-mm-dd hh:nn:ss".
std::string DateText(double serial);
// A decimal number with a point (sign and exponent allowed, nothing around it).
bool ParseReal(const std::string& text, double& value);

}  // namespace valuetext
