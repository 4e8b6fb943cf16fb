#include "Relatorios.h"

namespace {
const size_t kDigitosCrz = 6;
}  // namespace

std::string ExtensaoRelatorio(bool familia3, int tipo) {
    if (familia3) return tipo == kRelatorioTexto ? "txt" : "sqlite";
    switch (tipo) {
        case kRelatorioRtf:
            return "rtf";
        case kRelatorioMdb:
            return "mdb";
        case kRelatorioXml:
            return "xml";
        default:
            return "txt";
    }
}

std::string CrzComZeros(const std::string& texto) {
    const std::string comZeros = std::string(kDigitosCrz, '0') + texto;
    return comZeros.substr(comZeros.size() - kDigitosCrz);
}

std::string TipoLeituraMF(bool porData, bool completa) {
    if (porData) return completa ? "D" : "d";
    return completa ? "C" : "c";
}
