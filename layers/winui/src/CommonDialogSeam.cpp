#include "winui/CommonDialogSeam.h"

#include <commdlg.h>
#include <shlobj.h>

#include <memory>
#include <mutex>

#include "winui/SystemLibrary.h"

namespace winui {
namespace {

std::mutex g_lock;
CommonDialogHandler g_handler;

const size_t kFindTextSize = 256;
const char kFindOwnerClass[] = "WinuiFindOwner";

// The find dialog is modeless: its state lives until the user closes it. The
// dialog reports to an invisible window of ours, owned by the caller's window.
struct FindSession {
    FINDREPLACEA data = {};
    char text[kFindTextSize] = {};
    CommonDialogCallback onAnswer;
    HWND helper = nullptr;
    HWND dialog = nullptr;
};
std::unique_ptr<FindSession> g_find;  // interface thread only

LRESULT CALLBACK FindOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const UINT findMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);
    if (msg != findMessage || !g_find) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    const FINDREPLACEA* data = reinterpret_cast<FINDREPLACEA*>(lParam);
    if (data->Flags & FR_DIALOGTERM) {
        HWND helper = g_find->helper;
        g_find.reset();
        ::DestroyWindow(helper);
    } else if (data->Flags & FR_FINDNEXT) {
        CommonDialogAnswer answer{true, g_find->text, data->Flags & (FR_DOWN | FR_MATCHCASE)};
        const CommonDialogCallback onAnswer = g_find->onAnswer;
        onAnswer(answer);
    }
    return 0;
}

void ShowRealFind(const CommonDialogRequest& request, CommonDialogCallback onAnswer) {
    if (g_find) {
        g_find->onAnswer = std::move(onAnswer);
        ::SetForegroundWindow(g_find->dialog);
        return;
    }
    static const ATOM registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &FindOwnerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kFindOwnerClass;
        return ::RegisterClassA(&wc);
    }();
    (void)registered;
    auto session = std::make_unique<FindSession>();
    session->onAnswer = std::move(onAnswer);
    session->helper = ::CreateWindowExA(0, kFindOwnerClass, "", WS_POPUP, 0, 0, 0, 0, request.owner, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
    if (!session->helper) return;
    request.text.copy(session->text, sizeof(session->text) - 1);
    session->data.lStructSize = sizeof(session->data);
    session->data.hwndOwner = session->helper;
    session->data.Flags = request.flags & (FR_DOWN | FR_MATCHCASE);
    session->data.lpstrFindWhat = session->text;
    session->data.wFindWhatLen = sizeof(session->text);
    static const auto findText = SystemFunction<decltype(&::FindTextA)>("comdlg32.dll", "FindTextA");
    session->dialog = findText ? findText(&session->data) : nullptr;
    if (!session->dialog) {
        ::DestroyWindow(session->helper);
        return;
    }
    g_find = std::move(session);
}

CommonDialogAnswer ShowRealFolder(const CommonDialogRequest& request) {
    static const auto browseForFolder =
        SystemFunction<decltype(&::SHBrowseForFolderA)>("shell32.dll", "SHBrowseForFolderA");
    static const auto pathFromList =
        SystemFunction<decltype(&::SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
    CommonDialogAnswer answer;
    if (!browseForFolder || !pathFromList) return answer;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOA browse = {};
    browse.hwndOwner = request.owner;
    browse.lpszTitle = request.title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    if (PIDLIST_ABSOLUTE chosen = browseForFolder(&browse)) {
        char path[MAX_PATH] = {};
        answer.accepted = pathFromList(chosen, path) != FALSE;
        answer.text = path;
        ::CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return answer;
}

CommonDialogAnswer ShowRealPrinterSetup(const CommonDialogRequest& request) {
    static const auto printDialog = SystemFunction<decltype(&::PrintDlgA)>("comdlg32.dll", "PrintDlgA");
    PRINTDLGA setup = {};
    setup.lStructSize = sizeof(setup);
    setup.hwndOwner = request.owner;
    setup.Flags = PD_PRINTSETUP;
    CommonDialogAnswer answer;
    answer.accepted = printDialog && printDialog(&setup) != FALSE;
    if (setup.hDevMode) ::GlobalFree(setup.hDevMode);
    if (setup.hDevNames) ::GlobalFree(setup.hDevNames);
    return answer;
}

}  // namespace

void ShowCommonDialog(const CommonDialogRequest& request, CommonDialogCallback onAnswer) {
    CommonDialogHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    if (handler) return handler(request, onAnswer);
    switch (request.kind) {
        case CommonDialogKind::Find:
            return ShowRealFind(request, std::move(onAnswer));
        case CommonDialogKind::Folder:
            return onAnswer(ShowRealFolder(request));
        case CommonDialogKind::PrinterSetup:
            return onAnswer(ShowRealPrinterSetup(request));
    }
}

CommonDialogHandler SetCommonDialogHandler(CommonDialogHandler handler) {
    std::lock_guard<std::mutex> guard(g_lock);
    CommonDialogHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

HWND OpenFindDialog() { return g_find ? g_find->dialog : nullptr; }

}  // namespace winui
