#include "OrvixApp.h"

#include "MainFrm.h"
#include "resource.h"

COrvixApp theApp;

BOOL COrvixApp::InitInstance() {
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return TRUE;
}
