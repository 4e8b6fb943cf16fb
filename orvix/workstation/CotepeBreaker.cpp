#include "CotepeBreaker.h"

#include <framework/FileDialog.h>

#include <string>

#include "BoundedText.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"

namespace {
// The DLL takes the source path in a buffer of 1,024 characters and the terminator.
constexpr size_t kSourcePathSize = 1025;
}  // namespace

void CCotepeBreaker::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_COTEPE_BREAKER_CAT52, m_nCheck); }

void CCotepeBreaker::OnSepararCat52() {
    UpdateData(TRUE);
    m_bCat52Naming = m_nCheck ? 1 : 0;
    UpdateData(FALSE);
}

void CCotepeBreaker::OnIniciarSeparacao() {
    CFileDialog chooser(TRUE, "*.txt", nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Ato_COTEPE(*.txt)|*.txt||", this);
    if (chooser.DoModal() != IDOK) return;
    char source[kSourcePathSize] = {};
    // A path cut to fit would name another file.
    if (!CopyText(source, chooser.GetPathName())) {
        MessageBox("Nome de arquivo muito longo.", "Orvix", MB_OK | MB_ICONERROR);
        return;
    }
    // A worker given up earlier may still be inside the DLL.
    if (!PrinterDllReadyForNewWork(this)) return;
    if (g_Printer.TIREL_Obter_AtoCOTEPE_SeparadoEX(source, m_bCat52Naming) != 0)
        MessageBox("Erro no Processo, verifique o arquivo de origem", "Orvix", MB_OK | MB_ICONERROR);
    else
        MessageBox("Processo concluído com sucesso", "Orvix", MB_OK);
}
