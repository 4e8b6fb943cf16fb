// The EAD key as the settings give it and the texts of a check's result, as
// tables (the window that reads the key and shows the texts is SignatureValidation's).
#include <gtest/gtest.h>

#include <string>

#include "ChaveEAD.h"

namespace {

// 256 upper-case hexadecimal digits: 128 'A', 127 '0' and a final '7'.
const std::string kModulo = std::string(128, 'A') + std::string(127, '0') + "7";

}  // namespace

TEST(DaxmonEadKey, AKeyIs256HexadecimalDigitsAndAnExponentOfOneToEight) {
    struct Caso {
        std::string modulo, expoente;
        bool aceita;
        std::string moduloLido, expoenteLido;
    };
    // The same modulus in lower case, so the second row shows that blanks are trimmed and both
    // parts are read in upper case.
    const std::string minusculo = std::string(128, 'a') + std::string(127, '0') + "7";
    // The rows mark the limits: an exponent of 8 digits is accepted and one of 9 refused, a
    // modulus of 255 or 257 digits is refused, and so are an empty exponent, a 'G' and a blank
    // inside the modulus.
    const Caso casos[] = {
        {kModulo, "03", true, kModulo, "03"},
        {"  " + minusculo + " ", " 1000f ", true, kModulo, "1000F"},
        {kModulo, "12345678", true, kModulo, "12345678"},
        {kModulo, "123456789", false, "", ""},
        {kModulo, "", false, "", ""},
        {kModulo, "0G", false, "", ""},
        {kModulo.substr(1), "03", false, "", ""},
        {kModulo + "0", "03", false, "", ""},
        {kModulo.substr(0, 255) + "G", "03", false, "", ""},
        {kModulo.substr(0, 128) + " " + kModulo.substr(129), "03", false, "", ""},
        {"", "", false, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modulo + " / " + caso.expoente);
        // The key starts out non-empty, so each refused row shows that a refusal leaves both
        // fields empty rather than keeping the old values.
        ChaveEAD chave{"antiga", "99"};
        EXPECT_EQ(LeChaveEAD(caso.modulo, caso.expoente, chave), caso.aceita);
        EXPECT_EQ(chave.modulo, caso.moduloLido);
        EXPECT_EQ(chave.expoente, caso.expoenteLido);
    }
}

TEST(DaxmonEadKey, OnlyOneAndZeroAreChecksMadeAndEveryOtherResultSaysWhyNot) {
    struct Caso {
        int retorno;
        bool verificado;
        const char* texto;
    };
    // Only -1 and -2 have texts of their own; every other failing code, negative or positive, is
    // quoted as a number in the generic text.
    const Caso casos[] = {
        {1, true, "Assinatura Válida!"},
        {0, true, "Assinatura Inválida!"},
        {-1, false, "Não foi possível validar a assinatura: o arquivo não pôde ser lido."},
        {-2, false, "Não foi possível validar a assinatura: a chave pública EAD foi recusada pela DLL."},
        {-13, false, "Não foi possível validar a assinatura. iRetorno =\"-13\""},
        {2, false, "Não foi possível validar a assinatura. iRetorno =\"2\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.retorno);
        EXPECT_EQ(EADVerificado(caso.retorno), caso.verificado);
        EXPECT_EQ(TextoValidacaoEAD(caso.retorno), caso.texto);
    }
}
