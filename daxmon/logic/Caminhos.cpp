#include "Caminhos.h"

std::string CaminhoChaveRegistro(const std::string& chave) {
    const size_t inicio = chave.find_first_not_of('\\');
    if (inicio == std::string::npos) return std::string();
    return chave.substr(inicio, chave.find_last_not_of('\\') + 1 - inicio);
}

std::string PastaDe(const std::string& arquivo) {
    const size_t barra = arquivo.find_last_of("\\/");
    return barra == std::string::npos ? std::string() : arquivo.substr(0, barra);
}

std::string NomeDoArquivo(const std::string& arquivo) {
    const size_t barra = arquivo.find_last_of("\\/");
    return barra == std::string::npos ? arquivo : arquivo.substr(barra + 1);
}

std::string PastaSemBarraFinal(const std::string& pasta) {
    return !pasta.empty() && pasta.back() == '\\' ? pasta.substr(0, pasta.size() - 1) : pasta;
}

std::string PastaComBarraFinal(const std::string& pasta) {
    return !pasta.empty() && pasta.back() == '\\' ? pasta : pasta + "\\";
}

std::string ExtensaoDe(const std::string& arquivo) {
    const size_t separador = arquivo.find_last_of(".\\/:");
    const bool temExtensao = separador != std::string::npos && arquivo[separador] == '.';
    return temExtensao ? arquivo.substr(separador) : std::string();
}

std::string TrocaExtensao(const std::string& arquivo, const std::string& extensao) {
    return arquivo.substr(0, arquivo.size() - ExtensaoDe(arquivo).size()) + "." + extensao;
}

std::string ArquivoLogDoPrograma(const std::string& programa) { return TrocaExtensao(programa, "LOG"); }

std::string PastaSistemaPorVersao(bool linhaNT, unsigned versaoMaior, bool x86ouX64, const std::string& pastaComBarra) {
    return linhaNT && versaoMaior >= 6 && x86ouX64 ? pastaComBarra : std::string();
}
