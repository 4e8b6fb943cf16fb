#pragma once
#include <framework/Font.h>
#include <framework/Framework.h>

#include <memory>
#include <string>
#include <vector>

#include "BinaryDumpJob.h"
#include "ExtractionJob.h"
#include "WizardChoices.h"
#include "WizardPages.h"
#include "resource.h"

// The wizard's bars and the arrow picture: where each stands, kept between runs.
extern int g_nWizardTick;
extern int g_nWizardMfTick;
extern int g_bWizardBlink;
// 1: the port page fills its lists and looks for the printer the next time it is shown.
extern unsigned char g_bPortPageFresh;

// The step-by-step wizard: one page at a time (eleven group boxes stacked in
// the template, each moved into the same place when shown), from the source
// of the data through the port, the outputs, the range and the output names,
// to the reading on its worker and the files it produced. Reading from files,
// it can also dump the fiscal memory to a file first.
class COrvix_WizardDlg : public CDialog, public WizardChoices {
public:
    COrvix_WizardDlg();
    ~COrvix_WizardDlg() override;

    // The only way pages change: hides every page, shows this one, records it
    // and runs its entry steps.
    void ShowPage(int page);
    // Shows (SW_SHOW) or hides (SW_HIDE) a page's group box and its controls.
    void ShowPageControls(int page, int show);
    int CurrentPage() const { return m_nCurrentPage; }
    std::vector<int> History() const { return m_history.Pages(); }

    void OnNext();
    void OnBack();

    BEGIN_MSG_MAP(COrvix_WizardDlg)
        COMMAND_ID_HANDLER(IDC_WIZARD_FROM_PRINTER, OnSourcePrinter)
        COMMAND_ID_HANDLER(IDC_WIZARD_FROM_FILES, OnSourceFiles)
        COMMAND_ID_HANDLER(IDC_WIZARD_NEXT, OnNext)
        COMMAND_ID_HANDLER(IDC_WIZARD_BACK, OnBack)
        COMMAND_ID_HANDLER(IDC_WIZARD_EXIT, OnExitWizard)
        COMMAND_ID_HANDLER(IDC_WIZARD_SINTEGRA, OnSintegra)
        COMMAND_ID_HANDLER(IDC_WIZARD_MIRRORS, OnMirrors)
        COMMAND_ID_HANDLER(IDC_WIZARD_MFD_RJ, OnMfdRj)
        COMMAND_ID_HANDLER(IDC_WIZARD_CAT52, OnTdmCat52)
        COMMAND_ID_HANDLER(IDC_WIZARD_SPED, OnSped)
        COMMAND_ID_HANDLER(IDC_WIZARD_MIRROR_SAVE_AS, OnSaveAsMirror)
        COMMAND_ID_HANDLER(IDC_WIZARD_CAT52_SAVE_AS, OnSaveAsCat52)
        COMMAND_ID_HANDLER(IDC_WIZARD_SINTEGRA_SAVE_AS, OnSaveAsSintegra)
        COMMAND_ID_HANDLER(IDC_WIZARD_SPED_SAVE_AS, OnSaveAsSped)
        COMMAND_ID_HANDLER(IDC_WIZARD_MFD_RJ_SAVE_AS, OnSaveAsMfdRj)
        COMMAND_ID_HANDLER(IDC_WIZARD_NEW_READING, OnNewReading)
        COMMAND_ID_HANDLER(IDC_WIZARD_BROWSE_MFD, OnBrowseMfdFile2)
        COMMAND_ID_HANDLER(IDC_WIZARD_BROWSE_MF, OnBrowseMfFile)
        COMMAND_ID_HANDLER(IDC_WIZARD_SPED_A, OnSpedProfileA)
        COMMAND_ID_HANDLER(IDC_WIZARD_SPED_B, OnSpedProfileB)
        COMMAND_ID_HANDLER(IDC_WIZARD_SPED_C, OnSpedProfileC)
        COMMAND_ID_HANDLER(IDC_WIZARD_AUTO_DETECT, OnAutoDetect)
        COMMAND_CODE_HANDLER(IDC_WIZARD_PORT, CBN_SELCHANGE, OnSelchangePort)
        COMMAND_CODE_HANDLER(IDC_WIZARD_SPEED, CBN_SELCHANGE, OnSelchangeSpeed)
        COMMAND_ID_HANDLER(IDC_WIZARD_TEST_PORT, OnTestPort)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDC_WIZARD_CANCEL_READING, OnCancelReading)
        COMMAND_ID_HANDLER(IDC_WIZARD_OPEN_MIRROR, OnOpenMirror)
        COMMAND_ID_HANDLER(IDC_WIZARD_OPEN_MFD_RJ, OnOpenMfdRj)
        COMMAND_ID_HANDLER(IDC_WIZARD_OPEN_SINTEGRA, OnOpenSintegra)
        COMMAND_ID_HANDLER(IDC_WIZARD_OPEN_SPED, OnOpenSped)
        COMMAND_ID_HANDLER(IDC_WIZARD_OPEN_CAT52, OnOpenCat52)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The close box and the cancel key: a run still going is given up.
    void OnCancel() override;

