/*
 * Runs the folder chooser, the printer set-up and the find dialog, or a handler installed for
 * tests in their place. The handler is read under a lock and called outside it. The real folder
 * and printer dialogs are modal and answer before returning. The find dialog keeps one session in
 * g_find, whose invisible helper window receives the dialog's registered message and turns each
 * find-next into an answer until the dialog reports that it is closing.
 */
#include "winui/CommonDialogSeam.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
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
// Set only once the dialog has opened, and reset when the dialog reports FR_DIALOGTERM;
// OpenFindDialog reads it without the lock.
std::unique_ptr<FindSession> g_find;  // interface thread only

LRESULT CALLBACK FindOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const UINT findMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);
    if (msg != findMessage || !g_find) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    const FINDREPLACEA* data = reinterpret_cast<FINDREPLACEA*>(lParam);
    if (data->Flags & FR_DIALOGTERM) {
        // The helper handle is saved first because reset frees the session that holds it.
        HWND helper = g_find->helper;
        g_find.reset();
        ::DestroyWindow(helper);
    } else if (data->Flags & FR_FINDNEXT) {
        CommonDialogAnswer answer;
        answer.accepted = true;
        answer.text = g_find->text;
        answer.flags = data->Flags & (FR_DOWN | FR_MATCHCASE);
        // The copy is what runs, so the callable stays alive even if the callback asks for the
        // find dialog again and so replaces g_find->onAnswer.
        const CommonDialogCallback onAnswer = g_find->onAnswer;
        onAnswer(answer);
    }
    return 0;
}

