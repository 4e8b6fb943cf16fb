#include "ModelosImpressora.h"

const TModeloImpressora kModelos[kModelosImpressora] = {
    {"AcQR510", "QR-510 TF", 1}, {"AcQR520", "QR-520 TF", 2}, {"AcQR540", "QR-540 TF", 4},
    {"AcQR560", "QR-560 TF", 8}, {"AcQR570", "QR-570 TF", 9}, {"AcQR570II", "QR-570 TF II", 10},
    {"AcQR530", "QR-530 TF", 3}, {"AcQR550", "QR-550 TF", 6}, {"AcZK90R", "ZK-90R", 5},
    {"AcZK90N", "ZK-90N", 7},
};

namespace {

bool NomeDaFamilia1(const std::string& acao) { return acao == "AcQR510" || acao == "AcQR530" || acao == "AcZK90R"; }

}  // namespace

int FamiliaDoModelo(const std::string& acao) {
    if (NomeDaFamilia1(acao)) return 1;
    if (acao == "AcQR570" || acao == "AcQR570II") return 3;
    return 2;
}

TMenuDoModelo MenuDoModelo(int familia, const std::string& acao) {
    const bool familia3 = familia == 3;
    TMenuDoModelo menu{};
    menu.sped = !NomeDaFamilia1(acao);
    menu.cat52 = !familia3;
    menu.xmlCfe = familia3 && acao != "AcQR570";
    menu.validaAssinatura = familia3;
    menu.validaEAD = true;
    menu.decodificarBMP = !familia3;
    menu.leituraScanner = !familia3;
    menu.impressaoFitaDetalhe = !familia3;
    return menu;
}

std::string ProtocoloUnico(int familia) { return familia == 3 ? "1" : "0"; }
