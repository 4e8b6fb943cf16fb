#pragma once
// The one way text goes into a fixed buffer: cut to fit, always terminated,
// the rest of the buffer zeroed. And the sizes of the buffers the program
// shares, so that a size is written once.
#include <cstddef>
#include <cstring>
#include <string_view>

// A path as the program and the printer DLL keep it: 1,024 characters and the terminator.
constexpr std::size_t kPathSize = 1025;
// A path as the report viewers keep it: 1,023 characters and the terminator.
constexpr std::size_t kViewerPathSize = 1024;
// A range end as the reading job keeps it ("DDMMAAAA" or a counter): 10 characters and the terminator.
constexpr std::size_t kRangeTextSize = 11;

// Copies text into target (size bytes), cut to size less the terminator. True
// when all of it fitted.
inline bool CopyText(char* target, std::size_t size, std::string_view text) {
    if (size == 0) return text.empty();
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    if (length) std::memmove(target, text.data(), length);
    std::memset(target + length, 0, size - length);
    return length == text.size();
}

// The same, with the size taken from the array.
template <std::size_t N>
bool CopyText(char (&target)[N], std::string_view text) {
    static_assert(N > 0, "a buffer holds at least its terminator");
    return CopyText(target, N, text);
}
