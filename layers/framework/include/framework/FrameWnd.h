#pragma once
#include "framework/Wnd.h"

// A top-level frame. Its resource id names the title (first field of the
// string), menu, icon and accelerators. Created on the heap; deletes itself
// when destroyed, and ends the message loop when it is the main window.
class CFrameWnd : public CWnd {
public:
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW);
    BOOL PreTranslateMessage(MSG* msg) override;

    BEGIN_MSG_MAP(CFrameWnd)
        MESSAGE_HANDLER(WM_CLOSE, OnCloseMessage)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroyMessage)
        MESSAGE_HANDLER(WM_COMMAND, RouteCommandToApp)
    END_MSG_MAP()

protected:
    // The default close: destroy the frame.
    virtual void OnClose();
    void PostNcDestroy() override;

    HACCEL m_hAccelTable = nullptr;

private:
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    LRESULT OnDestroyMessage(WPARAM, LPARAM);
    LRESULT RouteCommandToApp(WPARAM wParam, LPARAM lParam);
};
