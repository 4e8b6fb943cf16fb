#pragma once
// Rewriting a file the user keeps: the new bytes go into a temporary file beside
// it, which replaces the file only once every byte is written and closed.
#include <string>

// False when anything failed or the file is read-only; the file is then as it
// was and no temporary file stays.
bool WriteFileReplacing(const char* target, const std::string& bytes);
