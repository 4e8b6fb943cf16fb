#include "forms/Controls.h"

#include <commctrl.h>
#include <winui/WindowQuery.h>

#include <vector>

#include "forms/Form.h"

namespace {

const UINT_PTR kKeyFilterSubclass = 0x4B46;  // "KF"
const UINT_PTR kCursorSubclass = 0x4355;     // "CU"

LRESULT CALLBACK KeyFilterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (msg == WM_CHAR && !reinterpret_cast<TKeyFilter>(data)(static_cast<char>(wParam))) return 0;
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CursorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR cursor) {
    if (msg == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(reinterpret_cast<HCURSOR>(cursor));
        return TRUE;
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The radio buttons of the group `button` is in: from the last WS_GROUP at or
// before it up to the next WS_GROUP, as the dialog manager counts them.
std::vector<HWND> RadioGroup(HWND button) {
    HWND first = button;
    while (!(::GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    std::vector<HWND> group;
    for (HWND item = first; item; item = ::GetWindow(item, GW_HWNDNEXT)) {
        if (item != first && (::GetWindowLongA(item, GWL_STYLE) & WS_GROUP)) break;
        const LONG kind = ::GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK;
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) group.push_back(item);
    }
    return group;
}

SYSTEMTIME ToSystemTime(const TDateTime& value) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(value.Year);
    time.wMonth = static_cast<WORD>(value.Month);
    time.wDay = static_cast<WORD>(value.Day);
    time.wHour = static_cast<WORD>(value.Hour);
    time.wMinute = static_cast<WORD>(value.Minute);
    time.wSecond = static_cast<WORD>(value.Second);
    return time;
}

}  // namespace

HWND TControl::Handle() const { return form_->Control(id_); }

bool TControl::Enabled() const { return ::IsWindowEnabled(Handle()) != FALSE; }

void TControl::SetEnabled(bool enabled) const { ::EnableWindow(Handle(), enabled); }

bool TControl::Visible() const {
    return (::GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) const { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

std::string TControl::Text() const { return winui::WindowText(Handle()); }

void TControl::SetText(const std::string& text) const { ::SetWindowTextA(Handle(), text.c_str()); }

void TControl::SetFocus() const {
    // Through the dialog manager, so that the default button follows the focus.
    HWND control = Handle();
    if (control) ::SendMessageA(::GetParent(control), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void TControl::BringToFront() const {
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SetFont(const std::string& face, int heightPixels, bool bold, bool underline) const {
    HFONT font = ::CreateFontA(-heightPixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH, face.c_str());
    form_->AdoptObject(font);
    ::SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void TControl::SetColors(COLORREF text, COLORREF background) const { form_->SetControlColors(id_, text, background); }

void TControl::SetCursor(LPCSTR systemCursor) const {
    HCURSOR cursor = ::LoadCursorA(nullptr, systemCursor);
    ::SetWindowSubclass(Handle(), &CursorProc, kCursorSubclass, reinterpret_cast<DWORD_PTR>(cursor));
}

void TEdit::SetMaxLength(int length) const { ::SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0); }

int TEdit::MaxLength() const { return static_cast<int>(::SendMessageA(Handle(), EM_GETLIMITTEXT, 0, 0)); }

void TEdit::SetKeyFilter(TKeyFilter filter) const {
    if (filter)
        ::SetWindowSubclass(Handle(), &KeyFilterProc, kKeyFilterSubclass, reinterpret_cast<DWORD_PTR>(filter));
    else
        ::RemoveWindowSubclass(Handle(), &KeyFilterProc, kKeyFilterSubclass);
}

bool TCheckBox::Checked() const { return ::SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) const {
    ::SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool checked) const {
    HWND button = Handle();
    if (!button) return;
    if (!checked) return TCheckBox::SetChecked(false);
    for (HWND other : RadioGroup(button))
        ::SendMessageA(other, BM_SETCHECK, other == button ? BST_CHECKED : BST_UNCHECKED, 0);
    form_->RunEvent(id_, evClick);
}

int TListControl::Add(const std::string& text, LPARAM data) const {
    HWND control = Handle();
    const LRESULT index = ::SendMessageA(control, Message(CB_ADDSTRING, LB_ADDSTRING), 0,
                                         reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0) ::SendMessageA(control, Message(CB_SETITEMDATA, LB_SETITEMDATA), static_cast<WPARAM>(index), data);
    return static_cast<int>(index);
}

void TListControl::Delete(int index) const {
    ::SendMessageA(Handle(), Message(CB_DELETESTRING, LB_DELETESTRING), static_cast<WPARAM>(index), 0);
}

void TListControl::Clear() const { ::SendMessageA(Handle(), Message(CB_RESETCONTENT, LB_RESETCONTENT), 0, 0); }

int TListControl::Count() const {
    return static_cast<int>(::SendMessageA(Handle(), Message(CB_GETCOUNT, LB_GETCOUNT), 0, 0));
}

std::string TListControl::Item(int index) const {
    HWND control = Handle();
    const LRESULT length =
        ::SendMessageA(control, Message(CB_GETLBTEXTLEN, LB_GETTEXTLEN), static_cast<WPARAM>(index), 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = ::SendMessageA(control, Message(CB_GETLBTEXT, LB_GETTEXT), static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

LPARAM TListControl::Data(int index) const {
    return ::SendMessageA(Handle(), Message(CB_GETITEMDATA, LB_GETITEMDATA), static_cast<WPARAM>(index), 0);
}

int TListControl::ItemIndex() const {
    return static_cast<int>(::SendMessageA(Handle(), Message(CB_GETCURSEL, LB_GETCURSEL), 0, 0));
}

void TListControl::SetItemIndex(int index) const {
    ::SendMessageA(Handle(), Message(CB_SETCURSEL, LB_SETCURSEL), static_cast<WPARAM>(index), 0);
}

TDateTime TDateTimePicker::DateTime() const {
    SYSTEMTIME time = {};
    ::SendMessageA(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return TDateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

void TDateTimePicker::SetDateTime(const TDateTime& value) const {
    SYSTEMTIME time = ToSystemTime(value);
    ::SendMessageA(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}
