/*
 * Maps menu handles to the CMenu objects that own them, in a global registry guarded by a mutex. A
 * handle from a Windows message, such as an owner-drawn item, can then find its object again.
 */
#include "framework/Menu.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_lock;
std::map<HMENU, CMenu*>& Registry() {
    static std::map<HMENU, CMenu*> registry;
    return registry;
}
}  // namespace

CMenu::~CMenu() {
    Unregister(this);
    if (m_hMenu) ::DestroyMenu(m_hMenu);
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

void CMenu::Attach(HMENU menu) {
    m_hMenu = menu;
    Register(menu, this);
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = Registry().find(menu);
    return found == Registry().end() ? nullptr : found->second;
}

void CMenu::Register(HMENU menu, CMenu* owner) {
    std::lock_guard<std::mutex> guard(g_lock);
    Registry()[menu] = owner;
}

void CMenu::Unregister(CMenu* owner) {
    std::lock_guard<std::mutex> guard(g_lock);
    // Removes every handle this object was registered under, not only the current one.
    for (auto it = Registry().begin(); it != Registry().end();) {
        if (it->second == owner)
            it = Registry().erase(it);
        else
            ++it;
    }
}
