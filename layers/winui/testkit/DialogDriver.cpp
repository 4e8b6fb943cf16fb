#include "DialogDriver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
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
