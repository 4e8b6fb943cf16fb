#include "framework/FrameWnd.h"

#include "framework/WinApp.h"

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    (void)cs;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style) {
    HINSTANCE instance = AfxGetInstanceHandle();
    std::string title = AfxLoadString(resourceId);
    title = title.substr(0, title.find('\n'));

    CREATESTRUCTA cs = {};
    cs.style = style;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.hMenu = ::LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
    cs.hInstance = instance;
    cs.lpszName = title.c_str();
    if (!PreCreateWindow(cs)) {
        if (cs.hMenu) ::DestroyMenu(cs.hMenu);
        return FALSE;
    }
    m_hAccelTable = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
    HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, RegisteredClassName(icon), cs.lpszName, cs.style, cs.x, cs.y,
                                  cs.cx, cs.cy, nullptr, cs.hMenu, instance, this);
    return hwnd != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    return m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
    OnClose();
    return 0;
}

LRESULT CFrameWnd::OnDestroyMessage(WPARAM, LPARAM) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    return 0;
}

LRESULT CFrameWnd::RouteCommandToApp(WPARAM wParam, LPARAM lParam) {
    // Commands the frame does not handle go to the application object.
    LRESULT result = 0;
    CWinApp* app = AfxGetApp();
    if (app && app->ProcessWindowMessage(WM_COMMAND, wParam, lParam, result)) return result;
    return DefWindowProc(WM_COMMAND, wParam, lParam);
}

void CFrameWnd::PostNcDestroy() { delete this; }
