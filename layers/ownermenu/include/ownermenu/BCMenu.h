#pragma once
// A menu whose popup items are drawn by us, each with an optional icon. The
// owner window hands it WM_MEASUREITEM, WM_MENUCHAR and WM_INITMENUPOPUP;
// drawing reaches it through the frame's menu reflection.
#include <framework/Menu.h>

#include <memory>
#include <string>
#include <vector>

class BCMenu : public CMenu {
public:
    BCMenu() = default;
    ~BCMenu() override;

    // Loads a menu resource and makes every popup item owner-drawn.
    BOOL LoadMenu(UINT resourceId);
    // The icon drawn beside the item of that command (not owned by the menu).
    void SetItemIcon(UINT commandId, HICON icon);

    // Whether a measured item is one of a kit menu's.
    static BOOL IsMenuItem(const MEASUREITEMSTRUCT* item);
    static BOOL IsMenu(HMENU menu);
    // WM_MENUCHAR: the item whose mnemonic is the typed character, as the answer to the message.
    static LRESULT FindKeyboardShortcut(UINT character, UINT flags, HMENU menu);
    // WM_INITMENUPOPUP: items added since loading become owner-drawn too.
    static void UpdateMenu(HMENU popup);

    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;

    struct Item {
        UINT id = 0;
        std::string text;
        bool separator = false;
        HICON icon = nullptr;
        BCMenu* owner = nullptr;
    };

private:
    void ConvertItems(HMENU menu);
    std::vector<std::unique_ptr<Item>> items_;
};
