#pragma once
// The public key that checks the EAD record the printers' DLLs append to the
// files they generate, as the program's settings give it, and what a check's
// result tells the user. No window here.
#include <string>

// RSA: the modulus in hexadecimal digits (1,024 bits), the exponent in one to eight.
struct ChaveEAD {
    std::string modulo;
    std::string expoente;
};

constexpr size_t kDigitosModuloEAD = 256;
constexpr size_t kMaximoDigitosExpoenteEAD = 8;

// The key from the setting's two texts, blanks around them dropped and the
// digits upper-cased, as QUORFI32.DLL takes them. False (the key emptied)
// when the modulus is not 256 hexadecimal digits or the exponent not 1 to 8.
bool LeChaveEAD(const std::string& modulo, const std::string& expoente, ChaveEAD& chave);

// What Quorvane_FI_CheckEADSignatureEECFC answered: 1 the record holds
// ("Assinatura Válida!"), 0 it does not or there is none ("Assinatura
// Inválida!"); anything else is a check that could not be made (the file could
// not be read, the key was refused, another failure), which says so.
bool EADVerificado(int retorno);
std::string TextoValidacaoEAD(int retorno);
