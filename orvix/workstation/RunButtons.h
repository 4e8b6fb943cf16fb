#pragma once
// Dialogs that start a run from their own buttons: while it works, those
// buttons are disabled and "Sair" reads "Cancelar".
#include <windows.h>

#include <initializer_list>

inline void ShowRunButtons(HWND dialog, bool running, int sairId, std::initializer_list<int> startIds) {
    ::SetDlgItemTextA(dialog, sairId, running ? "Cancelar" : "Sair");
    // The focus leaves a button that is about to be disabled, for the one that still works.
    const HWND focus = ::GetFocus();
    for (int id : startIds)
        if (running && focus == ::GetDlgItem(dialog, id))
            ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, sairId)), TRUE);
    for (int id : startIds) ::EnableWindow(::GetDlgItem(dialog, id), !running);
}
