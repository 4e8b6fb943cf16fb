#pragma once
// What the fuzz targets assert: a broken rule stops the run at once with the
// input kept, like a crash.
#include <cstddef>

namespace fuzzcheck {

inline void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// A text buffer holds its terminator within its size.
template <std::size_t N>
void Terminated(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (!text[i]) return;
    __builtin_trap();
}

}  // namespace fuzzcheck
