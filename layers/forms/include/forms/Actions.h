#pragma once
// Actions: a command with its caption, tag, check mark, visibility, enabled
// state and shortcut, run by the menu items and keys that show it. The menu
// follows every change of an action (Menus.h).
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TShortCut {
    WORD key = 0;  // virtual key; 0: none
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

inline TShortCut CtrlKey(char letter) { return TShortCut{static_cast<WORD>(letter), true, false, false}; }
inline TShortCut PlainKey(WORD virtualKey) { return TShortCut{virtualKey, false, false, false}; }
// How a menu shows the shortcut: "Ctrl+P", "F3".
std::string ShortCutToText(const TShortCut& shortCut);

class TActionList;

class TAction {
public:
    using THandler = std::function<void(TAction&)>;
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

    const std::string& Name() const { return name_; }
    // The command id of the menu items and shortcuts that run it.
    UINT CommandId() const { return commandId_; }
    TActionList& List() const { return *list_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const TShortCut& ShortCut() const { return shortCut_; }
    void SetShortCut(const TShortCut& shortCut);
    int Tag = 0;

    THandler OnExecute;
    // Runs before the action is offered or run, to bring its state up to date.
    THandler OnUpdate;
    void Update();
    // Updates, then runs OnExecute when the action is enabled; true when it ran.
    bool Execute();

private:
    friend class TActionList;
    TAction(TActionList* list, UINT commandId, std::string name, std::string caption);
    void Changed();
    template <class T>
    void Set(T& field, const T& value);

    TActionList* list_;
    UINT commandId_;
    std::string name_;
    std::string caption_;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    TShortCut shortCut_;
};

class TActionList {
public:
    TActionList() = default;
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;

    TAction& Add(const std::string& name, const std::string& caption, TAction::THandler onExecute = {});
    int Count() const { return static_cast<int>(actions_.size()); }
    TAction& Actions(int index) const { return *actions_[static_cast<size_t>(index)]; }
    TAction* Find(UINT commandId) const;
    // Runs every action's OnUpdate.
    void UpdateAll();
    // Called after any action of the list changed how it looks.
    std::function<void()> OnChange;

private:
    std::vector<std::unique_ptr<TAction>> actions_;
};
