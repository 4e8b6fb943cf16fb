// libFuzzer target: the progress text the printer DLL writes while a reading
// or a detail-tape dump runs. Whatever bytes fill the buffer (terminated or
// not), the value is what a plain text-to-number conversion reads within an
// int, the percentage shown ends within its buffer and reads back as the
// value kept to 0..100 %, the bar stands at its whole percent, and a port
// and speed read back from the text that names them.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "ProgressText.h"

using fuzzcheck::Check;
using fuzzcheck::Terminated;

namespace {

// What the text reads as, worked out digit by digit: blanks, a sign, digits, kept within an int.
int Expected(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A progress buffer as the DLL may leave it: any bytes, up to its full size.
template <std::size_t N>
void CheckBuffer(const uint8_t* data, std::size_t size) {
    char* buffer = new char[N];  // on the heap, so that a read past it is caught
    std::memset(buffer, 0, N);
    std::memcpy(buffer, data, size < N ? size : N);
    const int value = ReadProgress(*reinterpret_cast<const char(*)[N]>(buffer));
    const std::string text(buffer, strnlen(buffer, N));
    Check(value == Expected(text.c_str()));
    delete[] buffer;
}

void CheckShown(int value) {
    char shown[kPercentTextSize];
    std::memset(shown, 'x', sizeof(shown));
    FormatProgress(value, shown, sizeof(shown));
    Terminated(shown);
    // "W,HH%": the whole percent (up to three digits), two digits of hundredths.
    const std::string text(shown);
    const std::size_t comma = text.find(',');
    Check(comma >= 1 && comma <= 3 && text.size() == comma + 4 && text.back() == '%');
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (i != comma) Check(text[i] >= '0' && text[i] <= '9');
    const int whole = std::atoi(text.c_str());
    const int hundredths = std::atoi(text.c_str() + comma + 1);
    const int kept = value < 0 ? 0 : value > 10000 ? 10000 : value;
    Check(whole * 100 + hundredths == kept);
    const int bar = ProgressBarPosition(value);
    Check(bar == whole && bar >= 0 && bar <= 100);

    // A smaller buffer gets the same text cut, terminated, and nothing past it.
    for (std::size_t size = 1; size <= text.size(); ++size) {
        char* cut = new char[size];
        FormatProgress(value, cut, size);
        Check(std::strlen(cut) == size - 1 && text.compare(0, size - 1, cut) == 0);
        delete[] cut;
    }
}

void CheckConnection(int port, int speed) {
    const std::string text = ConnectionText(port, speed);
    if (port == 0) {
        Check(text == "Conectado na porta USB.");
        return;
    }
    const std::string lead = "Conectado na COM";
    Check(text.compare(0, lead.size(), lead) == 0);
    char* end = nullptr;
    Check(std::strtoll(text.c_str() + lead.size(), &end, 10) == port);
    Check(std::strncmp(end, " a ", 3) == 0);
    Check(std::strtoll(end + 3, &end, 10) == speed);
    Check(std::strcmp(end, "bps.") == 0);
}

int IntAt(const uint8_t* data, std::size_t size, std::size_t at) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4 && at + i < size; ++i) bits |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    int value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reading job's buffer and the detail-tape dump's.
    CheckBuffer<kProgressTextSize>(data, size);
    CheckBuffer<kDumpProgressSize>(data, size);

    // Any length of text, terminated at its first zero.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int value = ProgressValue(text.c_str());
    Check(value == Expected(text.c_str()));
    CheckShown(value);

    // Any value at all, and any port and speed, from the input's bytes.
    CheckShown(IntAt(data, size, 0));
    CheckConnection(IntAt(data, size, 4), IntAt(data, size, 8));
    return 0;
}
