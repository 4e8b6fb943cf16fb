/*
 * Builds tabbed pages from a tab control and panels created from templates. Each page is a sibling
 * of the tab control, stored in its tab's item data and kept laid over the tab's display area. On
 * the first page the form gets a layout step that re-places the pages and is told about the tab
 * control. ShowActivePage shows only the selected page and runs its show event when it first
 * becomes visible on a visible form.
 */
#include "forms/PageControl.h"

#include <commctrl.h>

#include "forms/Form.h"

namespace {

// Returns null for an index with no tab, such as -1 when nothing is selected.
HWND PageOf(HWND tabs, int index) {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (!::SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<HWND>(item.lParam);
}

// Pages lie over the tab control's display area, in the same parent.
void PlacePages(HWND tabs) {
    // The tab control's screen rectangle is turned into its parent's client coordinates, then
    // shrunk by TCM_ADJUSTRECT to the area below the tabs.
    RECT area;
    ::GetWindowRect(tabs, &area);
    ::MapWindowPoints(nullptr, ::GetParent(tabs), reinterpret_cast<POINT*>(&area), 2);
    ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const int count = static_cast<int>(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        ::SetWindowPos(PageOf(tabs, i), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOACTIVATE);
}

}  // namespace

int TPageControl::AddPage(const std::string& caption, int templateId) {
    HWND tabs = Handle();
    const int index = PageCount();
    // Only the first page is created visible; later pages stay hidden until selected.
    HWND page = form_->CreatePanel(templateId, ::GetParent(tabs), index == 0);
    ::SetWindowLongPtrA(page, GWLP_ID, templateId);  // the page's events name it by its template
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    std::string text = caption;
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(page);
    ::SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // The layout step and the registration with the form happen once per tab control, on its first
    // page.
    if (index == 0) {
        form_->AddLayoutStep([tabs] { PlacePages(tabs); });
        form_->AddPageControl(tabs);
    }
    PlacePages(tabs);
    return index;
}

int TPageControl::PageCount() const { return static_cast<int>(::SendMessageA(Handle(), TCM_GETITEMCOUNT, 0, 0)); }

int TPageControl::ActivePageIndex() const { return static_cast<int>(::SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)); }

void TPageControl::SetActivePageIndex(int index) const {
    HWND tabs = Handle();
    ::SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowActivePage(tabs);
}

void TPageControl::ShowActivePage(HWND tabs) {
    HWND active = ActivePage(tabs);
    // The show event is wanted only for a page that was hidden before this switch, not one already
    // showing.
    const bool cameToFront = active && !::IsWindowVisible(active);
    const int count = static_cast<int>(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HWND page = PageOf(tabs, i);
        ::ShowWindow(page, page == active ? SW_SHOWNA : SW_HIDE);
    }
    // Shown only when the form is (IsWindowVisible counts the parents).
    if (cameToFront && ::IsWindowVisible(active))
        if (TForm* form = TForm::FromHandle(tabs)) form->RunEvent(::GetDlgCtrlID(active), evShow);
}

HWND TPageControl::ActivePage(HWND tabs) {
    return PageOf(tabs, static_cast<int>(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)));
}
