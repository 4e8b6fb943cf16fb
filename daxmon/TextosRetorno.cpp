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

}  // namespace

std::string TextoRetornoQuorMFD(int codigo) {
    return codigo >= 0 && codigo < kCodigosQuorMFD ? kTextosQuorMFD[codigo] : TextoRetornoDesconhecido(codigo);
}

std::string TextoRetornoDesconhecido(int codigo) {
    return "Erro desconhecido. iRetorno =\"" + std::to_string(codigo) + "\"";
}
