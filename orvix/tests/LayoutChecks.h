#pragma once
// Checks of how a dialog lays its texts out with the fonts it really gets.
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

// The control's text fits its width in the control's own font: nothing is cut off.
inline bool TextFits(HWND control) {
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    const std::string text = TextOf(control);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    RECT client = {};
    ::GetClientRect(control, &client);
    return size.cx <= client.right;
}

}  // namespace orvixtest
