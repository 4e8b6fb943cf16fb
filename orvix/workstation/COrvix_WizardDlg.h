#pragma once
#include <framework/Font.h>
#include <framework/Framework.h>

#include <vector>

#include "WizardChoices.h"
#include "WizardPages.h"
#include "resource.h"

// The step-by-step wizard: one page at a time (eleven group boxes stacked in
// the template, each moved into the same place when shown), from the source
// of the data through the outputs, the range and the output names.
class COrvix_WizardDlg : public CDialog, public WizardChoices {
public:
    COrvix_WizardDlg();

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
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnSourcePrinter();
    void OnSourceFiles();
    void OnExitWizard() { EndDialog(IDCANCEL); }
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
    void SayPathTooLong() const;
    RECT ClientRectOf(int id) const;

    HICON m_hIcon;
    int m_nCurrentPage = 0;
    PageHistory m_history;
    unsigned char m_bMfDumpRequest = 0;  // a fiscal-memory dump is to start on the source files page
    SYSTEMTIME m_dtStart{}, m_dtEnd{};
    char m_szOutputPrefix[kWizardPathSize] = "";
    CFont m_titleFont;
    RECT m_pageArea{};  // where every page is shown: the first page's place in the template
};
