#pragma once
// The values of database fields as programs see them: a number, a text
// (Windows-1252), an amount of money, a date and time, a yes/no, or nothing
// (null). Dates and times are day serials as the databases keep them: days
// since 30/12/1899, the time of day as the fraction. Money is kept exactly,
// in ten-thousandths (four decimals), as the databases' currency type is.
// No window here.
#include <cstdint>
#include <stdexcept>
#include <string>

// What a provider or a dataset refuses: a file that is no database, a table,
// a column or a parameter it does not know, a value that is not what was asked.
class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The types of fields, named as the form library's datasets name them. A
// word is an unsigned number of at most 16 bits (a byte in Access files).
enum TFieldType {
    ftUnknown,
    ftString,
    ftMemo,
    ftWord,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDateTime,
};

// A calendar date and time of day, broken down.
struct TDateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// The serial of a date and time, and back (seconds rounded).
double EncodeDateSerial(const TDateParts& parts);
TDateParts DecodeDateSerial(double serial);
// Whether the parts name a real date (years 1 to 9999) and time.
bool ValidDateParts(const TDateParts& parts);

class TValue {
public:
    enum Kind { Null, Integer, Float, Currency, Date, Text, Boolean };

    TValue() = default;
    static TValue OfInteger(int64_t value);
    static TValue OfFloat(double value);
    // In ten-thousandths; OfCents for an amount in cents.
    static TValue OfCurrency(int64_t tenThousandths);
    static TValue OfCents(int64_t cents);
    static TValue OfDate(double serial);
    static TValue OfText(std::string text);
    static TValue OfBoolean(bool value);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Null; }

    // The conversions raise EDatabaseError for a value that cannot be one
    // (a text that is no number); null gives 0, "", false.
    int64_t AsInteger() const;
    double AsFloat() const;
    // Money in ten-thousandths, and rounded to cents (half away from zero).
    int64_t AsCurrency() const;
    int64_t AsCents() const;
    double AsDate() const;
    bool AsBoolean() const;
    // Numbers in decimal with a point, money with its decimals ("12.3400" as
    // "12.34"), dates "yyyy-mm-dd hh:nn:ss", yes/no "True"/"False", null "".
    std::string AsString() const;

    friend bool operator==(const TValue& a, const TValue& b);
    friend bool operator!=(const TValue& a, const TValue& b) { return !(a == b); }

private:
    Kind kind_ = Null;
    int64_t integer_ = 0;  // Integer, Currency, Boolean
    double real_ = 0;      // Float, Date
    std::string text_;     // Text
};

// A decimal integer of the whole text (sign allowed, no blanks); false for anything else.
bool ParseInteger(const std::string& text, int64_t& value);
