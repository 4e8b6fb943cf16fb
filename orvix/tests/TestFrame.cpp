/*
 * Builds the application's main frame inside the test process and drives it by command. Open
 * registers the document template and runs an empty shell command to create and show the frame.
 * Command sends WM_COMMAND, and UseDialog wraps a command in a script that acts on the dialog and
 * then cancels it. Close sends WM_CLOSE and drops the WM_QUIT that follows.
 */
#include "TestFrame.h"

#include <gtest/gtest.h>

#include "OrvixApp.h"
#include "OrvixDoc.h"
#include "OrvixView.h"
#include "resource.h"

namespace orvixtest {

CMainFrame* TestFrame::Open() {
    theApp.SetRegistryKey("Tirel");
    theApp.AddDocTemplate(CSingleDocTemplate::Create<COrvixDoc, CMainFrame, COrvixView>(IDR_MAINFRAME));
    CCommandLineInfo commandLine;
    if (!theApp.ProcessShellCommand(commandLine)) return nullptr;
    frame_ = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame_) {
        frame_->ShowWindow(SW_SHOWMAXIMIZED);
        frame_->UpdateWindow();
    }
    return frame_;
}

void TestFrame::Close() {
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->SendMessage(WM_CLOSE);
    frame_ = nullptr;
    // The closed main window ends the message loop; this test goes on.
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// frame_ is used unchecked, so Open must have returned a frame first.
void TestFrame::Command(UINT id) const { frame_->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void TestFrame::UseDialog(UINT command, const std::string& caption,
                          const std::function<void(winui::test::DialogHandle&)>& act) const {
    winui::test::UiScript script;
    script.OnWindow(caption, [&](winui::test::DialogHandle& d) {
        act(d);
        d.Click(IDCANCEL);
    });
    Command(command);
    EXPECT_TRUE(script.AllDone()) << caption;
}

}  // namespace orvixtest
