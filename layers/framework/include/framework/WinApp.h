#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "framework/DocTemplate.h"
#include "framework/FrameworkIds.h"
#include "framework/Wnd.h"

class CWinApp : public CCmdTarget {
public:
    // With no name, the application's name comes from string resource AFX_IDS_APP_TITLE.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop; returns ExitInstance's result.
    virtual int Run();

    // Registry profile under HKCU\Software\<registry key>\<application name>\<section>.
    void SetRegistryKey(const char* key);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    BOOL WriteProfileInt(const char* section, const char* entry, int value) const;
    std::string GetProfileString(const char* section, const char* entry, const char* defaultValue = "") const;
    BOOL WriteProfileString(const char* section, const char* entry, const char* value) const;

    // Document handling: one single-document template.
    void AddDocTemplate(CSingleDocTemplate* docTemplate);
    void ParseCommandLine(CCommandLineInfo& info) const;
    BOOL ProcessShellCommand(const CCommandLineInfo& info);
    // The recent-file list is kept nowhere visible; the size is only remembered.
    void LoadStdProfileSettings(UINT maxRecentFiles = 4) { m_nMaxRecentFiles = maxRecentFiles; }
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    std::string m_strAppName;
    std::string m_strRegistryKey;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;

protected:
    int m_exitCode = 0;
    UINT m_nMaxRecentFiles = 0;
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;

private:
    HKEY OpenSectionKey(const char* section, bool create) const;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
const char* AfxGetAppName();
std::string AfxLoadString(UINT id);
// Whether a command line holds anything after the program's name (which runs
// to the closing quote when it begins with one, else to the first white space)
// and the blanks after it: whether CommandLineToArgvW would give arguments.
bool AfxHasCommandLineArguments(const wchar_t* commandLine);
// Message box owned by the main window's active popup, captioned with the application's name.
int AfxMessageBox(const char* text, UINT type = MB_OK);
int AfxMessageBox(UINT promptId, UINT type = MB_OK);
// The framework's entry point: runs InitInstance, then Run, or ExitInstance when start-up fails.
int AfxWinMain(HINSTANCE instance, const char* commandLine, int show);
