#pragma once
// The files a reading leaves for its dialog (their names are in OutputNames):
// an earlier run's leftovers are removed before a run, and the dialog moves
// each output over the name the user chose once the run has succeeded, and
// reports a failed move.
#include <windows.h>

#include <string>
#include <vector>

#include "OutputNames.h"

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
