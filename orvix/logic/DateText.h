#pragma once
// The dates a user types for a print range, and the one form the printer DLL
// takes. Four kinds are accepted: DDMMAA, DDMMAAAA, DD/MM/AA and DD/MM/AAAA; a
// two-digit year is a year of 2000 to 2099. A date is valid when its month is
// 1 to 12, its day lies within that month (29 February only in a leap year)
// and its year is at least 1.
#include <cstddef>

enum DateKind {
    kDateDDMMAA = 1,
    kDateDDMMAAAA = 2,  // what the DLL takes
    kDateSlashedDDMMAA = 3,
    kDateSlashedDDMMAAAA = 4,
};

// True for a valid date, with its kind in `kind`.
bool ParseDate(const char* text, int& kind);
// True for a valid date of any kind.
bool CheckDate(const char* text);
// Divisible by 4, and not by 100 unless by 400.
bool IsLeapYear(int year);
// The length of a month (1 to 12) of that year; 0 for another month number.
int DaysInMonth(int month, int year);
// Rewrites a valid date in place (text holds `size` bytes) as DDMMAAAA. False,
// with the text unchanged, for an invalid date or a buffer too small for it.
bool ConvertDate(char* text, std::size_t size);
