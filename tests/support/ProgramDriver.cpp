/*
 * Starts and drives other programs for tests. Program launches a command line as a separate
 * process, optionally sending its stdout and stderr to a file. It then polls the top-level windows
 * until a visible one owned by that process has the wanted caption, and it reads the exit code
 * once the process ends. Message box helpers read text, post button clicks and tell which standard
 * icon a box shows. They do this by comparing a screen grab of the icon control with the system
 * icons drawn over black and over white.
 */
#include "ProgramDriver.h"

#include <vector>

namespace testsupport {
namespace {

struct Search {
    DWORD processId;
    const std::string* caption;
    HWND found;
};

// EnumWindows callback: returning FALSE stops the enumeration at the first visible window of the
// process whose caption matches exactly, so found holds at most one window.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner == search->processId && ::IsWindowVisible(hwnd) && WindowCaption(hwnd) == *search->caption) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

Program::Program(const std::string& commandLine, const std::string& folder, const std::string& outputFile) {
    // CreateProcessA may write into its command line, so it gets this writable, null-terminated
    // copy rather than the string's own buffer.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    HANDLE output = nullptr;
    if (!outputFile.empty()) {
        // The file handle must be inheritable for the child to write to it, and handle inheritance
        // is passed to CreateProcessA only when an output handle exists.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        output = ::CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    }
    // On failure process_ is zeroed, so the destructor sees a null process handle and does
    // nothing.
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process_))
        process_ = {};
    // The parent's copy is closed at once; the child keeps its inherited handle, so the file stays
    // open until the child ends.
    if (output) ::CloseHandle(output);
}

Program::~Program() {
    if (!process_.hProcess) return;
    // A zero wait only polls. A process still running is killed with exit code 99, and up to 5 s
    // is allowed for it to end before its handles close.
    if (::WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(process_.hProcess, 99);
        ::WaitForSingleObject(process_.hProcess, 5000);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

bool Program::HasWindow(const std::string& caption) const {
    Search search{process_.dwProcessId, &caption, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
}

HWND Program::WaitForWindow(const std::string& caption, DWORD timeoutMs) const {
    const DWORD start = ::GetTickCount();
    // Enumerates at least once even with a zero timeout. The 50 ms wait on the process doubles as
    // the poll delay and ends early with nullptr once the process has exited. Unsigned tick
    // subtraction stays correct across the counter's wraparound.
    do {
        Search search{process_.dwProcessId, &caption, nullptr};
        ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

long Program::WaitForExit(DWORD timeoutMs) const {
    // Gives -1 when the process is still running at the timeout, otherwise its exit code.
    if (::WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
}

std::string WindowCaption(HWND window) {
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string MessageBoxText(HWND box) {
    char text[2048] = {};
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    return text;
}

namespace {

// 32-bit pixels of a width x height picture.
using Pixels = std::vector<DWORD>;

// A drawing surface of our own whose pixels can be read back.
class Canvas {
public:
    // The negative height makes rows top-down, so pixel (x, y) is at index y * width + x, as in a
    // screen copy. The DIB section exposes its bits directly through bits_.
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC Dc() const { return dc_; }
    Pixels Read() const {
        ::GdiFlush();
        const auto* first = static_cast<const DWORD*>(bits_);
        return Pixels(first, first + static_cast<size_t>(width_) * static_cast<size_t>(height_));
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

Pixels IconOver(HICON icon, int width, int height, COLORREF background) {
    Canvas canvas(width, height);
    const RECT all = {0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(canvas.Dc(), &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(canvas.Dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    return canvas.Read();
}

// The share of the icon's opaque pixels (the same over black and over white) that the screen shows.
double IconMatch(HICON icon, const Pixels& screen, int width, int height) {
    // A pixel where the icon is transparent comes out black over black and white over white, so it
    // differs and is skipped. Only the low 24 colour bits are compared. With 400 opaque pixels and
    // 380 of them on screen, the score is 0.95. With none opaque, the score is 0.
    const Pixels black = IconOver(icon, width, height, RGB(0, 0, 0));
    const Pixels white = IconOver(icon, width, height, RGB(255, 255, 255));
    size_t opaque = 0, same = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        if ((black[i] & 0xFFFFFF) != (white[i] & 0xFFFFFF)) continue;
        ++opaque;
        if ((black[i] & 0xFFFFFF) == (screen[i] & 0xFFFFFF)) ++same;
    }
    return opaque ? static_cast<double>(same) / static_cast<double>(opaque) : 0.0;
}

}  // namespace

// Retries every 50 ms until the timeout, since the box may not be painted yet. Returns the first
// flag in table order whose system icon matches more than 90 percent, or 0 if the control is
// missing, hidden or empty, or if nothing matches.
UINT MessageBoxIcon(HWND box, DWORD timeoutMs) {
    const struct {
        UINT flag;
        LPCSTR icon;
    } kinds[] = {{MB_ICONERROR, IDI_HAND},
                 {MB_ICONQUESTION, IDI_QUESTION},
                 {MB_ICONWARNING, IDI_EXCLAMATION},
                 {MB_ICONINFORMATION, IDI_ASTERISK}};
    // Windows numbers the box's icon control 20; Wine 1088.
    HWND control = ::GetDlgItem(box, 20);
    if (!control) control = ::GetDlgItem(box, 1088);
    if (!control || !::IsWindowVisible(control)) return 0;
    RECT rect;
    ::GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return 0;
    const DWORD start = ::GetTickCount();
    do {
        Canvas shot(width, height);
        // The grab copies from the whole screen at the control's screen position, so the box must
        // be visible and uncovered there.
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(shot.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        const Pixels shown = shot.Read();
        for (const auto& kind : kinds)
            if (IconMatch(::LoadIconA(nullptr, kind.icon), shown, width, height) > 0.9) return kind.flag;
        ::Sleep(50);
    } while (::GetTickCount() - start < timeoutMs);
    return 0;
}

// Posting returns without waiting for the dialog. lParam carries the button's handle, as in a real
// click notification.
void PressButton(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    // The path is cut at its last backslash or slash. If it has neither, npos makes substr return
    // the whole path.
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

}  // namespace testsupport
