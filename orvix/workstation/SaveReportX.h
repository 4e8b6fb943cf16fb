#pragma once
#include <framework/Dialog.h>

#include <string>

#include "PrintRun.h"
#include "resource.h"

// What the Leitura X worker is handed: its own copy of the file's path.
struct LeituraXJob {
    char szPath[1026];  // the temporary file the DLL writes
    PrintOutcome outcome;
};

// The Leitura X saved by the DLL, on the port the dialog opened (RunPrintCall).
void LeituraXThreadProc(LeituraXJob& job);

// Has the printer produce a Leitura X that the DLL saves as a text file the
// user names; "Visualizar Leitura" shows it in the text-report viewer.
class CSaveReportX : public CDialog {
public:
    CSaveReportX() : CDialog(IDD_SAVE_REPORT_X) {}

    // The Leitura X file of the last run that wrote one, or the last one shown.
    std::string m_strPath;

    BEGIN_MSG_MAP(CSaveReportX)
        COMMAND_ID_HANDLER(IDC_LX_SAIR, OnSair)
        COMMAND_ID_HANDLER(IDC_LX_VISUALIZAR, OnVisualizarLeitura)
        COMMAND_ID_HANDLER(IDC_LX_INICIAR, OnIniciarLeitura)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

private:
    void OnSair() { EndDialog(IDCANCEL); }
    void OnVisualizarLeitura();
    void OnIniciarLeitura();
};
