#include "forms/Controls.h"

#include <commctrl.h>
#include <winui/WindowQuery.h>

#include <climits>
#include <vector>

#include "FormsInternal.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/SysUtils.h"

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

bool DigitKey(char key) { return static_cast<unsigned char>(key) < ' ' || (key >= '0' && key <= '9'); }

HINSTANCE Instance() {
    return Application->Instance() ? Application->Instance() : ::GetModuleHandleA(nullptr);
}

// The line height of a control's font, in pixels.
int LineHeight(HWND control) {
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return metrics.tmHeight;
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

void TControl::SetHint(const std::string& text) const { form_->SetControlHint(Handle(), text, ShowHint()); }

std::string TControl::Hint() const { return form_->ControlHint(Handle()); }

void TControl::SetShowHint(bool show) const { form_->SetControlHint(Handle(), Hint(), show); }

bool TControl::ShowHint() const { return form_->ControlShowsHint(Handle()); }

void TEdit::SetMaxLength(int length) const { ::SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0); }

int TEdit::MaxLength() const { return static_cast<int>(::SendMessageA(Handle(), EM_GETLIMITTEXT, 0, 0)); }

void TEdit::SetKeyFilter(TKeyFilter filter) const {
    if (filter)
        ::SetWindowSubclass(Handle(), &KeyFilterProc, kKeyFilterSubclass, reinterpret_cast<DWORD_PTR>(filter));
    else
        ::RemoveWindowSubclass(Handle(), &KeyFilterProc, kKeyFilterSubclass);
}

TSpinEdit::TSpinEdit(TForm* form, int id) : TEdit(form, id) {
    form->AddControlSetup([this] {
        HWND edit = Handle();
        if (!edit) return;
        const DWORD shown = (::GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE) ? WS_VISIBLE : 0;
        HWND arrows = ::CreateWindowExA(0, UPDOWN_CLASSA, nullptr,
                                        WS_CHILD | shown | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS |
                                            UDS_NOTHOUSANDS,
                                        0, 0, 0, 0, ::GetParent(edit), nullptr, Instance(), nullptr);
        // Right after the edit: in its place in the tab order, and where Arrows() finds them.
        ::SetWindowPos(arrows, edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        SetBounds(min_, max_);
        SetKeyFilter(DigitKey);
    });
}

HWND TSpinEdit::Arrows() const {
    HWND edit = Handle();
    HWND next = edit ? ::GetWindow(edit, GW_HWNDNEXT) : nullptr;
    if (!next || ::SendMessageA(next, UDM_GETBUDDY, 0, 0) != reinterpret_cast<LRESULT>(edit)) return nullptr;
    return next;
}

void TSpinEdit::SetBounds(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
    const bool bounded = min_ != max_;
    ::SendMessageA(Arrows(), UDM_SETRANGE32, static_cast<WPARAM>(bounded ? min_ : -INT_MAX),
                   static_cast<LPARAM>(bounded ? max_ : INT_MAX));
}

int TSpinEdit::Bounded(int value) const {
    if (min_ == max_) return value;
    return value < min_ ? min_ : value > max_ ? max_ : value;
}

int TSpinEdit::Value() const {
    try {
        return Bounded(StrToInt(Text()));
    } catch (const EConvertError&) {
        return min_;
    }
}

void TSpinEdit::SetValue(int value) const {
    const int bounded = Bounded(value);
    ::SendMessageA(Arrows(), UDM_SETPOS32, 0, bounded);
    SetText(std::to_string(bounded));
}

void TSpinEdit::SetEnabled(bool enabled) const {
    TEdit::SetEnabled(enabled);
    ::EnableWindow(Arrows(), enabled);
}

void TSpinEdit::SetVisible(bool visible) const {
    TEdit::SetVisible(visible);
    ::ShowWindow(Arrows(), visible ? SW_SHOWNA : SW_HIDE);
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

std::vector<HWND> TRadioGroup::ItemHandles() const {
    std::vector<HWND> items;
    HWND group = Handle();
    for (HWND item = group ? ::GetWindow(group, GW_HWNDNEXT) : nullptr;
         item && ::GetPropA(item, forms_internal::kRadioGroupProperty) == group; item = ::GetWindow(item, GW_HWNDNEXT))
        items.push_back(item);
    return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) const {
    HWND group = Handle();
    if (!group) return;
    for (HWND old : ItemHandles()) {
        ::RemovePropA(old, forms_internal::kRadioGroupProperty);
        ::DestroyWindow(old);
    }
    if (items.empty()) return;
    // One line each, below the caption, inside the box.
    HWND panel = ::GetParent(group);
    RECT box;
    ::GetWindowRect(group, &box);
    ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&box), 2);
    const int line = LineHeight(group);
    const int top = box.top + line, margin = line / 2;
    const int step = (box.bottom - margin / 2 - top) / static_cast<int>(items.size());
    const int height = step < line + 4 ? step : line + 4;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(group, WM_GETFONT, 0, 0));
    const DWORD shown = (::GetWindowLongA(group, GWL_STYLE) & WS_VISIBLE) ? WS_VISIBLE : 0;
    const DWORD enabled = ::IsWindowEnabled(group) ? 0 : WS_DISABLED;
    HWND previous = group;
    for (size_t i = 0; i < items.size(); ++i) {
        const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        const DWORD style = WS_CHILD | BS_AUTORADIOBUTTON | shown | enabled | first;
        const int y = top + static_cast<int>(i) * step + (step - height) / 2;
        HWND item = ::CreateWindowExA(0, "BUTTON", items[i].c_str(), style, box.left + margin, y,
                                      box.right - box.left - 2 * margin, height, panel, nullptr, Instance(), nullptr);
        ::SetPropA(item, forms_internal::kRadioGroupProperty, group);
        ::SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SetWindowPos(item, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = item;
    }
    // The items are a group of their own: the arrow keys stay among them.
    if (HWND after = ::GetWindow(previous, GW_HWNDNEXT))
        ::SetWindowLongA(after, GWL_STYLE, ::GetWindowLongA(after, GWL_STYLE) | WS_GROUP);
    if (!Hint().empty()) SetHint(Hint());
}

int TRadioGroup::Count() const { return static_cast<int>(ItemHandles().size()); }

std::string TRadioGroup::Item(int index) const { return winui::WindowText(ItemHandle(index)); }

HWND TRadioGroup::ItemHandle(int index) const {
    const std::vector<HWND> items = ItemHandles();
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

int TRadioGroup::ItemIndex() const {
    const std::vector<HWND> items = ItemHandles();
    for (size_t i = 0; i < items.size(); ++i)
        if (::SendMessageA(items[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index) const {
    const std::vector<HWND> items = ItemHandles();
    for (size_t i = 0; i < items.size(); ++i)
        ::SendMessageA(items[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    if (index >= 0 && index < static_cast<int>(items.size())) form_->RunEvent(id_, evClick);
}

void TRadioGroup::SetEnabled(bool enabled) const {
    TControl::SetEnabled(enabled);
    for (HWND item : ItemHandles()) ::EnableWindow(item, enabled);
}

void TRadioGroup::SetVisible(bool visible) const {
    TControl::SetVisible(visible);
    for (HWND item : ItemHandles()) ::ShowWindow(item, visible ? SW_SHOWNA : SW_HIDE);
}

void TRadioGroup::SetHint(const std::string& text) const {
    TControl::SetHint(text);
    for (HWND item : ItemHandles()) form_->SetControlHint(item, text, ShowHint());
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
