/*
 * Implements TValue, a value tagged by kind that keeps an integer, a real or a text, together with
 * conversions between the kinds and the day-serial calendar behind dates. Money is a whole count
 * of ten-thousandths, booleans are 0 or 1 in the integer, and dates are a real day count from the
 * epoch below, with the fraction giving the time of day. A conversion that cannot be made throws
 * EDatabaseError naming the offending text. A null reads as zero from the numeric and date
 * getters, and as empty text from AsString.
 */
#include "data/Values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ValueText.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Ten-thousandths per unit: 12.34 is held as 123400.
constexpr int64_t kCurrencyScale = 10000;

// Days since 1/1/1970 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counting years from March puts the leap day at the end of a year. An era is a 400-year cycle
    // of 146097 days, and the era is floored for negative years.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The shifts cancel at the epoch named above: DaysFromCivil(1970, 1, 1) works out to doe
    // 135080 plus 4 eras, 584388, minus 719468, which is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, TDateParts& parts) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.year = static_cast<int>(yoe + era * 400 + (parts.month <= 2));
}

// The serial day 0, 30/12/1899, counted from 1/1/1970.
const int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);

// Rounds toward minus infinity: FloorDiv(−1, 86400) is −1 where plain division gives 0, so a
// serial just below a whole day falls on the day before, late in that day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

[[noreturn]] void NotA(const std::string& text, const char* what) {
    throw EDatabaseError("\"" + text + "\" não é " + what + " válido");
}

}  // namespace

double EncodeDateSerial(const TDateParts& p) {
    // Day differences come from the calendar and the time is added as a fraction: 12:00:00 adds
    // 43200 / 86400 = 0.5.
    const int64_t days = DaysFromCivil(p.year, p.month, p.day) - kSerialEpoch;
    const int64_t seconds = p.hour * 3600LL + p.minute * 60LL + p.second;
    return static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

TDateParts DecodeDateSerial(double serial) {
    TDateParts parts;
    // A serial that is not finite or exceeds 3 million days in size returns default parts.
    // Rounding to whole seconds happens before the split, so 0.99999999 becomes 86400 seconds,
    // which is day 1 at 00:00:00, and −0.25 becomes day −1 at 18:00.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return parts;
    const int64_t total = std::llround(serial * kSecondsPerDay);
    const int64_t days = FloorDiv(total, kSecondsPerDay);
    const int64_t seconds = total - days * kSecondsPerDay;
    CivilFromDays(days + kSerialEpoch, parts);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

bool ValidDateParts(const TDateParts& p) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years run from 1 to 9999. February gets 29 days in years divisible by 4 but not by 100, or
    // divisible by 400: 1900 has 28 and 2000 has 29.
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) return false;
    const bool leap = (p.year % 4 == 0 && p.year % 100 != 0) || p.year % 400 == 0;
    const int days = kDays[p.month - 1] + (p.month == 2 && leap);
    return p.day <= days && p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 && p.second >= 0 &&
           p.second < 60;
}

