#include "About.h"

#include "PrinterDll.h"
#include "ProgressDlg.h"

namespace {
// What the DLL writes its version into.
const size_t kDllVersionBuffer = 12;
}  // namespace

BOOL CAbout::OnInitDialog() {
    CDialog::OnInitDialog();
    char version[kDllVersionBuffer] = {};
    // Asked only once no worker given up earlier is still inside the DLL.
    const bool read = PrinterDllReadyForNewWork(this) && g_Printer.TIREL_Obter_Versao_DLL(version) == 0;
    version[sizeof(version) - 1] = '\0';
    SetDlgItemText(IDC_ABOUT_DLL_VERSION, read ? version : "Erro de leitura");
    return TRUE;
}
