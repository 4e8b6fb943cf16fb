#include "SampleHistory.h"

#include <stdexcept>

#include "SimText.h"

namespace fiscal {

namespace {

// A rule the sample follows refused: the sample itself is wrong.
void Must(int result, const char* what) {
    if (result != kRuleOk) throw std::logic_error(std::string("sample history: ") + what);
}

Item Operation(const History& h, size_t totalizer, long long amount) {
    Item item;
    item.code = simcommon::Digits(static_cast<long long>(totalizer + 1), 2);
    item.description = h.nonFiscal[totalizer];
    item.tax = "OPNF";
    item.quantity = 1000;
    item.unitPrice = amount;
    return item;
}

Document& Opened(History& h, DocKind kind, const std::string& title = "") {
    Must(Begin(h, kind, title), "begin");
    return *OpenDocument(h);
}

// A subtotal adjustment given as a percentage of the subtotal.
void SubtotalPercent(Document& d, bool surcharge, int percent) {
    (surcharge ? d.surcharge : d.discount) = PercentOf(d.Subtotal(), percent);
    (surcharge ? d.surchargePercent : d.discountPercent) = percent;
    if (!Apportion(d, false)) throw std::logic_error("sample history: apportion");
}

void Close(History& h, DocKind kind, std::vector<Payment> payments) {
    OpenDocument(h)->payments = std::move(payments);
    Must(CloseOpen(h, kind), "close");
}

// A CF-e access key: UF (35, São Paulo), the year and month of its coupon,
// the issuer's CNPJ, model 59, the equipment's series, the receipt's number,
// a code and a check digit.
std::string CfeKey(const Document& coupon, const std::string& issuer, int number) {
    std::string key = "35" + coupon.date.substr(6, 2) + coupon.date.substr(2, 2) + issuer + "59" +
                      "000123456" + simcommon::Digits(number, 6) +
                      simcommon::Digits(number * 7919 % 1000000, 6);
    int sum = 0, weight = 2;
    for (auto it = key.rbegin(); it != key.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return key + static_cast<char>('0' + (digit >= 10 ? 0 : digit));
}

}  // namespace

const Taxpayer& SampleTaxpayer() {
    static const Taxpayer taxpayer = {
        {2, "11222333000181", "220033449568", "778899", "SP", 1, 1234567, "05012025", "093000"},
        "MERCADO DO BAIRRO LTDA",
        "AVENIDA TRES, 300",
        "04012000",
        "VILA MARIANA"};
    return taxpayer;
}

History SampleHistory(bool cfe) {
    History h;
    h.taxRates = {"T1800", "T1200", "T0700", "S0500"};
    h.payments = {
        {"Dinheiro", false}, {"Cartao Credito", true}, {"Cartao Debito", true}, {"Cheque", false}};
    h.nonFiscal = {"Suprimento", "Sangria", "Recebimento"};
    h.reports = {"Geral", "Fechamento Caixa"};
    h.users = {{1, "99888777000100", "110022337458", "", "SP", 1, 0, "02012024", "100000"},
               SampleTaxpayer().user};
    h.gtCodings = {{"QWERTYUIOP", 1, 1, "02012024", "100500"},
                   {"ASDFGHJKLZ", 1, 2, "05012025", "093500"}};
    h.swVersions = {{"01.00.00", 1, 0, "02012024", "095000"},
                    {"01.01.00", 1, 0, "05012025", "091000"}};
    h.mfdDevices = {{"MFD000000000000777", 1, 0, "02012024", "095500"}};
    h.grandTotal = 1234567;
    h.clock = "10032025080000";

    // 10 March 2025.
    Must(Emit(h, DocKind::LeituraX, "", 0), "Leitura X");
    Must(Emit(h, DocKind::NaoFiscal, "Suprimento", 20000), "cash fund");

    Document* d = &Opened(h, DocKind::CupomFiscal);
    d->consumerId = "12345678909";
    d->consumerName = "MARIA DA SILVA";
    d->consumerAddress = "RUA DOIS, 20";
    d->items = {SoldItem("7891000100103", "ARROZ TIPO 1 5KG", "01T1800", 2000, 1250),
                SoldItem("2000000000019", "QUEIJO MINAS", "03T0700", 1500, 800, "KG")};
    d->items[0].discountPercent = 1000;
    d->items[0].discount = PercentOf(d->items[0].Gross(), 1000);
    d->items[1].surcharge = 40;
    Close(h, DocKind::CupomFiscal, {PaidWith("Dinheiro", 4000)});
    const int namedCoupon = h.coo;

    d = &Opened(h, DocKind::CupomFiscal);
    d->items = {SoldItem("7896004000012", "OLEO DE SOJA 900ML", "02T1200", 3000, 499),
                SoldItem("0000000000017", "SERVICO DE ENTREGA", "04S0500", 1000, 3000)};
    d->surcharge = 200;
    d->surchargeFirst = true;
    SubtotalPercent(*d, false, 500);
    const long long cardTotal = d->Total();
    Payment card = PaidWith("Cartao Credito", cardTotal, true);
    card.installments = 3;
    Close(h, DocKind::CupomFiscal, {card});
    const int cardCoupon = h.coo;
    d = &Opened(h, DocKind::Ccd, "Cartao Credito");
    d->amount = cardTotal;
    d->refCoo = cardCoupon;
    d->lines = {"CUPOM FISCAL COO:" + simcommon::Digits(cardCoupon, 6), "PARCELA 1/3"};
    Must(CloseOpen(h, DocKind::Ccd), "voucher");

    d = &Opened(h, DocKind::CupomFiscal);
    d->items = {SoldItem("7891910000197", "ACUCAR REFINADO 1KG", "01T1800", 1000, 1000),
                SoldItem("7891000055120", "FEIJAO CARIOCA 1KG", "F1", 3000, 200),
                SoldItem("7894900011517", "AGUA MINERAL 500ML", "I1", 1000, 500)};
    d->items[0].cancelledQuantity = 1000;
    d->items[1].cancelledQuantity = 1000;
    d->surcharge = 100;
    if (!Apportion(*d, false)) throw std::logic_error("sample history: apportion");
    Close(h, DocKind::CupomFiscal, {PaidWith("Dinheiro", 1200)});

    d = &Opened(h, DocKind::CupomFiscal);
    d->items = {SoldItem("7896036090244", "MANTEIGA 200G", "02T1200", 2000, 300)};
    Close(h, DocKind::CupomFiscal, {PaidWith("Cheque", 600)});
    Must(CancelDocument(h, DocKind::CupomFiscal), "cancel a closed coupon");
    Must(IssueCouponCancellation(h), "the coupon's cancellation");

    d = &Opened(h, DocKind::CupomFiscal);
    d->items = {SoldItem("7891024134702", "SABONETE", "N1", 2000, 199)};
    Must(CancelDocument(h, DocKind::CupomFiscal), "cancel an open coupon");

    d = &Opened(h, DocKind::NaoFiscal);
    d->consumerId = "98765432000198";
    d->consumerName = "CONDOMINIO AZUL";
    d->items = {Operation(h, 2, 5000), Operation(h, 2, 2000)};
    d->items[0].discount = 500;
    SubtotalPercent(*d, false, 1000);
    Close(h, DocKind::NaoFiscal, {PaidWith("Dinheiro", 6000)});

    d = &Opened(h, DocKind::NaoFiscal);
    d->items = {Operation(h, 2, 1500)};
    Close(h, DocKind::NaoFiscal, {PaidWith("Dinheiro", 1500)});
    Must(CancelDocument(h, DocKind::NaoFiscal), "cancel a voucher");

    Must(Emit(h, DocKind::NaoFiscal, "Sangria", 5000), "cash withdrawal");
    for (const char* report : {"Geral", "Fechamento Caixa", "Geral"}) {
        d = &Opened(h, DocKind::Gerencial, report);
        d->lines = {"RELATORIO " + std::string(report), "OPERADOR: CAIXA 01"};
        Must(CloseOpen(h, DocKind::Gerencial), "report");
    }
    d = &Opened(h, DocKind::EstornoCcd, "Cartao Credito");
    d->amount = cardTotal;
    d->refCoo = cardCoupon;
    Must(CloseOpen(h, DocKind::Ccd), "voucher reversal");
    Must(ReversePayment(h, namedCoupon, "Dinheiro", "Cartao Debito", 1000), "payment reversal");
    Must(Emit(h, DocKind::LeituraMf, "", 0), "fiscal-memory reading");
    Must(PrintTape(h, 1, h.coo), "tape print");
    h.clock = "10032025220000";
    Must(ReduceZ(h, false), "Z reduction 1");

    // The intervention, then 11 March 2025 in summer time.
    h.clock = "11032025073000";
    Must(Intervene(h, false), "intervention");
    h.clock = "11032025090000";
    h.summerTime = true;
    d = &Opened(h, DocKind::CupomFiscal);
    d->items = {SoldItem("7891000100103", "ARROZ TIPO 1 5KG", "01T1800", 1000, 1250)};
    Close(h, DocKind::CupomFiscal, {PaidWith("Dinheiro", 2000)});
    h.clock = "11032025210000";
    Must(ReduceZ(h, false), "Z reduction 2");

    if (cfe) {
        int number = 0;
        for (const Document& document : h.documents)
            if (document.kind == DocKind::CupomFiscal)
                h.cfe.push_back(
                    {document.coo, CfeKey(document, h.users.back().cnpj, ++number), number});
    }
    return h;
}

}  // namespace fiscal
