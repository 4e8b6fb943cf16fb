#include "forms/Application.h"

#include <winui/CommonDialogSeam.h>
#include <winui/MessageBoxSeam.h>

#include <algorithm>

#include "FormsInternal.h"
#include "forms/Form.h"

namespace {
const char kHelperClass[] = "FormsApplication";
TApplication g_application;
}  // namespace

TApplication* Application = &g_application;

TApplication::~TApplication() {
    // The last forms made go first: MDI children before their parent.
    while (!forms_.empty()) forms_.pop_back();
    if (helper_) ::DestroyWindow(helper_);
}

void TApplication::Initialize(HINSTANCE instance) {
    instance_ = instance;
    interfaceThread_ = ::GetCurrentThreadId();
    if (helper_) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &TApplication::HelperProc;
    wc.hInstance = instance;
    wc.lpszClassName = kHelperClass;
    ::RegisterClassA(&wc);
    helper_ = ::CreateWindowExA(0, kHelperClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

std::string TApplication::ExeName() {
    char path[MAX_PATH * 4] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof(path));
    return std::string(path, length < sizeof(path) ? length : 0);
}

void TApplication::Take(TForm* form, bool mayBeMain) {
    forms_.emplace_back(form);
    if (mayBeMain && !mainForm_) mainForm_ = form;
    form->Create();
}

void TApplication::Free(TForm* form) {
    if (form == mainForm_) mainForm_ = nullptr;
    auto owned = std::find_if(forms_.begin(), forms_.end(), [form](const auto& f) { return f.get() == form; });
    if (owned != forms_.end()) forms_.erase(owned);
}

int TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    MSG msg = {};
    while (!terminated_) {
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) break;
        Dispatch(msg);
    }
    return static_cast<int>(msg.message == WM_QUIT ? msg.wParam : 0);
}

void TApplication::Terminate() {
    terminated_ = true;
    ::PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

void TApplication::Dispatch(MSG& msg) {
    if (HWND find = winui::OpenFindDialog(); find && ::IsDialogMessageA(find, &msg)) return;
    if (TForm* root = TForm::FromHandle(::GetAncestor(msg.hwnd, GA_ROOT)); root && root->TranslateShortCut(msg)) return;
    if (TForm* form = TForm::FromHandle(msg.hwnd); form && (form->KeyMessage(msg) || form->IsDialogKey(msg))) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

void TApplication::HandleMessagesUntil(HANDLE object) {
    bool quit = false;
    WPARAM exitCode = 0;
    while (::MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                exitCode = msg.wParam;
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (quit) ::PostQuitMessage(static_cast<int>(exitCode));
}

void TApplication::SetWaitCursor(bool wait) {
    waitCursor_ = wait;
    // The pointer changes at once, not at the next move of the mouse (which
    // then gives each window its own pointer again).
    ::SetCursor(::LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

bool TApplication::Guard(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (...) {
        HandleException();
        return false;
    }
}

void TApplication::HandleException() {
    std::string text;
    try {
        throw;
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
        text = "Erro inesperado";
    }
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
}

HWND TApplication::ActiveOwner() const {
    if (HWND active = ::GetActiveWindow()) return active;
    return mainForm_ ? mainForm_->Handle() : nullptr;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) const {
    return winui::ShowMessageBox(ActiveOwner(), text.c_str(), caption.c_str(), flags);
}

void TApplication::Queue(std::function<void()> call) {
    if (!helper_ || ::GetCurrentThreadId() == interfaceThread_) {
        Guard(call);
        return;
    }
    auto* queued = new std::function<void()>(std::move(call));
    if (!::PostMessageA(helper_, forms_internal::kQueueMessage, 0, reinterpret_cast<LPARAM>(queued))) delete queued;
}

LRESULT CALLBACK TApplication::HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != forms_internal::kQueueMessage) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    std::unique_ptr<std::function<void()>> queued(reinterpret_cast<std::function<void()>*>(lParam));
    Application->Guard(*queued);
    return 0;
}
