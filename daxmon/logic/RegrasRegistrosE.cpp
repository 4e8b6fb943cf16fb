#include "RegrasRegistrosE.h"

#include <cctype>
#include <vector>

#include "Caminhos.h"
#include "TextosRetorno.h"

const char kDicaVersaoAtoCotepe[] =
    "Utilizar versão 1 até disposição contrária do fisco para versão 2 (desenvolvido para ECFs 09/09).";
const char kFiltroMF[] = "Memória Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*";
const char kFiltroMFD[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";
const char kFiltroMFDTDM[] =
    "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm|Todos os arquivos (*.*)|*.*";
const char kFiltroMFDRFD[] =
    "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo RFD (*.rfd)|*.rfd|Todos os arquivos (*.*)|*.*";

namespace {

const char kRotuloMF[] = "Arquivo MF";
const char kRotuloMFD[] = "Arquivo MFD";
const char kRotuloMFDTDM[] = "Arquivo MFD / TDM";
const char kRotuloMFDRFD[] = "Arquivo MFD / RFD";

const size_t kParteToken = 2;

struct TMensagemRetorno {
    int retorno;
    const char* mensagem;
};

const TMensagemRetorno kMensagensRetorno[] = {
    {0, "Erro de comunicação com o ECF."},
    {-4, "O arquivo de inicialização QuorFI32.ini não foi encontrado no diretório de sistema do Windows."},
    {-5, "Erro ao abrir a porta de comunicação."},
    {-8, "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT."},
};

const int kRetornoOk = 1;
const int kContadorAusente = -27;

}  // namespace

std::string TokenTipoArquivo(const std::string& item) {
    std::vector<std::string> partes(1);
    for (char c : item) {
        if (c == ' ' || c == '|')
            partes.emplace_back();
        else
            partes.back() += c;
    }
    return partes.size() > kParteToken ? partes[kParteToken] : std::string();
}

std::string ComandoTipoArquivo(const std::string& item) { return item.substr(0, 1); }

TCamposOrigem CamposOrigem(bool familia3, int indice) {
    using L = TCamposOrigem;
    if (familia3) {
        switch (indice) {
            case 0:
                return {L::Esconde, L::Mostra, nullptr, kFiltroMF};
            case 1:
                return {L::Mostra, L::Esconde, kRotuloMFD, kFiltroMFD};
            case 2:
                return {L::Mostra, L::Esconde, kRotuloMFDTDM, kFiltroMFDTDM};
            default:
                return {L::Mostra, L::Esconde, nullptr, kFiltroMFDTDM};
        }
    }
    switch (indice) {
        case 0:
            return {L::Mantem, L::Mantem, kRotuloMF, kFiltroMF};
        case 1:
        case 2:
        case 3:
            return {L::Mantem, L::Mantem, kRotuloMFD, kFiltroMFDTDM};
        case 4:
            return {L::Mantem, L::Mantem, kRotuloMFDRFD, kFiltroMFDRFD};
        default:
            return {};
    }
}

bool ArquivoTDM(const std::string& arquivo) {
    const std::string nome = NomeDoArquivo(arquivo);
    const size_t ponto = nome.find_last_of('.');
    if (ponto == std::string::npos) return false;
    std::string extensao = nome.substr(ponto + 1);
    for (char& c : extensao) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extensao == "TDM";
}

TVerificacaoRetorno VerificacaoRetorno(int retorno) {
    if (retorno == kRetornoOk || retorno == kContadorAusente) return {};
    for (const TMensagemRetorno& linha : kMensagensRetorno)
        if (linha.retorno == retorno) return {true, linha.mensagem};
    // The positive codes of the text table are the QuorMFD DLLs', not QUORFI32's.
    return {true, retorno < 0 ? TextoErroRetorno(retorno) : TextoRetornoDesconhecido(retorno)};
}

std::string TextoFalhaAssinaturaEAD(int retorno) {
    return "Não foi possível incluir a assinatura EAD no arquivo destino: " + TextoErroRetorno(retorno);
}
