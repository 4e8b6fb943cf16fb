#pragma once
// The pages of the step-by-step wizard and the moves between them: the page
// table, the navigation buttons each page offers, where Next leads and the
// Back history. No window is needed for any of it.
#include <vector>

#include "WizardChoices.h"
#include "resource.h"

// A page: its group box and the controls shown and hidden with it. Its place
// in kWizardPages is its slot, its place in the dialog template's stack.
struct WizardPage {
    int id;
    std::vector<int> controls;
};

extern const std::vector<WizardPage> kWizardPages;

// Which navigation buttons a page shows, and whether each may be pressed: a
// hidden button is also disabled, so that no key reaches it.
struct NavigationButtons {
    bool back, next, nextEnabled, exit;
    bool backEnabled = back, exitEnabled = exit;
};
// busy: a fiscal-memory dump runs from the page; its buttons wait for it.
NavigationButtons NavigationOn(int page, const WizardChoices& choices, bool busy = false);

enum class NextStep {
    None,           // Next does nothing on this page
    Show,           // shows `page`
    DumpThenBack,   // asks for a fiscal-memory dump, then goes back
    CheckRange,     // shows `page` once the range is accepted
    StartReading,   // asks the parameter data and starts the reading; `page` on success
};
struct NextMove {
    NextStep step;
    int page;
};
NextMove NextFrom(int page, bool fromFiles, bool spedChosen);

// The pages in the order they were shown: Back returns along it. The running
// page is never recorded, and the filter page (which passes straight on) and
// the SPED profile page are skipped on the way back.
class PageHistory {
public:
    static constexpr int kCapacity = 10;

    // Full, it forgets its oldest page: the way back keeps the latest ones.
    void Record(int page);
    // Drops the current page and gives the page to show, which is recorded
    // again when shown; at the first page, that page; 0 when none was shown.
    int Back();
    void Clear() { count_ = 0; }
    // Keeps only the first pages (a failed start keeps the source page).
    void KeepFirst(int count);
    int Count() const { return count_; }
    std::vector<int> Pages() const { return std::vector<int>(pages_, pages_ + count_); }

private:
    void Drop() {
        if (count_ > 0) --count_;
    }
    int pages_[kCapacity] = {};
    int count_ = 0;
};
