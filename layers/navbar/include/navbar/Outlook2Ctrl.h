#pragma once
// A bar docked on the left of its frame. It shows folders, each with groups of
// items (icon, text, command id); a click on an item sends its command to the
// parent. The user drags the right edge to resize it; when the bar is
// destroyed its width is stored as "OutbarSize" in the profile section "Settings".
#include <framework/ControlBar.h>

#include <string>
#include <vector>

class COutlook2Ctrl : public CControlBar {
public:
    static constexpr int kMinWidth = 4;

    BOOL Create(HWND parent, UINT id, int width);
    int AddFolder(const char* text, HICON icon);
    int AddGroup(int folder, const char* text);
    void AddItem(int folder, int group, const char* text, HICON icon, UINT commandId);

    int GetDockedExtent() const override { return m_nWidth; }
    int GetWidth() const { return m_nWidth; }
    // Where an item is drawn, in the bar's client coordinates (false when there is no such item).
    bool GetItemRect(int folder, int group, int item, RECT* rect) const;

    BEGIN_MSG_MAP(COutlook2Ctrl)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP()

private:
    struct Item {
        std::string text;
        HICON icon;
        UINT commandId;
    };
    struct Group {
        std::string text;
        std::vector<Item> items;
    };
    struct Folder {
        std::string text;
        HICON icon;
        std::vector<Group> groups;
    };

    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM) { return 1; }
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);

    bool InSizingEdge(int x) const;
    const Item* ItemAt(POINT point) const;
    void Draw(HDC dc, const RECT& client) const;

    std::vector<Folder> m_folders;
    int m_nWidth = 0;
    bool m_bSizing = false;
    const Item* m_pPressed = nullptr;
};
