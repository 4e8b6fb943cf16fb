#pragma once
// Cutting blanks off both ends of a typed text.
#include <string>
#include <string_view>

// The text without any of `blanks` at its start and end (spaces only, unless told).
inline std::string TrimSpaces(std::string_view text, std::string_view blanks = " ") {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}
