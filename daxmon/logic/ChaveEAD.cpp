#include "ChaveEAD.h"

#include <cctype>

namespace {

const int kValida = 1;
const int kInvalida = 0;
const int kArquivoIlegivel = -1;
const int kChaveRecusada = -2;

std::string Digitos(const std::string& texto, size_t minimo, size_t maximo) {
    const size_t inicio = texto.find_first_not_of(' ');
    if (inicio == std::string::npos) return std::string();
    std::string digitos = texto.substr(inicio, texto.find_last_not_of(' ') + 1 - inicio);
    if (digitos.size() < minimo || digitos.size() > maximo) return std::string();
    for (char& c : digitos) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::string();
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digitos;
}

}  // namespace

bool LeChaveEAD(const std::string& modulo, const std::string& expoente, ChaveEAD& chave) {
    chave = {Digitos(modulo, kDigitosModuloEAD, kDigitosModuloEAD),
             Digitos(expoente, 1, kMaximoDigitosExpoenteEAD)};
    if (!chave.modulo.empty() && !chave.expoente.empty()) return true;
    chave = ChaveEAD();
    return false;
}

bool EADVerificado(int retorno) { return retorno == kValida || retorno == kInvalida; }

std::string TextoValidacaoEAD(int retorno) {
    switch (retorno) {
        case kValida:
            return "Assinatura Válida!";
        case kInvalida:
            return "Assinatura Inválida!";
        case kArquivoIlegivel:
            return "Não foi possível validar a assinatura: o arquivo não pôde ser lido.";
        case kChaveRecusada:
            return "Não foi possível validar a assinatura: a chave pública EAD foi recusada pela DLL.";
        default:
            return "Não foi possível validar a assinatura. iRetorno =\"" + std::to_string(retorno) + "\"";
    }
}
