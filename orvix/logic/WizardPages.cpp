/*
 * Works out the wizard's page flow without a window. kWizardPages lists each page's group box with
 * the controls shown and hidden with it. NavigationOn tells which of Back, Next and Exit a page
 * shows and enables, from the current WizardChoices. NextFrom tells what Next does on a page, and
 * PageHistory keeps the pages shown so that Back can return along them. The caller records each
 * page as it shows it, so Back drops entries and leaves the page it returns to to be recorded
 * again.
 */
#include "WizardPages.h"

// Pages in slot order; the spare and filter pages carry only their group box, with no controls of
// their own.
const std::vector<WizardPage> kWizardPages = {
    {IDC_WIZARD_PAGE_SOURCE,
     {IDC_WIZARD_FROM_PRINTER, IDC_WIZARD_FROM_FILES, IDC_WIZARD_RECEIPT_PICTURE, IDC_WIZARD_BINARY_PICTURE}},
    {IDC_WIZARD_PAGE_PORT,
     {IDC_WIZARD_AUTO_DETECT, IDC_WIZARD_PORT_LABEL, IDC_WIZARD_SPEED_LABEL, IDC_WIZARD_PORT, IDC_WIZARD_SPEED,
      IDC_WIZARD_TEST_PORT, IDC_WIZARD_PORT_STATUS, IDC_WIZARD_PORT_PICTURE}},
    {IDC_WIZARD_PAGE_OUTPUTS,
     {IDC_WIZARD_SPED, IDC_WIZARD_SINTEGRA, IDC_WIZARD_MIRRORS, IDC_WIZARD_MFD_RJ, IDC_WIZARD_CAT52,
      IDC_WIZARD_SPED_MARK, IDC_WIZARD_SINTEGRA_MARK, IDC_WIZARD_MIRRORS_MARK, IDC_WIZARD_MFD_RJ_MARK,
      IDC_WIZARD_CAT52_MARK, IDC_WIZARD_OUTPUTS_HINT}},
    {IDC_WIZARD_PAGE_SPED_PROFILE,
     {IDC_WIZARD_SPED_A, IDC_WIZARD_SPED_B, IDC_WIZARD_SPED_C, IDC_WIZARD_SPED_A_TEXT, IDC_WIZARD_SPED_B_TEXT,
      IDC_WIZARD_SPED_C_TEXT}},
    {IDC_WIZARD_PAGE_SPARE, {}},
    {IDC_WIZARD_PAGE_SOURCE_FILES,
     {IDC_WIZARD_MF_LABEL, IDC_WIZARD_MF_FILE, IDC_WIZARD_BROWSE_MF, IDC_WIZARD_MFD_LABEL, IDC_WIZARD_MFD_FILE,
      IDC_WIZARD_BROWSE_MFD, IDC_WIZARD_DUMP_TEXT, IDC_WIZARD_DUMP_PROGRESS}},
    {IDC_WIZARD_PAGE_FILTER, {}},
    {IDC_WIZARD_PAGE_RANGE,
     {IDC_WIZARD_START_LABEL, IDC_WIZARD_END_LABEL, IDC_WIZARD_START_DATE, IDC_WIZARD_END_DATE}},
    {IDC_WIZARD_PAGE_RUNNING,
     {IDC_WIZARD_RUNNING_TEXT, IDC_WIZARD_PROGRESS, IDC_WIZARD_CANCEL_READING, IDC_WIZARD_PERCENT,
      IDC_WIZARD_RUN_PRINTER_PICTURE, IDC_WIZARD_RUN_ARROW_PICTURE, IDC_WIZARD_RUN_LAPTOP_PICTURE,
      IDC_WIZARD_RUN_GEARS_PICTURE}},
    {IDC_WIZARD_PAGE_RESULTS,
     {IDC_WIZARD_OPEN_SPED, IDC_WIZARD_OPEN_SINTEGRA, IDC_WIZARD_OPEN_MIRROR, IDC_WIZARD_OPEN_MFD_RJ,
      IDC_WIZARD_OPEN_CAT52, IDC_WIZARD_NEW_READING}},
    {IDC_WIZARD_PAGE_NAMES,
     {IDC_WIZARD_SPED_LABEL, IDC_WIZARD_SPED_NAME, IDC_WIZARD_SPED_SAVE_AS, IDC_WIZARD_SINTEGRA_LABEL,
      IDC_WIZARD_SINTEGRA_NAME, IDC_WIZARD_SINTEGRA_SAVE_AS, IDC_WIZARD_MIRROR_LABEL, IDC_WIZARD_MIRROR_NAME,
      IDC_WIZARD_MIRROR_SAVE_AS, IDC_WIZARD_MFD_RJ_LABEL, IDC_WIZARD_MFD_RJ_NAME, IDC_WIZARD_MFD_RJ_SAVE_AS,
      IDC_WIZARD_CAT52_LABEL, IDC_WIZARD_CAT52_NAME, IDC_WIZARD_CAT52_SAVE_AS}},
};

