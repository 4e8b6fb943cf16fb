// Both programs start as separate processes, show their main window and end
// cleanly when it is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct WindowSearch {
    DWORD processId;
    std::string caption;
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    char caption[256] = {};
    ::GetWindowTextA(hwnd, caption, sizeof(caption));
    if (owner == search->processId && ::IsWindowVisible(hwnd) && search->caption == caption) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(DWORD processId, const std::string& caption, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    do {
        WindowSearch search{processId, caption, nullptr};
        ::EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        ::Sleep(50);
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

struct ProgramCase {
    const char* exe;
    const char* caption;
};

class ProgramStart : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramStart, ShowsItsMainWindowAndExitsCleanlyWhenClosed) {
    const ProgramCase program = GetParam();
    std::string commandLine = program.exe;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process))
        << "cannot start " << program.exe;
    HWND window = WaitForWindow(process.dwProcessId, program.caption, 20000);
    EXPECT_NE(window, nullptr) << "no window \"" << program.caption << "\"";
    if (window) ::PostMessageA(window, WM_CLOSE, 0, 0);
    const DWORD waited = ::WaitForSingleObject(process.hProcess, 20000);
    if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(exitCode, 0u);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStart,
                         testing::Values(ProgramCase{"orvix.exe", "Orvix"},
                                         ProgramCase{"daxmon.exe", "Quorvane - Daxmon2"}),
                         [](const testing::TestParamInfo<ProgramCase>& param) {
                             const std::string exe = param.param.exe;
                             return exe.substr(0, exe.find('.'));
                         });

}  // namespace
