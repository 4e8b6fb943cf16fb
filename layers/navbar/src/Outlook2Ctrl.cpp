/*
 * Keeps the folders, groups and items in nested vectors and lays them out by stacking fixed row
 * heights from the top. Draw and GetItemRect walk that layout in the same order, and ItemAt
 * hit-tests by asking GetItemRect for each item. A press either starts sizing, with the mouse
 * captured, or remembers the item under it. Moves while sizing change m_nWidth and lay out the
 * parent again, and the release either ends the drag or posts the item's command when it lands on
 * the pressed item. WM_DESTROY stores the final width in the profile.
 */
#include "navbar/Outlook2Ctrl.h"

#include <framework/FrameWnd.h>
#include <framework/WinApp.h>
#include <windowsx.h>

#include <algorithm>

namespace {
// Row heights in pixels: Draw and GetItemRect both stack folder headers, group bands and item rows
// with them, so the two must change together.
const int kFolderHeight = 26;
const int kGroupHeight = 22;
const int kItemHeight = 40;
const int kItemIcon = 32;
const int kEdge = 5;  // the strip at the right edge that resizes the bar
}  // namespace

BOOL COutlook2Ctrl::Create(HWND parent, UINT id, int width) {
    // The width is never below kMinWidth; the window starts with height 0.
    m_nWidth = std::max(width, kMinWidth);
    RECT rect = {0, 0, m_nWidth, 0};
    // For a child window the HMENU argument carries the control id, hence the cast from id.
    return CreateEx(0, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

int COutlook2Ctrl::AddFolder(const char* text, HICON icon) {
    m_folders.push_back(Folder{text, icon, {}});
    // The index returned is what AddGroup and AddItem take as folder.
    return static_cast<int>(m_folders.size()) - 1;
}

int COutlook2Ctrl::AddGroup(int folder, const char* text) {
    // at() throws std::out_of_range for a folder index that does not exist.
    auto& groups = m_folders.at(static_cast<size_t>(folder)).groups;
    groups.push_back(Group{text, {}});
    return static_cast<int>(groups.size()) - 1;
}

void COutlook2Ctrl::AddItem(int folder, int group, const char* text, HICON icon, UINT commandId) {
    m_folders.at(static_cast<size_t>(folder)).groups.at(static_cast<size_t>(group)).items.push_back(
        Item{text, icon, commandId});
    // Repaints only once the window exists; items added before Create appear at the first paint.
    if (m_hWnd) Invalidate();
}

bool COutlook2Ctrl::GetItemRect(int folder, int group, int item, RECT* rect) const {
    // Folders stack their headers; the items shown are those of every folder in turn.
    int y = 0;
    for (size_t f = 0; f < m_folders.size(); ++f) {
        y += kFolderHeight;
        for (size_t g = 0; g < m_folders[f].groups.size(); ++g) {
            y += kGroupHeight;
            const auto& items = m_folders[f].groups[g].items;
            // y advances past every item, wanted or not: for folder 0, group 0, item 1, y is 26 +
            // 22 + 40 = 88, so the rect runs from 88 to 128.
            for (size_t i = 0; i < items.size(); ++i, y += kItemHeight) {
                if (static_cast<int>(f) == folder && static_cast<int>(g) == group && static_cast<int>(i) == item) {
                    *rect = RECT{0, y, std::max(m_nWidth - kEdge, 0), y + kItemHeight};
                    return true;
                }
            }
        }
    }
    return false;
}

const COutlook2Ctrl::Item* COutlook2Ctrl::ItemAt(POINT point) const {
    for (size_t f = 0; f < m_folders.size(); ++f)
        for (size_t g = 0; g < m_folders[f].groups.size(); ++g)
            for (size_t i = 0; i < m_folders[f].groups[g].items.size(); ++i) {
                RECT rect;
                // Each item walks the layout again through GetItemRect, so a hit test takes time
                // in proportion to the square of the item count; the first item holding the point
                // wins.
                if (GetItemRect(static_cast<int>(f), static_cast<int>(g), static_cast<int>(i), &rect) &&
                    ::PtInRect(&rect, point))
                    return &m_folders[f].groups[g].items[i];
            }
    return nullptr;
}

// With a width of 200, x from 195 to 200 inclusive counts as the edge.
bool COutlook2Ctrl::InSizingEdge(int x) const { return x >= m_nWidth - kEdge && x < m_nWidth + 1; }

void COutlook2Ctrl::Draw(HDC dc, const RECT& client) const {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_3DSHADOW));
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    int y = 0;
    for (const Folder& folder : m_folders) {
        RECT header = {0, y, client.right, y + kFolderHeight};
        ::FillRect(dc, &header, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &header, EDGE_RAISED, BF_RECT);
        if (folder.icon) ::DrawIconEx(dc, 5, y + 5, folder.icon, 16, 16, 0, nullptr, DI_NORMAL);
        RECT text = {26, y, client.right - 4, y + kFolderHeight};
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextA(dc, folder.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        y += kFolderHeight;
        for (const Group& group : folder.groups) {
            RECT band = {0, y, client.right, y + kGroupHeight};
            ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_3DLIGHT));
            RECT label = {6, y, client.right - 4, y + kGroupHeight};
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            ::DrawTextA(dc, group.text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            y += kGroupHeight;
            for (const Item& item : group.items) {
                if (item.icon)
                    ::DrawIconEx(dc, 6, y + (kItemHeight - kItemIcon) / 2, item.icon, kItemIcon, kItemIcon, 0,
                                 nullptr, DI_NORMAL);
                RECT caption = {kItemIcon + 12, y, client.right - kEdge, y + kItemHeight};
                ::SetTextColor(dc, RGB(255, 255, 255));
                ::DrawTextA(dc, item.text.c_str(), -1, &caption,
                            DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EDITCONTROL);
                y += kItemHeight;
            }
        }
    }
    // The resize strip is drawn last, over the rightmost kEdge pixels and the full height; max
    // keeps its left side at 0 in a client narrower than the strip.
    RECT edge = {std::max(client.right - kEdge, 0L), 0, client.right, client.bottom};
    ::DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_RIGHT | BF_MIDDLE);
    ::SelectObject(dc, oldFont);
}

