#include "ListaBmp.h"

#include <algorithm>

namespace {

// Upper case as Windows-1252 has it: a-z and the accented letters from à
// (0xE0) to þ (0xFE) but the division sign (0xF7).
char Maiuscula(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<char>(byte - 0x20);
    return c;
}

bool MesmoNome(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Maiuscula(x) == Maiuscula(y); });
}

}  // namespace

bool JaNaLista(const std::vector<std::string>& lista, const std::string& arquivo) {
    return std::any_of(lista.begin(), lista.end(), [&](const std::string& item) { return MesmoNome(item, arquivo); });
}

std::string TextoBmpsNaoDecodificados(const std::vector<std::string>& arquivos) {
    std::string texto = "Não foi possível decodificar:";
    const size_t nomeados = std::min(arquivos.size(), kMaximoBmpsNomeados);
    for (size_t i = 0; i < nomeados; ++i) texto += "\n" + arquivos[i];
    if (arquivos.size() > nomeados) texto += "\ne mais " + std::to_string(arquivos.size() - nomeados) + " arquivo(s).";
    return texto;
}

std::string TextoDecodificacaoParcial(const std::vector<std::string>& arquivos, const std::string& desfecho) {
    return TextoBmpsNaoDecodificados(arquivos) + "\n\n" + desfecho;
}

std::string TextoImagemGravada(const std::string& arquivo) {
    return "Os demais formaram a imagem inteira, gravada em \"" + arquivo + "\".";
}
