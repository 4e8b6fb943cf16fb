#include "ArquivosFiscais.h"

namespace {

const size_t kMaximoDigitosNumero = 5;

const LegendasPerfilSped kLegendasFamilia3 = {"Perfil \"A\" (C400, C405, C420, C460, C465 e C490)",
                                              "Perfil \"B\" (C400, C405, C420 e C490)", "Todos os registros"};
const LegendasPerfilSped kLegendasOutrasFamilias = {
    "Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
    "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"};

}  // namespace

int MascaraRegistros(const RegistrosSintegra& r) {
    return (r.r60M ? 1 : 0) | (r.r60A ? 2 : 0) | (r.r60D ? 4 : 0) | (r.r60I ? 8 : 0) | (r.r60R ? 16 : 0) |
           (r.r75 ? 32 : 0);
}

bool NumeroDoEndereco(const std::string& texto, int& numero) {
    if (texto.empty() || texto.size() > kMaximoDigitosNumero) return false;
    int valor = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') return false;
        valor = valor * 10 + (c - '0');
    }
    numero = valor;
    return true;
}

const LegendasPerfilSped& LegendasPerfil(int familia) {
    return familia == kFamiliaMFD3 ? kLegendasFamilia3 : kLegendasOutrasFamilias;
}
