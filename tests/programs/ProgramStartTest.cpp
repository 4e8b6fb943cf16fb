// Both programs start as separate processes, show their main window and end
// cleanly when it is closed.
#include <gtest/gtest.h>

#include <string>

#include "ProgramDriver.h"

namespace {

struct ProgramCase {
    const char* exe;
    const char* caption;
};

class ProgramStart : public testing::TestWithParam<ProgramCase> {};

// The test starts the program, waits for its captioned window and posts WM_CLOSE to it.
// WaitForExit gives -1 on timeout, so a program that hangs fails the exit-code check.
TEST_P(ProgramStart, ShowsItsMainWindowAndExitsCleanlyWhenClosed) {
    const ProgramCase program = GetParam();
    testsupport::Program process(program.exe);
    ASSERT_TRUE(process.Started()) << "cannot start " << program.exe;
    HWND window = process.WaitForWindow(program.caption);
    ASSERT_NE(window, nullptr) << "no window \"" << program.caption << "\"";
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitForExit(), 0);
}
INSTANTIATE_TEST_SUITE_P(Programs, ProgramStart,
                         testing::Values(ProgramCase{"orvix.exe", "Orvix"},
                                         ProgramCase{"daxmon.exe", "Quorvane - Daxmon2"}),
                         [](const testing::TestParamInfo<ProgramCase>& param) {
                             // Test names must be identifiers, so the name is the file name up to
                             // its first dot: "daxmon.exe" gives "daxmon".
                             const std::string exe = param.param.exe;
                             return exe.substr(0, exe.find('.'));
                         });

}  // namespace
