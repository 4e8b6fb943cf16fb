#pragma once
// Drives real windows of the test's own interface thread as a user would: a
// script of steps, each waiting for a visible, enabled top-level window with a
// given caption and then acting on it (typing into controls, clicking buttons).
// Steps run from a thread timer, so they also run inside modal loops.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace winui::test {

class DialogHandle {
public:
    explicit DialogHandle(HWND hwnd) : hwnd_(hwnd) {}
    HWND Hwnd() const { return hwnd_; }
    HWND Item(int id) const;
    std::string Caption() const;
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const;
    // Characters typed into a control as the keyboard sends them (WM_CHAR,
    // "\b" a backspace), through its key filter and length limit.
    void Type(int id, const std::string& text) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    bool IsChecked(int id) const;
    // Clicks a button, or a label that reports clicks; a hidden or disabled
    // control cannot be clicked and fails the test.
    void Click(int id) const;
    void SetChecked(int id, bool checked) const;
    void SelectCombo(int id, int index) const;
    // Selects the combo box item with that text, as a user picking it.
    void SelectComboText(int id, const std::string& text) const;
    // Clicks a list box item as the mouse does (toggling it in a multiple-selection list).
    void ClickListItem(int id, const std::string& text) const;
    std::vector<std::string> SelectedListItems(int id) const;
    // A tree view's items, each named by its path of texts from the top level
    // down (an empty path: the top level). The texts of the item's children:
    std::vector<std::string> TreeItems(int id, const std::vector<std::string>& path = {}) const;
    bool IsTreeItemExpanded(int id, const std::vector<std::string>& path) const;
    // Selects the item, as the arrow keys do: the tree tells its parent.
    void SelectTreeItem(int id, const std::vector<std::string>& path) const;
    // Clicks the item's text with the mouse.
    void ClickTreeItem(int id, const std::vector<std::string>& path) const;
    void Close() const;
    // Brings the window to the front and makes it the active one, as a user's
    // click on it would, before keys are sent to it (other programs' windows
    // may hold the foreground meanwhile).
    void Activate() const;

private:
    HWND hwnd_;
};

class UiScript {
public:
    UiScript();
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    UiScript& OnWindow(const std::string& caption, std::function<void(DialogHandle&)> act);
    // The same, but the step waits until `ready` holds for the window too.
    UiScript& OnWindowWhen(const std::string& caption, std::function<bool(DialogHandle&)> ready,
                           std::function<void(DialogHandle&)> act);
    size_t StepsDone() const { return next_; }
    bool AllDone() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::string caption;
        std::function<bool(DialogHandle&)> ready;
        std::function<void(DialogHandle&)> act;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunDueStep();

    std::vector<Step> steps_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
    UiScript* outer_ = nullptr;
};

// Top-level visible windows of the calling thread with this caption (most recent first).
HWND FindThreadWindow(const std::string& caption);

// True when the font, as the screen draws it, gives every character the same
// width (the columns of a report line up).
bool IsFixedPitch(HFONT font);

// True when a static text or a button shows its whole text in its own font:
// one line within its width (less the room a button's edges or a check box's
// box take), or, where the control wraps its words, every line within its height;
// a read-only multi-line edit box, when it shows every line without scrolling.
// Other controls, and texts drawn by their owner, always fit.
bool TextFits(HWND control);
// The static texts, buttons and read-only boxes anywhere in the window whose text is cut off,
// each as its id, its text and the room it needs against the room it has;
// hidden controls count too (what they show is shown in some state).
std::vector<std::string> TextsCutOff(HWND window);

// The ids of the module's dialog templates.
std::vector<int> DialogTemplates(HMODULE module);
// TextsCutOff of a dialog template as it lays out with the fonts it gets: made
// hidden, with no procedure of its own, and destroyed again.
std::vector<std::string> TextsCutOffInTemplate(HMODULE module, int id);

struct NamedTemplate {
    const char* name;
    int id;
};
// Expects every template of the table to show its whole texts, and the module
// to hold no template the table leaves out (but `others`, a test's own).
void ExpectWholeTextsInTemplates(HMODULE module, const std::vector<NamedTemplate>& templates,
                                 std::vector<int> others = {});

}  // namespace winui::test
