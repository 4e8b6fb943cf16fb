// The printer models and the serial ports as tables: the family, menu items
// and protocol of each model, the models in the order the menu offers them,
// and the order of the ports (the menus themselves are DaxmonStartup's).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CasosModelo.h"
#include "ModelosImpressora.h"
#include "OrdemPortas.h"

namespace {

using Textos = std::vector<std::string>;

}  // namespace

TEST(DaxmonModelRules, EachModelHasItsFamilyMenuAndProtocol) {
    for (const CasoModelo& caso : kCasosModelo) {
        SCOPED_TRACE(caso.acao);
        EXPECT_EQ(FamiliaDoModelo(caso.acao), caso.familia);
        const TMenuDoModelo menu = MenuDoModelo(caso.familia, caso.acao);
        EXPECT_EQ(menu.sped, caso.sped);
        EXPECT_EQ(menu.cat52, caso.cat52);
        EXPECT_EQ(menu.xmlCfe, caso.xmlCfe);
        EXPECT_EQ(menu.validaAssinatura, caso.validaAssinatura);
        EXPECT_EQ(menu.validaEAD, caso.validaEAD);
        EXPECT_EQ(menu.decodificarBMP, caso.decodificarBMP);
        EXPECT_EQ(menu.leituraScanner, caso.leituraScanner);
        EXPECT_EQ(menu.impressaoFitaDetalhe, caso.impressaoFitaDetalhe);
        EXPECT_EQ(ProtocoloUnico(caso.familia), caso.protocolo);
    }
    // The family is the name's: a name no model has counts as family 2.
    EXPECT_EQ(FamiliaDoModelo("AcQualquer"), 2);
}

TEST(DaxmonModelRules, TheMenuOffersTheTenModelsInItsOrderWithTheirCaptionsAndTags) {
    const char* const ordem[] = {"AcQR510", "AcQR520", "AcQR540", "AcQR560", "AcQR570",
                                 "AcQR570II", "AcQR530", "AcQR550", "AcZK90R", "AcZK90N"};
    static_assert(sizeof(ordem) / sizeof(ordem[0]) == kModelosImpressora, "the ten models");
    for (int i = 0; i < kModelosImpressora; ++i) {
        SCOPED_TRACE(ordem[i]);
        EXPECT_EQ(std::string(kModelos[i].acao), ordem[i]);
        const CasoModelo* caso = nullptr;
        for (const CasoModelo& modelo : kCasosModelo)
            if (ordem[i] == std::string(modelo.acao)) caso = &modelo;
        ASSERT_NE(caso, nullptr);
        EXPECT_EQ(std::string(kModelos[i].titulo), caso->titulo);
        EXPECT_EQ(kModelos[i].tag, caso->tag);
    }
}

TEST(DaxmonModelRules, PortsAreSortedByCharacterCodeIgnoringCase) {
    const std::pair<Textos, Textos> casos[] = {
        {{"COM2", "COM10", "com1"}, {"com1", "COM10", "COM2"}},
        {{"COM3", "COM1", "COM2"}, {"COM1", "COM2", "COM3"}},
        {{"COM1", "COM", "COM10"}, {"COM", "COM1", "COM10"}},
        {{"com2", "COM2", "Com2"}, {"com2", "COM2", "Com2"}},    // equal but for case: as they came
        {{"COM_1", "COMa", "COM1"}, {"COM1", "COMa", "COM_1"}},  // 'A' < '_' once upper-cased
        {{"COM1"}, {"COM1"}},
        {{}, {}},
    };
    for (const auto& [lista, ordenada] : casos) {
        Textos portas = lista;
        Ordenar(portas);
        EXPECT_EQ(portas, ordenada);
    }
}
