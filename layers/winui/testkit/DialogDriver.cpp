#include "DialogDriver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <winui/ControlClasses.h>
#include <winui/WindowQuery.h>

#include "ScriptedUi.h"

namespace winui::test {
namespace {

thread_local UiScript* t_activeScript = nullptr;

struct FindContext {
    const std::string* caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND hwnd, LPARAM param) {
    auto* context = reinterpret_cast<FindContext*>(param);
    if (::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd) && WindowText(hwnd) == *context->caption) {
        context->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::string TreeItemText(HWND tree, HTREEITEM item) {
    char text[512] = {};
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = sizeof(text) - 1;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

HTREEITEM TreeChild(HWND tree, HTREEITEM parent) {
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT,
                                                      reinterpret_cast<LPARAM>(parent)));
}

HTREEITEM TreeNext(HWND tree, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
}

// The item at the end of the path of texts; nullptr (and a failure) when there is none.
HTREEITEM FindTreeItem(HWND tree, const std::vector<std::string>& path) {
    HTREEITEM item = nullptr;
    for (const std::string& text : path) {
        HTREEITEM child = TreeChild(tree, item);
        while (child && TreeItemText(tree, child) != text) child = TreeNext(tree, child);
        if (!child) {
            ADD_FAILURE() << "no tree item \"" << text << "\"";
            return nullptr;
        }
        item = child;
    }
    return item;
}

}  // namespace

HWND FindThreadWindow(const std::string& caption) {
    FindContext context{&caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

HWND DialogHandle::Item(int id) const {
    // Forms hold their controls in panels and pages, below the window itself.
    HWND item = FindControl(hwnd_, id);
    EXPECT_NE(item, nullptr) << "no control " << id << " in \"" << Caption() << "\"";
    return item;
}

std::string DialogHandle::Caption() const { return WindowText(hwnd_); }

std::string DialogHandle::Text(int id) const {
    HWND item = Item(id);
    return item ? WindowText(item) : std::string();
}

void DialogHandle::SetText(int id, const std::string& text) const {
    if (HWND item = Item(id)) ::SetWindowTextA(item, text.c_str());
}

void DialogHandle::Type(int id, const std::string& text) const {
    if (HWND item = Item(id))
        for (char c : text) ::SendMessageA(item, WM_CHAR, static_cast<unsigned char>(c), 0);
}

bool DialogHandle::IsEnabled(int id) const {
    HWND item = Item(id);
    return item && ::IsWindowEnabled(item);
}

bool DialogHandle::IsVisible(int id) const {
    HWND item = Item(id);
    return item && ::IsWindowVisible(item);
}

bool DialogHandle::IsChecked(int id) const {
    HWND item = Item(id);
    return item && ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void DialogHandle::Click(int id) const {
    HWND item = Item(id);
    if (!item) return;
    if (!::IsWindowVisible(item) || !::IsWindowEnabled(item)) {
        ADD_FAILURE() << "control " << id << " of \"" << Caption() << "\" cannot be clicked";
        return;
    }
    char kind[16] = {};
    ::GetClassNameA(item, kind, sizeof(kind));
    if (::lstrcmpiA(kind, "Static") != 0) {
        ::SendMessageA(item, BM_CLICK, 0, 0);
        return;
    }
    // A label that reports clicks (SS_NOTIFY) answers the mouse itself.
    RECT rect;
    ::GetClientRect(item, &rect);
    const LPARAM point = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    ::SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageA(item, WM_LBUTTONUP, 0, point);
}

void DialogHandle::SetChecked(int id, bool checked) const {
    if (IsChecked(id) != checked) Click(id);
}

void DialogHandle::SelectCombo(int id, int index) const {
    HWND item = Item(id);
    if (!item) return;
    ::SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The combo box tells its parent, as it does when the user picks an item.
    ::SendMessageA(::GetParent(item), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
}

void DialogHandle::SelectComboText(int id, const std::string& text) const {
    HWND item = Item(id);
    if (!item) return;
    const LRESULT index =
        ::SendMessageA(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_NE(index, CB_ERR) << "no item \"" << text << "\" in combo box " << id;
    if (index != CB_ERR) SelectCombo(id, static_cast<int>(index));
}

void DialogHandle::ClickListItem(int id, const std::string& text) const {
    HWND item = Item(id);
    if (!item) return;
    const LRESULT index =
        ::SendMessageA(item, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_NE(index, LB_ERR) << "no item \"" << text << "\" in list box " << id;
    if (index == LB_ERR || !::IsWindowEnabled(item)) {
        if (index != LB_ERR) ADD_FAILURE() << "list box " << id << " cannot be clicked";
        return;
    }
    ::SendMessageA(item, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT rect;
    ::SendMessageA(item, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageA(item, WM_LBUTTONUP, 0, point);
}

std::vector<std::string> DialogHandle::SelectedListItems(int id) const {
    std::vector<std::string> texts;
    HWND item = Item(id);
    const LRESULT count = item ? ::SendMessageA(item, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        if (::SendMessageA(item, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        char text[256] = {};
        ::SendMessageA(item, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> DialogHandle::TreeItems(int id, const std::vector<std::string>& path) const {
    std::vector<std::string> texts;
    HWND tree = Item(id);
    HTREEITEM parent = tree ? FindTreeItem(tree, path) : nullptr;
    if (!tree || (!path.empty() && !parent)) return texts;
    for (HTREEITEM child = TreeChild(tree, parent); child; child = TreeNext(tree, child))
        texts.push_back(TreeItemText(tree, child));
    return texts;
}

bool DialogHandle::IsTreeItemExpanded(int id, const std::vector<std::string>& path) const {
    HWND tree = Item(id);
    HTREEITEM item = tree ? FindTreeItem(tree, path) : nullptr;
    return item && (::SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
                    TVIS_EXPANDED) != 0;
}

void DialogHandle::SelectTreeItem(int id, const std::vector<std::string>& path) const {
    HWND tree = Item(id);
    if (HTREEITEM item = tree ? FindTreeItem(tree, path) : nullptr)
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void DialogHandle::ClickTreeItem(int id, const std::vector<std::string>& path) const {
    HWND tree = Item(id);
    HTREEITEM item = tree ? FindTreeItem(tree, path) : nullptr;
    if (!item) return;
    if (!::IsWindowVisible(tree) || !::IsWindowEnabled(tree)) {
        ADD_FAILURE() << "tree " << id << " of \"" << Caption() << "\" cannot be clicked";
        return;
    }
    ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    // The rectangle's place first holds the item asked about.
    RECT rect = {};
    std::memcpy(&rect, &item, sizeof(item));
    ::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // The button comes up where it went down: the tree, which watches for a
    // drag after the press, finds the release already queued.
    ::PostMessageA(tree, WM_LBUTTONUP, 0, point);
    ::SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PumpMessages(20);
}

void DialogHandle::Activate() const {
    ::SetForegroundWindow(hwnd_);
    ::SetActiveWindow(hwnd_);
    PumpMessages(20);
}

void DialogHandle::Close() const { ::SendMessageA(hwnd_, WM_CLOSE, 0, 0); }

UiScript::UiScript() : outer_(t_activeScript) {
    t_activeScript = this;
    timer_ = ::SetTimer(nullptr, 0, 20, &UiScript::Tick);
}

UiScript::~UiScript() {
    ::KillTimer(nullptr, timer_);
    t_activeScript = outer_;
    EXPECT_TRUE(AllDone()) << "UI script stopped at step " << next_ + 1 << " of " << steps_.size()
                           << (next_ < steps_.size() ? " (waiting for \"" + steps_[next_].caption + "\")" : "");
}

UiScript& UiScript::OnWindow(const std::string& caption, std::function<void(DialogHandle&)> act) {
    steps_.push_back(Step{caption, nullptr, std::move(act)});
    return *this;
}

UiScript& UiScript::OnWindowWhen(const std::string& caption, std::function<bool(DialogHandle&)> ready,
                                 std::function<void(DialogHandle&)> act) {
    steps_.push_back(Step{caption, std::move(ready), std::move(act)});
    return *this;
}

void CALLBACK UiScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (t_activeScript) t_activeScript->RunDueStep();
}

bool IsFixedPitch(HFONT font) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    SIZE narrow = {}, wide = {};
    ::GetTextExtentPoint32A(dc, "iiiiiiiiii", 10, &narrow);
    ::GetTextExtentPoint32A(dc, "WWWWWWWWWW", 10, &wide);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // The flag's name is the other way round: set means a variable pitch.
    return !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) && narrow.cx == wide.cx && narrow.cx > 0;
}

namespace {

// How a control lays its text out: the room its text takes from the client
// area, and whether it wraps its words (or keeps to one line).
struct TextLayout {
    bool measured = false;  // a static text or a button showing a text of its own, or a read-only box
    bool box = false;       // a read-only multi-line edit box, which scrolls what does not fit
    bool wraps = false;
    SIZE room = {};
    UINT prefix = 0;  // DT_NOPREFIX where '&' is shown as it is
};

TextLayout LayoutOf(HWND control, HDC dc) {
    char className[32] = {};
    ::GetClassNameA(control, className, sizeof(className));
    const LONG style = ::GetWindowLongA(control, GWL_STYLE);
    TextLayout layout;
    if (_stricmp(className, "Button") == 0) {
        if (style & (BS_BITMAP | BS_ICON)) return layout;
        layout.wraps = (style & BS_MULTILINE) != 0;
        switch (style & BS_TYPEMASK) {
        case BS_OWNERDRAW:
            return layout;
        case BS_GROUPBOX:
            // The caption sits in the frame, between its corners.
            layout.room = {16, 0};
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            // The box, half a digit's gap after it, and the focus frame round the text.
            SIZE digit = {};
            ::GetTextExtentPoint32A(dc, "0", 1, &digit);
            layout.room = {::MulDiv(13, ::GetDeviceCaps(dc, LOGPIXELSX), 96) + digit.cx / 2 + 2, 0};
            break;
        }
        default:
            // A push button's raised edges and its focus frame.
            layout.room = {8, 4};
        }
    } else if (_stricmp(className, "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
            type != SS_LEFTNOWORDWRAP)
            return layout;
        layout.wraps = type <= SS_RIGHT && !(style & SS_CENTERIMAGE);
        if (style & SS_NOPREFIX) layout.prefix = DT_NOPREFIX;
    } else if (_stricmp(className, "Edit") == 0 && (style & ES_MULTILINE) && (style & ES_READONLY)) {
        layout.box = true;
    } else {
        return layout;
    }
    layout.measured = true;
    return layout;
}

// Whether the control's text fits, and what it needs against what it has.
bool Measure(HWND control, SIZE& needs, SIZE& has) {
    const std::string text = WindowText(control);
    if (text.empty()) return true;
    HDC dc = ::GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    const TextLayout layout = LayoutOf(control, dc);
    if (layout.box) {
        // A text shown in a read-only box: every line of it without scrolling
        // (the break ending the last line starts none).
        LRESULT lines = ::SendMessageA(control, EM_GETLINECOUNT, 0, 0);
        if (text.back() == '\n') --lines;
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(dc, &metrics);
        RECT format = {};
        ::SendMessageA(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        needs = {0, static_cast<LONG>(lines) * metrics.tmHeight};
        has = {format.right - format.left, format.bottom - format.top};
    } else {
        RECT client = {};
        ::GetClientRect(control, &client);
        has = {client.right - layout.room.cx, client.bottom - layout.room.cy};
        RECT wrapped = {0, 0, has.cx, 0}, line = {};
        ::DrawTextA(dc, text.c_str(), -1, &wrapped, DT_CALCRECT | DT_EXPANDTABS | layout.prefix | DT_WORDBREAK);
        ::DrawTextA(dc, text.c_str(), -1, &line, DT_CALCRECT | DT_EXPANDTABS | layout.prefix | DT_SINGLELINE);
        // What a control with room for one line only needs is that line's width.
        const bool severalLines =
            layout.wraps && (has.cy >= 2 * line.bottom || text.find('\n') != std::string::npos);
        needs = severalLines ? SIZE{wrapped.right, wrapped.bottom} : SIZE{line.right, line.bottom};
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return !layout.measured || (needs.cx <= has.cx && needs.cy <= has.cy);
}

BOOL CALLBACK CollectCutOff(HWND control, LPARAM param) {
    SIZE needs = {}, has = {};
    if (!Measure(control, needs, has)) {
        reinterpret_cast<std::vector<std::string>*>(param)->push_back(
            std::to_string(::GetDlgCtrlID(control)) + " \"" + WindowText(control) + "\" needs " +
            std::to_string(needs.cx) + "x" + std::to_string(needs.cy) + ", has " + std::to_string(has.cx) + "x" +
            std::to_string(has.cy));
    }
    return TRUE;
}

BOOL CALLBACK CollectTemplate(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(param)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

INT_PTR CALLBACK InertDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

bool TextFits(HWND control) {
    SIZE needs = {}, has = {};
    return Measure(control, needs, has);
}

std::vector<std::string> TextsCutOff(HWND window) {
    std::vector<std::string> cut;
    ::EnumChildWindows(window, &CollectCutOff, reinterpret_cast<LPARAM>(&cut));
    return cut;
}

std::vector<int> DialogTemplates(HMODULE module) {
    std::vector<int> ids;
    ::EnumResourceNamesA(module, MAKEINTRESOURCEA(5) /* RT_DIALOG */, &CollectTemplate,
                         reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

std::vector<std::string> TextsCutOffInTemplate(HMODULE module, int id) {
    LoadControlClasses();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    const DWORD size = found ? ::SizeofResource(module, found) : 0;
    const void* data = size ? ::LockResource(::LoadResource(module, found)) : nullptr;
    if (!data) return {"no dialog template " + std::to_string(id)};
    // A copy that is a hidden top-level window, whatever the template says.
    std::vector<DWORD> copy((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(copy.data(), data, size);
    const WORD* head = reinterpret_cast<const WORD*>(copy.data());
    DWORD& style = head[1] == 0xFFFF ? copy[3] : copy[0];  // DLGTEMPLATEEX or DLGTEMPLATE
    style = (style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND dialog = ::CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()), nullptr,
                                               &InertDialog, 0);
    if (!dialog) return {"dialog template " + std::to_string(id) + " makes no window"};
    std::vector<std::string> cut = TextsCutOff(dialog);
    ::DestroyWindow(dialog);
    return cut;
}

void ExpectWholeTextsInTemplates(HMODULE module, const std::vector<NamedTemplate>& templates,
                                 std::vector<int> others) {
    for (const NamedTemplate& dialog : templates) {
        EXPECT_EQ(TextsCutOffInTemplate(module, dialog.id), std::vector<std::string>{}) << dialog.name;
        others.push_back(dialog.id);
    }
    std::vector<int> present = DialogTemplates(module);
    std::sort(present.begin(), present.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(present, others) << "templates left out of the table";
}

void UiScript::RunDueStep() {
    if (next_ >= steps_.size()) return;
    HWND window = FindThreadWindow(steps_[next_].caption);
    if (!window) return;
    DialogHandle handle(window);
    if (steps_[next_].ready && !steps_[next_].ready(handle)) return;
    // Advance first: the step may open a nested modal loop in which the timer fires again.
    Step& step = steps_[next_++];
    step.act(handle);
}

}  // namespace winui::test
