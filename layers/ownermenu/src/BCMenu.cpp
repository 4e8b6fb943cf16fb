/*
 * Turns the items of a loaded menu's popups into owner-drawn items and draws them with an optional
 * icon. ConvertItems creates an Item on the heap for each plain item, owned by items_, and stores
 * its address as the item's data. A set of known addresses, guarded by g_lock, lets KitItem accept
 * only data this code placed and still owns. MeasureItem, DrawItem and FindKeyboardShortcut all
 * reach their Item through KitItem. The destructor removes its addresses before the Items are
 * freed.
 */
#include "ownermenu/BCMenu.h"

#include <framework/WinApp.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace {

const int kIconSize = 16;
// The left strip kept for icons; item text and separator lines start after it.
const int kGutter = kIconSize + 8;

std::mutex g_lock;
// Every Item made by ConvertItems is listed here until its BCMenu is destroyed; each access holds
// g_lock.
std::set<const BCMenu::Item*>& KnownItems() {
    static std::set<const BCMenu::Item*> items;
    return items;
}

BCMenu::Item* KitItem(ULONG_PTR data) {
    // Item data is only a number; it is treated as an Item only when the set holds that address,
    // so data other code puts on owner-drawn items is never read through.
    auto* item = reinterpret_cast<BCMenu::Item*>(data);
    std::lock_guard<std::mutex> guard(g_lock);
    return KnownItems().count(item) ? item : nullptr;
}

HFONT MenuFont() {
    // A new font each call, from the system's menu font; callers select it and delete it after
    // use.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return ::CreateFontIndirectA(&metrics.lfMenuFont);
}

// The character after a single '&', lower-cased; 0 when the text has none.
char Mnemonic(const std::string& text) {
    // "&&" stands for a literal '&' and is skipped: in "A&&B&C" the pair is passed and 'c' is
    // returned; a trailing '&' gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace

BCMenu::~BCMenu() {
    std::lock_guard<std::mutex> guard(g_lock);
    // Only the addresses are removed here; the Items are freed with items_ afterwards, so KitItem
    // stops accepting them first.
    for (const auto& item : items_) KnownItems().erase(item.get());
}

BOOL BCMenu::LoadMenu(UINT resourceId) {
    HMENU menu = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(resourceId));
    if (!menu) return FALSE;
    Attach(menu);
    // The menu bar keeps its plain texts; the popups under it are ours to draw.
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i)) ConvertItems(popup);
    }
    return TRUE;
}

void BCMenu::ConvertItems(HMENU menu) {
    Register(menu, this);
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i) {
        char text[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_DATA;
        info.dwTypeData = text;
        info.cch = sizeof(text) - 1;
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // Submenus are converted before the owner-draw check, so a nested popup is reached even
        // when its parent item was converted earlier.
        if (info.hSubMenu) ConvertItems(info.hSubMenu);
        // Items already owner-drawn are skipped, whether converted by an earlier call or owned by
        // other code, so UpdateMenu can run this again and convert only new items.
        if (info.fType & MFT_OWNERDRAW) continue;

        auto item = std::make_unique<Item>();
        item->id = info.wID;
        item->text = text;
        item->separator = (info.fType & MFT_SEPARATOR) != 0;
        item->owner = this;
        MENUITEMINFOA owner = {};
        owner.cbSize = sizeof(owner);
        owner.fMask = MIIM_FTYPE | MIIM_DATA;
        // The existing type flags, separator included, are kept and owner-draw is added; the
        // Item's address becomes the data KitItem checks.
        owner.fType = info.fType | MFT_OWNERDRAW;
        owner.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        ::SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &owner);
        {
            std::lock_guard<std::mutex> guard(g_lock);
            // The address stays valid after the move into items_, since the Item lives on the heap
            // behind its unique_ptr.
            KnownItems().insert(item.get());
        }
        items_.push_back(std::move(item));
    }
}

