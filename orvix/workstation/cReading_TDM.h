#pragma once
#include <framework/Framework.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExtractionJob.h"
#include "ReadingChoices.h"
#include "resource.h"

// The advanced reading: up to five fiscal files in one run of the printer DLL,
// by date, CRZ or COO, from the printer or from its binary dumps.
class cReading_TDM : public CDialog {
public:
    cReading_TDM() : CDialog(IDD_READING_TDM) {}
    ~cReading_TDM() override;

    BEGIN_MSG_MAP(cReading_TDM)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDC_READING_START, OnIniciarLeitura)
        COMMAND_ID_HANDLER(IDC_READING_BY_DATE, OnData)
        COMMAND_ID_HANDLER(IDC_READING_BY_CRZ, OnCrz)
        COMMAND_ID_HANDLER(IDC_READING_BY_COO, OnCoo)
        COMMAND_ID_HANDLER(IDC_READING_MIRROR, OnGerarEspelho)
        COMMAND_ID_HANDLER(IDC_READING_COTEPE, OnAtoCotepePaf)
        COMMAND_ID_HANDLER(IDC_READING_SINTEGRA, OnRelatorioSintegra)
        COMMAND_ID_HANDLER(IDC_READING_SPED, OnSpedFiscal)
        COMMAND_ID_HANDLER(IDC_READING_FROM_FILES, OnLeituraPorArquivo)
        COMMAND_CODE_HANDLER(IDC_READING_DOCUMENTS, LBN_SELCHANGE, OnSelchangeDocumentos)
        COMMAND_CODE_HANDLER(IDC_READING_SINTEGRA_TYPES, LBN_SELCHANGE, OnSelchangeSintegra)
        COMMAND_CODE_HANDLER(IDC_READING_MEMORIES, CBN_SELCHANGE, OnSelchangeMemorias)
        COMMAND_CODE_HANDLER(IDC_READING_SPED_PROFILE, CBN_SELCHANGE, OnSelchangeSped)
        COMMAND_ID_HANDLER(IDC_READING_CANCELAR, OnCancelar)
        COMMAND_ID_HANDLER(IDC_READING_VIEW_MIRROR, OnViewEspelho)
        COMMAND_ID_HANDLER(IDC_READING_VIEW_COTEPE, OnViewAtoCotepe)
        COMMAND_ID_HANDLER(IDC_READING_VIEW_SINTEGRA, OnViewSintegra)
        COMMAND_ID_HANDLER(IDC_READING_VIEW_DOCPAF, OnViewDocPaf)
        COMMAND_ID_HANDLER(IDC_READING_VIEW_SPED, OnViewSped)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

    int m_nDocumentos = 0;
    int m_nMemorias = 0;
    int m_nSintegra = 0;
    int m_nSped = 0;
    unsigned char m_bEspelhoReady = 0, m_bSintegraReady = 0, m_bAtoCotepeReady = 0, m_bDocPafReady = 0,
                  m_bSpedReady = 0;
    char m_szAtoCotepeFile[kPathSize] = "";
    char m_szDocPafFile[kPathSize] = "";
    char m_szSintegraFile[kPathSize] = "";
    char m_szSpedFile[kPathSize] = "";
    char m_szEspelhoFile[kPathSize] = "";
    char m_szTempBase[kPathSize] = "";

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

private:
    // What a run was started with: controls changed during the run do not
    // change where its outputs go.
    struct RunChoices {
        int documentos, memorias, sintegra, sped;
        std::string tempBase, espelho, atoCotepe, docPaf, sintegraFile, spedFile;
    };
    // The range as checked, in the texts the DLL gets.
    struct TypedRange {
        RangeType type = kRangeByDate;
        std::string start, end;
    };
    // A target name holds at most this many characters (its member's size less the terminator).
    static const size_t kNameChars = kPathSize - 1;

    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    void OnIniciarLeitura();
    void OnData() { ::ShowWindow(GetDlgItem(IDC_READING_DATE_HINT), SW_SHOW); }
    void OnCrz() { ::ShowWindow(GetDlgItem(IDC_READING_DATE_HINT), SW_HIDE); }
    void OnCoo() { ::ShowWindow(GetDlgItem(IDC_READING_DATE_HINT), SW_HIDE); }
    void OnGerarEspelho();
    void OnAtoCotepePaf();
    void OnRelatorioSintegra();
    void OnSpedFiscal();
    void OnLeituraPorArquivo() {}
    void OnSelchangeDocumentos();
    void OnSelchangeSintegra();
    void OnSelchangeMemorias() { m_nMemorias = ChoiceValue(kMemoryChoices, GetDlgItemText(IDC_READING_MEMORIES)); }
    void OnSelchangeSped() { m_nSped = ChoiceValue(kSpedChoices, GetDlgItemText(IDC_READING_SPED_PROFILE)); }
    void OnCancelar();
    void OnViewEspelho();
    void OnViewAtoCotepe();
    void OnViewSintegra();
    void OnViewDocPaf();
    void OnViewSped();

    void ReadDocumentFlags();
    void ReadSintegraFlags();
    // The flags of a list's selected items; 0 when its output is not ticked or nothing is selected.
    int ReadListFlags(bool ticked, int listId, const std::vector<ChoiceItem>& choices);
    // "Iniciar Leitura" in its steps: the choices, the range, the dumps, the
    // targets (with the parameter data), the job, the start.
    void StartReading();
    void ReadChoices();
    bool CheckTypedRange(TypedRange& range);
    bool ChooseBinaryFiles();
    bool AskTargets(RunChoices& run);
    void FillJob(const TypedRange& range, RunChoices& run);
    void StartRun(const RunChoices& run);
    // Open choosers for the binary dumps: the path, or nothing when cancelled.
    std::optional<std::string> ChooseMfdFile();
    std::optional<std::string> ChooseMfFile();
    std::optional<std::string> ChooseBinaryFile(const char* filter);
    // Save chooser for one output's target name: 0 with the name stored, 1 when cancelled.
    int AskOutputFile(const char* initialName, const char* filter, std::string& target);
    // The run has started: its names become the dialog's, and no viewer opens an older file unasked.
    void CommitRun(const RunChoices& run);
    // The run is given up: nothing is renamed, "Processo cancelado." says so.
    void GiveUpRun();
    void OnReadingDone();
    // The one place the controls are enabled: from the ticked outputs and
    // whether a reading runs, through EnabledReadingControls.
    void EnableControls();
    // After an output that refuses the checked range: the alert, and "Data" checked.
    void BackToDateRange(bool refused, const char* alert);
    void ResizeBy(int delta);
    void ApplyListRule(int listId, const std::vector<ChoiceItem>& choices);
    void SelectListItem(int listId, const char* text, bool only);
    std::vector<std::string> SelectedTexts(int listId) const;
    int CheckedRange() const;
    void SetRadio(int id);
    void ShowViewer(bool ready, const char* file, const char* filter, const char* title, bool mirror);

    std::string m_strInicio, m_strFim;
    int m_bLeituraPorArquivo = 0, m_bGerarEspelho = 0, m_bAtoCotepePaf = 0, m_bRelatorioSintegra = 0,
        m_bSpedFiscal = 0;
    std::shared_ptr<ExtractionRun> m_pThread;  // the running reading, from its start to the tick that sees it end
    RunChoices m_run{};
};
