#pragma once
// Replacing a file the user keeps. The old file goes only when its
// replacement is complete and in place: new bytes are written to a temporary
// file beside it first, and a finished file is moved over it in one step.
// Every file the program produces for the user reaches its name this way.
#include <string>

// Moves source over target, replacing it (copied when they lie on different
// volumes). False, with both files as they were, when the move fails.
bool MoveFileReplacing(const char* source, const char* target);

// Writes the bytes as the whole of target. False when anything failed or the
// file is read-only; the file is then as it was and no temporary file stays.
bool WriteFileReplacing(const char* target, const std::string& bytes);