void ShowRealFind(const CommonDialogRequest& request, CommonDialogCallback onAnswer) {
    // A second request only swaps the callback and raises the dialog; its text and flags are not
    // applied.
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
    // If the helper or the dialog cannot be made, nothing is stored and the callback is never
    // called.
    if (!session->helper) return;
    // At most 255 characters go into the zeroed buffer, so the text stays terminated within the
    // 256 bytes the dialog is told it may use.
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

// The path of a shell item list; the shell function is bound when first needed.
bool PathOfList(PCIDLIST_ABSOLUTE list, char (&path)[MAX_PATH]) {
    static const auto pathFromList =
        SystemFunction<decltype(&::SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
    return pathFromList && pathFromList(list, path) != FALSE;
}

// What the folder chooser's callback learns while it is up.
struct FolderBrowse {
    std::string initial;
    std::string selected;  // the folder selected in the tree
    std::string typed;     // a name typed that is no folder yet
};

int CALLBACK FolderCallback(HWND dialog, UINT msg, LPARAM param, LPARAM data) {
    auto* browse = reinterpret_cast<FolderBrowse*>(data);
    if (msg == BFFM_INITIALIZED && !browse->initial.empty()) {
        ::SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(browse->initial.c_str()));
    } else if (msg == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        if (PathOfList(reinterpret_cast<PCIDLIST_ABSOLUTE>(param), path)) browse->selected = path;
    } else if (msg == BFFM_VALIDATEFAILEDA) {
        browse->typed = reinterpret_cast<const char*>(param);
        return 0;  // the dialog closes; the caller decides about the new folder
    }
    return 0;
}

// A typed name made whole: a relative one lies in the folder selected.
std::string WholeFolder(const std::string& typed, const std::string& selected) {
    // Example: typed "Reports" with "C:\Data" selected gives "C:\Data\Reports", and with "C:\"
    // selected gives "C:\Reports"; "D:\x" or "\\server\x" counts as whole and is kept; with
    // nothing selected the typed name is returned as it is.
    const bool whole = typed.size() >= 2 && (typed[1] == ':' || (typed[0] == '\\' && typed[1] == '\\'));
    if (whole || selected.empty()) return typed;
    return selected.back() == '\\' ? selected + typed : selected + "\\" + typed;
}

CommonDialogAnswer ShowRealFolder(const CommonDialogRequest& request) {
    static const auto browseForFolder =
        SystemFunction<decltype(&::SHBrowseForFolderA)>("shell32.dll", "SHBrowseForFolderA");
    CommonDialogAnswer answer;
    if (!browseForFolder) return answer;
    // COM is balanced only when this call succeeded; a thread already set to another model gets a
    // failure and is left as it was.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    FolderBrowse state{request.text, std::string(), std::string()};
    BROWSEINFOA browse = {};
    browse.hwndOwner = request.owner;
    browse.lpszTitle = request.title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    if (request.newFolder) browse.ulFlags |= BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE;
    browse.lpfn = &FolderCallback;
    browse.lParam = reinterpret_cast<LPARAM>(&state);
    PIDLIST_ABSOLUTE chosen = browseForFolder(&browse);
    // A typed name wins over the tree's selection, since the callback recorded it as the dialog
    // closed.
    if (!state.typed.empty()) {
        answer.accepted = true;
        answer.text = WholeFolder(state.typed, state.selected);
    } else if (chosen) {
        char path[MAX_PATH] = {};
        // A folder the shell cannot turn into a path gives a refusal with empty text.
        answer.accepted = PathOfList(chosen, path);
        answer.text = path;
    }
    if (chosen) ::CoTaskMemFree(chosen);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return answer;
}

HGLOBAL ToGlobal(const std::vector<BYTE>& bytes) {
    // An empty vector gives no block, which leaves the printer dialog to pick the system's default
    // printer.
    if (bytes.empty()) return nullptr;
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (void* target = global ? ::GlobalLock(global) : nullptr) {
        std::memcpy(target, bytes.data(), bytes.size());
        ::GlobalUnlock(global);
    }
    return global;
}

// The bytes of a global block, which is freed.
std::vector<BYTE> TakeGlobal(HGLOBAL global) {
    std::vector<BYTE> bytes;
    if (!global) return bytes;
    if (const void* source = ::GlobalLock(global)) {
        const auto* first = static_cast<const BYTE*>(source);
        // The bytes copied are the block's whole size as GlobalSize reports it, which can exceed
        // the size first asked for.
        bytes.assign(first, first + ::GlobalSize(global));
        ::GlobalUnlock(global);
    }
    ::GlobalFree(global);
    return bytes;
}

CommonDialogAnswer ShowRealPrinterSetup(const CommonDialogRequest& request) {
    static const auto printDialog = SystemFunction<decltype(&::PrintDlgA)>("comdlg32.dll", "PrintDlgA");
    PRINTDLGA setup = {};
    setup.lStructSize = sizeof(setup);
    setup.hwndOwner = request.owner;
    setup.Flags = PD_PRINTSETUP;
    setup.hDevNames = ToGlobal(request.devNames);
    setup.hDevMode = ToGlobal(request.devMode);
    CommonDialogAnswer answer;
    // Without the function the answer is a refusal, and the blocks built above are still freed
    // below.
    answer.accepted = printDialog && printDialog(&setup) != FALSE;
    // The dialog may have put blocks of its own in place of ours: whichever it holds now.
    std::vector<BYTE> devNames = TakeGlobal(setup.hDevNames), devMode = TakeGlobal(setup.hDevMode);
    // Both blocks are freed whether or not the user accepted; their bytes are passed on only on
    // acceptance.
    if (answer.accepted) {
        answer.devNames = std::move(devNames);
        answer.devMode = std::move(devMode);
    }
    return answer;
}

}  // namespace

void ShowCommonDialog(const CommonDialogRequest& request, CommonDialogCallback onAnswer) {
    CommonDialogHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    // The handler is called outside the lock, so it may itself install or restore a handler
    // without deadlock; it receives the callback and decides when to answer.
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
    // Hands back the previous handler so a test can restore it.
    CommonDialogHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

HWND OpenFindDialog() { return g_find ? g_find->dialog : nullptr; }

}  // namespace winui
