// The rules of the report windows as tables: each kind's extension by family,
// the CRZ texts and the reading's kind of the fiscal-memory reports (the
// windows that use them are MfdReports' and FiscalMemoryReports').
#include <gtest/gtest.h>

#include <string>

#include "Relatorios.h"

TEST(DaxmonReportRules, EachKindHasItsExtensionByFamily) {
    const struct {
        bool familia3;
        int tipo;
        const char* extensao;
    } casos[] = {
        {false, kRelatorioTexto, "txt"}, {false, kRelatorioRtf, "rtf"}, {false, kRelatorioMdb, "mdb"},
        {false, kRelatorioXml, "xml"},   {true, kRelatorioTexto, "txt"}, {true, kRelatorioRtf, "sqlite"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ExtensaoRelatorio(caso.familia3, caso.tipo), caso.extensao) << caso.familia3 << " " << caso.tipo;
}

TEST(DaxmonReportRules, ACrzIsPaddedToSixDigitsFromItsEnd) {
    const std::pair<const char*, const char*> casos[] = {
        {"7", "000007"}, {"12", "000012"}, {"", "000000"}, {"000003", "000003"}, {"123456", "123456"}, {"0", "000000"},
    };
    for (const auto& [texto, crz] : casos) EXPECT_EQ(CrzComZeros(texto), crz) << texto;
}

TEST(DaxmonReportRules, TheReadingsKindIsUpperCaseWhenComplete) {
    EXPECT_EQ(TipoLeituraMF(true, true), "D");
    EXPECT_EQ(TipoLeituraMF(true, false), "d");
    EXPECT_EQ(TipoLeituraMF(false, true), "C");
    EXPECT_EQ(TipoLeituraMF(false, false), "c");
}
