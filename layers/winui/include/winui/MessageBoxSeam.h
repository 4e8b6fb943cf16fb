#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace winui {

// Everything a message box would have shown, as the program asked for it.
struct MessageBoxCall {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;          // MB_* flags: buttons, icon, default button
    DWORD threadId = 0;     // the thread that asked (workers show boxes too)
};

using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// Shows a message box (ANSI texts). Returns the button pressed (IDOK, IDYES ...).
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Replaces the real box for this process; an empty handler restores it.
// Returns the handler that was installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace winui
