// The fiscal coupon's commands: opening it with its consumer, selling, paying,
// discounts and surcharges, cancellations, its messages and closing it.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include <optional>

namespace tirelsim {

namespace {

int SellItem(const char* code, const char* description, const char* taxCode, const char* quantity,
             const char* unitPrice, int discountKind, const char* discount) {
    if (const int r = NonNull({{code, 1},
                               {description, 2},
                               {taxCode, 3},
                               {quantity, 5},
                               {unitPrice, 6},
                               {discount, 8}}))
        return r;
    if (!*code) return Fault(kParamEmpty, 1);
    if (!*description) return Fault(kParamEmpty, 2);
    Item item;
    item.code = code;
    item.description = description;
    if (!ParseDecimal(quantity, 3, item.quantity) || item.quantity == 0 ||
        item.quantity > kMaxQuantity)
        return Fault(kParamBadValue, 5);
    if (!ParseDecimal(unitPrice, 2, item.unitPrice) || item.unitPrice > kMaxUnitPrice)
        return Fault(kParamBadValue, 6);
    long long off = 0;
    // Kind 1 gives the discount in percent, anything else in money.
    if (*discount)
        if (const int r = Adjustment(discount, 8, discountKind == 1, kMaxItemAdjustment, off))
            return r;
    item.discount =
        discountKind == 1 ? fiscal::PercentOf(item.Gross(), static_cast<int>(off)) : off;
    item.discountPercent = discountKind == 1 ? static_cast<int>(off) : 0;
    if (item.discount > item.Gross()) return Fault(kParamBadValue, 8);
    return Printer([&](PrinterState& state, const Hardware&) {
        const std::optional<std::string> tax = ResolveTax(state, taxCode);
        if (!tax) return Fault(kParamBadValue, 3);
        Document* coupon = OpenOf(state, {DocKind::CupomFiscal});
        if (!coupon || !coupon->payments.empty() || ItemsFixed(*coupon) ||
            coupon->items.size() >= kMaxItems || !DayCanTake(state, item.Gross(), 0))
            return static_cast<int>(kTirelErrState);
        item.tax = *tax;
        if (item.discount && !TakesDiscount(state, item)) return static_cast<int>(kTirelErrState);
        coupon->items.push_back(item);
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

int TIREL_Fiscal_Abrir_Cupom(const char* cpfCnpj, const char* name, const char* address,
                             const char* addressLine2, int) {
    return Consumer(DocKind::CupomFiscal, cpfCnpj, name, address, addressLine2, true);
}

int TIREL_Fiscal_Vender_Item(const char* code, const char* description, const char* taxCode, int,
                             const char* quantity, const char* unitPrice, int discountKind,
                             const char* discount, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Vender_ItemEX(const char* code, const char* description, const char* taxCode, int,
                               const char* quantity, const char* unitPrice, int discountKind,
                               const char* discount, int, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Vender_Item_AD(const char* code, const char* description, const char* taxCode, int,
                                const char* quantity, const char* unitPrice, int discountKind,
                                const char* discount, int, int, int) {
    return SellItem(code, description, taxCode, quantity, unitPrice, discountKind, discount);
}

int TIREL_Fiscal_Obter_SubTotal(char* subtotal) { return Subtotal(subtotal, DocKind::CupomFiscal); }

int TIREL_Fiscal_Pagamento(const char* payment, const char* amount, int, const char* note1,
                           const char* note2) {
    return Pay(DocKind::CupomFiscal, payment, amount, note1, note2);
}

int TIREL_Fiscal_Desconto_Acrescimo_Item(const char* value, int itemNumber, int surcharge,
                                         int percent) {
    return AdjustItem(DocKind::CupomFiscal, itemNumber, 2, value, 1, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Desconto_Acrescimo_ItemEX(const char* itemNumber, const char* value, int,
                                           int surcharge, int percent) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return AdjustItem(DocKind::CupomFiscal, number, 1, value, 2, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Desconto_Acrescimo_Subtotal(const char* value, int, int surcharge, int percent) {
    return AdjustSubtotal(DocKind::CupomFiscal, value, surcharge != 0, percent != 0);
}

int TIREL_Fiscal_Cancelar_Cupom() { return Cancel(DocKind::CupomFiscal); }
int TIREL_Fiscal_Cancelar_CupomEX() { return Cancel(DocKind::CupomFiscal); }

int TIREL_Fiscal_Cancelar_Item(const char* itemNumber) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItem(DocKind::CupomFiscal, number, 1, 0);
}

int TIREL_Fiscal_Cancelar_Ultimo_Item() { return CancelItem(DocKind::CupomFiscal, 0, 1, 0); }

int TIREL_Fiscal_Cancelar_Desconto_Acrescimo_Item(int surcharge) {
    return CancelItemAdjust(DocKind::CupomFiscal, 0, 1, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX(const char* itemNumber, int surcharge) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    return CancelItemAdjust(DocKind::CupomFiscal, number, 1, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(int surcharge) {
    return CancelSubtotalAdjust(DocKind::CupomFiscal, surcharge != 0);
}

int TIREL_Fiscal_Cancelar_Item_Parcial(const char* itemNumber, const char* quantity, int) {
    long long number = 0;
    if (const int r = ItemNumberOf(itemNumber, 1, number)) return r;
    if (!quantity) return Fault(kParamNullPointer, 2);
    long long thousandths = 0;
    if (!ParseDecimal(quantity, 3, thousandths) || thousandths == 0)
        return Fault(kParamBadValue, 2);
    return CancelItem(DocKind::CupomFiscal, number, 1, thousandths);
}

int TIREL_Fiscal_Imprimir_Mensagem(const char* line1, const char* line2, const char* line3,
                                   const char* line4, const char* line5, const char* line6,
                                   const char* line7, const char* line8) {
    return AppendLines({line1, line2, line3, line4, line5, line6, line7, line8},
                       {DocKind::CupomFiscal});
}

int TIREL_Fiscal_Imprimir_MensagemEX(const char* message) {
    return AppendLines({message}, {DocKind::CupomFiscal});
}

int TIREL_Fiscal_Configurar_Codigo_Barras_Mensagem(int symbology, int height, int width,
                                                   int position, int font, int margin) {
    return Option("coupon_barcode",
                  Join({std::to_string(symbology), std::to_string(height), std::to_string(width),
                        std::to_string(position), std::to_string(font), std::to_string(margin)}));
}

int TIREL_Fiscal_Fechar_CupomEX(char* reply) {
    return Query({{reply, kValue, 1}}, [](PrinterState& state, const Hardware&, Texts& texts) {
        if (const int r = CloseOpen(state, DocKind::CupomFiscal)) return r;
        texts = {Digits(state.coo, 6)};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Fiscal_Fechar_Cupom(int, int) { return Close(DocKind::CupomFiscal); }

int TIREL_Fiscal_Dados_Consumidor(const char* cpfCnpj, const char* name, const char* address,
                                  const char* addressLine2, int) {
    return Consumer(DocKind::CupomFiscal, cpfCnpj, name, address, addressLine2, false);
}

}  // namespace impl

}  // namespace tirelsim
