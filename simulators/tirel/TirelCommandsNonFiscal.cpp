// The non-fiscal documents' commands: vouchers, credit and debit vouchers (CCD),
// management reports, withdrawals and change funds.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include <algorithm>

namespace tirelsim {

namespace {

int NonFiscalItem(const char* totalizer, const char* amount) {
    if (const int r = NonNull({{totalizer, 1}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(state.nonFiscal, totalizer);
        if (index == 0) return Fault(kParamBadValue, 1);
        Document* voucher = OpenOf(state, {DocKind::NaoFiscal});
        if (!voucher || !voucher->payments.empty() || ItemsFixed(*voucher) ||
            voucher->items.size() >= kMaxItems || !DayCanTake(state, 0, cents))
            return static_cast<int>(kTirelErrState);
        Item item;
        item.code = Digits(static_cast<long long>(index), 2);
        item.description = state.nonFiscal[index - 1];
        item.tax = "OPNF";
        item.quantity = 1000;
        item.unitPrice = cents;
        voucher->items.push_back(item);
        return static_cast<int>(kTirelOk);
    });
}

int CashOperation(const char* title, const char* amount) {
    long long cents = 0;
    if (const int r = Amount(amount, 1, cents)) return r;
    if (cents == 0) return Fault(kParamBadValue, 1);
    return EmitDocument(DocKind::NaoFiscal, title, cents);
}

int VoucherLine(const std::string& line) {
    return Printer([&](PrinterState& state, const Hardware&) {
        Document* voucher = OpenOf(state, {DocKind::Ccd});
        if (!voucher) return static_cast<int>(kTirelErrState);
        voucher->lines.push_back(line);
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

int TIREL_NaoFiscal_Abrir_Comprovante(const char* cpfCnpj, const char* name, const char* address,
                                      const char* addressLine2, int) {
    return Consumer(DocKind::NaoFiscal, cpfCnpj, name, address, addressLine2, true);
}

int TIREL_NaoFiscal_Vender_Item(const char* totalizer, const char* amount, int) {
    return NonFiscalItem(totalizer, amount);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_Item(const char* value, int itemNumber, int surcharge,
                                            int percent) {
    return AdjustItem(DocKind::NaoFiscal, itemNumber, 2, value, 1, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_ItemEX(const char* itemNumber, const char* value, int,
                                              int surcharge, int percent) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return AdjustItem(DocKind::NaoFiscal, number, 1, value, 2, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Desconto_Acrescimo_Subtotal(const char* value, int, int surcharge,
                                                int percent) {
    return AdjustSubtotal(DocKind::NaoFiscal, value, surcharge != 0, percent != 0);
}

int TIREL_NaoFiscal_Pagamento(const char* payment, const char* amount, int, const char* note1,
                              const char* note2) {
    return Pay(DocKind::NaoFiscal, payment, amount, note1, note2);
}

int TIREL_NaoFiscal_Cancelar_Item(const char* itemNumber) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItem(DocKind::NaoFiscal, number, 1, 0);
}

int TIREL_NaoFiscal_Cancelar_Ultimo_Item() { return CancelItem(DocKind::NaoFiscal, 0, 1, 0); }

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(int surcharge) {
    return CancelItemAdjust(DocKind::NaoFiscal, 0, 1, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* itemNumber, int surcharge) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItemAdjust(DocKind::NaoFiscal, number, 1, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(int surcharge) {
    return CancelSubtotalAdjust(DocKind::NaoFiscal, surcharge != 0);
}

int TIREL_NaoFiscal_Cancelar_Comprovante() { return Cancel(DocKind::NaoFiscal); }
int TIREL_NaoFiscal_Cancelar_ComprovanteEX() { return Cancel(DocKind::NaoFiscal); }
int TIREL_NaoFiscal_Fechar_Comprovante(int) { return Close(DocKind::NaoFiscal); }

int TIREL_NaoFiscal_Abrir_CCD(const char* payment, const char* amount, int installments,
                              const char* coo) {
    if (const int r = NonNull({{payment, 1}, {coo, 4}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    if (*coo && Counter(coo) < 1) return Fault(kParamBadValue, 4);
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(PaymentNames(state), payment);
        if (index == 0 || !state.payments[index - 1].flag) return static_cast<int>(kTirelErrRange);
        const std::string name = state.payments[index - 1].name;
        // The voucher belongs to a coupon of the open day paid with that means.
        size_t coupon = 0, paid = 0;
        bool found = false;
        for (size_t d = 0; d < state.documents.size(); ++d) {
            const Document& document = state.documents[d];
            if (document.kind != DocKind::CupomFiscal || document.cancelled ||
                document.crz != state.crz + 1 || (*coo && document.coo != Counter(coo)))
                continue;
            for (size_t p = 0; p < document.payments.size(); ++p)
                if (document.payments[p].name == name && document.payments[p].amount >= cents) {
                    coupon = d;
                    paid = p;
                    found = true;
                }
        }
        if (!found) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        const int couponCoo = state.documents[coupon].coo;
        if (const int r = Begin(state, DocKind::Ccd, name)) return r;
        // The voucher tells that the payment was a card's, in that many installments.
        Payment& card = state.documents[coupon].payments[paid];
        card.tef = true;
        card.installments = std::min(std::max(installments, 1), fiscal::kMaxInstallments);
        Document& voucher = *OpenDocument(state);
        voucher.amount = cents;
        voucher.refCoo = couponCoo;
        voucher.lines = {"CUPOM FISCAL COO:" + Digits(couponCoo, 6),
                         "PARCELA 1/" + std::to_string(std::max(installments, 1))};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Abrir_Relatorio_Gerencial(const char* report) {
    if (!report) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(state.reports, report);
        if (index == 0) return Fault(kParamBadValue, 1);
        return Begin(state, DocKind::Gerencial, state.reports[index - 1]);
    });
}

int TIREL_NaoFiscal_Imprimir_Linha(const char* line) {
    return AppendLines({line}, {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Imprimir_LinhaEX(const char* line) {
    return AppendLines({line}, {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Imprimir_15Linhas(const char* line1, const char* line2, const char* line3,
                                      const char* line4, const char* line5, const char* line6,
                                      const char* line7, const char* line8, const char* line9,
                                      const char* line10, const char* line11, const char* line12,
                                      const char* line13, const char* line14, const char* line15) {
    return AppendLines({line1, line2, line3, line4, line5, line6, line7, line8, line9, line10,
                        line11, line12, line13, line14, line15},
                       {DocKind::Gerencial, DocKind::Ccd, DocKind::EstornoCcd});
}

int TIREL_NaoFiscal_Fechar_CCD(int) { return Close(DocKind::Ccd); }
int TIREL_NaoFiscal_Fechar_Relatorio_Gerencial(int) { return Close(DocKind::Gerencial); }

int TIREL_NaoFiscal_Cancelar_CCD(const char* payment, const char* amount, int, const char* coo,
                                 const char* cpfCnpj) {
    if (const int r = NonNull({{payment, 1}, {coo, 4}, {cpfCnpj, 5}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const size_t index = EntryIndex(PaymentNames(state), payment);
        if (index == 0 || !state.payments[index - 1].flag) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        if (const int r = Begin(state, DocKind::EstornoCcd, state.payments[index - 1].name))
            return r;
        OpenDocument(state)->amount = cents;
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Cancelar_Pagamento(const char* fromPayment, const char* toPayment,
                                       const char* amount, int) {
    if (const int r = NonNull({{fromPayment, 1}, {toPayment, 2}})) return r;
    long long cents = 0;
    if (const int r = Amount(amount, 3, cents)) return r;
    return Printer([&](PrinterState& state, const Hardware&) {
        const std::vector<std::string> names = PaymentNames(state);
        const size_t from = EntryIndex(names, fromPayment), to = EntryIndex(names, toPayment);
        if (from == 0 || to == 0) return static_cast<int>(kTirelErrRange);
        if (!DayCanTake(state, 0, cents)) return static_cast<int>(kTirelErrState);
        return Emit(state, DocKind::NaoFiscal, "ESTORNO " + names[from - 1] + " > " + names[to - 1],
                    cents);
    });
}

int TIREL_NaoFiscal_Nova_Parcela_CCD() { return VoucherLine("NOVA PARCELA"); }
int TIREL_NaoFiscal_Nova_Via_CCD() { return VoucherLine("SEGUNDA VIA"); }

// A reprint of the last document, a closed voucher, counts in option.ccd_reprints.
int TIREL_NaoFiscal_Reimprimir_CCD() {
    return Printer([](PrinterState& state, const Hardware&) {
        const bool last = !state.documents.empty() && state.documents.back().kind == DocKind::Ccd &&
                          !state.documents.back().open;
        if (!last) return static_cast<int>(kTirelErrState);
        CountOption(state, "ccd_reprints", 1);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_NaoFiscal_Sangria(const char* amount, int) { return CashOperation("Sangria", amount); }
int TIREL_NaoFiscal_Fundo_Troco(const char* amount, int) {
    return CashOperation("Suprimento", amount);
}

int TIREL_NaoFiscal_Imprimir_Codigo_Barras(int, int, int, int, int, const char* code) {
    if (!code) return Fault(kParamNullPointer, 6);
    if (!*code) return Fault(kParamEmpty, 6);
    const std::string line = "CÓDIGO DE BARRAS: " + std::string(code);
    return AppendLines({line.c_str()}, {DocKind::Gerencial});
}

int TIREL_NaoFiscal_Obter_SubTotal(char* subtotal) {
    return Subtotal(subtotal, DocKind::NaoFiscal);
}

}  // namespace impl

}  // namespace tirelsim
