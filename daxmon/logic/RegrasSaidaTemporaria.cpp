#include "RegrasSaidaTemporaria.h"

namespace {

// The prefix put before the file name, after its folder or drive.
std::string AntesDoNome(const std::string& alvo, const char* prefixo) {
    const size_t separador = alvo.find_last_of("\\/:");
    const size_t inicioNome = separador == std::string::npos ? 0 : separador + 1;
    return alvo.substr(0, inicioNome) + prefixo + alvo.substr(inicioNome);
}

}  // namespace

std::string ArquivoTemporarioDe(const std::string& alvo) { return AntesDoNome(alvo, "~Daxmon_"); }

std::string ArquivoNaPastaTemporaria(const std::string& alvo) { return AntesDoNome(alvo, "~Daxmon\\"); }

std::string TextoSaidaNaoGerada(const std::string& alvo) { return "O arquivo \"" + alvo + "\" não foi gerado."; }

std::string TextoSaidaMantida(const std::string& alvo, const std::string& temporario) {
    return "Não foi possível substituir o arquivo \"" + alvo + "\". O resultado foi mantido em \"" + temporario +
           "\".";
}
