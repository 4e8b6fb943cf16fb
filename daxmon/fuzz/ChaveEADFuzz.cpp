// libFuzzer target: the EAD key read from the program's settings (the
// registry's two texts, here split at the input's first "|"). A key taken is
// 256 upper-case hexadecimal digits and an exponent of one to eight, and reads
// back as itself; a key refused leaves nothing.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ChaveEAD.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

namespace {

bool Hexadecimal(const std::string& texto) {
    for (const char c : texto)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const size_t barra = entrada.find('|');
    const std::string modulo = entrada.substr(0, barra);
    const std::string expoente = barra == std::string::npos ? std::string() : entrada.substr(barra + 1);
    ChaveEAD chave{"antiga", "99"};
    if (!LeChaveEAD(modulo, expoente, chave)) {
        Check(chave.modulo.empty() && chave.expoente.empty());
        return 0;
    }
    Check(chave.modulo.size() == kDigitosModuloEAD && Hexadecimal(chave.modulo));
    Check(!chave.expoente.empty() && chave.expoente.size() <= kMaximoDigitosExpoenteEAD &&
          Hexadecimal(chave.expoente));
    ChaveEAD denovo;
    Check(LeChaveEAD(chave.modulo, chave.expoente, denovo) && denovo.modulo == chave.modulo &&
          denovo.expoente == chave.expoente);
    return 0;
}
