#pragma once
// Dialogs that keep a progress strip at their bottom show it only while a run
// works: they cut it off and reveal it again by moving the window's bottom edge.
#include <windows.h>

// Moves the bottom edge of the window by `delta` pixels (down when positive) and repaints it.
inline void MoveBottomEdgeBy(HWND window, int delta) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + delta,
                   SWP_NOMOVE | SWP_NOZORDER);
    ::InvalidateRect(window, nullptr, TRUE);
}
