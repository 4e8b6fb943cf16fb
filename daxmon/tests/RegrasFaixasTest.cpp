// The rules of the range windows as tables: the keys a number field takes,
// the arguments of each kind of detail-tape range, and which targets ask for
// the TDM (the windows themselves are TapeDownload's and FiscalMemoryReading's).
#include <gtest/gtest.h>

#include <string>

#include "Faixas.h"

namespace {

DataHora Dia(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    DataHora valor;
    EXPECT_TRUE(CompoeDataHora(DataCivil{ano, mes, dia, hora, minuto, 0}, valor));
    return valor;
}

}  // namespace

TEST(DaxmonRangeRules, NumberFieldsTakeEnterBackspaceAndDigitsOnly) {
    for (int tecla = 0; tecla < 256; ++tecla) {
        const char c = static_cast<char>(tecla);
        const bool aceita = tecla == 13 || tecla == 8 || (c >= '0' && c <= '9');
        EXPECT_EQ(TeclaDeNumero(c), aceita) << tecla;
    }
}

TEST(DaxmonRangeRules, EachKindOfDetailTapeRangeGivesItsArguments) {
    struct Caso {
        TTipoFaixa tipo;
        const char* esperado[3];
    };
    // Distinct days, times and counters, so that a swapped field shows.
    const DataHora inicio = Dia(2025, 6, 3, 23, 59), fim = Dia(2031, 12, 4, 0, 1);
    const Caso casos[] = {
        {TTipoFaixa::Total, {"0", "0", "0"}},
        {TTipoFaixa::PorData, {"1", "030625", "041231"}},
        {TTipoFaixa::PorContador, {"2", "000010", "9"}},
    };
    for (const Caso& caso : casos) {
        const FaixaFitaDetalhe faixa = MontaFaixaFitaDetalhe(caso.tipo, inicio, fim, "000010", "9");
        EXPECT_EQ(faixa.tipo, caso.esperado[0]);
        EXPECT_EQ(faixa.inicio, caso.esperado[1]);
        EXPECT_EQ(faixa.fim, caso.esperado[2]);
    }
    // Years before 2000 keep their last two digits.
    EXPECT_EQ(MontaFaixaFitaDetalhe(TTipoFaixa::PorData, Dia(1999, 1, 2), Dia(2000, 2, 29), "", "").fim, "290200");
    EXPECT_EQ(MontaFaixaFitaDetalhe(TTipoFaixa::PorData, Dia(1999, 1, 2), Dia(2000, 2, 29), "", "").inicio, "020199");
}

TEST(DaxmonRangeRules, OnlyAnExactTdmExtensionOnFamilyThreeAsksForTheTdm) {
    struct Caso {
        int familia;
        const char* arquivo;
        bool tdm;
    };
    const Caso casos[] = {
        {3, "Z:\\saida\\fita.tdm", true},
        {3, "fita.tdm", true},
        {3, "Z:\\saida\\.tdm", true},
        {3, "Z:\\saida\\fita.TDM", false},
        {3, "Z:\\saida\\fita.Tdm", false},
        {3, "Z:\\saida\\fita.mfd", false},
        {3, "Z:\\saida\\fita.tdm.mfd", false},
        {3, "Z:\\saida\\fita.tdmx", false},
        {3, "Z:\\saida.tdm\\fita", false},
        {3, "Z:\\saida\\fita", false},
        {1, "Z:\\saida\\fita.tdm", false},
        {2, "Z:\\saida\\fita.tdm", false},
        {0, "Z:\\saida\\fita.tdm", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(BaixaTdm(caso.familia, caso.arquivo), caso.tdm) << caso.familia << " " << caso.arquivo;
}
