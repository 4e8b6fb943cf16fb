#pragma once
// A decimal number read from a text the program did not write itself.
#include <algorithm>
#include <climits>
#include <cstdlib>

// Reads as atoi does (blanks, a sign, digits; 0 when there are none), but a
// number beyond an int becomes the nearest int instead of atoi's undefined overflow.
inline int TextNumber(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
