#include "BuscaTexto.h"

#include <algorithm>

namespace {

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int PosicaoAcima(const std::string& texto, const std::string& alvo, int inicioSelecao, bool diferenciaMaiusculas) {
    const long tamanho = static_cast<long>(alvo.size());
    if (tamanho == 0) return -1;
    const long ultima = std::min<long>(inicioSelecao, static_cast<long>(texto.size())) - tamanho;
    for (long posicao = ultima; posicao >= 0; --posicao) {
        bool iguais = true;
        for (long i = 0; i < tamanho && iguais; ++i) {
            const char a = texto[static_cast<size_t>(posicao + i)], b = alvo[static_cast<size_t>(i)];
            iguais = diferenciaMaiusculas ? a == b : Maiuscula(a) == Maiuscula(b);
        }
        if (iguais) return static_cast<int>(posicao);
    }
    return -1;
}
