#pragma once
#include <windows.h>
#include <commctrl.h>

#include <framework/Dialog.h>

#include <memory>

#include "CommandJob.h"
#include "CommandTable.h"
#include "resource.h"

// 1: the console lists the commands marked advanced too. Written by
// CScriptDlg::SetAdvancedMode, read when the console opens.
extern unsigned char g_bConsoleAdvanced;
// 1 when the last command sent failed: its execution text is shown in red.
extern unsigned char g_bCommandFailed;

// The command console: the catalogue's commands in a tree, the chosen
// command's fields, the send through the main frame (a raw line below 5000, a
// command code from 5000 on), what came back, and the entered values stored
// as the command's defaults in the catalogue.
class CScriptDlg : public CDialog {
public:
    CScriptDlg();

    void SetAdvancedMode(unsigned char advanced);

    BEGIN_MSG_MAP(CScriptDlg)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColor)
        COMMAND_ID_HANDLER(IDC_SCRIPT_ENVIAR, OnEnviarComando)
        COMMAND_ID_HANDLER(IDC_SCRIPT_USAR_DEFAULT, OnUsarValoresDefault)
        NOTIFY_HANDLER(IDC_SCRIPT_TREE, TVN_SELCHANGED, OnSelchangedTree)
        NOTIFY_HANDLER(IDC_SCRIPT_TREE, NM_CLICK, OnClickTree)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter sends no command and does not close the console: only its close box (or Esc) does.
    void OnOK() override {}

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    void OnEnviarComando();
    void OnUsarValoresDefault();
    LRESULT OnSelchangedTree(NMHDR*);
    LRESULT OnClickTree(NMHDR*);

    // Shows the command (1-based group and command numbers); (0, 0) shows none.
    void ShowCommand(int group, int command);
    // The command of the item selected in the tree, or none.
    void ShowSelectedCommand();
    // The field values of the command shown, and its code, into the job. False,
    // and said, when a value does not fit its place.
    bool CollectFieldValues(CommandJob& job);
    // The raw line of the command shown. False, and said, when it is too long to send.
    bool BuildCommandLine(CommandJob& job);
    void SplitReply(CommandJob& job);
    void ShowResult(const CommandResult& result);
    void FillTree();
    // The catalogue's command at 1-based numbers, or nullptr.
    CommandDef* CommandAt(int group, int command) const;

    // About 25 MB: on the heap, wherever the dialog is.
    std::unique_ptr<CommandTable> m_CommandTable;
    int m_nCurFieldCount = 0;
    char m_szCurNumero[kCommandNumberSize] = "";
    int m_nCurGroup = 0;
    int m_nCurCommand = 0;
    HWND m_Tree = nullptr;
};
