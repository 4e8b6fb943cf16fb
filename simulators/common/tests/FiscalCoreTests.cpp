// The fiscal core both simulated makers share: a history written by its own
// rules, the files built from it and the checker that reads them back.
#include <gtest/gtest.h>

#include <string>

#include "FiscalCheck.h"
#include "FiscalFiles.h"
#include "FiscalHistory.h"

namespace {

std::string Joined(const fiscal::Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

fiscal::Item Sold(const char* code, const char* tax, long long quantity, long long price) {
    fiscal::Item item;
    item.code = code;
    item.description = std::string("PRODUTO ") + code;
    item.tax = tax;
    item.quantity = quantity;
    item.unitPrice = price;
    return item;
}

// One day: a coupon with a subtotal discount, a cancelled one, a cash
// operation; closed by its Z reduction.
fiscal::History OneDay() {
    fiscal::History h;
    h.taxRates = {"T1800", "S0500"};
    h.clock = "02012025080000";
    EXPECT_EQ(fiscal::Begin(h, fiscal::DocKind::CupomFiscal, ""), fiscal::kRuleOk);
    fiscal::Document& first = *fiscal::OpenDocument(h);
    first.items = {Sold("1", "01T1800", 2000, 1250), Sold("2", "F1", 1000, 399)};
    first.discount = 100;
    EXPECT_TRUE(fiscal::Apportion(first, false));
    first.payments = {{"Dinheiro", 5000}};
    EXPECT_EQ(fiscal::CloseOpen(h, fiscal::DocKind::CupomFiscal), fiscal::kRuleOk);
    EXPECT_EQ(fiscal::Begin(h, fiscal::DocKind::CupomFiscal, ""), fiscal::kRuleOk);
    fiscal::OpenDocument(h)->items = {Sold("3", "02S0500", 1000, 1000)};
    EXPECT_EQ(fiscal::CancelDocument(h, fiscal::DocKind::CupomFiscal), fiscal::kRuleOk);
    EXPECT_EQ(fiscal::Emit(h, fiscal::DocKind::NaoFiscal, "Sangria", 700), fiscal::kRuleOk);
    h.clock = "02012025200000";
    EXPECT_EQ(fiscal::ReduceZ(h, false), fiscal::kRuleOk);
    return h;
}

fiscal::Identity Printer() {
    fiscal::Identity id;
    id.serial = "FC000000000000000042";
    id.brand = "MARCA";
    id.model = "MODELO 1";
    id.swVersion = "01.00.00";
    id.swDate = "01012025";
    id.swTime = "080000";
    id.ecfNumber = "002";
    id.cnpj = "11222333000181";
    id.ie = "123456789";
    id.userName = "LOJA";
    id.userAddress = "RUA UM, 1";
    return id;
}

TEST(FiscalCore, TheRulesNumberTheDayAndItsReductionAddsItUp) {
    const fiscal::History h = OneDay();
    ASSERT_EQ(h.documents.size(), 4u);
    EXPECT_EQ(h.coo, 4);
    EXPECT_EQ(h.crz, 1);
    EXPECT_EQ(h.ccf, 2);
    EXPECT_EQ(h.gnf, 1);
    ASSERT_EQ(h.reductions.size(), 1u);
    const fiscal::ZReduction& z = h.reductions[0];
    EXPECT_EQ(z.cooFirst, 1);
    EXPECT_EQ(z.coo, 4);
    EXPECT_EQ(z.movementDate, "02012025");
    // 25,00 + 3,99 sold, 10,00 cancelled: the grand total grows by the gross sale.
    EXPECT_EQ(z.grossSales, 2500 + 399 + 1000);
    EXPECT_EQ(h.grandTotal, z.grossSales);
    EXPECT_EQ(fiscal::MemoryFault(h), std::nullopt);
}

TEST(FiscalCore, EveryFileOfADayAddsUp) {
    const fiscal::History h = OneDay();
    const fiscal::Identity id = Printer();
    const fiscal::FileSource all{id, h, fiscal::Range()};
    EXPECT_EQ(Joined(fiscal::CheckCotepe(fiscal::BuildCotepe(all, {}))), "");
    EXPECT_EQ(Joined(fiscal::CheckCotepe(fiscal::BuildPaf(all, {}), true)), "");
    EXPECT_EQ(Joined(fiscal::CheckSintegra(fiscal::BuildSintegra(all, {}))), "");
    for (int profile : {0x100, 0x200, 0x400}) {
        fiscal::SpedOptions sped;
        sped.profile = profile;
        sped.parameters = {"5102", "1,65", "7,60", "OBS", "SP"};
        EXPECT_EQ(Joined(fiscal::CheckSped(fiscal::BuildSped(all, sped))), "") << profile;
    }
}

TEST(FiscalCore, TheCheckerFindsAGrossSaleThatDoesNotAddUp) {
    const fiscal::History h = OneDay();
    const fiscal::Identity id = Printer();
    std::string cotepe = fiscal::BuildCotepe({id, h, fiscal::Range()}, {});
    const size_t e12 = cotepe.find("\nE12");
    ASSERT_NE(e12, std::string::npos);
    // The gross sale's last digit: 3899 becomes 3898.
    const size_t gross = cotepe.find('\r', e12) - 2;
    cotepe[gross] = '8';
    EXPECT_FALSE(fiscal::CheckCotepe(cotepe).empty());
}

}  // namespace
