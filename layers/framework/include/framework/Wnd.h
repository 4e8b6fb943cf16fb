#pragma once
#include <windows.h>

#include <string>

#include "framework/MessageMap.h"

// Anything that can handle commands: windows and the application object.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Returns true when the message was handled; lResult then holds the answer.
    virtual bool ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
        (void)uMsg, (void)wParam, (void)lParam, (void)lResult;
        return false;
    }
};

// A window owned by a C++ object. The object is found again from the handle
// through a window property, so dialogs and plain windows share one dispatch.
class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object behind a window of ours, or nullptr.
    static CWnd* FromHandlePermanent(HWND hwnd);

    BOOL CreateEx(DWORD exStyle, const char* title, DWORD style, const RECT& rect, HWND parent,
                  HMENU menuOrId, HICON icon = nullptr);
    BOOL DestroyWindow();
    // Takes over an existing window (a dialog's control): its messages reach
    // this object's map first, and what the map leaves goes to the window's
    // own procedure.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Message box owned by this window, through the program's message-box seam.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK) const;

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) const { ::SetDlgItemTextA(m_hWnd, id, text); }
    std::string GetDlgItemText(int id) const;
    void EnableDlgItem(int id, BOOL enable) const { ::EnableWindow(GetDlgItem(id), enable); }
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    std::string GetWindowText() const;
    BOOL ShowWindow(int show) const { return ::ShowWindow(m_hWnd, show); }
    BOOL UpdateWindow() const { return ::UpdateWindow(m_hWnd); }
    BOOL Invalidate(BOOL erase = TRUE) const { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }
    // A timer that posts WM_TIMER with this id to the window; it dies with the window.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs) const { return ::SetTimer(m_hWnd, id, elapseMs, nullptr); }
    BOOL KillTimer(UINT_PTR id) const { return ::KillTimer(m_hWnd, id); }

    // Called for every message of the window's thread before dispatch.
    virtual BOOL PreTranslateMessage(MSG* msg) {
        (void)msg;
        return FALSE;
    }

protected:
    // What happens to a message no map handled.
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The last message a window gets; heap-allocated frames delete themselves here.
    virtual void PostNcDestroy() {}

    void Attach(HWND hwnd);
    void Detach();
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static const char* RegisteredClassName(HICON icon);

private:
    WNDPROC m_pfnSuper = nullptr;  // the own procedure of a window taken over
};
