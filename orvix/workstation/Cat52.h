#pragma once
#include <framework/Dialog.h>
#include <framework/Font.h>

#include <memory>
#include <string>

#include "ExtractionJob.h"
#include "resource.h"

// 1: the reading is proposed as a CAT 52 file, 0: as an Ato COTEPE 17/04 file.
// Only the proposed name and the choosers' filters differ; the openers set it.
extern unsigned char g_bCat52Mode;

// Reads both memories of the printer over a range of dates into the Ato
// COTEPE 17/04 file (which is also the CAT 52 file) and saves it under the
// name the user chooses. The run goes through g_ExtractionJob.
class CCat52 : public CDialog {
public:
    CCat52() : CDialog(IDD_CAT52) {}
    ~CCat52() override;

    BEGIN_MSG_MAP(CCat52)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDC_CAT52_START, OnIniciarLeitura)
        COMMAND_ID_HANDLER(IDC_CAT52_OPEN_REPORT, OnAbrirRelatorio)
        COMMAND_ID_HANDLER(IDC_CAT52_SAIR, OnSair)
        COMMAND_CODE_HANDLER(IDC_CAT52_START_DATE, EN_CHANGE, OnChangeDataInicial)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

    // The target of the last run started, and whether that run wrote it.
    char m_szTarget[kPathSize] = "";
    unsigned char m_bReportReady = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

private:
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void OnIniciarLeitura();
    void OnAbrirRelatorio();
    void OnSair();
    void OnChangeDataInicial();

    // The save chooser for the target; false when cancelled or unusable.
    bool AskTarget(std::string& target);
    // Timer 2: the progress, then the end of the run. Timer 3: the connection text.
    void PollRun();
    void PollPort();
    // After a successful run: the file moved over the target, and the outcome said.
    void SaveReport(const char* prefix);
    // The run is given up: nothing is renamed, "Leitura Cancelada" says so.
    void GiveUpRun();
    // Idle or running (a run held): the exit button's text, the enabled buttons and the strip.
    void ShowState();
    void SetStatus(const std::string& text);
    void ResizeBy(int delta);

    std::shared_ptr<ExtractionRun> m_pThread;
    std::string m_strDataInicial, m_strDataFinal;
    std::string m_strStatus;
    CFont m_titleFont;
    bool m_bStripShown = true;  // as the template lays it out
};
