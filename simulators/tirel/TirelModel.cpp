#include "TirelModel.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "SampleHistory.h"
#include "TirelText.h"

namespace tirelsim {

int MirrorFlag(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
        case DocKind::CupomCancelamento:
            return 0x01;
        case DocKind::ReducaoZ:
            return 0x02;
        case DocKind::LeituraMf:
            return 0x04;
        case DocKind::LeituraX:
            return 0x08;
        case DocKind::Gerencial:
            return 0x10;
        case DocKind::Ccd:
        case DocKind::EstornoCcd:
            return 0x20;
        case DocKind::NaoFiscal:
        case DocKind::EstornoPagamento:
            return 0x40;
        case DocKind::NaoFiscalCancel:
            return 0x80;
        case DocKind::IntervencaoEntrada:
        case DocKind::IntervencaoSaida:
            return 0;
    }
    return 0;
}

const char* DocTitle(DocKind kind) {
    switch (kind) {
        case DocKind::CupomFiscal:
            return "CUPOM FISCAL";
        case DocKind::ReducaoZ:
            return "REDUÇÃO Z";
        case DocKind::LeituraMf:
            return "LEITURA DA MEMÓRIA FISCAL";
        case DocKind::LeituraX:
            return "LEITURA X";
        case DocKind::Gerencial:
            return "RELATÓRIO GERENCIAL";
        case DocKind::Ccd:
            return "COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::EstornoCcd:
            return "ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO";
        case DocKind::NaoFiscal:
            return "COMPROVANTE NÃO FISCAL";
        case DocKind::NaoFiscalCancel:
            return "COMPROVANTE NÃO FISCAL CANCELAMENTO";
        case DocKind::CupomCancelamento:
            return "CUPOM FISCAL CANCELAMENTO";
        case DocKind::EstornoPagamento:
            return "ESTORNO DE MEIO DE PAGAMENTO";
        case DocKind::IntervencaoEntrada:
            return "ENTRADA EM INTERVENÇÃO TÉCNICA";
        case DocKind::IntervencaoSaida:
            return "SAÍDA DE INTERVENÇÃO TÉCNICA";
    }
    return "";
}

Hardware HardwareOf(const PrinterState& state, const PrinterSwitches& switches) {
    Hardware hardware;
    hardware.port = switches.port.value_or(state.port);
    hardware.speed = switches.speed.value_or(state.speed);
    hardware.connected = switches.connected;
    hardware.zqrvx = switches.zqrvx;
    hardware.nationalCode = switches.nationalCode.value_or(state.nationalCode);
    hardware.status = switches.status;
    return hardware;
}

std::string ModelName(const Hardware& hardware) {
    return hardware.zqrvx ? "ZQRVX-4000 FI" : "TR-4000 FI";
}

std::string PrinterIdentity(const PrinterState& state, const Hardware& hardware) {
    return (state.brand + " " + ModelName(hardware) + " FAB:" + state.serial +
            " SB:" + state.swVersion + " ECF:" + state.ecfNumber)
        .substr(0, 115);
}

const std::string* FindSetting(const Settings& settings, const std::string& name) {
    for (const auto& setting : settings)
        if (EqualNoCase(setting.first, name)) return &setting.second;
    return nullptr;
}

void StoreSetting(Settings& settings, const std::string& name, const std::string& value) {
    for (auto& setting : settings)
        if (EqualNoCase(setting.first, name)) {
            setting.second = value;
            return;
        }
    settings.emplace_back(name, value);
}

bool IssDiscountAllowed(const PrinterState& state) {
    const std::string* option = FindSetting(state.options, "iss_discount");
    return option && *option == "1";
}

int FiscalWord(const PrinterState& state) {
    int word = 0xC000;  // fiscalised mode, normal operation, fiscal memory in order
    if (state.periodOpen) word |= 0x80;
    if (state.stationBusy) return word | 9;
    if (const Document* document = OpenDocument(state)) {
        switch (document->kind) {
            case DocKind::CupomFiscal:
                return word | 1;
            case DocKind::Ccd:
                return word | 2;
            case DocKind::EstornoCcd:
                return word | 3;
            case DocKind::Gerencial:
                return word | 4;
            case DocKind::NaoFiscal:
                return word | 8;
            default:
                break;
        }
    }
    return word;
}

std::string StatusText(const PrinterState& state, const Hardware& hardware) {
    if (hardware.status) return Field(*hardware.status, 20);
    char text[32];
    std::snprintf(text, sizeof(text), "%02X%02d%04X%04X%04X", state.lastParam & 0xFF,
                  state.lastField % 100, state.lastComm & 0xFFFF, 0, FiscalWord(state) & 0xFFFF);
    return text + Digits(state.lastResult, 4);
}

std::string FiscalDayText(const PrinterState& state) {
    const int crz = state.crz + 1;
    const bool any = FirstCooOfDay(state, crz) <= state.coo;
    // Fixed widths whatever the stored texts hold: callers read position 65.
    auto fixed = [](const std::string& text, size_t width) {
        return text.size() == width && AllDigits(text) ? text : std::string(width, '0');
    };
    return fixed(state.periodOpen ? state.periodDate : ClockDate(state), 8) +
           fixed(state.periodOpen ? state.periodTime : std::string(), 6) + Digits(crz, 6) +
           Digits(any ? FirstCooOfDay(state, crz) : 0, 6) + Digits(state.coo, 6) +
           Digits(TotalsOfDay(state, crz).gross, 14) + Digits(state.cro, 6) + Digits(state.ccf, 6) +
           Digits(state.gnf, 6) + (state.periodOpen ? "1" : "0") + (ZPending(state) ? "1" : "0");
}

