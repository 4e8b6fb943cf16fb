#include "QuorvaneReadings.h"

#include "SimText.h"

namespace quorsim {

using simcommon::Digits;
using simcommon::Money;

namespace {

std::string SlashDate(const std::string& ddmmaaaa) {
    return ddmmaaaa.substr(0, 2) + "/" + ddmmaaaa.substr(2, 2) + "/" + ddmmaaaa.substr(4, 4);
}

std::string Header(const PrinterState& state, const std::string& title) {
    const Identity& id = state.identity;
    const std::string& clock = state.clock;
    std::string text = id.company + "\r\n";
    text += "CNPJ: " + id.cnpj + "  IE: " + id.ie + "\r\n";
    text += id.maker + " " + id.model + "  " + id.kind + "\r\n";
    text += "N. SERIE: " + id.serial + "  CAIXA: " + Digits(id.cashRegister, 3) + "\r\n";
    text += SlashDate(clock.substr(0, 8)) + " " + clock.substr(8, 2) + ":" + clock.substr(10, 2) +
            ":" + clock.substr(12, 2) + "\r\n";
    return text + title + "\r\n";
}

}  // namespace

std::string LeituraXText(const PrinterState& state) {
    const Counters c = CountersOf(state);
    std::string text = Header(state, "LEITURA X");
    text += "COO: " + Digits(c.coo, 6) + "  CRZ: " + Digits(c.crz, 4) + "  CRO: " + Digits(c.cro, 4) +
            "\r\n";
    text += "CCF: " + Digits(c.ccf, 6) + "  GNF: " + Digits(c.gnf, 6) + "  GRG: " + Digits(c.grg, 6) +
            "\r\n";
    text += "CDC: " + Digits(c.cdc, 4) + "  CFD: " + Digits(c.cfd, 6) + "\r\n";
    text += "GRANDE TOTAL: " + Money(c.grandTotal) + "\r\n";
    return text;
}

std::string FiscalMemoryText(const PrinterState& state,
                             const std::vector<const Document*>& reductions) {
    std::string text = Header(state, "LEITURA DA MEMÓRIA FISCAL");
    for (const Document* z : reductions)
        text += "CRZ: " + Digits(z->crz, 4) + "  " + SlashDate(z->date) + "  COO: " +
                Digits(z->coo, 6) + "  VENDA BRUTA: " + Money(z->z.grossSale) +
                "  CANCELAMENTOS: " + Money(z->z.cancellations) + "  GT: " + Money(z->z.grandTotal) +
                "\r\n";
    return text;
}

}  // namespace quorsim
