#pragma once
#include <windows.h>

#include <map>
#include <string>

namespace winui {

// The whole text of a window or control of this process (empty for no window).
std::string WindowText(HWND hwnd);
// The control with this id anywhere below the window (in panels and pages too); null when none.
HWND FindControl(HWND window, int id);
// Every control below the window by id, from one walk of the tree (of two with the same
// id, the first the walk meets).
std::map<int, HWND> ControlsById(HWND window);

}  // namespace winui
