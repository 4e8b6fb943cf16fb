/*
 * Keeps a tree of menu items, each optionally bound to a TAction, and mirrors it into Win32 menus
 * and an accelerator table. Adding items or changing a watched action list calls Refresh. Refresh
 * empties each menu and rebuilds it from the tree, taking caption, enabled, checked and visible
 * state from the actions and collecting their shortcuts. Build holds these refreshes back until
 * all entries are in. Execute and Prepare map command ids and opened popups back to items by
 * searching the tree depth first.
 */
#include "forms/Menus.h"

#include "forms/Actions.h"

namespace {

// Takes every item out of a menu without destroying the submenus they open.
void Empty(HMENU menu) {
    while (::GetMenuItemCount(menu) > 0) ::RemoveMenu(menu, 0, MF_BYPOSITION);
}

// Ctrl+Shift+S, for example, gives FVIRTKEY|FCONTROL|FSHIFT with key S and the action's command
// id, so a pressed shortcut arrives as the same command as the menu item.
ACCEL AcceleratorOf(const TAction& action) {
    const TShortCut& key = action.ShortCut();
    const BYTE modifiers = (key.ctrl ? FCONTROL : 0) | (key.shift ? FSHIFT : 0) | (key.alt ? FALT : 0);
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), key.key, static_cast<WORD>(action.CommandId())};
}

}  // namespace

TMenuItem::TMenuItem(TMainMenu* root, std::string caption, TAction* action)
    : root_(root), caption_(std::move(caption)), action_(action) {}

TMenuItem::~TMenuItem() {
    if (popup_) ::DestroyMenu(popup_);
}

// An item with no caption of its own shows its action's caption.
std::string TMenuItem::Caption() const { return caption_.empty() && action_ ? action_->Caption() : caption_; }

bool TMenuItem::Visible() const { return !action_ || action_->Visible(); }

TMenuItem& TMenuItem::Add(const TMenuEntry& entry) {
    // An item gets a popup only when its first child is added, so a non-null popup_ is what marks
    // it as a submenu.
    if (!popup_) popup_ = ::CreatePopupMenu();
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(root_, entry.caption, entry.action)));
    TMenuItem& added = *items_.back();
    // Registering the action makes changes to its list rebuild the menu; nested entries are then
    // added recursively in the same way.
    if (entry.action) root_->Watch(entry.action);
    for (const TMenuEntry& sub : entry.items) added.Add(sub);
    // Outside Build this rebuilds the whole menu once for every added item.
    root_->Refresh();
    return added;
}

TMainMenu::TMainMenu() : TMenuItem(this, std::string(), nullptr) { popup_ = ::CreateMenu(); }

TMainMenu::~TMainMenu() {
    // The window is made to drop the menu first, so it keeps no handle to a destroyed menu.
    if (window_ && ::IsWindow(window_) && ::GetMenu(window_) == popup_) ::SetMenu(window_, nullptr);
    if (accelerators_) ::DestroyAcceleratorTable(accelerators_);
    // Every submenu is taken out first, so that each item destroys only its own.
    std::vector<const TMenuItem*> pending{this};
    while (!pending.empty()) {
        const TMenuItem* item = pending.back();
        pending.pop_back();
        if (item->popup_) Empty(item->popup_);
        for (const auto& child : item->items_) pending.push_back(child.get());
    }
}

void TMainMenu::Build(const std::vector<TMenuEntry>& items) {
    building_ = true;
    for (const TMenuEntry& entry : items) Add(entry);
    building_ = false;
    Refresh();
}

void TMainMenu::AttachTo(HWND window, HWND mdiClient) {
    window_ = window;
    mdiClient_ = mdiClient;
    ::SetMenu(window, popup_);
    Refresh();
}

// Assigning OnChange replaces any earlier handler on that list, so the last menu to watch it is
// the one refreshed.
void TMainMenu::Watch(TAction* action) {
    // The menu and the action lists it shows belong to one form and end with it.
    action->List().OnChange = [this] { Refresh(); };
}

void TMainMenu::Refresh() {
    if (building_) return;
    std::vector<ACCEL> shortcuts;
    Fill(*this, shortcuts);
    // The accelerator table is rebuilt on every refresh; when no item has a shortcut there is no
    // table at all.
    if (accelerators_) ::DestroyAcceleratorTable(accelerators_);
    accelerators_ =
        shortcuts.empty() ? nullptr : ::CreateAcceleratorTableA(shortcuts.data(), static_cast<int>(shortcuts.size()));
    // Before AttachTo only the accelerators are kept up to date.
    if (!window_) return;
    // The MDI client puts its list of windows back into the window menu.
    if (mdiClient_) ::SendMessageA(mdiClient_, WM_MDIREFRESHMENU, 0, 0);
    ::DrawMenuBar(window_);
}

void TMainMenu::Fill(const TMenuItem& item, std::vector<ACCEL>& shortcuts) {
    Empty(item.popup_);
    for (const auto& child : item.items_) {
        // Hidden items are left out of the menu entirely, not merely grayed.
        if (!child->Visible()) continue;
        if (child->IsSeparator()) {
            ::AppendMenuA(item.popup_, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const TAction* action = child->action_;
        UINT flags = MF_STRING;
        if (action && !action->Enabled()) flags |= MF_GRAYED;
        if (action && action->Checked()) flags |= MF_CHECKED;
        std::string text = child->Caption();
        if (child->popup_) {
            Fill(*child, shortcuts);
            ::AppendMenuA(item.popup_, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(child->popup_), text.c_str());
            continue;
        }
        // Shortcut text after a tab and an accelerator are added only for plain items, not for
        // submenus; items without an action get command id 0.
        if (action && action->ShortCut().key) {
            text += "\t" + ShortCutToText(action->ShortCut());
            shortcuts.push_back(AcceleratorOf(*action));
        }
        ::AppendMenuA(item.popup_, flags, action ? action->CommandId() : 0, text.c_str());
    }
}

bool TMainMenu::Execute(UINT commandId) {
    // Returns false when no item's action has this id; with duplicate ids the first action found
    // depth first runs.
    TAction* action = FindAction(*this, commandId);
    if (!action) return false;
    action->Execute();
    return true;
}

void TMainMenu::Prepare(HMENU popup) {
    // Only the direct children of the opened popup have their actions updated, not deeper levels.
    if (TMenuItem* item = FindPopup(*this, popup))
        for (const auto& child : item->items_)
            if (child->action_) child->action_->Update();
}

TMenuItem* TMainMenu::FindPopup(TMenuItem& item, HMENU popup) {
    if (item.popup_ == popup) return &item;
    for (const auto& child : item.items_)
        if (TMenuItem* found = FindPopup(*child, popup)) return found;
    return nullptr;
}

// Each child is checked before its own subtree, so the search is depth first in menu order.
TAction* TMainMenu::FindAction(const TMenuItem& item, UINT commandId) const {
    for (const auto& child : item.items_) {
        if (child->action_ && child->action_->CommandId() == commandId) return child->action_;
        if (TAction* found = FindAction(*child, commandId)) return found;
    }
    return nullptr;
}
