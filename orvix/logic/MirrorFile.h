#pragma once
// The mirror files the printer DLL writes for the document mirrors and the
// fiscal-memory reading: lines of 56 characters and CR LF, 58 bytes each, so a
// line is found by its offset and files of any size page at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int64_t kMirrorLineBytes = 58;
constexpr size_t kMirrorLineChars = 56;  // what is shown of a line
constexpr int kMirrorPageLines = 50;
constexpr size_t kMirrorPageSize = 3000;
// One read of a line takes at most this many characters; longer lines count as several.
constexpr size_t kMirrorReadChars = 1022;
// The COO of a document stands in the right part of its line.
constexpr size_t kMirrorCooColumn = 45;
// The scroll bar runs from 1 to kMirrorScrollUnits + 1 over the whole file.
constexpr int kMirrorScrollUnits = 10000;
// Block size of a search; the benchmark reads the file with the same.
constexpr size_t kMirrorSearchBlock = 1 << 20;

inline int64_t MirrorLineCount(int64_t fileSize) { return fileSize / kMirrorLineBytes; }

// "COO:" and the number in at least six digits.
std::string MirrorCooKey(int coo);
// The typed date right-aligned in ten characters, longer texts cut to ten.
std::string MirrorDateKey(const char* text);
// The number typed for a COO search; a text that is not a number gives 0.
int MirrorCooNumber(const std::string& text);

// Up to 50 lines from line `first`: at most 56 characters of each, then CR LF; terminated.
void ReadMirrorPage(FILE* file, int64_t first, char (&page)[kMirrorPageSize]);
// The first line, counted from the file's start, that holds `key` at `column` or
// further right; -1 when none does.
int64_t FindMirrorLine(FILE* file, const std::string& key, size_t column);
// First line of the page that shows a hit: ten lines above it, but not above the file's first.
inline int64_t MirrorPageAround(int64_t line) { return line > 10 ? line - 10 : 0; }

// Lines per scroll-bar unit.
inline double MirrorScrollStep(int64_t records) { return static_cast<double>(records) / kMirrorScrollUnits; }

enum class MirrorScroll { LineUp, LineDown, PageUp, PageDown, Track, Stay };
// The page's first line after a scroll: moved, then kept within 1 to records - 20
// (a short file stays at 1). `thumb` counts for Track only.
int64_t MirrorScrollTo(MirrorScroll move, int thumb, int64_t current, int64_t records, double step);
// Where the bar's thumb stands for a page starting at `current`.
int MirrorScrollPosition(int64_t current, double step);
