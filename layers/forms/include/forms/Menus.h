#pragma once
// The main menu, built from items that show actions. Hidden actions leave no
// item; checked, disabled and shortcut texts follow the actions as they change.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TAction;
class TMainMenu;

// One entry of a menu written as a table: a caption ("-" a separator, empty:
// the action's caption), the action it runs, and its submenu.
struct TMenuEntry {
    TMenuEntry(std::string text, TAction* runs = nullptr, std::vector<TMenuEntry> submenu = {})
        : caption(std::move(text)), action(runs), items(std::move(submenu)) {}
    std::string caption;
    TAction* action;
    std::vector<TMenuEntry> items;
};

class TMenuItem {
public:
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    ~TMenuItem();

    // Its own caption, else its action's.
    std::string Caption() const;
    TAction* Action() const { return action_; }
    bool IsSeparator() const { return caption_ == "-"; }
    // An item without an action is always shown.
    bool Visible() const;
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    // Appends an item (and its submenu, for a table entry) and returns it.
    TMenuItem& Add(const TMenuEntry& entry);
    // The submenu's handle, once the item has items.
    HMENU Popup() const { return popup_; }

protected:
    TMenuItem(TMainMenu* root, std::string caption, TAction* action);

private:
    friend class TMainMenu;
    TMainMenu* root_;
    std::string caption_;
    TAction* action_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    HMENU popup_ = nullptr;
};

class TMainMenu : public TMenuItem {
public:
    TMainMenu();
    ~TMainMenu();
    // The menu bar.
    HMENU Handle() const { return popup_; }
    HACCEL Accelerators() const { return accelerators_; }
    void Build(const std::vector<TMenuEntry>& items);
    // The form shows the menu in `window` (its MDI client gets the window list).
    void AttachTo(HWND window, HWND mdiClient);
    // Rewrites the menus and shortcuts from the items and their actions.
    void Refresh();
    // A command of the menu or of a shortcut: runs its action; false when none has that id.
    bool Execute(UINT commandId);
    // Before a submenu opens: its actions bring themselves up to date.
    void Prepare(HMENU popup);

private:
    friend class TMenuItem;
    void Watch(TAction* action);
    void Fill(const TMenuItem& item, std::vector<ACCEL>& shortcuts);
    TMenuItem* FindPopup(TMenuItem& item, HMENU popup);
    TAction* FindAction(const TMenuItem& item, UINT commandId) const;

    HACCEL accelerators_ = nullptr;
    HWND window_ = nullptr;
    HWND mdiClient_ = nullptr;
    bool building_ = false;
};
