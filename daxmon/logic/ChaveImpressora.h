#pragma once
// The printer's public key as QUORFI32.DLL gives it and the QuorMFD DLLs take
// it: the key (its modulus in hexadecimal digits), "|", its exponent. No window here.
#include <string>

struct ChaveImpressora {
    std::string chave;
    std::string expoente;
};

// What Quorvane_FI_RetornaChavePublicaAssinaturaArquivos left in its buffer of
// blanks (read up to its first zero): split at the first "|", with the blanks
// after the exponent dropped. False, with both parts empty, when there is no "|".
bool SeparaChave(const std::string& retorno, ChaveImpressora& resultado);
// The key text the DLLs take: the key, "|", the exponent ("|" when both are empty).
std::string JuntaChave(const ChaveImpressora& chave);
