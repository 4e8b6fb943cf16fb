#pragma once
// A page control: a tab control of the form's template whose pages are panels
// made from templates of their own. Choosing a tab shows its page and runs the
// tab control's change event; a page that comes to the front while the form
// shows (or with the form) runs its show event, named by its template's id.
#include <windows.h>

#include <string>

#include "forms/Controls.h"

class TPageControl : public TControl {
public:
    using TControl::TControl;
    // Adds a page laid out by a dialog template; the first page added is shown.
    int AddPage(const std::string& caption, int templateId);
    int PageCount() const;
    int ActivePageIndex() const;
    // Shows the page (no change event, as when a program turns the page).
    void SetActivePageIndex(int index) const;

    // Shows the page of the chosen tab and hides the others (the form calls it on a tab change).
    static void ShowActivePage(HWND tabs);
    // The page in front, null when there is none.
    static HWND ActivePage(HWND tabs);
};
