// libFuzzer target: the upward search of the text windows, over any file's
// contents, any searched text and any selection start. The hit is the last
// place, ending no later than the selection start, where the searched text
// stands (the letters a to z matching their capitals unless case matters),
// as the standard library's own backward search finds it; an empty searched
// text finds nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "BuscaTexto.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

namespace {

std::string Capitais(std::string texto) {
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

}  // namespace

// The input: one byte of options (bit 0: match case), four of the selection
// start, one of the searched text's length, the searched text, then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t cabecalho = 6;
    if (size < cabecalho) return 0;
    const bool caixa = (data[0] & 1) != 0;
    int32_t inicioSelecao = 0;
    std::memcpy(&inicioSelecao, data + 1, sizeof(inicioSelecao));
    const size_t tamanhoAlvo = std::min<size_t>(data[5], size - cabecalho);
    const std::string alvo(reinterpret_cast<const char*>(data + cabecalho), tamanhoAlvo);
    const std::string texto(reinterpret_cast<const char*>(data + cabecalho + tamanhoAlvo),
                            size - cabecalho - tamanhoAlvo);

    const int posicao = PosicaoAcima(texto, alvo, inicioSelecao, caixa);
    const size_t limite = std::clamp<long long>(inicioSelecao, 0, static_cast<long long>(texto.size()));
    const std::string antes = texto.substr(0, limite);
    const size_t esperada = alvo.empty() ? std::string::npos
                            : caixa      ? antes.rfind(alvo)
                                         : Capitais(antes).rfind(Capitais(alvo));
    Check(esperada == std::string::npos ? posicao == -1 : posicao == static_cast<int>(esperada));
    return 0;
}
