#pragma once
#include <framework/Dialog.h>

#include <string>

#include "PrintRun.h"
#include "resource.h"

// What the fiscal-memory reading's worker is handed; zero-filled, then filled.
// The worker owns its copy, so a wait given up leaves it nothing to share.
struct FiscalMemoryReportJob {
    char szStart[17];  // DDMMAAAA date or CRZ digits
    char szEnd[17];
    char szPath[1026];   // the mirror's temporary file; empty in print mode
    int nType;           // FiscalMemoryReportType
    char szReply[3072];  // the DLL's reply area; nothing reads it
    PrintOutcome outcome;
};

// The reading on the port the dialog opened (RunPrintCall).
void FiscalMemoryReportThreadProc(FiscalMemoryReportJob& job);

// The fiscal-memory reading (Leitura da Memória Fiscal) over a range of dates
// or CRZ numbers, complete or simplified: printed, or (mirror mode) written by
// the DLL into a file the user names, which "Visualizar Leitura" shows.
class CFiscalMemoryPrint : public CDialog {
public:
    CFiscalMemoryPrint() : CDialog(IDD_FISCAL_MEMORY_PRINT) {}

    // 0 print mode, 1 mirror mode; set before DoModal.
    unsigned char m_bMirror = 0;
    // The mirror file of the last mirror run that wrote one, or the last one shown.
    std::string m_strPath;

    BEGIN_MSG_MAP(CFiscalMemoryPrint)
        COMMAND_ID_HANDLER(IDOK, OnImprimir)
        COMMAND_ID_HANDLER(IDC_FM_DATA, OnData)
        COMMAND_ID_HANDLER(IDC_FM_CRZ, OnCrz)
        COMMAND_ID_HANDLER(IDC_FM_VISUALIZAR, OnVisualizarLeitura)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnImprimir();
    void OnData() { ShowState(); }
    void OnCrz() { ShowState(); }
    void OnVisualizarLeitura();
    // The date hint follows the range kind; the viewer button exists in mirror mode only.
    void ShowState();
    bool ByDate() const;

    std::string m_strInicio, m_strFim;
    int m_btnSimplificado = 0;  // the check box "Simplificado"
};
