// The cheques' commands: their currency and layout, printing, endorsing and reading them.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

namespace tirelsim {

namespace {

int PrintCheque(const char* bank, const char* amount, const char* payee, const char* city,
                const char* date, const char* message) {
    if (const int r = NonNull({{bank, 1}, {payee, 4}, {city, 5}, {date, 6}, {message, 7}}))
        return r;
    long long cents = 0;
    if (const int r = Amount(amount, 2, cents)) return r;
    if (*date && !ValidDate(date)) return Fault(kParamDateOrEmpty, 6);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (OpenDocument(state) || state.stationBusy) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "last_cheque",
                     Join({bank, Digits(cents, 14), payee, city, date}));
        return static_cast<int>(kTirelOk);
    });
}

// Endorsement text while a cheque sits in the station; ejecting ends the job.
int Endorse(std::initializer_list<const char*> lines, bool eject) {
    int field = 1;
    std::string text;
    for (const char* line : lines) {
        if (!line) return Fault(kParamNullPointer, field);
        text += (field++ > 1 ? "|" : "") + std::string(line);
    }
    return Printer([&](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "endorsement", text);
        if (eject) state.stationBusy = false;
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace

namespace impl {

int TIREL_Cheque_Configurar_Moeda(const char* singular, const char* plural) {
    return TextsOption("cheque_currency", {singular, plural});
}

int TIREL_Cheque_Configurar_Parametros1(const char* field1, const char* field2, const char* field3,
                                        const char* field4, const char* field5, const char* field6,
                                        const char* field7) {
    return TextsOption("cheque_layout1", {field1, field2, field3, field4, field5, field6, field7});
}

int TIREL_Cheque_Configurar_Parametros2(const char* field1, const char* field2, const char* field3,
                                        const char* field4, const char* field5, const char* field6,
                                        const char* field7, const char* field8, const char* field9,
                                        const char* field10) {
    return TextsOption("cheque_layout2", {field1, field2, field3, field4, field5, field6, field7,
                                          field8, field9, field10});
}

int TIREL_Cheque_Imprimir(const char* bank, const char* amount, int, const char* payee,
                          const char* city, const char* date, const char* message) {
    return PrintCheque(bank, amount, payee, city, date, message);
}

int TIREL_Cheque_ImprimirEX(const char* bank, const char* amount, int, const char* payee,
                            const char* city, const char* date, const char* message) {
    return PrintCheque(bank, amount, payee, city, date, message);
}

int TIREL_Cheque_Preparar_Endosso() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (OpenDocument(state) || state.stationBusy) return static_cast<int>(kTirelErrState);
        state.stationBusy = true;
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Cheque_Endosso_Estacao(const char* line1, const char* line2, int) {
    return Endorse({line1, line2}, false);
}
int TIREL_Cheque_Imprimir_Endosso(const char* text) { return Endorse({text}, true); }

int TIREL_Cheque_Ejetar_Endosso() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return kTirelErrState;
        state.stationBusy = false;
        return kTirelOk;
    });
}

int TIREL_Cheque_Cancelar_Impressao() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!state.stationBusy) return kTirelErrState;
        state.stationBusy = false;
        return kTirelOk;
    });
}

int TIREL_Cheque_Endosso_EstacaoEX(const char* line1, const char* line2, int, const char* line3) {
    // The station number sits between the second and third line.
    if (!line3) return Fault(kParamNullPointer, 4);
    return Endorse({line1, line2, line3}, false);
}

// The code line of the cheque in the station.
int TIREL_Cheque_Ler_MICR(char* micr) {
    return Query({{micr, kValue, 1}}, [](const PrinterState& s, const Hardware&, Texts& texts) {
        if (!s.stationBusy) return static_cast<int>(kTirelErrState);
        texts = {"<00112345<0001000123>123456789012:"};
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Cheque_Endosso_EstacaoCFG(const char* line1, const char* line2, int, const char* line3,
                                    int eject) {
    if (!line3) return Fault(kParamNullPointer, 4);
    return Endorse({line1, line2, line3}, eject != 0);
}

}  // namespace impl

}  // namespace tirelsim
