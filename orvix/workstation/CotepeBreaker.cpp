#include "CotepeBreaker.h"

#include <optional>
#include <string>

#include "BoundedText.h"
#include "FileChoosers.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"

void CCotepeBreaker::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_COTEPE_BREAKER_CAT52, m_nCheck); }

void CCotepeBreaker::OnSepararCat52() {
    UpdateData(TRUE);
    m_bCat52Naming = m_nCheck ? 1 : 0;
    UpdateData(FALSE);
}

void CCotepeBreaker::OnIniciarSeparacao() {
    const std::optional<std::string> chosen =
        ChooseFile({true, "*.txt", nullptr, kOpenChooserFlags, "Ato_COTEPE(*.txt)|*.txt||", false}, this);
    if (!chosen) return;
    // The DLL takes the source path in a buffer of the program's path size.
    char source[kPathSize] = {};
    // A path cut to fit would name another file.
    if (!CopyText(source, *chosen)) return ReportNameTooLong(m_hWnd);
    // A worker given up earlier may still be inside the DLL.
    if (!PrinterDllReadyForNewWork(this)) return;
    if (g_Printer.TIREL_Obter_AtoCOTEPE_SeparadoEX(source, m_bCat52Naming) != 0)
        MessageBox("Erro no Processo, verifique o arquivo de origem", "Orvix", MB_OK | MB_ICONERROR);
    else
        MessageBox("Processo concluído com sucesso", "Orvix", MB_OK);
}
