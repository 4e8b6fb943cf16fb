// The PDF417 bitmap decoding window's list without its window: the same file
// in another letter case is there already, and the bitmaps not decoded are
// named, a long list cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListaBmp.h"

TEST(DaxmonBmpRules, AFileIsInTheListWhateverItsLetterCase) {
    const std::vector<std::string> lista = {"C:\\fita\\Página1.bmp", "C:\\fita\\b.bmp"};
    struct Caso {
        const char* arquivo;
        bool naLista;
    };
    const Caso casos[] = {
        {"C:\\fita\\Página1.bmp", true},
        {"c:\\FITA\\PÁGINA1.BMP", true},
        {"C:\\FITA\\B.BMP", true},
        {"C:\\fita\\b.bmp ", false},
        {"C:\\fita\\c.bmp", false},
        {"C:\\fita\\Pagina1.bmp", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        EXPECT_EQ(JaNaLista(lista, caso.arquivo), caso.naLista);
    }
    EXPECT_FALSE(JaNaLista({}, "C:\\fita\\b.bmp"));
    // The division and multiplication signs are no letters.
    EXPECT_FALSE(JaNaLista({"\xF7.bmp"}, "\xD7.bmp"));
}

TEST(DaxmonBmpRules, TheBitmapsNotDecodedAreNamedEachOnALineAtMostTen) {
    EXPECT_EQ(TextoBmpsNaoDecodificados({"C:\\fita\\a.bmp"}), "Não foi possível decodificar:\nC:\\fita\\a.bmp");
    std::vector<std::string> muitos;
    std::string esperado = "Não foi possível decodificar:";
    for (int i = 1; i <= 13; ++i) {
        muitos.push_back("f" + std::to_string(i) + ".bmp");
        if (i <= 10) esperado += "\nf" + std::to_string(i) + ".bmp";
    }
    EXPECT_EQ(TextoBmpsNaoDecodificados(muitos), esperado + "\ne mais 3 arquivo(s).");
    muitos.resize(10);
    EXPECT_EQ(TextoBmpsNaoDecodificados(muitos), esperado);
}

// A decoding that lost some bitmaps ends in one box: those bitmaps, a blank
// line, and how it ended.
TEST(DaxmonBmpRules, APartialDecodingIsToldInOneText) {
    EXPECT_EQ(TextoDecodificacaoParcial({"C:\\fita\\a.bmp", "C:\\fita\\b.bmp"}, "Arquivo sem dados validos."),
              "Não foi possível decodificar:\nC:\\fita\\a.bmp\nC:\\fita\\b.bmp\n\nArquivo sem dados validos.");
    EXPECT_EQ(TextoImagemGravada("C:\\fita\\destino.mfd"),
              "Os demais formaram a imagem inteira, gravada em \"C:\\fita\\destino.mfd\".");
}
