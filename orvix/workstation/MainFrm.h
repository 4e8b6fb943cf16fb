/*
 * Declares the main frame. Its message map routes window messages for creation, painting and
 * owner-drawn menus, and each menu or navigation-bar command id, to a handler; unlisted messages
 * go on to CFrameWnd. The app calls LoadOwnerDrawMenu after creation to swap in the owner-drawn
 * menu, and OnStepByStepWizard to open the wizard at startup.
 */
#pragma once
#include <framework/Framework.h>
#include <navbar/Outlook2Ctrl.h>
#include <ownermenu/BCMenu.h>

#include <functional>
#include <vector>

#include "BackgroundPictures.h"
#include "resource.h"


// The console's advanced mode: shows the commands marked advanced. Never stored.
extern unsigned char g_bAdvancedMode;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Returns a menu handle the caller sets on the window and owns.
    HMENU LoadOwnerDrawMenu();
    // Stores the saved setting in value, or 0 when it cannot be read.
    void ReadEadFlag(int& value);
    void ReadLogFlag(int& value);

    // Public so the application can open the wizard once the frame is shown.
    void OnStepByStepWizard();

    BEGIN_MSG_MAP(CMainFrame)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(WM_MENUCHAR, OnMenuChar)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        COMMAND_ID_HANDLER(ID_ADVANCED_READING, OnAdvancedReading)
        COMMAND_ID_HANDLER(ID_PRINT_READING_X, OnPrintReadingX)
        COMMAND_ID_HANDLER(ID_PRINT_FISCAL_MEMORY, OnPrintFiscalMemory)
        COMMAND_ID_HANDLER(ID_PRINT_DETAIL_TAPE, OnPrintDetailTape)
        COMMAND_ID_HANDLER(ID_APP_EXIT_ORVIX, OnExit)
        COMMAND_ID_HANDLER(ID_SAVE_READING_X, OnSaveReadingX)
        COMMAND_ID_HANDLER(ID_FISCAL_MEMORY_MIRROR, OnFiscalMemoryMirror)
        COMMAND_ID_HANDLER(ID_STEP_BY_STEP_WIZARD, OnStepByStepWizard)
        COMMAND_ID_HANDLER(ID_SAVE_BINARY_MEMORIES, OnSaveBinaryMemories)
        COMMAND_ID_HANDLER(ID_CAT52_READING, OnCat52)
        COMMAND_ID_HANDLER(ID_ATO_COTEPE_READING, OnAtoCotepe)
        COMMAND_ID_HANDLER(ID_ASSISTANT, OnAssistant)
        COMMAND_ID_HANDLER(ID_SPLIT_COTEPE, OnSplitCotepe)
        COMMAND_ID_HANDLER(ID_TOGGLE_EAD, OnToggleEad)
        COMMAND_ID_HANDLER(ID_CONFIGURE_LOGO, OnConfigureLogo)
        COMMAND_ID_HANDLER(ID_PRINTER_STATUS, OnPrinterStatus)
        COMMAND_ID_HANDLER(ID_TOGGLE_LOG, OnToggleLog)
        COMMAND_ID_HANDLER(ID_SEND_COMMANDS, OnSendCommands)
        COMMAND_ID_HANDLER(ID_TOGGLE_ADVANCED_MODE, OnToggleAdvancedMode)
        CHAIN_MSG_MAP(CFrameWnd)
    END_MSG_MAP()

    int m_bEad = 1;
    // Both flags start at 1, OnCreate replaces them with the stored settings, and each toggle
    // changes them only after the DLL and the store accepted the change.
    int m_bLog = 1;

protected:
    // Guarded by m_bClosing against nested closes while waiting for the DLL.
    void OnClose() override;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    // Reports the background as erased so only OnPaint draws it, which avoids a second paint of
    // each pixel.
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return 1; }
    LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    void OnAdvancedReading();
    void OnSaveBinaryMemories();
    void OnCat52();
    void OnAtoCotepe();
    void OnAssistant();
    void OnPrinterStatus();
    void OnSplitCotepe();
    void OnConfigureLogo();
    void OnPrintReadingX();
    void OnPrintFiscalMemory();
    void OnFiscalMemoryMirror();
    void OnPrintDetailTape();
    void OnSaveReadingX();
    void OnExit();
    void OnToggleEad();
    void OnToggleLog();
    void OnSendCommands();
    void OnToggleAdvancedMode();

    // Switches a DLL setting and stores it; on a DLL failure the DLL's message
    // is shown and the setting keeps its old state.
    bool SwitchDllSetting(const std::function<int(int)>& enable, const char* storedName, int next);
    void FillNavigationBar();
    int ReadSettingNumber(const char* name);
    HICON LoadIconResource(UINT id, int size);

    // Created in OnCreate with kOutlookBarWidth; its handle is null before that, which OnPaint
    // checks.
    COutlook2Ctrl m_wndOutlookBar;
    BCMenu m_menu;
    std::vector<HICON> m_icons;  // bar and menu icons, freed with the frame
    // Looked up by full picture path on every paint.
    BackgroundPictures m_pictures;
    bool m_bClosing = false;     // a close is waiting for the printer DLL

public:
    // Destroys every icon in m_icons.
    ~CMainFrame() override;
};
