#pragma once
// The reading dialogs' title line: Arial, 17 pixels high, normal weight.
#include <framework/Font.h>

// Creates the font in `font`, which must live as long as the dialog, and gives it to control `id`.
inline void SetTitleFont(HWND dialog, int id, CFont& font) {
    font.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Arial");
    ::SendMessageA(::GetDlgItem(dialog, id), WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
}
