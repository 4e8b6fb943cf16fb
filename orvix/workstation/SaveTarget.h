#pragma once
// The save chooser for a file the program generates: an initial name, a filter,
// no default extension; the folder must exist, the current folder stays, the
// read-only box is hidden and an existing file is replaced only after a question.
#include <framework/Wnd.h>

#include <optional>
#include <string>

// The chosen path; nothing when the chooser was cancelled.
std::optional<std::string> ChooseSaveTarget(CWnd& owner, const char* initialName, const char* filter);
