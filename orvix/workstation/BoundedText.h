#pragma once
// The one way text goes into a fixed buffer: cut to fit and always terminated.
#include <cstddef>
#include <cstring>
#include <string_view>

// Copies text into target, cut to target's size less the terminator. True when all of it fitted.
template <size_t N>
bool CopyText(char (&target)[N], std::string_view text) {
    static_assert(N > 0, "a buffer holds at least its terminator");
    const size_t length = text.size() < N ? text.size() : N - 1;
    if (length) std::memcpy(target, text.data(), length);
    target[length] = '\0';
    return length == text.size();
}
