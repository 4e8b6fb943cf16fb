/*
 * Implements the main frame window. LoadFrame takes the title, menu, accelerators and icon from
 * one resource id and creates the window. WM_CREATE then builds the view from the creation
 * context, and WM_SIZE lays out the visible control bars and the view. Unhandled commands go to
 * the application object and owner-drawn menu items to their CMenu. Destroying the main frame
 * clears the application's main window and ends the message loop before the object deletes itself.
 */
#include "framework/FrameWnd.h"

#include "framework/ControlBar.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    (void)cs;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    HINSTANCE instance = AfxGetInstanceHandle();
    m_strTitle = AfxLoadString(resourceId);
    // Only the part before the first newline is the title, e.g. "Editor\nDoc" gives "Editor";
    // without a newline, find gives npos and the whole string stays.
    m_strTitle = m_strTitle.substr(0, m_strTitle.find('\n'));

    CREATESTRUCTA cs = {};
    cs.style = style;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.hMenu = ::LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
    cs.hInstance = instance;
    cs.lpszName = m_strTitle.c_str();
    cs.lpCreateParams = context;
    // A refusing override leaves no window to own the menu, so the menu is freed here.
    if (!PreCreateWindow(cs)) {
        if (cs.hMenu) ::DestroyMenu(cs.hMenu);
        return FALSE;
    }
    m_hAccelTable = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
    HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
    // The creation context travels in a member: lpCreateParams carries the object.
    m_pendingContext = context;
    HWND hwnd = ::CreateWindowExA(cs.dwExStyle, RegisteredClassName(icon), cs.lpszName, cs.style, cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, instance, this);
    // WM_CREATE arrives inside CreateWindowExA, so the context is needed only until that call
    // returns.
    m_pendingContext = nullptr;
    return hwnd != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    return m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
}

void CFrameWnd::OnUpdateFrameTitle(CDocument* document) {
    // E.g. document "a.txt" and frame title "Editor" give "a.txt - Editor"; a frame created
    // without FWS_ADDTOTITLE keeps its own title.
    if (!(::GetWindowLongA(m_hWnd, GWL_STYLE) & FWS_ADDTOTITLE) || !document) return;
    const std::string title = document->GetTitle() + " - " + m_strTitle;
    SetWindowText(title.c_str());
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* context) {
    if (!context || !context->m_newView) return TRUE;
    CView* view = context->m_newView();
    view->m_pDocument = context->m_pCurrentDoc;
    RECT rect = {0, 0, 0, 0};
    if (!view->CreateEx(WS_EX_CLIENTEDGE, "", WS_CHILD | WS_VISIBLE, rect, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xE900)))) {
        // Returning FALSE makes WM_CREATE answer -1, which fails the frame's creation and so fails
        // LoadFrame.
        delete view;
        return FALSE;
    }
    m_pViewActive = view;
    return TRUE;
}

LRESULT CFrameWnd::OnCreateMessage(WPARAM, LPARAM) {
    return OnCreateClient(m_pendingContext) ? 0 : -1;
}

void CFrameWnd::RecalcLayout() {
    RECT client;
    GetClientRect(&client);
    // Each visible control bar takes its extent off the remaining client area, in child order. A
    // left bar takes a column and any other bar takes a row at the top. E.g. a top bar of extent
    // 24 in a 600x400 client is moved to 0,0 at 600x24, which leaves 0,24 at 600x376 for the view.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child));
        if (!bar || !::IsWindowVisible(child)) continue;
        const int extent = bar->GetDockedExtent();
        if (bar->GetDockSide() == CControlBar::Left) {
            ::MoveWindow(child, client.left, client.top, extent, client.bottom - client.top, TRUE);
            client.left += extent;
        } else {
            ::MoveWindow(child, client.left, client.top, client.right - client.left, extent, TRUE);
            client.top += extent;
        }
    }
    if (m_pViewActive && m_pViewActive->m_hWnd)
        ::MoveWindow(m_pViewActive->m_hWnd, client.left, client.top, client.right - client.left,
                     client.bottom - client.top, TRUE);
}

LRESULT CFrameWnd::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
    // A minimised window has a zero-size client area, so layout is skipped then.
    if (wParam != SIZE_MINIMIZED) RecalcLayout();
    return DefWindowProc(WM_SIZE, wParam, lParam);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
    OnClose();
    return 0;
}

LRESULT CFrameWnd::OnDestroyMessage(WPARAM, LPARAM) {
    CWinApp* app = AfxGetApp();
    // Only the main frame ends the message loop, and its exit code 0 becomes Run's result.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    return 0;
}

LRESULT CFrameWnd::OnDrawItemMessage(WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_MENU) {
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))) {
            menu->DrawItem(item);
            return TRUE;
        }
    }
    return DefWindowProc(WM_DRAWITEM, wParam, lParam);
}

LRESULT CFrameWnd::RouteCommandToApp(WPARAM wParam, LPARAM lParam) {
    // Commands the frame does not handle go to the application object.
    LRESULT result = 0;
    CWinApp* app = AfxGetApp();
    if (app && app->ProcessWindowMessage(WM_COMMAND, wParam, lParam, result)) return result;
    return DefWindowProc(WM_COMMAND, wParam, lParam);
}

void CFrameWnd::PostNcDestroy() { delete this; }