LRESULT COutlook2Ctrl::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    // Drawn off screen first, so resizing does not flicker.
    HDC memory = ::CreateCompatibleDC(dc);
    // At least 1 by 1, so an empty client area still gets a bitmap; it is compatible with the
    // paint DC, so BitBlt can copy it.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, std::max(client.right, 1L), std::max(client.bottom, 1L));
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    Draw(memory, client);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT COutlook2Ctrl::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    // Only over the client area: while sizing or over the edge, the west-east arrow is set and
    // TRUE ends the handling; otherwise the default cursor applies.
    if (LOWORD(lParam) == HTCLIENT && (m_bSizing || InSizingEdge(point.x))) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

LRESULT COutlook2Ctrl::OnLButtonDown(WPARAM, LPARAM lParam) {
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The capture keeps moves outside the bar coming while sizing; a press elsewhere remembers the
    // item for OnLButtonUp.
    if (InSizingEdge(point.x)) {
        m_bSizing = true;
        ::SetCapture(m_hWnd);
    } else {
        m_pPressed = ItemAt(point);
    }
    return 0;
}

LRESULT COutlook2Ctrl::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!m_bSizing) return 0;
    // The width follows the mouse x in client coordinates, so dragging to x = 2 gives kMinWidth,
    // 4; a move that keeps the width does nothing.
    const int width = std::max(GET_X_LPARAM(lParam), kMinWidth);
    if (width == m_nWidth) return 0;
    m_nWidth = width;
    HWND parent = ::GetParent(m_hWnd);
    // A parent the framework knows as a frame lays itself out again; any other parent gets the bar
    // resized directly, position and z-order kept.
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(parent)))
        frame->RecalcLayout();
    else
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, 0, SWP_NOMOVE | SWP_NOZORDER);
    ::InvalidateRect(parent, nullptr, TRUE);
    // Both parent and bar repaint, since a change of width uncovers or covers part of the parent.
    Invalidate();
    return 0;
}

LRESULT COutlook2Ctrl::OnLButtonUp(WPARAM, LPARAM lParam) {
    // Releasing the capture makes Windows send WM_CAPTURECHANGED, where m_bSizing is cleared; a
    // drag never sends a command.
    if (m_bSizing) {
        ::ReleaseCapture();
        return 0;
    }
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const Item* item = ItemAt(point);
    // The command goes out only when the button comes up over the item it went down on, posted to
    // the parent with the id in the low word of wParam.
    if (item && item == m_pPressed)
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(item->commandId, 0), 0);
    m_pPressed = nullptr;
    return 0;
}

LRESULT COutlook2Ctrl::OnCaptureChanged(WPARAM, LPARAM) {
    // Sizing also ends when another window takes the capture, not only on button up.
    m_bSizing = false;
    return 0;
}

LRESULT COutlook2Ctrl::OnDestroy(WPARAM, LPARAM) {
    // Stores the width last set by Create or a drag, and only when an application object exists.
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt("Settings", "OutbarSize", m_nWidth);
    return 0;
}
