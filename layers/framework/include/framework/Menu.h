#pragma once
#include <windows.h>

// A menu owned by a C++ object. Owner-drawn kits derive from it; the frame
// hands them the drawing of their items.
class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu();

    HMENU m_hMenu = nullptr;
    // Gives the handle away: the window that gets it destroys it.
    HMENU Detach();
    void Attach(HMENU menu);

    static CMenu* FromHandlePermanent(HMENU menu);
    virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }

protected:
    // Popups of a kit menu are kit menus too.
    static void Register(HMENU menu, CMenu* owner);
    static void Unregister(CMenu* owner);
};
