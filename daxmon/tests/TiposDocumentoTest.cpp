// The kinds of document of the database browser: the names its filter list,
// its grid and its detail header show, and the page set of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TiposDocumento.h"

namespace {

TEST(DaxmonDocumentKinds, ElevenKindsWithTheirNamesAndPageSets) {
    struct Caso {
        int codigo;
        const char* lista;
        const char* detalhe;
        ConjuntoDetalhe conjunto;
    };
    const std::vector<Caso> casos = {
        {0, "Cupom Fiscal", "Cupom Fiscal", ConjuntoDetalhe::Cupom},
        {5, "Redução Z", "Redução Z", ConjuntoDetalhe::LeituraXZ},
        {6, "Leitura X", "Leitura X", ConjuntoDetalhe::LeituraXZ},
        {8, "Leitura da Memória Fiscal", "Leitura da Memória Fiscal", ConjuntoDetalhe::MemoriaFiscal},
        {14, "Cupom Fiscal Cancelamento", "Cupom Fiscal Cancelamento", ConjuntoDetalhe::Cancelamento},
        {74, "Estorno meio pagamento", "Estorno meio pagamento.", ConjuntoDetalhe::Estorno},
        {83, "Relatório Gerencial", "Relatório Gerencial", ConjuntoDetalhe::Gerencial},
        {179, "Comprovante Crédito/Débito", "Comprovante de Crédito ou Débito", ConjuntoDetalhe::Comprovante},
        {181, "Entrada em intervenção", "Entrada em intervenção técnica", ConjuntoDetalhe::LeituraXZ},
        {182, "Saída de intervenção", "Saída de intervenção técnica", ConjuntoDetalhe::LeituraXZ},
        {240, "Comprovante Não-Fiscal", "Comprovante Não-Fiscal", ConjuntoDetalhe::ComprovanteNF},
    };
    ASSERT_EQ(TiposDocumento().size(), casos.size());
    for (const Caso& c : casos) {
        const TipoDocumento* tipo = TipoDoCodigo(c.codigo);
        ASSERT_NE(tipo, nullptr) << c.codigo;
        EXPECT_STREQ(tipo->nomeLista, c.lista) << c.codigo;
        EXPECT_STREQ(tipo->nomeDetalhe, c.detalhe) << c.codigo;
        EXPECT_EQ(tipo->conjunto, c.conjunto) << c.codigo;
    }
    for (long long outro : {-1LL, 1LL, 7LL, 99LL, 180LL, 241LL, 240LL + (1LL << 32)})
        EXPECT_EQ(TipoDoCodigo(outro), nullptr) << outro;
}

}  // namespace