std::optional<std::string> ErrorMessage(const std::string& code) {
    static const char* const messages[] = {
        "Comando executado com sucesso.",
        "Erro de comunicação com a impressora.",
        "Não foi possível abrir a porta de comunicação.",
        "Comando não permitido no estado atual da impressora.",
        "Parâmetro inválido.",
        "Erro na leitura ou gravação de arquivo.",
        "Nenhum registro encontrado no intervalo solicitado.",
        "Redução Z pendente.",
        "Falha simulada.",
        "Erro interno da biblioteca.",
    };
    const long long value = Counter(code);
    if (value < 0 || value >= static_cast<long long>(sizeof(messages) / sizeof(messages[0])))
        return std::nullopt;
    return std::string(messages[value]);
}

// ---------------------------------------------------------------- history

namespace {

struct Product {
    const char* code;
    const char* description;
    const char* tax;
    long long price;
};

const Product kCatalogue[] = {
    {"7891000100103", "ARROZ TIPO 1 5KG", "01", 2490},
    {"7891000055120", "FEIJAO CARIOCA 1KG", "03", 899},
    {"7896004000012", "OLEO DE SOJA 900ML", "02", 749},
    {"7891910000197", "ACUCAR REFINADO 1KG", "FF", 459},
    {"0000000000017", "SERVICO DE ENTREGA", "04", 1000},
};

void SellDay(PrinterState& state, int day) {
    const std::string date = Digits(11 + day, 2) + "032024";
    state.clock = date + "080000";
    Emit(state, DocKind::LeituraX, "", 0);
    Emit(state, DocKind::NaoFiscal, "Suprimento", 10000);
    const int coupons = 3 + day % 2;
    for (int c = 0; c < coupons; ++c) {
        Begin(state, DocKind::CupomFiscal, "");
        Document& coupon = *OpenDocument(state);
        for (int k = 0; k < 1 + (day + c) % 3; ++k) {
            const Product& product = kCatalogue[(day * 3 + c + k) % 5];
            Item item;
            item.code = product.code;
            item.description = product.description;
            item.tax = ResolveTax(state, product.tax).value_or("F1");
            item.quantity = 1000 * (1 + (c + k) % 2);
            item.unitPrice = product.price;
            coupon.items.push_back(item);
        }
        const bool byCard = day == 2 && c == 0;
        const long long total = coupon.Total();
        coupon.payments.push_back(
            {byCard ? "Cartão Crédito" : "Dinheiro", byCard ? total : (total / 1000 + 1) * 1000});
        CloseOpen(state, DocKind::CupomFiscal);
        if (byCard) {
            Begin(state, DocKind::Ccd, "Cartão Crédito");
            Document& voucher = *OpenDocument(state);
            voucher.amount = total;
            voucher.lines = {"CUPOM FISCAL COO:" + Digits(coupon.coo, 6), "PARCELA 1/1"};
            CloseOpen(state, DocKind::Ccd);
        }
    }
    if (day == 1) {
        CancelDocument(state, DocKind::CupomFiscal);
        Begin(state, DocKind::Gerencial, "Geral");
        OpenDocument(state)->lines = {"FECHAMENTO PARCIAL", "OPERADOR: CAIXA 01"};
        CloseOpen(state, DocKind::Gerencial);
    }
    if (day == 3) Emit(state, DocKind::NaoFiscal, "Sangria", 5000);
    state.clock = date + "220000";
    ReduceZ(state, IssDiscountAllowed(state));
}

}  // namespace

PrinterState DefaultState(const std::string& dataFolder) {
    PrinterState state;
    state.taxRates = {"T1800", "T1200", "T0700", "S0500"};
    state.payments = {
        {"Dinheiro", false}, {"Cheque", false}, {"Cartão Crédito", true}, {"Cartão Débito", true}};
    state.nonFiscal = {"Sangria", "Suprimento", "Recebimento"};
    state.reports = {"Geral", "Fechamento Caixa"};
    state.settings = {{"Path", dataFolder}, {"Ead", "1"}, {"Log", "0"}};
    state.sintegra = {"MERCADO EXEMPLO LTDA",
                      "RUA DAS FLORES",
                      "100",
                      "LOJA 1",
                      "CENTRO",
                      "SAO PAULO",
                      "01001000",
                      "SP",
                      "1133334444",
                      "1133335555",
                      "JOSE DA SILVA"};
    state.sped = {"5102", "1,65", "7,60", "OBS01", "SP"};
    state.pafEcf = {"98765432000198",
                    "123456785016",
                    "7654321",
                    "SOFTWARE HOUSE EXEMPLO LTDA",
                    "PAF EXEMPLO",
                    "01.00.00",
                    "0123456789abcdef0123456789abcdef",
                    "0105"};
    // The fiscal memory's lists: the user, the basic software and the detail-tape device.
    state.users = {{state.userNumber, state.cnpj, state.ie, state.im, "SP", state.cro, 0,
                    state.swDate, state.swTime}};
    state.swVersions = {{state.swVersion, state.cro, 0, state.swDate, state.swTime}};
    state.mfdDevices = {{"MFD" + state.serial.substr(8), state.cro, 0, state.swDate, state.swTime}};
    for (int day = 0; day < 4; ++day) SellDay(state, day);
    state.clock = "15032024090000";
    return state;
}

void UseSampleHistory(PrinterState& state) {
    static_cast<fiscal::History&>(state) = fiscal::SampleHistory(false);
    fiscal::NameUser(state, fiscal::SampleTaxpayer());
}

}  // namespace tirelsim
