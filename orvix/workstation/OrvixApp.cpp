/*
 * The application object. Startup initializes common controls and OLE and refuses a second running
 * copy by a named mutex. Given command-line arguments, it runs a console extraction and ends the
 * process with its result. Otherwise it writes registry defaults, creates the single-document
 * frame, swaps in the owner-drawn menu, may switch the screen resolution and opens the
 * step-by-step wizard. At exit it restores the display mode and uninitializes OLE only when this
 * process changed or initialized them.
 */
#include "OrvixApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <winui/MessageBoxSeam.h>

#include <cstring>

#include "About.h"
#include "ConsoleExtraction.h"
#include "MainFrm.h"
#include "OrvixDoc.h"
#include "OrvixView.h"
#include "resource.h"

COrvixApp theApp;

// The display mode starts all zero until AdjustScreenMode reads the current one.
COrvixApp::COrvixApp() : CWinApp(nullptr) { std::memset(&m_displayMode, 0, sizeof(m_displayMode)); }

bool COrvixApp::IsSecondInstance() const {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    std::string name = path;
    // The mutex is named after the executable's file name without folder or extension:
    // "C:\Orvix\Orvix.exe" gives "Orvix". With no separator, npos + 1 wraps to 0 and the whole
    // path is kept; with no dot, substr keeps the whole name.
    name = name.substr(name.find_last_of("\\/") + 1);
    name = name.substr(0, name.rfind('.'));
    // Owned for the life of the process and never released.
    const_cast<COrvixApp*>(this)->m_hInstanceMutex = ::CreateMutexA(nullptr, TRUE, name.c_str());
    // GetLastError must be read right after CreateMutexA; the handle is kept even when the mutex
    // already existed.
    return ::GetLastError() == ERROR_ALREADY_EXISTS;
}

void COrvixApp::WriteRegistryDefaults() {
    // Defaults are written only while ScannerPort reads as 0, so values already set are never
    // overwritten.
    if (GetProfileInt("Settings", "ScannerPort", 0) != 0) return;
    // Bitwise & instead of && so every write is attempted even after one fails.
    const bool written = WriteProfileInt("Settings", "ScannerPort", 8774) &
                         WriteProfileString("Settings", "DatabaseFile", "") &
                         WriteProfileString("Settings", "DatabasePassword", "") &
                         WriteProfileInt("Settings", "Save Database", 0);
    if (!written)
        winui::ShowMessageBox(nullptr, "Não foi possível gravar as configurações do Orvix no registro.", "Orvix",
                              MB_OK | MB_ICONWARNING);
}

void COrvixApp::AdjustScreenMode() {
    GetCurrentDisplayMode(&m_displayMode);
    // Only a width under 1024 triggers the switch.
    if (static_cast<unsigned>(m_displayMode.nWidth) >= 1024) return;
    winui::ShowMessageBox(nullptr,
                          "Para um melhor funcionamento do sistema, seu vídeo deve estar \nconfigurado para 1024x786. "
                          "O sistema tentará alterar a resolução. \nCaso não seja possível, o mesmo será executado "
                          "na maior resolução \ndisponível.",
                          "Resolução Incompatível", MB_OK | MB_ICONINFORMATION);
    m_displayMode.nWidth = 1024;
    m_displayMode.nHeight = 768;
    // A mode the system rejects is dropped silently, after the warning was already shown.
    if (TestDisplayMode(m_displayMode) != 0) return;
    ApplyDisplayMode(m_displayMode);
    // Set only after applying, so ExitInstance restores just a mode this process changed.
    m_bChangedDisplayMode = true;
    winui::ShowMessageBox(nullptr, "Resolução Alterada com sucesso", "Alterar Resolução", MB_OK | MB_ICONINFORMATION);
}

BOOL COrvixApp::InitInstance() {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (!CWinApp::InitInstance()) return FALSE;
    // Any failing HRESULT, not only E_FAIL, stops the startup with a message.
    if (FAILED(::OleInitialize(nullptr))) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    m_bOleInitialized = true;
    if (IsSecondInstance()) {
        winui::ShowMessageBox(nullptr,
                              "Você já está executando este aplicativo.\nPor favor, feche o outro programa antes de "
                              "executá-lo novamente.",
                              "Aplicativo em Execução", MB_OK | MB_ICONERROR);
        return FALSE;
    }

    CommandLineRequest request(::GetCommandLineA());
    // Runs before the registry key and any window exist; the extraction's result becomes the
    // process exit code.
    if (request.HasArguments()) ::ExitProcess(static_cast<UINT>(RunConsoleExtraction(request)));

    // Must come before WriteRegistryDefaults so the profile calls go to the registry under this
    // key.
    SetRegistryKey("Tirel");
    WriteRegistryDefaults();
    LoadStdProfileSettings(4);
    AddDocTemplate(CSingleDocTemplate::Create<COrvixDoc, CMainFrame, COrvixView>(IDR_MAINFRAME));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (!ProcessShellCommand(commandLine)) return FALSE;

    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    HMENU plain = ::GetMenu(frame->m_hWnd);
    ::SetMenu(frame->m_hWnd, frame->LoadOwnerDrawMenu());
    // The plain menu is destroyed only after SetMenu has replaced it on the window.
    if (plain) ::DestroyMenu(plain);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();

    // Runs after the frame is shown, so its messages appear over the maximized window.
    AdjustScreenMode();
    frame->OnStepByStepWizard();
    return TRUE;
}

int COrvixApp::ExitInstance() {
    if (m_bChangedDisplayMode) RestoreDisplayMode();
    if (m_bOleInitialized) ::OleUninitialize();
    return CWinApp::ExitInstance();
}

void COrvixApp::OnAppAbout() {
    CAbout about;
    about.DoModal();
}
