#pragma once
#include "framework/DocTemplate.h"
#include "framework/Wnd.h"

// Frame style: append the document's title to the frame's.
#define FWS_ADDTOTITLE 0x00008000L

// A top-level frame. Its resource id names the title (first field of the
// string), menu, icon and accelerators. Created on the heap; deletes itself
// when destroyed, and ends the message loop when it is the main window.
class CFrameWnd : public CWnd {
public:
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr);
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void OnUpdateFrameTitle(CDocument* document);
    // Places the docked bars and gives the view what is left.
    virtual void RecalcLayout();

    BEGIN_MSG_MAP(CFrameWnd)
        MESSAGE_HANDLER(WM_CREATE, OnCreateMessage)
        MESSAGE_HANDLER(WM_SIZE, OnSizeMessage)
        MESSAGE_HANDLER(WM_CLOSE, OnCloseMessage)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroyMessage)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItemMessage)
        MESSAGE_HANDLER(WM_COMMAND, RouteCommandToApp)
    END_MSG_MAP()

protected:
    // The default close: destroy the frame.
    virtual void OnClose();
    // The default creation: the view of the creation context, if any.
    virtual BOOL OnCreateClient(CCreateContext* context);
    void PostNcDestroy() override;

    HACCEL m_hAccelTable = nullptr;
    CView* m_pViewActive = nullptr;
    std::string m_strTitle;

private:
    CCreateContext* m_pendingContext = nullptr;
    LRESULT OnCreateMessage(WPARAM, LPARAM lParam);
    LRESULT OnSizeMessage(WPARAM, LPARAM);
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    LRESULT OnDestroyMessage(WPARAM, LPARAM);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT RouteCommandToApp(WPARAM wParam, LPARAM lParam);
};