void BCMenu::SetItemIcon(UINT commandId, HICON icon) {
    // Every non-separator item with that id gets the icon, so an id in several popups shows it in
    // each.
    for (const auto& item : items_)
        if (item->id == commandId && !item->separator) item->icon = icon;
}

BOOL BCMenu::IsMenuItem(const MEASUREITEMSTRUCT* item) {
    return item && item->CtlType == ODT_MENU && KitItem(item->itemData) != nullptr;
}

BOOL BCMenu::IsMenu(HMENU menu) { return dynamic_cast<BCMenu*>(FromHandlePermanent(menu)) != nullptr; }

LRESULT BCMenu::FindKeyboardShortcut(UINT character, UINT flags, HMENU menu) {
    (void)flags;
    // Only the low byte of the character counts, lower-cased to compare with Mnemonic.
    const char wanted = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        const Item* item = KitItem(info.dwItemData);
        // The first matching item is answered with its position in the low word and MNC_EXECUTE in
        // the high word; 0 when none matches.
        if (item && Mnemonic(item->text) == wanted) return MAKELRESULT(i, MNC_EXECUTE);
    }
    return 0;
}

void BCMenu::UpdateMenu(HMENU popup) {
    // Only a popup the framework maps to a BCMenu is converted; any other is left alone.
    if (auto* kit = dynamic_cast<BCMenu*>(FromHandlePermanent(popup))) kit->ConvertItems(popup);
}

void BCMenu::MeasureItem(MEASUREITEMSTRUCT* measure) {
    const Item* item = KitItem(measure->itemData);
    if (!item) return;
    if (item->separator) {
        measure->itemWidth = 0;
        measure->itemHeight = 8;
        return;
    }
    HDC dc = ::GetDC(nullptr);
    HFONT font = MenuFont();
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT rect = {0, 0, 0, 0};
    std::string text = item->text;
    // Tabs become spaces so the label and its shortcut text are measured as one line.
    std::replace(text.begin(), text.end(), '\t', ' ');
    ::DrawTextA(dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    // The width adds the 24-pixel gutter and 24 more to the text; the height is at least 22, so a
    // 15-pixel line gives max(22, 21) = 22.
    measure->itemWidth = static_cast<UINT>(kGutter + (rect.right - rect.left) + 24);
    measure->itemHeight = static_cast<UINT>(std::max<LONG>(kIconSize + 6, rect.bottom - rect.top + 6));
}

void BCMenu::DrawItem(DRAWITEMSTRUCT* draw) {
    const Item* item = KitItem(draw->itemData);
    if (!item) return;
    HDC dc = draw->hDC;
    RECT rect = draw->rcItem;
    if (item->separator) {
        ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_MENU));
        // The separator line runs at mid height, starting after the gutter in line with the item
        // texts.
        rect.top += (rect.bottom - rect.top) / 2;
        rect.left += kGutter;
        ::DrawEdge(dc, &rect, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const bool disabled = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    ::FillRect(dc, &rect, ::GetSysColorBrush(selected && !disabled ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item->icon) {
        // The 16-pixel icon is centred: in a 22-pixel row starting at 0, its top is 3.
        const int top = rect.top + (rect.bottom - rect.top - kIconSize) / 2;
        ::DrawIconEx(dc, rect.left + 4, top, item->icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    HFONT font = MenuFont();
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT textRect = rect;
    textRect.left += kGutter;
    textRect.right -= 8;
    const size_t tab = item->text.find('\t');
    // Text before the first tab is drawn left-aligned and text after it right-aligned in the same
    // rect; without a tab the whole text is the label.
    const std::string label = item->text.substr(0, tab);
    // ODS_NOACCEL hides the mnemonic underline through DT_HIDEPREFIX.
    const UINT format = DT_SINGLELINE | DT_VCENTER | ((draw->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    ::DrawTextA(dc, label.c_str(), -1, &textRect, format | DT_LEFT);
    if (tab != std::string::npos) ::DrawTextA(dc, item->text.c_str() + tab + 1, -1, &textRect, format | DT_RIGHT);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}
