// Text rules as tables: the upward search of the text windows, the first line
// of the DLLs' progress file, and the result texts for codes no table holds
// (the search in a real rich edit is DaxmonSettings', the progress shown in
// the wait box DaxmonWaitBox's, the result boxes DaxmonCommands' and QuorMfdWrapper's).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "BuscaTexto.h"
#include "TextoProgresso.h"
#include "TextosRetorno.h"

TEST(DaxmonTextRules, UpwardSearchPositions) {
    struct Caso {
        const char* texto;
        const char* alvo;
        int inicioSelecao;
        bool caixa;
        int posicao;
    };
    const Caso casos[] = {
        {"abab", "ab", 2, true, 0},    {"abab", "ab", 4, true, 2},     {"abab", "ab", 99, true, 2},
        {"abab", "ab", 0, true, -1},   {"ab", "abc", 3, true, -1},     {"aBc", "ABC", 3, false, 0},
        {"aBc", "ABC", 3, true, -1},   {"xyz", "", 3, true, -1},       {"ç", "Ç", 1, false, -1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.texto) + " / " + caso.alvo);
        EXPECT_EQ(PosicaoAcima(caso.texto, caso.alvo, caso.inicioSelecao, caso.caixa), caso.posicao);
    }
}

TEST(DaxmonTextRules, TheFirstLineIsWhatComesBeforeTheFirstLineEnd) {
    const std::pair<const char*, const char*> casos[] = {
        {"Download da MFD: 40%\r\nresto", "Download da MFD: 40%"},
        {"Linha\nDois", "Linha"},
        {"Linha\rDois", "Linha"},
        {"\r\nDois", ""},
        {"Sem fim de linha", "Sem fim de linha"},
        {"", ""},
    };
    for (const auto& [conteudo, linha] : casos) EXPECT_EQ(PrimeiraLinha(conteudo), linha) << conteudo;
}

TEST(DaxmonTextRules, UnknownResultCodesShowTheWholeNumber) {
    const std::pair<int, const char*> casos[] = {
        {INT_MIN, "Erro desconhecido. iRetorno =\"-2147483648\""},
        {INT_MAX, "Erro desconhecido. iRetorno =\"2147483647\""},
        {-14, "Erro desconhecido. iRetorno =\"-14\""},
    };
    for (const auto& [codigo, texto] : casos) {
        EXPECT_EQ(TextoErroRetorno(codigo), texto);
        EXPECT_EQ(TextoRetornoQuorMFD(codigo), texto);
    }
}
