#include "QuorvaneReadings.h"

#include "SimText.h"

namespace quorsim {

using simcommon::Digits;
using simcommon::Money;
using simcommon::SlashDate;

namespace {

std::string Header(const PrinterState& state, const std::string& title) {
    const Identity& id = state.identity;
    const std::string& clock = state.history.clock;
    std::string text = id.userName + "\r\n";
    text += "CNPJ: " + id.cnpj + "  IE: " + id.ie + "\r\n";
    text += id.brand + " " + id.model + "  " + id.kind + "\r\n";
    text += "N. SERIE: " + id.serial + "  CAIXA: " + Digits(id.cashRegister, 3) + "\r\n";
    text += SlashDate(clock.substr(0, 8)) + " " + clock.substr(8, 2) + ":" + clock.substr(10, 2) +
            ":" + clock.substr(12, 2) + "\r\n";
    return text + title + "\r\n";
}

}  // namespace

std::string LeituraXText(const PrinterState& state) {
    const Counters c = CountersOf(state.history);
    std::string text = Header(state, "LEITURA X");
    text += "COO: " + Digits(c.coo, 6) + "  CRZ: " + Digits(c.crz, 4) +
            "  CRO: " + Digits(c.cro, 4) + "\r\n";
    text += "CCF: " + Digits(c.ccf, 6) + "  GNF: " + Digits(c.gnf, 6) +
            "  GRG: " + Digits(c.grg, 6) + "\r\n";
    text += "CDC: " + Digits(c.cdc, 4) + "  CFD: " + Digits(c.cfd, 6) + "\r\n";
    text += "GRANDE TOTAL: " + Money(c.grandTotal) + "\r\n";
    return text;
}

std::string FiscalMemoryText(const PrinterState& state,
                             const std::vector<const fiscal::ZReduction*>& reductions) {
    std::string text = Header(state, "LEITURA DA MEMÓRIA FISCAL");
    for (const fiscal::ZReduction* z : reductions) {
        long long cancellations = 0;
        for (const fiscal::ZTotal& total : z->totals)
            if (total.code == "Can-T" || total.code == "Can-S") cancellations += total.amount;
        text += "CRZ: " + Digits(z->crz, 4) + "  " + SlashDate(z->movementDate) +
                "  COO: " + Digits(z->coo, 6) + "  VENDA BRUTA: " + Money(z->grossSales) +
                "  CANCELAMENTOS: " + Money(cancellations) + "  GT: " + Money(z->grandTotal) +
                "\r\n";
    }
    return text;
}

}  // namespace quorsim
