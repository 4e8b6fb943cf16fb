#include "UnitPrincipal.h"

#include "Caminhos.h"
#include "UnitFunctionsUtils.h"

TFormPrincipal* FormPrincipal = nullptr;

TFormPrincipal::TFormPrincipal() : TForm(0, fsMDIForm) {
    SetCaption("Quorvane - Daxmon2");
    WindowState = wsMaximized;
}

std::string TFormPrincipal::LePathRetorno() {
    return PastaSemBarraFinal(LeIniTexto(CaminhoArquivoIni(), "Sistema", "Path", "c:"));
}
