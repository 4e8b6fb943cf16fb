#pragma once
#include <framework/Framework.h>

class CMainFrame : public CFrameWnd {
public:
    BEGIN_MSG_MAP(CMainFrame)
        COMMAND_ID_HANDLER(158, OnExit)
        CHAIN_MSG_MAP(CFrameWnd)
    END_MSG_MAP()

private:
    void OnExit() { OnClose(); }
};
