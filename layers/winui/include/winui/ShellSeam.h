#pragma once
// Opening a document or address with the system's handler for it (browser,
// mail program, help viewer), through a seam: a test replaces it and reads
// what the program asked to open, and no outside program starts.
#include <windows.h>

#include <functional>
#include <string>

namespace winui {

struct ShellOpenCall {
    HWND owner = nullptr;
    std::string verb;    // "open"
    std::string target;  // file, address or "mailto:" address
    int show = SW_SHOWNORMAL;
};

using ShellOpenHandler = std::function<bool(const ShellOpenCall&)>;

// Opens the target with the "open" verb in a shown window; true when the system started its handler.
bool ShellOpen(HWND owner, const std::string& target);

// Replaces the real shell for this process; an empty handler restores it.
// Returns the handler that was installed before.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

}  // namespace winui
