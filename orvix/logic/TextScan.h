#pragma once
// How a search looks at the text: 64 bytes (a group) at a time, with the
// widest vectors the processor has, so that searching a file costs little more
// than reading it.
#include <cstddef>
#include <cstdint>

// A searched key. Two of its characters, at their places in it, sift the places
// where it may start before the whole key is compared.
struct TextKey {
    const char* text;
    size_t length;
    char first;
    size_t firstAt;
    char second;
    size_t secondAt;
};

// The line ends (LF) of one group and the places the key's two characters sift, as
// bit masks (bit i: byte i). Reads as far as the key's length beyond the group's end.
using TextMasksFn = void (*)(const char* group, const TextKey& key, uint64_t& lineEnds, uint64_t& candidates);

// Passes over the groups from offset `group` to offset `last` while none holds the
// key and fewer than `limit` groups in a row hold no line end. Adds their line
// ends to lineEnds, keeps in `quiet` the number of groups in a row without one (in
// and out) and in lastEndGroup the offset of the last group with one. Returns the
// offset of the first group not passed. Reads up to 80 bytes and the key's length
// beyond `last`.
using TextSkimFn = size_t (*)(const char* base, size_t group, size_t last, const TextKey& key, int limit,
                              int& quiet, int64_t& lineEnds, size_t& lastEndGroup);

struct TextScanner {
    TextMasksFn masks;
    TextSkimFn skim;
};

enum class TextScan { Portable, Sse2, Avx2 };

// The scanner in use: the widest the processor has, unless one was chosen.
const TextScanner& CurrentTextScanner();
// Chooses the scanner (tests and the benchmark compare them); false when the processor lacks it.
bool UseTextScan(TextScan scan);
