// libFuzzer target: the CAT 52 name of a day from the model and serial number
// an image file gives (outside input). The name is "_" or the maker's two
// letters, the model's character, one to five letters or digits of the
// serial, ".", and three date characters; nothing in it can lead out of the
// chosen folder. The input: two bytes of a day number, then the model, a
// zero byte, and the serial.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "NomeArquivoCAT52.h"

using fuzzcheck::Check;

namespace {

bool LetraOuDigito(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool CaractereData(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'V') || c == '@'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint16_t numero = 0;
    if (size < sizeof(numero)) return 0;
    std::memcpy(&numero, data, sizeof(numero));
    const std::string resto(reinterpret_cast<const char*>(data) + sizeof(numero), size - sizeof(numero));
    const size_t zero = resto.find('\0');
    const std::string modelo = resto.substr(0, zero);
    const std::string serie = zero == std::string::npos ? std::string() : resto.substr(zero + 1);
    // Days from 1 January 1980 on, some 180 years of them.
    const DataHora dia{29221 + numero, 0};

    const std::string nome = NomeArquivoCAT52(modelo, serie, dia);
    if (nome == kNomeCAT52Incompativel) return 0;
    const size_t ponto = nome.find('.');
    Check(ponto != std::string::npos && ponto >= 4 && ponto <= 8 && nome.size() == ponto + 4);
    Check((nome.compare(0, 2, "QV") == 0 || nome.compare(0, 2, "ZK") == 0 || nome.compare(0, 2, "VW") == 0));
    for (size_t i = 3; i < ponto; ++i) Check(LetraOuDigito(nome[i]));
    for (size_t i = ponto + 1; i < nome.size(); ++i) Check(CaractereData(nome[i]));
    Check(nome.substr(3, ponto - 3) == SerieCAT52(serie));
    Check(nome.find_first_of("\\/:*?\"<>|") == std::string::npos);
    return 0;
}
