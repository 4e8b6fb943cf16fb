#include "ArquivosFiscaisTestSupport.h"

#include <windows.h>

#include <algorithm>

#include "Caminhos.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "UnitPrincipal.h"
#include "UnitTexto.h"

namespace daxmontest {

bool BaixaFita(const std::string& arquivo, bool tdm) {
    const bool baixou =
        ChamaDLL(tdm ? Quorvane_FI_DownloadTDM : Quorvane_FI_DownloadMFD, arquivo, "0", "0", "0", "1") == kQuorfiOk;
    ::DeleteFileA((PastaComBarraFinal(PastaDe(arquivo)) + "progresso.txt").c_str());
    return baixou;
}

JanelaTexto TextoAberto() {
    const auto* texto = dynamic_cast<TFormTexto*>(FormPrincipal->ActiveMDIChild());
    return texto ? JanelaTexto{texto->Caption(), texto->RichTexto.Text()} : JanelaTexto{};
}

std::string ComoNaJanela(const std::string& conteudo) {
    std::string texto = conteudo;
    texto.erase(std::remove(texto.begin(), texto.end(), '\n'), texto.end());
    return texto;
}

}  // namespace daxmontest
