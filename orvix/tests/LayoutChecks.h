#pragma once
// Where a dialog lays its controls out.
#include <windows.h>

#include <string>

namespace orvixtest {

inline std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Where the child lies in the dialog's client area.
inline RECT RectIn(HWND dialog, HWND child) {
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace orvixtest
