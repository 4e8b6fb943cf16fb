// The mechanics' commands (drawer, paper cut and feed) and the authentication prints.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

namespace tirelsim {

namespace impl {

// The mechanics leave their trace in the state: how often the drawer opened,
// the paper was cut, how many lines it was fed.
int TIREL_Impressora_Abrir_Gaveta() {
    return Printer([](PrinterState& state, const Hardware&) {
        CountOption(state, "drawer_openings", 1);
        return kTirelOk;
    });
}

// A cutter switched off (TIREL_Config_Corte_Papel) refuses to cut.
int TIREL_Impressora_Cortar_Papel() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!OptionOn(state, "paper_cut", true)) return static_cast<int>(kTirelErrState);
        CountOption(state, "paper_cuts", 1);
        return static_cast<int>(kTirelOk);
    });
}

int TIREL_Impressora_Avancar_Papel(int lines) {
    if (lines < 0 || lines > 99) return Fault(kParamBadValue, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        CountOption(state, "paper_fed_lines", lines);
        return kTirelOk;
    });
}

int TIREL_Autenticar_Imprimir(const char* text) {
    if (!text) return Fault(kParamNullPointer, 1);
    return Printer([&](PrinterState& state, const Hardware&) {
        if (state.documents.empty()) return static_cast<int>(kTirelErrState);
        StoreSetting(state.options, "authentication", text);
        return static_cast<int>(kTirelOk);
    });
}

// Reprints count in option.authentication_reprints.
int TIREL_Autenticar_Reimprimir() {
    return Printer([](PrinterState& state, const Hardware&) {
        if (!FindSetting(state.options, "authentication")) return static_cast<int>(kTirelErrState);
        CountOption(state, "authentication_reprints", 1);
        return static_cast<int>(kTirelOk);
    });
}

}  // namespace impl

}  // namespace tirelsim
