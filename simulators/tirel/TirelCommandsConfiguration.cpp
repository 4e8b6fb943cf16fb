// The configuration's commands: taxes, management reports, payments and non-fiscal
// totalizers, the operator, logo, paper and spacing, and the settings of the files
// the printer makes by itself and of their signature.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include <algorithm>

namespace tirelsim {

namespace {

int AddEntry(std::vector<std::string> PrinterState::*table, const char* name, size_t limit,
             const std::function<void(PrinterState&)>& extra = nullptr) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        std::vector<std::string>& names = state.*table;
        if (names.size() >= limit || EntryIndex(names, name) != 0)
            return static_cast<int>(kTirelErrState);
        names.push_back(std::string(name).substr(0, 15));
        if (extra) extra(state);
        return static_cast<int>(kTirelOk);
    });
}

int AddPayment(const char* name, bool linked) {
    if (!name) return Fault(kParamNullPointer, linked ? 2 : 1);
    if (!*name) return Fault(kParamEmpty, linked ? 2 : 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.payments.size() >= 20 || EntryIndex(PaymentNames(state), name) != 0)
            return static_cast<int>(kTirelErrState);
        state.payments.push_back({std::string(name).substr(0, 15), linked});
        return static_cast<int>(kTirelOk);
    });
}

int NumberOption(const char* name, const char* text, long long limit) {
    if (!text) return Fault(kParamNullPointer, 1);
    const long long value = Counter(text);
    if (value < 0 || value > limit) return Fault(kParamBadValue, 1);
    return Option(name, std::to_string(value));
}

int SetOperator(const char* name) {
    if (!name) return Fault(kParamNullPointer, 1);
    if (!*name) return Fault(kParamEmpty, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.operatorName = std::string(name).substr(0, 20);
        return kTirelOk;
    });
}

}  // namespace

namespace impl {

int TIREL_Config_Aliquota(const char* rate, int iss) {
    if (!rate) return Fault(kParamNullPointer, 1);
    long long value = 0;
    if (!ParseDecimal(rate, 2, value) || value == 0 || value > 9999)
        return Fault(kParamBadValue, 1);
    const std::string entry = (iss ? "S" : "T") + Digits(value, 4);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.periodOpen || state.taxRates.size() >= 16 ||
            std::find(state.taxRates.begin(), state.taxRates.end(), entry) != state.taxRates.end())
            return static_cast<int>(kTirelErrState);
        state.taxRates.push_back(entry);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Config_Relatorio_Gerencial(const char* name) {
    return AddEntry(&PrinterState::reports, name, 20);
}
int TIREL_Config_Forma_Pagamento(const char* name) { return AddPayment(name, false); }
int TIREL_Config_Forma_PagamentoEX(int linked, const char* name) {
    return AddPayment(name, linked != 0);
}

int TIREL_Config_Totalizador_NaoFiscal(const char* name, int* index) {
    if (!index) return Fault(kParamNullPointer, 2);
    int position = 0;
    const int result = AddEntry(&PrinterState::nonFiscal, name, 20, [&](PrinterState& state) {
        position = static_cast<int>(state.nonFiscal.size());
    });
    if (result == kTirelOk && !Omits(2)) *index = position;
    return result;
}

int TIREL_Config_Horario_Verao() {
    return Printer([](PrinterState& state, const Hardware&) {
        StoreSetting(state.options, "dst", OptionOn(state, "dst", false) ? "0" : "1");
        return kTirelOk;
    });
}

int TIREL_Config_Espaco_Entre_Documentos(const char* lines) {
    return NumberOption("document_spacing", lines, 99);
}
int TIREL_Config_Espaco_Entre_Linhas(const char* dots) {
    return NumberOption("line_spacing", dots, 255);
}

int TIREL_Config_Habilita_Logotipo(int enable) {
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoMode = enable ? std::max(state.logoMode, 1) : 0;
        return kTirelOk;
    });
}

int TIREL_Config_Logotipo(const char* hexText, int length, const char* block) {
    if (const int r = NonNull({{hexText, 1}, {block, 3}})) return r;
    const std::string text = hexText;
    // Whole columns of 24 dots, six digits each, at most 576 of them.
    if (text.empty() || text.size() > 3456 || text.size() % 6 != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return Fault(kParamBadValue, 1);
    if (length != static_cast<int>(text.size())) return Fault(kParamBadValue, 2);
    const long long number = Counter(block);
    if (number < 1 || number > 7 || std::string(block).size() != 1) return Fault(kParamBadValue, 3);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.logoBlocks[static_cast<size_t>(number - 1)] = text;
        return kTirelOk;
    });
}

