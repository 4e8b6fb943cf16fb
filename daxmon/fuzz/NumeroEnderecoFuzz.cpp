// libFuzzer target: the address's number as the SINTEGRA window takes it from
// its field (pasted text may hold anything). A text is taken only when it is
// one to five digits, and then its number written back with zeros in front
// of it is the text itself; any other text leaves the number untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ArquivosFiscais.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    int numero = -7;
    const bool digitos = !texto.empty() && texto.size() <= 5 && texto.find_first_not_of("0123456789") == std::string::npos;
    Check(NumeroDoEndereco(texto, numero) == digitos);
    if (!digitos) {
        Check(numero == -7);
        return 0;
    }
    const std::string escrito = std::to_string(numero);
    Check(numero >= 0 && numero <= 99999);
    Check(std::string(texto.size() - escrito.size(), '0') + escrito == texto);
    return 0;
}
