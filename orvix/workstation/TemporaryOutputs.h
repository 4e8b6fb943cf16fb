#pragma once
// The files a reading leaves for its dialog: the printer DLL writes each part
// of a request under the output prefix (the data folder followed by
// "\TempDocs___") with its own suffix, and the dialog moves each one over the
// name the user chose once the run has succeeded.
//
// A new kind of output gets its suffix here (and in kAllSuffixes, so that an
// earlier run's leftover is removed before a run starts); its dialog moves it
// with MoveTemporaryOutput and reports a failed move.
#include <windows.h>

#include <string>
#include <vector>

// What the DLL appends to the output prefix for each part of a request.
extern const char* const kSuffixMirror;    // "_ESP.TXT"
extern const char* const kSuffixCotepe;    // "_CTP.TXT"
extern const char* const kSuffixPafEcf;    // "_PAF.TXT"
extern const char* const kSuffixSintegra;  // "_SIN.TXT"
extern const char* const kSuffixSped;      // "_SPED.TXT"
// The mirror files of the fiscal-memory reading and of the Leitura X, written
// under the same prefix by their print dialogs.
extern const char* const kSuffixFiscalMemoryMirror;  // "_LMF.TXT"
extern const char* const kSuffixReadingXMirror;      // "_LX.TXT"

// prefix (kPathSize bytes) = folder + "\TempDocs___"; false when it would not fit.
bool BuildOutputPrefix(const char* folder, char* prefix);
// Whether every output's name under a folder (folder, prefix name, suffix) fits kPathSize bytes.
bool OutputNamesFit(const char* folder);

// Removes a file an earlier run left behind; true when it is gone or was never there.
bool RemoveLeftover(const std::string& path);
// Removes what an earlier run left under the prefix. A leftover that stays
// (read-only, in use) would be taken for an output the DLL did not write this
// time: false, with its path, when one cannot be removed.
bool RemoveTemporaryOutputs(const char* prefix, std::string& stuck);

// Moves one temporary output (prefix + suffix) over its target, replacing it
// only once the new file is in place.
enum class OutputMove { Moved, Missing, Failed };
OutputMove MoveTemporaryOutput(const char* prefix, const char* suffix, const char* target);
// Names the targets that kept their old contents because the move failed (a box owned by `owner`).
void ReportOutputsNotSaved(HWND owner, const std::vector<std::string>& targets);
// Says that the DLL reported success but wrote no file, so the target was left as it was.
void ReportOutputMissing(HWND owner, const std::string& target);
