#include "ChaveImpressora.h"

bool SeparaChave(const std::string& retorno, ChaveImpressora& resultado) {
    resultado = ChaveImpressora();
    const size_t barra = retorno.find('|');
    if (barra == std::string::npos) return false;
    const size_t fim = retorno.find_last_not_of(' ');
    resultado.chave = retorno.substr(0, barra);
    resultado.expoente = fim > barra ? retorno.substr(barra + 1, fim - barra) : std::string();
    return true;
}

std::string JuntaChave(const ChaveImpressora& chave) { return chave.chave + "|" + chave.expoente; }
