#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "MirrorFile.h"

// The open mirror file and the last page read from it. The file stays open
// while a viewer shows it, and is positioned by line instead of read whole.
class CMirrorFileReader {
public:
    // Opens the file (closing one still open) and returns its number of whole lines.
    int64_t Open(const char* path);
    void Close();
    const char* ReadPage(int64_t first);
    // The page around the first line holding the COO, its first line in `first`;
    // after a miss, a message owned by `owner` and the last page unchanged.
    const char* FindCoo(int coo, int64_t& first, HWND owner);
    // The same for a date, searched anywhere in a line.
    const char* FindDate(const char* text, int64_t& first, HWND owner);

    FILE* file = nullptr;
    char page[kMirrorPageSize] = {};

private:
    const char* PageAroundHit(int64_t line, int64_t& first, HWND owner, const char* miss);
};

// The one reader; only one viewer runs at a time (they are modal).
extern CMirrorFileReader g_MirrorReader;
