/*
 * Wraps Win32 top-level windows as TForm objects and runs the application's message loop through
 * one global TApplication. CreateHandle registers one window class on first use and passes the
 * form pointer in the create parameters. WindowProc binds that pointer to the window as a property
 * at WM_NCCREATE, then routes each message to HandleMessage, falling back to DefaultHandler.
 * Initialize must set the instance before the first form is created. Destroying the main form's
 * window posts the quit message that ends Run.
 */
#include "forms/Forms.h"

#include <winui/MessageBoxSeam.h>

namespace {
const char kFormClass[] = "FormsTForm";
const char kFormProperty[] = "FormsObject";
TApplication g_application;
}  // namespace

TApplication* Application = &g_application;

// The window may already be gone: WindowProc clears Handle at WM_NCDESTROY, so a form whose window
// was closed skips this.
TForm::~TForm() {
    if (Handle && ::IsWindow(Handle)) {
        ::RemovePropA(Handle, kFormProperty);
        ::DestroyWindow(Handle);
    }
}

std::string TForm::Caption() const {
    // Captions longer than 511 characters come back cut short to fit this buffer.
    char text[512] = {};
    ::GetWindowTextA(Handle, text, sizeof(text));
    return text;
}

void TForm::SetCaption(const std::string& caption) { ::SetWindowTextA(Handle, caption.c_str()); }
void TForm::Show() { ::ShowWindow(Handle, SW_SHOW); }
void TForm::Close() { ::PostMessageA(Handle, WM_CLOSE, 0, 0); }

void TForm::CreateHandle(const std::string& caption, DWORD style, HWND owner) {
    // The class is registered once per process, on the first call, with whatever instance the
    // application holds at that moment.
    static const ATOM registered = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TForm::WindowProc;
        wc.hInstance = Application->Instance;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass;
        return ::RegisterClassExA(&wc);
    }();
    (void)registered;
    ::CreateWindowExA(0, kFormClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, owner, nullptr, Application->Instance, this);
    FormCreate();
}

bool TForm::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_DESTROY && Application->MainForm == this) {
        ::PostQuitMessage(0);
        result = 0;
        return true;
    }
    return false;
}

LRESULT TForm::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(Handle, msg, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = static_cast<TForm*>(::GetPropA(hwnd, kFormProperty));
    if (!form && msg == WM_NCCREATE) {
        form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->Handle = hwnd;
        ::SetPropA(hwnd, kFormProperty, form);
    }
    // Messages that arrive before WM_NCCREATE find no form property and go straight to
    // DefWindowProcA.
    if (!form) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    if (form->HandleMessage(msg, wParam, lParam, result)) return result;
    result = form->DefaultHandler(msg, wParam, lParam);
    // After WM_NCDESTROY the window no longer exists; clearing Handle keeps the destructor and
    // later calls off the dead handle.
    if (msg == WM_NCDESTROY) {
        ::RemovePropA(hwnd, kFormProperty);
        form->Handle = nullptr;
    }
    return result;
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
}

void TApplication::Initialize(HINSTANCE instance) { Instance = instance; }

int TApplication::Run() {
    if (MainForm) MainForm->Show();
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on error; both end the loop, and the exit code
    // posted with WM_QUIT is in wParam.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void TApplication::Terminate() { ::PostQuitMessage(0); }

int TApplication::MessageBox(const char* text, const char* caption, UINT flags) const {
    return winui::ShowMessageBox(MainForm ? MainForm->Handle : nullptr, text, caption, flags);
}
