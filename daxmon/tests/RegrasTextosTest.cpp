// Text rules as tables: the upward search of the text windows, the first line
// of the DLLs' progress file, the printer's key split into key and exponent,
// and the result texts for codes no table holds and the result texts of both tables (the search in a real rich edit is
// DaxmonSettings', the progress shown in the wait box DaxmonWaitBox's, the
// result boxes DaxmonCommands' and QuorMfdWrapper's).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "BuscaTexto.h"
#include "ChaveImpressora.h"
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

TEST(DaxmonTextRules, ResultCodesOfThePrinterDllAndOfFamiliesOneAndTwo) {
    const std::pair<int, const char*> casos[] = {
        {-13, "A impressora não responde."},
        {-4, "Erro no arquivo de configuração."},
        {-2, "Erro Parâmetro Inválido!"},
        {-1, "Erro durante execução."},
        {1, "Erro na abertura do arquivo MFD!"},
        {2, "Arquivo MFD sem Numero de Serie!"},
        {3, "Data Invalida!"},
        {4, "Erro na abertura do arquivo TXT."},
        {5, "Erro na abertura do arquivo MDB."},
        {6, "Arquivo sem dados validos."},
        {0, "Erro desconhecido. iRetorno =\"0\""},
        {7, "Erro desconhecido. iRetorno =\"7\""},
        {-5, "Erro desconhecido. iRetorno =\"-5\""},
    };
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(TextoErroRetorno(codigo), texto) << codigo;
}

TEST(DaxmonTextRules, ResultCodesOfTheWrapper) {
    const std::pair<int, const char*> casos[] = {
        {0, "Retorno OK."},
        {1, "Erro na Abertura do Arquivo MFD."},
        {2, "Arquivo MFD sem número de série."},
        {3, "Data Inválida."},
        {4, "Erro na Abertura do arquivo TXT."},
        {5, "Erro na Abertura do arquivo DB."},
        {6, "Arquivo sem dados válidos"},
        {7, "Comando não executado."},
        {8, "Erro de Comunicação."},
        {9, "Erro de Parâmetro Inválido."},
        {10, "Assinatura Inválida."},
        {11, "Erro de decodificação da assinatura."},
        // Outside the table, the wrapper's -1 included.
        {12, "Erro desconhecido. iRetorno =\"12\""},
        {-1, "Erro desconhecido. iRetorno =\"-1\""},
        {-13, "Erro desconhecido. iRetorno =\"-13\""},
    };
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(TextoRetornoQuorMFD(codigo), texto) << codigo;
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

TEST(DaxmonTextRules, ThePrintersKeyIsSplitAtItsFirstBar) {
    // What the DLL leaves in its 1,025 blanks, read back up to the first zero.
    const std::string chave(256, 'A');
    const std::string tudo = chave + "|03" + std::string(1025 - 259, ' ');
    struct Caso {
        std::string retorno;
        bool separada;
        std::string chave;
        std::string expoente;
    };
    const Caso casos[] = {
        {"C0FFEE|03", true, "C0FFEE", "03"},
        {tudo, true, chave, "03"},
        {"C0FFEE|0003   ", true, "C0FFEE", "0003"},
        {"C0FFEE|03|EE", true, "C0FFEE", "03|EE"},
        {"C0FFEE|", true, "C0FFEE", ""},
        {"|03", true, "", "03"},
        {"|", true, "", ""},
        {"|   ", true, "", ""},
        // No bar: no key (a DLL that left its blanks as they were, say).
        {std::string(1025, ' '), false, "", ""},
        {"C0FFEE03", false, "", ""},
        {"", false, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.retorno.substr(0, 20));
        ChaveImpressora resultado{"antiga", "99"};
        EXPECT_EQ(SeparaChave(caso.retorno, resultado), caso.separada);
        EXPECT_EQ(resultado.chave, caso.chave);
        EXPECT_EQ(resultado.expoente, caso.expoente);
    }
    EXPECT_EQ(JuntaChave(ChaveImpressora{"C0FFEE", "03"}), "C0FFEE|03");
    EXPECT_EQ(JuntaChave(ChaveImpressora{}), "|") << "empty fields still give the bar";
}