// An optional sign followed by digits only; no blanks are allowed, and a lone "−" fails. Checking
// against the limit before each step keeps the magnitude within 2^63 for negatives and 2^63−1
// otherwise, so "−9223372036854775808" parses and "9223372036854775808" fails.
bool ParseInteger(const std::string& text, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

TValue TValue::OfInteger(int64_t value) {
    TValue v;
    v.kind_ = Integer;
    v.integer_ = value;
    return v;
}

TValue TValue::OfFloat(double value) {
    TValue v;
    v.kind_ = Float;
    v.real_ = value;
    return v;
}

TValue TValue::OfCurrency(int64_t tenThousandths) {
    TValue v;
    v.kind_ = Currency;
    v.integer_ = tenThousandths;
    return v;
}

// Cents to ten-thousandths: 1999 cents is 199900.
TValue TValue::OfCents(int64_t cents) { return OfCurrency(cents * 100); }

TValue TValue::OfDate(double serial) {
    TValue v;
    v.kind_ = Date;
    v.real_ = serial;
    return v;
}

TValue TValue::OfText(std::string text) {
    TValue v;
    v.kind_ = Text;
    v.text_ = std::move(text);
    return v;
}

TValue TValue::OfBoolean(bool value) {
    TValue v;
    v.kind_ = Boolean;
    v.integer_ = value ? 1 : 0;
    return v;
}

int64_t TValue::AsInteger() const {
    switch (kind_) {
        case Integer:
        case Boolean:
            return integer_;
        case Currency:
            // Rounds half away from zero to whole units: 25000 (2.5) gives 3, and −25000 gives −3.
            return (integer_ + (integer_ >= 0 ? kCurrencyScale / 2 : -kCurrencyScale / 2)) / kCurrencyScale;
        case Float:
        case Date:
            // Reals that are not finite or reach 9.2e18 in size throw, rather than being passed to
            // llround outside the int64 range.
            if (!std::isfinite(real_) || std::fabs(real_) >= 9.2e18) NotA(AsString(), "um número inteiro");
            return std::llround(real_);
        case Text: {
            int64_t value = 0;
            if (!ParseInteger(text_, value)) NotA(text_, "um número inteiro");
            return value;
        }
        case Null:
            break;
    }
    return 0;
}

double TValue::AsFloat() const {
    switch (kind_) {
        case Integer:
        case Boolean:
            return static_cast<double>(integer_);
        case Currency:
            return static_cast<double>(integer_) / kCurrencyScale;
        case Float:
        case Date:
            return real_;
        case Text: {
            double value = 0;
            if (!valuetext::ParseReal(text_, value)) NotA(text_, "um número");
            return value;
        }
        case Null:
            break;
    }
    return 0;
}

int64_t TValue::AsCurrency() const {
    switch (kind_) {
        case Currency:
            return integer_;
        case Integer:
        case Boolean:
            return integer_ * kCurrencyScale;
        case Null:
            return 0;
        default: {
            // Other kinds go through AsFloat, so the text "1.5" gives 15000, and a date gives its
            // serial times 10000.
            const double value = AsFloat() * kCurrencyScale;
            if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) NotA(AsString(), "um valor");
            return std::llround(value);
        }
    }
}

int64_t TValue::AsCents() const {
    const int64_t value = AsCurrency();
    // Rounds ten-thousandths to cents half away from zero: 123450 gives 1235, and −123450 gives
    // −1235.
    return (value + (value >= 0 ? 50 : -50)) / 100;
}

double TValue::AsDate() const {
    // Text must be in one of ParseDateText's forms. Other kinds read as a serial through AsFloat,
    // so the integer 2 is serial 2.
    if (kind_ == Text) {
        double serial = 0;
        if (!valuetext::ParseDateText(text_, serial)) NotA(text_, "uma data");
        return serial;
    }
    return AsFloat();
}

bool TValue::AsBoolean() const {
    if (kind_ == Text) {
        // Only these four exact texts convert; "true" or "yes" throws.
        if (text_ == "True" || text_ == "1") return true;
        if (text_ == "False" || text_ == "0") return false;
        NotA(text_, "um valor lógico");
    }
    if (kind_ == Float || kind_ == Date) return real_ != 0;
    return integer_ != 0;
}

std::string TValue::AsString() const {
    switch (kind_) {
        case Integer:
            return std::to_string(integer_);
        case Boolean:
            return integer_ ? "True" : "False";
        case Currency: {
            // The magnitude is taken unsigned so the most negative amount formats without
            // overflow. The decimals are padded to four digits by adding 10000 and dropping the
            // leading 1, then trailing zeros are removed: 123450 gives "12.345", and 120000 gives
            // "12".
            const uint64_t magnitude = integer_ < 0 ? 0 - static_cast<uint64_t>(integer_) : integer_;
            std::string text = (integer_ < 0 ? "-" : "") + std::to_string(magnitude / kCurrencyScale);
            std::string decimals = std::to_string(magnitude % kCurrencyScale + kCurrencyScale).substr(1);
            while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
            return decimals.empty() ? text : text + "." + decimals;
        }
        case Float: {
            char buffer[32];
            // At most 15 significant digits, so 0.1 prints "0.1" and 1e20 prints "1e+20".
            std::snprintf(buffer, sizeof(buffer), "%.15g", real_);
            return buffer;
        }
        case Date:
            return valuetext::DateText(real_);
        case Text:
            return text_;
        case Null:
            break;
    }
    return std::string();
}

bool operator==(const TValue& a, const TValue& b) {
    // Kinds must match as well as contents, so integer 1 differs from boolean true and from Float
    // 1.0. Reals compare exactly, so a NaN is not equal to itself.
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case TValue::Float:
        case TValue::Date:
            return a.real_ == b.real_;
        case TValue::Text:
            return a.text_ == b.text_;
        case TValue::Null:
            return true;
        default:
            return a.integer_ == b.integer_;
    }
}
