#pragma once
// Mirror files for tests: lines of the layout the printer DLL writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace orvixtest {

// The mirror layout: lines of 56 characters and CR LF; the COO stands from column 45.
const size_t kLineChars = 56;
const int64_t kLineBytes = 58;
const size_t kCooColumn = 45;

// A line of the layout: `left` from column 0, `right` from column 45, 56 characters and CR LF.
inline std::string MirrorLine(const std::string& left, const std::string& right = "") {
    std::string line = left;
    line.resize(kCooColumn, ' ');
    line += right;
    line.resize(kLineChars, ' ');
    return line + "\r\n";
}

inline std::string LineName(int number) {
    char name[16] = {};
    std::snprintf(name, sizeof(name), "LINHA %04d", number);
    return name;
}

// Lines "LINHA 0000" ..., with the texts given for some of them from column 45.
inline std::string NumberedMirror(int lines, const std::map<int, std::string>& right = {}) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const auto found = right.find(i);
        text += MirrorLine(LineName(i), found == right.end() ? "" : found->second);
    }
    return text;
}

}  // namespace orvixtest
