#pragma once
// Everything one console send needs and gives back, and the window-free steps
// around it: the raw command line built from the fields, the reply cut into
// returned values, and the numbers and flags read from field texts.
#include <cstddef>
#include <string_view>

#include "CommandResult.h"

// Numbers from here on are command codes, each calling a function of the DLL;
// lower numbers are sent as raw command lines.
constexpr int kFirstCommandCode = 5000;

constexpr size_t kCommandLineSize = 1025;
constexpr size_t kCommandReplySize = 1027;  // what TIREL_Send_From_FileEX writes
constexpr int kCommandFieldSlots = 32;      // only the first 16 are ever written
constexpr size_t kCommandFieldSize = 129;
constexpr int kReturnedValueSlots = 32;
constexpr size_t kReturnedValueSize = 1025;  // each a buffer the DLL fills

struct CommandJob {
    char szCommandLine[kCommandLineSize];  // raw path (numbers below 5000)
    char szReply[kCommandReplySize];
    char aszField[kCommandFieldSlots][kCommandFieldSize];  // entry i: field i + 1
    char aszReturned[kReturnedValueSlots][kReturnedValueSize];  // entry k: returned value k + 1
    int nReturned;
    int nCode;  // coded path (numbers from 5000 on)
    CommandResult result;
};

// The raw line: the number, "|", the first four characters of the extension
// text, then "|" and each of the first fieldCount field values. A line that
// does not fit is refused rather than sent cut: false, and the line is left empty.
bool BuildCommandLine(CommandJob& job, std::string_view number, std::string_view extensionText, int fieldCount);

// The reply's values are the pieces between "|" characters; runs of "|" count
// as one and empty pieces are dropped, so later values move up. Pieces beyond
// the returned-value slots are left out, and each is cut to its slot.
void SplitReply(CommandJob& job);

// A field read as a decimal integer: leading blanks and a sign allowed, reading
// stops at the first character that is not a digit, no digits give 0. A number
// beyond an int gives the nearest int.
int FieldNumber(const char* text);
// A flag field: 1 when its number is 1, else 0.
int FieldFlag(const char* text);
