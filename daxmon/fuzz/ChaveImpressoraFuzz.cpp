// libFuzzer target: the printer's key split from what the printer DLL left in
// its buffer. A text with a "|" gives the key before the first one and the
// exponent after it, and the two joined again are the text up to its trailing
// blanks; a text without one gives nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ChaveImpressora.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string retorno(reinterpret_cast<const char*>(data), size);
    ChaveImpressora chave{"antiga", "99"};
    const size_t barra = retorno.find('|');
    if (!SeparaChave(retorno, chave)) {
        Check(barra == std::string::npos && chave.chave.empty() && chave.expoente.empty());
        return 0;
    }
    Check(barra != std::string::npos && chave.chave == retorno.substr(0, barra));
    const std::string junta = JuntaChave(chave);
    Check(retorno.compare(0, junta.size(), junta) == 0);
    Check(retorno.find_first_not_of(' ', junta.size()) == std::string::npos);
    Check(chave.expoente.empty() || chave.expoente.back() != ' ');
    return 0;
}
