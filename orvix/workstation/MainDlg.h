#pragma once
#include <framework/Dialog.h>

#include "resource.h"

// The launcher: one button for each way of reading the printer. Each opens
// what the frame's command of the same reading opens, with the launcher
// hidden until it closes.
class CMainDlg : public CDialog {
public:
    CMainDlg() : CDialog(IDD_LAUNCHER) {}

    BEGIN_MSG_MAP(CMainDlg)
        COMMAND_RANGE_HANDLER(IDC_LAUNCHER_ADVANCED, IDC_LAUNCHER_DUMPS, OnLaunch)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    void OnLaunch(UINT button);
};
