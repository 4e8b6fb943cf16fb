/*
 * Test helpers that drive the form library through real window messages. PumpUntil runs the
 * application's own message handling until a condition holds or a time limit passes. MenuText and
 * MenuTexts read menu captions by position. SetPickerDate imitates a user's change to a date-time
 * picker, first setting the control and then notifying its parent form.
 */
#include "FormsTestKit.h"

#include <commctrl.h>
#include <forms/Application.h>
#include <forms/DateTime.h>

namespace formstest {

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned subtraction gives the right elapsed time even when the tick count wraps
        // around. The condition is tested before the limit, so a condition that already holds
        // returns true.
        if (::GetTickCount() - start > limitMs) return false;
        // Application->ProcessMessages handles queued calls, shortcuts and dialog keys. The 10 ms
        // wait that follows keeps the loop from spinning while nothing arrives.
        Application->ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::string MenuText(HMENU menu, int position) {
    // The buffer starts zeroed, so an item that returns no text, such as a separator, reads as "".
    // Longer captions are cut to 255 characters.
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return text;
}

std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, i));
    return texts;
}

void SetPickerDate(HWND picker, const TDateTime& value) {
    // The milliseconds and day-of-week fields stay zero; only the date and the time to the second
    // are carried over.
    NMDATETIMECHANGE change = {};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(picker));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st.wYear = static_cast<WORD>(value.Year);
    change.st.wMonth = static_cast<WORD>(value.Month);
    change.st.wDay = static_cast<WORD>(value.Day);
    change.st.wHour = static_cast<WORD>(value.Hour);
    change.st.wMinute = static_cast<WORD>(value.Minute);
    change.st.wSecond = static_cast<WORD>(value.Second);
    ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&change.st));
    ::SendMessageA(::GetParent(picker), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

}  // namespace formstest
