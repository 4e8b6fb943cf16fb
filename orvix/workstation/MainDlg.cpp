/*
 * Pairs each launcher button with the frame command that opens the same dialog. A click hides the
 * launcher, sends that command synchronously to the main window, and shows the launcher again once
 * the command's handler returns.
 */
#include "MainDlg.h"

#include <framework/WinApp.h>

namespace {

struct Launch {
    UINT button;
    UINT command;  // the frame's command that opens the same dialog
};

const Launch kLaunches[] = {
    {IDC_LAUNCHER_CAT52, ID_CAT52_READING},           {IDC_LAUNCHER_ATO_COTEPE, ID_ATO_COTEPE_READING},
    {IDC_LAUNCHER_WIZARD, ID_STEP_BY_STEP_WIZARD},    {IDC_LAUNCHER_ADVANCED, ID_ADVANCED_READING},
    {IDC_LAUNCHER_DUMPS, ID_SAVE_BINARY_MEMORIES},
};

}  // namespace

void CMainDlg::OnLaunch(UINT button) {
    CWnd* frame = AfxGetMainWnd();
    for (const Launch& launch : kLaunches) {
        if (launch.button != button || !frame) continue;
        ShowWindow(SW_HIDE);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(launch.command, 0), 0);
        ShowWindow(SW_SHOW);
    }
}
