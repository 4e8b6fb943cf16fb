#include "QuorvaneModel.h"

#include <stdexcept>

#include "SampleHistory.h"
#include "SimText.h"

namespace quorsim {

using fiscal::DocKind;

int DocumentCode(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return 0;
        case DocKind::ReducaoZ:
            return 5;
        case DocKind::LeituraX:
            return 6;
        case DocKind::LeituraMf:
            return 8;
        case DocKind::CupomCancelamento:
            return 14;
        case DocKind::EstornoPagamento:
            return 74;
        case DocKind::Gerencial:
            return 83;
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            return 179;
        case DocKind::IntervencaoEntrada:
            return 181;
        case DocKind::IntervencaoSaida:
            return 182;
        case DocKind::NaoFiscal:
        case DocKind::NaoFiscalCancel:
            return 240;
    }
    return -1;
}

Identity::Identity() {
    brand = "QUORVANE";
    model = "QR510FI";
    serial = "QV051000000000012345";
    swVersion = "01.03.02";
    swDate = "02012025";
    swTime = "090000";
    ecfNumber = "003";
    storeNumber = "0001";
    cnpj = "23456789000195";
    ie = "330055669789";
    im = "4455667";
    userName = "PADARIA MODELO LTDA";
    userAddress = "RUA DO TRIGO, 55";
    postcode = "01020000";
    district = "CENTRO";
}

int FamilyOfModel(const std::string& model) {
    if (model.compare(0, 5, "QR570") == 0) return 3;
    if (model == "QR510FI" || model == "QR530FI" || model == "ZK90RFI" || model == "ZK-90R")
        return 1;
    return 2;
}

namespace {

// A rule the default history follows refused: the history itself is wrong.
void Must(int result) {
    if (result != fiscal::kRuleOk) throw std::logic_error("default history refused");
}

// Builds the default history, document by document, at the times it was made.
class Day {
public:
    Day(fiscal::History& h, const std::string& date) : h_(h), date_(date) {}
    void At(const char* time) { h_.clock = date_ + time; }
    void Coupon(const char* time, std::vector<fiscal::Item> items,
                std::vector<fiscal::Payment> payments) {
        At(time);
        Must(fiscal::Begin(h_, DocKind::CupomFiscal, ""));
        fiscal::Document& coupon = *fiscal::OpenDocument(h_);
        coupon.items = std::move(items);
        coupon.payments = std::move(payments);
        Must(fiscal::CloseOpen(h_, DocKind::CupomFiscal));
    }
    void Voucher(const char* time, const char* payment, long long amount) {
        At(time);
        const int coupon = h_.coo;
        Must(fiscal::Begin(h_, DocKind::Ccd, payment));
        fiscal::Document& voucher = *fiscal::OpenDocument(h_);
        voucher.amount = amount;
        voucher.refCoo = coupon;
        Must(fiscal::CloseOpen(h_, DocKind::Ccd));
    }
    void Reduce() {
        At("180000");
        Must(fiscal::ReduceZ(h_, false));
    }

private:
    fiscal::History& h_;
    std::string date_;
};

}  // namespace

PrinterState DefaultState() {
    PrinterState state;
    const Identity& id = state.identity;
    fiscal::History& h = state.history;
    h.taxRates = {"T1800", "T0700", "T1200"};
    h.payments = {{"Dinheiro", false}, {"Cartao Debito", true}, {"Cartao Credito", true}};
    h.nonFiscal = {"SUPRIMENTO", "SANGRIA"};
    h.reports = {"ABERTURA CAIXA"};
    h.users = {{id.userNumber, id.cnpj, id.ie, id.im, "SP", 1, 0, id.swDate, id.swTime}};
    h.swVersions = {{id.swVersion, 1, 0, id.swDate, id.swTime}};
    h.mfdDevices = {{"QVMFD000000000012345", 1, 0, id.swDate, id.swTime}};

    Day first(h, "03062025");
    first.At("075800");
    Must(fiscal::Emit(h, DocKind::LeituraX, "", 0));
    first.Coupon("081005",
                 {fiscal::SoldItem("7891000100103", "PAO FRANCES KG", "02T0700", 1250, 1490, "KG"),
                  fiscal::SoldItem("7894900011517", "REFRIGERANTE 2L", "01T1800", 1000, 899)},
                 {fiscal::PaidWith("Dinheiro", 3000)});
    fiscal::Item coffee = fiscal::SoldItem("7891910000197", "CAFE 500G", "01T1800", 1000, 1745);
    coffee.cancelledQuantity = 1000;
    first.Coupon("092540",
                 {fiscal::SoldItem("7896004000015", "LEITE INTEGRAL 1L", "F1", 2000, 529), coffee},
                 {fiscal::PaidWith("Cartao Debito", 1058, true)});
    first.Voucher("092610", "Cartao Debito", 1058);
    first.Reduce();

    Day second(h, "04062025");
    second.At("080500");
    Must(fiscal::Emit(h, DocKind::NaoFiscal, "SUPRIMENTO", 10000));
    second.Coupon("101230",
                  {fiscal::SoldItem("7891000053508", "ACUCAR 1KG", "I1", 1000, 459),
                   fiscal::SoldItem("7891149103102", "ARROZ 5KG", "02T0700", 1000, 2390)},
                  {fiscal::PaidWith("Dinheiro", 3000)});
    second.Coupon("104000",
                  {fiscal::SoldItem("7894321711263", "BISCOITO 200G", "01T1800", 3000, 275)},
                  {fiscal::PaidWith("Dinheiro", 825)});
    second.At("104115");
    Must(fiscal::CancelDocument(h, DocKind::CupomFiscal));
    Must(fiscal::IssueCouponCancellation(h));
    second.Reduce();

    Day third(h, "05062025");
    third.At("080000");
    Must(fiscal::Begin(h, DocKind::Gerencial, "ABERTURA CAIXA"));
    Must(fiscal::CloseOpen(h, DocKind::Gerencial));
    third.Coupon(
        "113020",
        {fiscal::SoldItem("7896036090244", "MANTEIGA 200G", "03T1200", 2000, 1150),
         fiscal::SoldItem("7891024134702", "SABONETE", "N1", 4000, 199)},
        {fiscal::PaidWith("Dinheiro", 2000), fiscal::PaidWith("Cartao Credito", 1096, true)});
    third.Voucher("113100", "Cartao Credito", 1096);
    third.Reduce();
    h.clock = "06062025080000";
    return state;
}

