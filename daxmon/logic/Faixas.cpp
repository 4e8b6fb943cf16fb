#include "Faixas.h"

#include "Caminhos.h"

namespace {
const char kEnter = 13;
const char kBackspace = 8;
const char kExtensaoTdm[] = ".tdm";
const char kFormatoData[] = "ddmmyy";
}  // namespace

bool TeclaDeNumero(char tecla) { return tecla == kEnter || tecla == kBackspace || (tecla >= '0' && tecla <= '9'); }

FaixaFitaDetalhe MontaFaixaFitaDetalhe(TTipoFaixa tipo, const DataHora& dataInicial, const DataHora& dataFinal,
                                       const std::string& contadorInicial, const std::string& contadorFinal) {
    switch (tipo) {
        case TTipoFaixa::PorData:
            return {"1", FormataDataHora(dataInicial, kFormatoData), FormataDataHora(dataFinal, kFormatoData)};
        case TTipoFaixa::PorContador:
            return {"2", contadorInicial, contadorFinal};
        case TTipoFaixa::Total:
            break;
    }
    return {"0", "0", "0"};
}

bool BaixaTdm(int familia, const std::string& arquivo) {
    return familia == kFamiliaTdm && ExtensaoDe(arquivo) == kExtensaoTdm;
}
