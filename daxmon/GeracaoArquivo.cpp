#include "GeracaoArquivo.h"

#include <optional>

#include "Aguarde.h"
#include "Caminhos.h"
#include "QuorMfdCommon.h"
#include "SaidaTemporaria.h"

namespace {

// Closes the window when the run ends, whatever way it ends.
class TFechaJanela {
public:
    explicit TFechaJanela(TForm& janela) : janela_(janela) {}
    ~TFechaJanela() { janela_.Close(); }
    TFechaJanela(const TFechaJanela&) = delete;
    TFechaJanela& operator=(const TFechaJanela&) = delete;

private:
    TForm& janela_;
};

// Where the DLL writes its progress: the file's folder; without one, the
// box shows its animation.
std::string PastaDoProgresso(const std::string& arquivo) {
    const std::string pasta = PastaDe(arquivo);
    return pasta.empty() ? std::string() : PastaComBarraFinal(pasta);
}

}  // namespace

void GeraArquivo(TForm& janela, const std::string& destino, const TGeracaoArquivo& geracao) {
    janela.Hide();
    const TFechaJanela fecha(janela);
    std::optional<TSaidaTemporaria> saida;
    if (!NomeDoArquivo(destino).empty()) saida.emplace(destino);
    const std::string arquivo = saida ? saida->Nome() : destino;
    TAguarde espera(PastaDoProgresso(destino), &janela);
    const auto chamada = geracao.chamada;
    const int retorno = espera.Executa([chamada, arquivo] { return chamada(arquivo); });
    if (retorno != kQuorMfdOk) return geracao.mostraErro(retorno);
    if (saida && !saida->Conclui()) return;
    geracao.mostraArquivo();
}
