/*
 * The application object's startup and shutdown state: the display mode, the single-instance mutex
 * and flags telling ExitInstance which startup steps to undo.
 */
#pragma once
#include <framework/Framework.h>

#include "DisplayMode.h"
#include "resource.h"

class COrvixApp : public CWinApp {
public:
    COrvixApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    BEGIN_MSG_MAP(COrvixApp)
        COMMAND_ID_HANDLER(ID_APP_ABOUT, OnAppAbout)
        COMMAND_ID_HANDLER(ID_FILE_NEW, OnFileNew)
        COMMAND_ID_HANDLER(ID_FILE_OPEN, OnFileOpen)
        COMMAND_ID_HANDLER(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
        COMMAND_ID_HANDLER(ID_HELP, OnHelp)
    END_MSG_MAP()

    DisplayMode m_displayMode;

private:
    void OnAppAbout();
    bool IsSecondInstance() const;
    void WriteRegistryDefaults();
    void AdjustScreenMode();

    // Held for the whole process; other instances test for it by name.
    HANDLE m_hInstanceMutex = nullptr;
    // Only a mode this process changed is put back at exit.
    bool m_bChangedDisplayMode = false;
    // Set only after OleInitialize succeeded, so ExitInstance never uninitializes OLE it did not
    // initialize.
    bool m_bOleInitialized = false;
};

extern COrvixApp theApp;
