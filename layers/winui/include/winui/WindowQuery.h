#pragma once
#include <windows.h>

#include <string>

namespace winui {

// The whole text of a window or control of this process (empty for no window).
std::string WindowText(HWND hwnd);
// The control with this id anywhere below the window (in panels and pages too); null when none.
HWND FindControl(HWND window, int id);

}  // namespace winui
