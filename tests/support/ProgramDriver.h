#pragma once
// Starts one of our programs as a separate process and works its windows from
// outside, as a user would: waits for a window, reads a message box, presses
// its buttons, waits for the process to end.
#include <windows.h>

#include <string>

namespace testsupport {

class Program {
public:
    // commandLine: the program and its arguments; folder: its working folder (empty: ours);
    // outputFile: where its standard output goes (empty: nowhere in particular).
    explicit Program(const std::string& commandLine, const std::string& folder = std::string(),
                     const std::string& outputFile = std::string());
    ~Program();  // a program still running is ended
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    DWORD Id() const { return process_.dwProcessId; }
    // A visible top-level window of this process with that caption, or null after the timeout.
    HWND WaitForWindow(const std::string& caption, DWORD timeoutMs = 20000) const;
    // Whether a visible window with that caption exists now.
    bool HasWindow(const std::string& caption) const;
    // The exit code, or -1 when the process did not end in time.
    long WaitForExit(DWORD timeoutMs = 20000) const;

private:
    PROCESS_INFORMATION process_ = {};
};

// The text of a standard message box (its static text control).
std::string MessageBoxText(HWND box);
// The icon a standard message box of any process shows, as its MB_ICON... flag
// (0 when it shows none the system has): the picture on the screen compared
// with the system's own icons, waiting up to timeoutMs for it to be painted.
UINT MessageBoxIcon(HWND box, DWORD timeoutMs = 5000);
std::string WindowCaption(HWND window);
// Presses a button of a dialog in another process.
void PressButton(HWND dialog, int id);

// The folder of the test program (where the programs and DLLs are built).
std::string ProgramFolder();

}  // namespace testsupport