namespace {

// Values are given in the order back, next, nextEnabled, exit; backEnabled and exitEnabled copy
// back and exit through their default initialisers, so a hidden button is also disabled. Any page
// not listed, such as the range page, shows and enables all four.
NavigationButtons ButtonsOf(int page, const WizardChoices& choices) {
    switch (page) {
        // The source page offers only Exit: Next and Back are hidden there.
        case IDC_WIZARD_PAGE_SOURCE: return {false, false, false, true};
        case IDC_WIZARD_PAGE_SPED_PROFILE:  // a profile button moves on
        case IDC_WIZARD_PAGE_FILTER: return {true, false, false, true};
        case IDC_WIZARD_PAGE_RUNNING: return {false, false, false, false};
        case IDC_WIZARD_PAGE_RESULTS: return {false, false, false, true};
        // On these three pages Next is shown but stays disabled until the choices allow it, for
        // example until at least one output is chosen.
        case IDC_WIZARD_PAGE_OUTPUTS: return {true, true, AnyOutputChosen(choices), true};
        case IDC_WIZARD_PAGE_SOURCE_FILES: return {true, true, SourceFilesChosen(choices), true};
        case IDC_WIZARD_PAGE_NAMES: return {true, true, AllChosenOutputsNamed(choices), true};
        // The printer answered there, found by the detection or a test.
        case IDC_WIZARD_PAGE_PORT: return {true, true, choices.m_foundPort.found, true};
        default: return {true, true, true, true};
    }
}

}  // namespace

NavigationButtons NavigationOn(int page, const WizardChoices& choices, bool busy) {
    NavigationButtons buttons = ButtonsOf(page, choices);
    // busy only clears enabled flags: a shown button stays shown, and a Next the choices already
    // disabled stays disabled.
    buttons.backEnabled = buttons.back && !busy;
    buttons.exitEnabled = buttons.exit && !busy;
    buttons.nextEnabled = buttons.nextEnabled && !busy;
    return buttons;
}

NextMove NextFrom(int page, bool fromFiles, bool spedChosen) {
    // After the outputs or SPED profile page, a reading from files goes to the source-files page
    // and a reading from the printer goes straight to the filter. For example, from the printer
    // with SPED chosen: outputs, then SPED profile, then filter.
    const int afterProfile = fromFiles ? IDC_WIZARD_PAGE_SOURCE_FILES : IDC_WIZARD_PAGE_FILTER;
    switch (page) {
        case IDC_WIZARD_PAGE_PORT:
            // Reading from files, Next on the port page does not move forward: it asks for a dump
            // and returns, with 0 standing for no page.
            return fromFiles ? NextMove{NextStep::DumpThenBack, 0} : NextMove{NextStep::Show, IDC_WIZARD_PAGE_OUTPUTS};
        case IDC_WIZARD_PAGE_OUTPUTS:
            return {NextStep::Show, spedChosen ? IDC_WIZARD_PAGE_SPED_PROFILE : afterProfile};
        case IDC_WIZARD_PAGE_SPED_PROFILE: return {NextStep::Show, afterProfile};
        case IDC_WIZARD_PAGE_SOURCE_FILES: return {NextStep::Show, IDC_WIZARD_PAGE_FILTER};
        // The range page reaches the names page only once the caller's range check accepts the
        // dates.
        case IDC_WIZARD_PAGE_RANGE: return {NextStep::CheckRange, IDC_WIZARD_PAGE_NAMES};
        case IDC_WIZARD_PAGE_NAMES: return {NextStep::StartReading, IDC_WIZARD_PAGE_RUNNING};
        // Source, filter, spare, running and results get no Next move here.
        default: return {NextStep::None, 0};
    }
}

void PageHistory::Record(int page) {
    // The running page is never recorded, so Back can never land on it.
    if (page == IDC_WIZARD_PAGE_RUNNING) return;
    // When full at kCapacity pages, every entry shifts left by one, forgetting the oldest, and the
    // new page goes last.
    if (count_ == kCapacity) {
        for (int i = 1; i < kCapacity; ++i) pages_[i - 1] = pages_[i];
        --count_;
    }
    pages_[count_++] = page;
}

// After each Drop, pages_[count_] still holds the page just dropped, and that is what the checks
// read. For example, [source, port, outputs, SPED profile, filter, range] drops range, filter,
// SPED profile and outputs, and returns outputs with count 2; showing outputs records it again.
// With one page, the drops stop at zero and that page itself is returned.
int PageHistory::Back() {
    // An empty history gives 0: there is no page to return to.
    if (count_ == 0) return 0;
    Drop();  // the page shown now
    // The range page was reached through the filter page, which passes straight on.
    if (pages_[count_] == IDC_WIZARD_PAGE_RANGE) Drop();
    Drop();  // the page to return to: showing it records it again
    if (pages_[count_] == IDC_WIZARD_PAGE_SPED_PROFILE) Drop();
    return pages_[count_];
}

void PageHistory::KeepFirst(int count) {
    // KeepFirst only shortens the history: a negative count, or one not below the current count,
    // leaves it unchanged.
    if (count >= 0 && count < count_) count_ = count;
}
