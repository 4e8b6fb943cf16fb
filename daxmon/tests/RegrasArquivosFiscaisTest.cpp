// The SINTEGRA and SPED windows' rules as tables: the record mask of the
// boxes, the texts the number field takes, and each family's profile captions.
#include <gtest/gtest.h>

#include <string>

#include "ArquivosFiscais.h"

TEST(DaxmonFiscalFileRules, TheRecordMaskHasOneBitPerBoxAnd60MAlways) {
    struct Caso {
        RegistrosSintegra registros;
        int mascara;
    };
    const Caso casos[] = {
        {{true, false, false, false, false, false}, 1},
        {{true, true, true, true, true, true}, 63},
        {{true, true, false, false, false, false}, 3},
        {{true, false, true, false, false, false}, 5},
        {{true, false, false, true, false, false}, 9},
        {{true, false, false, false, true, false}, 17},
        {{true, false, false, false, false, true}, 33},
        {{true, true, false, true, false, true}, 43},
    };
    for (const Caso& caso : casos) EXPECT_EQ(MascaraRegistros(caso.registros), caso.mascara) << caso.mascara;
    EXPECT_EQ(MascaraRegistros(RegistrosSintegra()), 63) << "every box starts checked";
}

TEST(DaxmonFiscalFileRules, TheAddressNumberIsTheDigitsTypedAndNothingElse) {
    struct Caso {
        const char* texto;
        bool aceito;
        int numero;
    };
    const Caso casos[] = {
        {"00012", true, 12}, {"7", true, 7},       {"99999", true, 99999}, {"0", true, 0},
        {"", false, -1},     {"123456", false, -1}, {"12a", false, -1},    {" 12", false, -1},
        {"-12", false, -1},  {"1.2", false, -1},   {"+5", false, -1},
    };
    for (const Caso& caso : casos) {
        int numero = -1;
        EXPECT_EQ(NumeroDoEndereco(caso.texto, numero), caso.aceito) << caso.texto;
        EXPECT_EQ(numero, caso.numero) << caso.texto << ": untouched when refused";
    }
}

TEST(DaxmonFiscalFileRules, EachFamilyNamesTheRecordsOfItsProfiles) {
    struct Caso {
        int familia;
        const char* a;
        const char* b;
        const char* todos;
    };
    const Caso casos[] = {
        {3, "Perfil \"A\" (C400, C405, C420, C460, C465 e C490)", "Perfil \"B\" (C400, C405, C420 e C490)",
         "Todos os registros"},
        {1, "Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
         "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"},
        {2, "Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
         "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"},
        // Before a model is chosen the wrapper counts as family 1.
        {0, "Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
         "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"},
    };
    for (const Caso& caso : casos) {
        const LegendasPerfilSped& legendas = LegendasPerfil(caso.familia);
        EXPECT_STREQ(legendas.perfilA, caso.a) << caso.familia;
        EXPECT_STREQ(legendas.perfilB, caso.b) << caso.familia;
        EXPECT_STREQ(legendas.todos, caso.todos) << caso.familia;
    }
}
