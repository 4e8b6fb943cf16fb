#include "NomeArquivoCAT52.h"

namespace {

struct TModeloCAT52 {
    const char* modelo;
    const char* fabricante;
    char caractere;
};

// The first row whose model is the printer's gives its maker's code and its character.
const TModeloCAT52 kModelosCAT52[] = {
    {"QR11FI", "QV", '6'},   {"QR12FI", "QV", '8'},    {"QR13FI", "QV", 'B'},    {"QR14FI", "QV", 'C'},
    {"QR510FI", "QV", 'D'},  {"QR520FI", "QV", 'E'},   {"QR540FI", "QV", 'F'},   {"QR530FI", "QV", 'G'},
    {"QR580FI", "QV", 'H'},  {"QR550FI", "QV", 'I'},   {"QR560FI", "QV", 'J'},   {"QR570FI", "QV", '+'},
    {"QR570FIII", "QV", '+'}, {"ZK-90R", "ZK", 'A'},   {"ZK90RFI", "ZK", 'A'},   {"ZK-90N", "ZK", 'B'},
    {"ZK90NFI", "ZK", 'B'},  {"ZK21FI", "ZK", '4'},    {"ZK22FI", "ZK", '5'},    {"VW31FI", "VW", '2'},
    {"VW32FI", "VW", '6'},
};

const size_t kCaracteresSerie = 5;

bool LetraOuDigito(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

char encodeDateCAT52(int numero) {
    if (numero >= 0 && numero <= 9) return static_cast<char>('0' + numero);
    if (numero >= 10 && numero <= 31) return static_cast<char>('A' + (numero - 10));
    return '@';
}

std::string SerieCAT52(const std::string& serie) {
    std::string letrasEDigitos;
    for (char c : serie)
        if (LetraOuDigito(c)) letrasEDigitos += c;
    return letrasEDigitos.size() > kCaracteresSerie ? letrasEDigitos.substr(letrasEDigitos.size() - kCaracteresSerie)
                                                    : letrasEDigitos;
}

std::string NomeArquivoCAT52(const std::string& modelo, const std::string& serie, const DataHora& dia) {
    const std::string parteSerie = SerieCAT52(serie);
    if (parteSerie.empty()) return kNomeCAT52Incompativel;
    const size_t inicio = modelo.find_first_not_of(' ');
    const std::string semBrancos =
        inicio == std::string::npos ? std::string() : modelo.substr(inicio, modelo.find_last_not_of(' ') + 1 - inicio);
    for (const TModeloCAT52& linha : kModelosCAT52) {
        if (semBrancos != linha.modelo) continue;
        const DataCivil data = DecompoeDataHora(dia);
        return std::string(linha.fabricante) + linha.caractere + parteSerie + "." + encodeDateCAT52(data.dia) +
               encodeDateCAT52(data.mes) + encodeDateCAT52(static_cast<int>(data.ano % 100));
    }
    return kNomeCAT52Incompativel;
}
