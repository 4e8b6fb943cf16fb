// The customer display's commands, and the services of the DLL itself (the window
// handle, waiting for a file, blocking input, the log).
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

namespace tirelsim {

namespace impl {

int TIREL_Display_Enviar_Texto(const char* text) {
    if (!text) return Fault(kParamNullPointer, 1);
    return Option("display", std::string(text).substr(0, 40));
}

int TIREL_Display_Cursor(int row, int column) {
    if (row < 0 || row > 1) return Fault(kParamBadValue, 1);
    if (column < 0 || column > 19) return Fault(kParamBadValue, 2);
    return Option("display_cursor", std::to_string(row) + "," + std::to_string(column));
}

int TIREL_Display_Apagar_Texto() { return Option("display", ""); }
int TIREL_Display_Configurar(int option) { return Option("display_mode", std::to_string(option)); }
int TIREL_Display_Inicializar() { return Option("display", ""); }

int TIREL_Sys_Informar_Handle_Janela(int windowHandle) {
    return Option("window", std::to_string(windowHandle), false);
}

int TIREL_Sys_Atualizar_Janela() { return kTirelOk; }

int TIREL_Sys_Aguardar_Arquivo(const char* path, int timeoutMs) {
    if (!path) return Fault(kParamNullPointer, 1);
    if (!*path) return Fault(kParamEmpty, 1);
    if (timeoutMs < 0 || timeoutMs > 600000) return Fault(kParamBadValue, 2);
    for (int waited = 0;; waited += 50) {
        if (FileExists(path)) return kTirelOk;
        if (waited >= timeoutMs) return kTirelErrFile;
        Pause(50);
    }
}

int TIREL_Sys_Bloquear_Entradas(int block) {
    return Option("input_blocked", block ? "1" : "0", false);
}

// The text has no effect on the printer (the programs pass an empty one).
int TIREL_Sys_Log(const char* text, int enable) {
    if (!text) return Fault(kParamNullPointer, 1);
    return WithState([&](PrinterState& state, const Hardware&) {
        SetSwitchSetting(state, "Log", enable != 0 ? "1" : "0");
        return kTirelOk;
    });
}

}  // namespace impl

}  // namespace tirelsim
