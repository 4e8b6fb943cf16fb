/*
 * Keeps the one application object in a global set by its constructor, and provides the Afx
 * helpers built on it: instance handle, string resources, application name and message boxes.
 * AfxWinMain fills in the instance, command line and show state and runs InitInstance. It then
 * runs the message loop in Run, whose WM_QUIT code ExitInstance returns. Profile values live under
 * a per-user registry key that exists only after SetRegistryKey, and the file commands go to the
 * single document template.
 */
#include "framework/WinApp.h"

#include <shellapi.h>
#include <winui/CommonDialogSeam.h>
#include <winui/MessageBoxSeam.h>
#include <winui/SystemLibrary.h>

#include <cwctype>

#include "framework/FileDialog.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(const char* appName) {
    // A later application object replaces an earlier one, and the destructor clears the global
    // only if it still points here.
    g_app = this;
    if (appName) m_strAppName = appName;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    // Before AfxWinMain sets the instance, the executable's own module is used.
    return ::GetModuleHandleA(nullptr);
}

std::string AfxLoadString(UINT id) {
    char buffer[1024] = {};
    const int length = ::LoadStringA(AfxGetInstanceHandle(), id, buffer, sizeof(buffer));
    // LoadStringA returns 0 for a missing string, which gives an empty result; longer strings are
    // cut to 1023 characters.
    return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

const char* AfxGetAppName() {
    if (!g_app) return "";
    // The name is loaded on first use and cached, so the title resource is read once unless it
    // turns out empty.
    if (g_app->m_strAppName.empty()) g_app->m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    return g_app->m_strAppName.c_str();
}

int AfxMessageBox(const char* text, UINT type) {
    HWND owner = nullptr;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) owner = ::GetLastActivePopup(main->m_hWnd);
    return winui::ShowMessageBox(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type) { return AfxMessageBox(AfxLoadString(promptId).c_str(), type); }

bool AfxHasCommandLineArguments(const wchar_t* commandLine) {
    if (!commandLine) return false;
    const wchar_t* at = commandLine;
    // A quoted program name runs to the closing quote, which is stepped over. E.g. "C:\p q.exe"
    // followed by two blanks and x stops after the quote, skips both blanks and finds x, so the
    // result is true.
    if (*at == L'"') {
        for (++at; *at && *at != L'"'; ++at) {
        }
        if (*at) ++at;
    } else {
        for (; *at && !std::iswspace(*at); ++at) {
        }
    }
    for (; *at == L' ' || *at == L'\t'; ++at) {
    }
    return *at != L'\0';
}

void CWinApp::SetRegistryKey(const char* key) { m_strRegistryKey = key ? key : ""; }

HKEY CWinApp::OpenSectionKey(const char* section, bool create) const {
    // Without SetRegistryKey no key is opened, so reads give their defaults and writes fail.
    if (m_strRegistryKey.empty()) return nullptr;
    // E.g. key "Vendor", name "Editor" and section "Settings" give
    // HKCU\Software\Vendor\Editor\Settings.
    const std::string path = "Software\\" + m_strRegistryKey + "\\" + AfxGetAppName() + "\\" + section;
    HKEY key = nullptr;
    const LONG status = create ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                   KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                               : ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) const {
    HKEY key = OpenSectionKey(section, false);
    if (!key) return static_cast<UINT>(defaultValue);
    DWORD value = 0, type = 0, size = sizeof(value);
    const LONG status = ::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(key);
    // A missing value, a value of another type, or one larger than a DWORD (the query then fails)
    // gives the default.
    return status == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) const {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    const DWORD data = static_cast<DWORD>(value);
    const LONG status = ::RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) const {
    std::string result = defaultValue ? defaultValue : "";
    HKEY key = OpenSectionKey(section, false);
    if (!key) return result;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The byte beyond the reported size keeps the buffer terminated even when the stored
        // string lacks a terminator; strnlen then cuts at the first NUL.
        std::string value(size + 1, '\0');
        if (::RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) ==
            ERROR_SUCCESS) {
            value.resize(::strnlen(value.c_str(), size));
            result = value;
        }
    }
    ::RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) const {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    const std::string text = value ? value : "";
    const LONG status = ::RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                         static_cast<DWORD>(text.size() + 1));
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The window under the message, or any of its parents, may want it first (accelerators).
        bool handled = false;
        // Walks from the target window up through its parents, and the first CWnd whose
        // PreTranslateMessage returns nonzero consumes the message, e.g. a key the frame
        // translates as an accelerator.
        for (HWND hwnd = msg.hwnd; hwnd && !handled; hwnd = ::GetParent(hwnd)) {
            if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd)) handled = wnd->PreTranslateMessage(&msg) != FALSE;
        }
        if (handled) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // GetMessage returns 0 on WM_QUIT, whose wParam holds the code passed to PostQuitMessage.
    m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

int AfxWinMain(HINSTANCE instance, const char* commandLine, int show) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = show;
    if (!app->InitInstance()) {
        // A main window that InitInstance created before failing is destroyed before ExitInstance.
        if (CWnd* main = app->m_pMainWnd; main && main->m_hWnd) main->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) { m_docTemplate.reset(docTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    // Without arguments there is nothing to split, and the shell is not loaded for it.
    if (!AfxHasCommandLineArguments(::GetCommandLineW())) return;
    // Resolved once, on first use, through the static.
    static const auto split =
        winui::SystemFunction<decltype(&::CommandLineToArgvW)>("shell32.dll", "CommandLineToArgvW");
    // The first argument that is not a switch names a document to open.
    int count = 0;
    LPWSTR* arguments = split ? split(::GetCommandLineW(), &count) : nullptr;
    for (int i = 1; arguments && i < count; ++i) {
        if (arguments[i][0] == L'-' || arguments[i][0] == L'/') continue;
        // The last byte is never written, so the zero-filled buffer always ends in NUL.
        char path[MAX_PATH * 4] = {};
        ::WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, path, sizeof(path) - 1, nullptr, nullptr);
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = path;
        break;
    }
    ::LocalFree(arguments);
}

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
    if (!m_docTemplate) return FALSE;
    // Without a file to open, the null path makes the template create a new, untitled document.
    const char* path = info.m_nShellCommand == CCommandLineInfo::FileOpen ? info.m_strFileName.c_str() : nullptr;
    return m_docTemplate->OpenDocumentFile(path) != nullptr;
}

void CWinApp::OnFileNew() {
    if (m_docTemplate) m_docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Todos os arquivos (*.*)|*.*||");
    if (chooser.DoModal() == IDOK && m_docTemplate) m_docTemplate->OpenDocumentFile(chooser.GetPathName().c_str());
}

void CWinApp::OnFilePrintSetup() {
    winui::CommonDialogRequest request;
    request.kind = winui::CommonDialogKind::PrinterSetup;
    request.owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // The callback ignores the answer.
    winui::ShowCommonDialog(request, [](const winui::CommonDialogAnswer&) {});
}