private:
    void OnSourcePrinter();
    void OnSourceFiles();
    void OnExitWizard() { OnCancel(); }
    void OnNewReading();
    void OnSintegra() { OnOutput(WizardOutput::Sintegra); }
    void OnMirrors() { OnOutput(WizardOutput::Mirrors); }
    void OnMfdRj() { OnOutput(WizardOutput::MfdRj); }
    void OnTdmCat52() { OnOutput(WizardOutput::Cat52); }
    void OnSped() { OnOutput(WizardOutput::Sped); }
    void OnSpedProfileA();
    void OnSpedProfileB();
    void OnSpedProfileC();
    void OnBrowseMfdFile2();
    void OnBrowseMfFile();
    void OnSaveAsMirror() { SaveOutputAs(WizardOutput::Mirrors); }
    void OnSaveAsCat52() { SaveOutputAs(WizardOutput::Cat52); }
    void OnSaveAsSintegra() { SaveOutputAs(WizardOutput::Sintegra); }
    void OnSaveAsSped() { SaveOutputAs(WizardOutput::Sped); }
    void OnSaveAsMfdRj() { SaveOutputAs(WizardOutput::MfdRj); }
    void OnFilterDate();
    void OnAutoDetect();
    void OnSelchangePort();
    void OnSelchangeSpeed();
    void OnTestPort();
    LRESULT OnTimer(WPARAM id, LPARAM lParam);
    void OnCancelReading();
    void OnOpenMirror();
    void OnOpenMfdRj() { OpenOutput(WizardOutput::MfdRj); }
    void OnOpenSintegra() { OpenOutput(WizardOutput::Sintegra); }
    void OnOpenSped() { OpenOutput(WizardOutput::Sped); }
    void OnOpenCat52() { OpenOutput(WizardOutput::Cat52); }

    void MoveControlUp(int id, int slot);
    void EnterPage(int page);
    // The navigation buttons and the page's own controls, from the page and the choices.
    void UpdateControls();
    void ShowControl(int id, bool shown, bool enabled) const;
    void OnOutput(WizardOutput output);
    void ChooseSpedProfile(int profile);
    void SaveOutputAs(WizardOutput output);
    void ChooseSourceFile(const char* filter, int edit, char (&file)[kWizardPathSize]);
    bool ValidateRange();
    bool AskSintegraData();
    bool AskSpedData();
    bool StartExtraction();
    // The printer answers on the port found on the port page: the identification read.
    bool ProbePrinter();
    void StartMfExtraction();
    // Timer 2: the reading's progress and its end; timer 3: the dump's.
    void PollReading();
    void PollDump();
    // The reading's files moved over the names chosen, then the results page.
    void RenameOutputs(const char* prefix);
    void OpenOutput(WizardOutput output);
    // A run given up (cancel, or the wizard closed): nothing is renamed, one box says so.
    void GiveUpRuns();
    void FillPortLists();
    void SetPortStatus(const char* text);
    void SelectEntry(int combo, int index);
    int SelectedEntry(int combo) const;
    void OnPortChoice();
    void SayPathTooLong() const;
    RECT ClientRectOf(int id) const;

    HICON m_hIcon;
    int m_nCurrentPage = 0;
    PageHistory m_history;
    unsigned char m_bMfDumpRequest = 0;  // a fiscal-memory dump is to start on the source files page
    int m_nPort = -1;   // the port list's selection: -1 none, 0 USB, 1 to 8 COM1 to COM8
    int m_nSpeed = 0;   // the speed list's selection in bit/s; 0 none
    bool m_bTestArmed = false;  // the user chose in a list since the page was shown or detected
    unsigned char m_bRealProgress = 0;  // the reading's printer tells its progress
    std::string m_strPercent;
    std::shared_ptr<ExtractionRun> m_pThread;  // the reading
    std::shared_ptr<BinaryDumpRun> m_pDump;    // the fiscal-memory dump
    bool m_bOutputReady[sizeof(kWizardOutputs) / sizeof(kWizardOutputs[0])] = {};  // moved over its name by the last run
    SYSTEMTIME m_dtStart{}, m_dtEnd{};
    char m_szOutputPrefix[kWizardPathSize] = "";
    CFont m_titleFont;
    RECT m_pageArea{};  // where every page is shown: the first page's place in the template
};
