#pragma once
// What a reading's temporary outputs are called: the printer DLL writes each
// part of a request under the output prefix (the data folder followed by
// "\TempDocs___") with its own suffix. No windows.h.
//
// A new kind of output gets its suffix here, and in kTemporarySuffixes so that
// an earlier run's leftover is removed before a run starts.
#include <cstddef>
#include <string>

// What the DLL appends to the output prefix for each part of a request.
extern const char* const kSuffixMirror;    // "_ESP.TXT"
extern const char* const kSuffixCotepe;    // "_CTP.TXT"
extern const char* const kSuffixPafEcf;    // "_PAF.TXT"
extern const char* const kSuffixSintegra;  // "_SIN.TXT"
extern const char* const kSuffixSped;      // "_SPED.TXT"
// Every suffix above.
constexpr std::size_t kTemporarySuffixCount = 5;
extern const char* const kTemporarySuffixes[kTemporarySuffixCount];

// prefix (kPathSize bytes) = at most the folder's first 1,024 characters + "\TempDocs___";
// false when it did not all fit (the prefix is then cut, and terminated).
bool BuildOutputPrefix(const char* folder, char* prefix);
// Whether every output's name under a folder (folder, prefix name, suffix) fits kPathSize bytes.
bool OutputNamesFit(const char* folder);
// The temporary output of one part of a request: prefix + suffix.
std::string TemporaryOutputPath(const char* prefix, const char* suffix);

// A file the DLL writes for one target of the user's (a binary dump, a print's
// mirror file): beside it, under a name of our own, so that it replaces the
// target only once it is complete.
std::string TemporaryBesideTarget(const std::string& target);
// Whether that temporary name fits a path buffer of `pathSize` bytes (a
// target cut to fit would name another file).
bool FitsBesideTarget(const std::string& target, std::size_t pathSize);
