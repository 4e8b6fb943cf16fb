#include "TextosRetorno.h"

namespace {

const char* const kTextosQuorMFD[] = {
    "Retorno OK.",
    "Erro na Abertura do Arquivo MFD.",
    "Arquivo MFD sem número de série.",
    "Data Inválida.",
    "Erro na Abertura do arquivo TXT.",
    "Erro na Abertura do arquivo DB.",
    "Arquivo sem dados válidos",
    "Comando não executado.",
    "Erro de Comunicação.",
    "Erro de Parâmetro Inválido.",
    "Assinatura Inválida.",
    "Erro de decodificação da assinatura.",
};
const int kCodigosQuorMFD = static_cast<int>(sizeof(kTextosQuorMFD) / sizeof(kTextosQuorMFD[0]));

struct TextoDoCodigo {
    int codigo;
    const char* texto;
};

const TextoDoCodigo kTextosErro[] = {
    {-13, "A impressora não responde."},
    {-4, "Erro no arquivo de configuração."},
    {-2, "Erro Parâmetro Inválido!"},
    {-1, "Erro durante execução."},
    {1, "Erro na abertura do arquivo MFD!"},
    {2, "Arquivo MFD sem Numero de Serie!"},
    {3, "Data Invalida!"},
    {4, "Erro na abertura do arquivo TXT."},
    {5, "Erro na abertura do arquivo MDB."},
    {6, "Arquivo sem dados validos."},
};

}  // namespace

std::string TextoErroRetorno(int codigo) {
    for (const TextoDoCodigo& item : kTextosErro)
        if (item.codigo == codigo) return item.texto;
    return TextoRetornoDesconhecido(codigo);
}

std::string TextoRetornoQuorMFD(int codigo) {
    return codigo >= 0 && codigo < kCodigosQuorMFD ? kTextosQuorMFD[codigo] : TextoRetornoDesconhecido(codigo);
}

std::string TextoRetornoDesconhecido(int codigo) {
    return "Erro desconhecido. iRetorno =\"" + std::to_string(codigo) + "\"";
}
