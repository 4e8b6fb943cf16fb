#pragma once
// A calendar date and time of day, as date pickers hold them. No window here.
#include <tuple>

struct TDateTime {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;

    friend bool operator<(const TDateTime& a, const TDateTime& b) { return a.Key() < b.Key(); }
    friend bool operator>(const TDateTime& a, const TDateTime& b) { return b < a; }
    friend bool operator==(const TDateTime& a, const TDateTime& b) { return a.Key() == b.Key(); }

private:
    std::tuple<int, int, int, int, int, int> Key() const { return {Year, Month, Day, Hour, Minute, Second}; }
};

// The current local date and time.
TDateTime Now();