int TIREL_Config_Operador(const char* name) { return SetOperator(name); }
int TIREL_Config_OperadorEX(const char* name, int) { return SetOperator(name); }
int TIREL_Config_Corte_Papel(int enable) { return Option("paper_cut", enable ? "1" : "0"); }

int TIREL_Config_Serial_Impressora(const char* speed) {
    if (!speed) return Fault(kParamNullPointer, 1);
    const long long value = Counter(speed);
    if (!KnownSpeed(value)) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        state.speed = static_cast<int>(value);
        return kTirelOk;
    });
}

int TIREL_Config_Dados_Sintegra(const char* razaoSocial, const char* logradouro, const char* numero,
                                const char* complemento, const char* bairro, const char* municipio,
                                const char* cep, const char* uf, const char* fax,
                                const char* telefone, const char* contato) {
    const std::vector<const char*> fields = {razaoSocial, logradouro, numero, complemento,
                                             bairro,      municipio,  cep,    uf,
                                             fax,         telefone,   contato};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i]) return Fault(kParamNullPointer, static_cast<int>(i + 1));
    if (!*razaoSocial) return Fault(kParamEmpty, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.sintegra.assign(fields.begin(), fields.end());
        return kTirelOk;
    });
}

// The options below (segmented download, the files a real printer writes by
// itself at each Z reduction, the automatic messages) are kept as given, in
// the state's "option." entries; they have no effect on the simulated printer.
int TIREL_Config_Download_Segmentado_MFD(int enable) {
    return Option("segmented_download", enable ? "1" : "0", false);
}
int TIREL_Config_Habilita_CAT52_Auto(int mode) {
    return Option("cat52_auto", std::to_string(mode), false);
}
int TIREL_Config_Habilita_RJSSER16_Auto(int mode) {
    return Option("rjsser16_auto", std::to_string(mode), false);
}
int TIREL_Config_Habilita_Mensagem_Cupom_Mania(int mode) {
    return Option("cupom_mania", std::to_string(mode), false);
}
int TIREL_Config_Habilita_PAFECF_Auto(int mode) {
    return Option("pafecf_auto", std::to_string(mode), false);
}

int TIREL_Config_Dados_PAFECF(const char* cnpj, const char* ie, const char* im,
                              const char* developerName, const char* pafName,
                              const char* pafVersion, const char* md5, const char* erVersion) {
    const std::vector<const char*> fields = {cnpj,    ie,         im,  developerName,
                                             pafName, pafVersion, md5, erVersion};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i]) return Fault(kParamNullPointer, static_cast<int>(i + 1));
    const std::string digits = cnpj;
    if (!AllDigits(digits) || digits.size() != 14) return Fault(kParamBadValue, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        state.pafEcf.assign(fields.begin(), fields.end());
        return kTirelOk;
    });
}

int TIREL_Config_Mensagem_Aplicacao(const char* line1, const char* line2) {
    return TextsOption("application_message", {line1, line2});
}

int TIREL_Config_Mensagem_Aplicacao_Auto(const char* line1, const char* line2) {
    return TextsOption("application_message_auto", {line1, line2}, false);
}

int TIREL_Config_Habilita_Sintegra_Auto(int mode) {
    return Option("sintegra_auto", std::to_string(mode), false);
}

int TIREL_Config_Habilita_EAD(int enable) {
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, "Ead", enable != 0 ? "1" : "0");
        return kTirelOk;
    });
}

int TIREL_Config_ReducaoZ_Automatica(int enable) { return Option("auto_z", enable ? "1" : "0"); }

int TIREL_Config_Valor_Registro(const char* name, const char* value) {
    if (const int r = NonNull({{name, 1}, {value, 2}})) return r;
    if (!*name) return Fault(kParamEmpty, 1);
    if (std::string(value).size() >= kSettingText) return Fault(kParamBadValue, 2);
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, name, value);
        return kTirelOk;
    });
}

}  // namespace impl

}  // namespace tirelsim
