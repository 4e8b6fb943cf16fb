#pragma once
// The main frame as the application creates it, in the test's own process
// (without the start-up's wizard), for suites that send it commands.
#include <windows.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "MainFrm.h"

namespace orvixtest {

class TestFrame {
public:
    ~TestFrame() { Close(); }
    // Creates, shows and returns the frame; nullptr when it could not be created.
    CMainFrame* Open();
    // Closes the frame if it is still open; the test goes on.
    void Close();
    // Sends a command as a bar item, a menu item or the launcher sends it.
    void Command(UINT id) const;
    // Opens a dialog with a command, lets `act` use it, leaves it with its
    // cancel button ("Sair"), and checks that the dialog came up.
    void UseDialog(UINT command, const std::string& caption,
                   const std::function<void(winui::test::DialogHandle&)>& act) const;
    CMainFrame* Get() const { return frame_; }

private:
    CMainFrame* frame_ = nullptr;
};

}  // namespace orvixtest
