/*
 * Binds C++ window objects to Win32 windows through a window property that holds the object's
 * pointer, so one static procedure can route each message to that object's Dispatch. A window is
 * bound in one of two ways. At creation, WM_NCCREATE brings the object that CreateEx passed.
 * Later, subclassing binds it and keeps the window's previous procedure for whatever the handler
 * map leaves. On WM_NCDESTROY the object is detached and PostNcDestroy runs last.
 */
#include "framework/Wnd.h"

#include <winui/MessageBoxSeam.h>
#include <winui/WindowQuery.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "framework/WinApp.h"

namespace {
const char kObjectProperty[] = "FrameworkWndObject";
}

// Detaching before DestroyWindow means the WM_NCDESTROY it sends finds no object, so Dispatch and
// PostNcDestroy are not called on an object that is being destroyed.
CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        Detach();
        ::DestroyWindow(hwnd);
    }
}

// Null once Detach has removed the property.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(::GetPropA(hwnd, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    ::SetPropA(hwnd, kObjectProperty, this);
}

void CWnd::Detach() {
    if (m_hWnd) ::RemovePropA(m_hWnd, kObjectProperty);
    // A window taken over gets its own procedure back.
    if (m_hWnd && m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Refuses a null handle, an object that is already bound, and a window that some object
    // already holds.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    Attach(hwnd);
    // Attach comes first so the first message StaticWindowProc receives already finds the object;
    // the previous procedure returned here is where DefWindowProc forwards unhandled messages.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWindowProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent ? SubclassWindow(parent->GetDlgItem(static_cast<int>(id))) : FALSE;
}

const char* CWnd::RegisteredClassName(HICON icon) {
    // One window class per icon, all sharing the framework's window procedure.
    static std::mutex lock;
    static std::map<HICON, std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    auto found = names.find(icon);
    if (found != names.end()) return found->second.c_str();
    char name[64];
    std::snprintf(name, sizeof(name), "FrameworkWnd:%p", static_cast<void*>(icon));
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CWnd::StaticWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = icon;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = name;
    ::RegisterClassExA(&wc);
    // The map owns the name and entries are never removed, so the returned pointer stays valid.
    return names.emplace(icon, name).first->second.c_str();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* title, DWORD style, const RECT& rect, HWND parent,
                    HMENU menuOrId, HICON icon) {
    // Passing this as the creation parameter lets WM_NCCREATE attach the object before
    // CreateWindowExA returns, so m_hWnd is set there rather than from the result.
    HWND hwnd = ::CreateWindowExA(exStyle, RegisteredClassName(icon), title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                                  AfxGetInstanceHandle(), this);
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const {
    return winui::ShowMessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

std::string CWnd::GetDlgItemText(int id) const { return winui::WindowText(GetDlgItem(id)); }

std::string CWnd::GetWindowText() const { return winui::WindowText(m_hWnd); }

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ProcessWindowMessage(msg, wParam, lParam, result)) return result;
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    // Messages that come before WM_NCCREATE find no object and go to the default procedure below.
    if (!wnd && msg == WM_NCCREATE) {
        wnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (wnd) wnd->Attach(hwnd);
    }
    if (!wnd) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        const LRESULT result = wnd->Dispatch(msg, wParam, lParam);
        wnd->Detach();
        wnd->PostNcDestroy();
        return result;
    }
    return wnd->Dispatch(msg, wParam, lParam);
}
