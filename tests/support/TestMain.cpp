// Entry point of every test program. Besides GoogleTest's own work it keeps a
// watchdog: a test still running after its time limit has the windows of the
// process closed (so a modal loop left open by a broken test ends) and
// is failed; one that still does not finish ends the process with a failure.
#include <windows.h>

#include <gtest/gtest.h>
#include <winui/CommonDialogSeam.h>
#include <winui/FileDialogSeam.h>
#include <winui/MessageBoxSeam.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

DWORD LimitSeconds() {
    char value[16] = {};
    if (::GetEnvironmentVariableA("ORVIX_TEST_TIMEOUT", value, sizeof(value)) > 0) {
        const long seconds = std::strtol(value, nullptr, 10);
        if (seconds > 0) return static_cast<DWORD>(seconds);
    }
    return 60;
}

BOOL CALLBACK CloseWindowOf(HWND hwnd, LPARAM param) {
    auto* closed = reinterpret_cast<std::string*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(hwnd)) return TRUE;
    char caption[256] = {};
    ::GetWindowTextA(hwnd, caption, sizeof(caption));
    if (!closed->empty()) closed->append(", ");
    closed->append("\"").append(caption).append("\"");
    // A dialog ends on Cancel; a frame or form on close.
    ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

class Watchdog : public testing::EmptyTestEventListener {
public:
    Watchdog() : limit_(LimitSeconds()) {}

    void OnTestStart(const testing::TestInfo&) override {
        std::lock_guard<std::mutex> guard(lock_);
        running_ = true;
        ++generation_;
        thread_ = std::thread(&Watchdog::Watch, this, generation_);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            running_ = false;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Watch(unsigned generation) {
        std::unique_lock<std::mutex> guard(lock_);
        auto stillRunning = [&] { return !running_ || generation_ != generation; };
        if (wake_.wait_for(guard, std::chrono::seconds(limit_), stillRunning)) return;
        std::string closed;
        // Any thread's window: a worker's message box blocks as surely as a dialog.
        ::EnumWindows(CloseWindowOf, reinterpret_cast<LPARAM>(&closed));
        ADD_FAILURE() << "watchdog: test still running after " << limit_ << " s"
                      << (closed.empty() ? std::string() : "; closed " + closed);
        if (wake_.wait_for(guard, std::chrono::seconds(10), stillRunning)) return;
        std::fprintf(stderr, "watchdog: test hung, ending the test process\n");
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }

    DWORD limit_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::thread thread_;
    bool running_ = false;
    unsigned generation_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // A crash must end the process with a failure, never wait on a dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog());
    // In a test, a box or chooser nobody scripted fails the test instead of waiting for a user.
    winui::SetMessageBoxHandler([](const winui::MessageBoxCall& box) {
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": \"" << box.text << "\"";
        return IDCANCEL;
    });
    winui::SetFileDialogHandler([](const winui::FileDialogRequest& request) {
        ADD_FAILURE() << "unexpected file chooser (initial name \"" << request.initialName << "\")";
        return winui::FileDialogResult{};
    });
    winui::SetCommonDialogHandler([](const winui::CommonDialogRequest& request, const winui::CommonDialogCallback&) {
        ADD_FAILURE() << "unexpected common dialog (kind " << static_cast<int>(request.kind) << ")";
    });
    return RUN_ALL_TESTS();
}
