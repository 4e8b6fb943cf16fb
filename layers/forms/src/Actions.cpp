#include "forms/Actions.h"

#include <atomic>

#include "forms/Application.h"

namespace {

// Command ids of actions, one range for the whole program, above the controls' ids.
std::atomic<UINT> g_nextCommandId{0x6000};

std::string KeyName(WORD key) {
    if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    char name[64] = {};
    const UINT scan = ::MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    ::GetKeyNameTextA(static_cast<LONG>(scan << 16), name, sizeof(name));
    return name;
}

}  // namespace

std::string ShortCutToText(const TShortCut& shortCut) {
    if (!shortCut.key) return std::string();
    std::string text;
    if (shortCut.ctrl) text += "Ctrl+";
    if (shortCut.shift) text += "Shift+";
    if (shortCut.alt) text += "Alt+";
    return text + KeyName(shortCut.key);
}

TAction::TAction(TActionList* list, UINT commandId, std::string name, std::string caption)
    : list_(list), commandId_(commandId), name_(std::move(name)), caption_(std::move(caption)) {}

void TAction::Changed() {
    if (list_->OnChange) list_->OnChange();
}

template <class T>
void TAction::Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
}

void TAction::SetCaption(const std::string& caption) { Set(caption_, caption); }
void TAction::SetChecked(bool checked) { Set(checked_, checked); }
void TAction::SetVisible(bool visible) { Set(visible_, visible); }
void TAction::SetEnabled(bool enabled) { Set(enabled_, enabled); }

void TAction::SetShortCut(const TShortCut& shortCut) {
    shortCut_ = shortCut;
    Changed();
}

void TAction::Update() {
    if (OnUpdate) Application->Guard([this] { OnUpdate(*this); });
}

bool TAction::Execute() {
    Update();
    if (!enabled_ || !visible_ || !OnExecute) return false;
    Application->Guard([this] { OnExecute(*this); });
    return true;
}

TAction& TActionList::Add(const std::string& name, const std::string& caption, TAction::THandler onExecute) {
    actions_.push_back(std::unique_ptr<TAction>(new TAction(this, g_nextCommandId++, name, caption)));
    actions_.back()->OnExecute = std::move(onExecute);
    return *actions_.back();
}

TAction* TActionList::Find(UINT commandId) const {
    for (const auto& action : actions_)
        if (action->CommandId() == commandId) return action.get();
    return nullptr;
}

void TActionList::UpdateAll() {
    for (const auto& action : actions_) action->Update();
}