std::string KeySeedOf(const PrinterState& state) {
    return state.keySeed.empty() ? state.identity.serial : state.keySeed;
}

void UseSampleHistory(PrinterState& state) {
    state.history = fiscal::SampleHistory(FamilyOfModel(state.identity.model) == 3);
    // The history brings its taxpayer: the files name one user throughout.
    fiscal::UseTaxpayer(state.identity, fiscal::SampleTaxpayer());
}

Counters CountersOf(const fiscal::History& h) {
    Counters counters;
    counters.crz = h.crz;
    counters.cro = h.cro;
    counters.coo = h.coo;
    counters.gnf = h.gnf;
    counters.ccf = h.ccf;
    counters.grg = h.grg;
    counters.cfd = h.cfd;
    counters.cbp = h.cbp;
    counters.cdc = h.cdc;
    counters.grandTotal = h.grandTotal;
    return counters;
}

namespace {

bool IsDate(const std::string& text) { return simcommon::ValidDate(text); }
bool IsTime(const std::string& text) { return simcommon::ValidTime(text); }

const fiscal::StateKeys<Identity> kIdentityKeys = {
    {{"maker", &Identity::brand, nullptr},
     {"model", &Identity::model, nullptr},
     {"serial", &Identity::serial, nullptr},
     {"mf", &Identity::mf, nullptr},
     {"kind", &Identity::kind, nullptr},
     {"sw_version", &Identity::swVersion, nullptr},
     {"sw_date", &Identity::swDate, IsDate},
     {"sw_time", &Identity::swTime, IsTime},
     {"ecf_number", &Identity::ecfNumber, nullptr},
     {"store_number", &Identity::storeNumber, nullptr},
     {"cnpj", &Identity::cnpj, nullptr},
     {"ie", &Identity::ie, nullptr},
     {"im", &Identity::im, nullptr},
     {"company", &Identity::userName, nullptr},
     {"address", &Identity::userAddress, nullptr},
     {"postcode", &Identity::postcode, nullptr},
     {"district", &Identity::district, nullptr},
     {"mode", &Identity::mode, nullptr}},
    {{"user_number", &Identity::userNumber, 0, 99},
     {"cash_register", &Identity::cashRegister, 0, 9999},
     {"printer_kind", &Identity::printerKind, 0, 99}},
    {},
};

}  // namespace

std::string SerializeState(const PrinterState& state) {
    return fiscal::SealStateText(kIdentityKeys.Lines(state.identity) +
                                 "key_seed=" + fiscal::EscapeValue(state.keySeed) + "\n" +
                                 fiscal::HistoryText(state.history));
}

bool ApplyStateLine(PrinterState& state, const std::string& key, const std::string& raw) {
    if (key == "history") {
        if (raw != "sample") return false;
        UseSampleHistory(state);
        return true;
    }
    if (key == "key_seed") {
        const std::optional<std::string> value = fiscal::UnescapeValue(raw);
        if (!value) return false;
        state.keySeed = *value;
        return true;
    }
    if (const std::optional<bool> applied = kIdentityKeys.Apply(state.identity, key, raw))
        return *applied;
    return fiscal::ApplyHistoryLine(state.history, key, raw).value_or(false);
}

std::optional<fiscal::StateFault> ParseState(const std::string& text, PrinterState& state,
                                             bool withCheck) {
    if (const std::optional<fiscal::StateFault> fault = fiscal::ApplyStateText(
            text, withCheck, [&](const std::string& key, const std::string& raw) {
                return ApplyStateLine(state, key, raw);
            }))
        return fault;
    if (const std::optional<std::string> broken = fiscal::MemoryFault(state.history))
        return fiscal::StateFault{0, *broken};
    return std::nullopt;
}

}  // namespace quorsim
