// The serial port's commands: opening and closing it (by port and speed, by detection,
// as configured), its state and its quick set-up.
// What the families share: TirelCommands.h.
#include "TirelCommands.h"

#include <cstdio>

namespace tirelsim {

namespace {

// Buffer sizes: the smallest any caller hands over for that output.
constexpr size_t kPortText = 8;  // speed and port found by detection
constexpr size_t kComState = 5;

int OpenPort(int port, int speed) {
    return WithState([&](PrinterState& state, const Hardware& hardware) {
        if (!hardware.connected || port != hardware.port) {
            state.lastComm = 4;  // no printer on that port number
            return static_cast<int>(kTirelErrPort);
        }
        if (port != 0 && speed != hardware.speed) {
            state.lastComm = 5;  // the printer answers at another speed
            return static_cast<int>(kTirelErrPort);
        }
        state.lastComm = PortOpen() ? 1 : 0;
        SetPortOpen(true);
        return static_cast<int>(kTirelOk);
    });
}

// The port configured in the DLL: "Porta" and "Velocidade", else where the printer is.
int OpenConfiguredPort() {
    int port = 0, speed = 0;
    WithState([&](PrinterState& state, const Hardware& hardware) {
        const std::string* configuredPort = FindSetting(state.settings, "Porta");
        const std::string* configuredSpeed = FindSetting(state.settings, "Velocidade");
        port = configuredPort ? static_cast<int>(Counter(*configuredPort)) : hardware.port;
        speed = configuredSpeed ? static_cast<int>(Counter(*configuredSpeed)) : hardware.speed;
        return kTirelOk;
    });
    return OpenPort(port, speed);
}

}  // namespace

namespace impl {

int TIREL_Serial_Abrir_Porta(int speed, unsigned short port) { return OpenPort(port, speed); }

int TIREL_Serial_Abrir_Fechar_Porta_CMD(int open) {
    if (open) return OpenConfiguredPort();
    SetPortOpen(false);
    return kTirelOk;
}

int TIREL_Serial_Abrir_PortaAD(char* speedText, char* portText) {
    if (const int r = NonNull({{speedText, 1}, {portText, 2}})) return r;
    int port = 0, speed = 0;
    const int result = WithState([&](PrinterState& state, const Hardware& hardware) {
        state.lastComm = hardware.connected ? 0 : 4;
        port = hardware.port;
        speed = hardware.speed;
        return hardware.connected ? kTirelOk : kTirelErrPort;
    });
    if (result != kTirelOk) return result;
    SetPortOpen(true);
    if (!Omits(1)) CopyBounded(speedText, kPortText, std::to_string(speed));
    if (!Omits(2)) CopyBounded(portText, kPortText, std::to_string(port));
    return kTirelOk;
}

int TIREL_Serial_Abrir_PortaEX() { return OpenConfiguredPort(); }

int TIREL_Serial_Fechar_Porta() {
    SetPortOpen(false);
    return kTirelOk;
}

int TIREL_Serial_Obter_Estado_Com(char* state) {
    return Query(
        {{state, kComState, 1}},
        [](const PrinterState& s, const Hardware&, Texts& texts) {
            char text[8];
            std::snprintf(text, sizeof(text), "%04X", s.lastComm & 0xFFFF);
            texts = {text};
            return static_cast<int>(kTirelOk);
        },
        false);
}

int TIREL_Serial_Config_Simplificada(int speed, int port) {
    if (port != 0 && !KnownSpeed(speed)) return Fault(kParamBadValue, 1);
    if (port < 0 || port > 255) return Fault(kParamBadValue, 2);
    return WithState([&](PrinterState& state, const Hardware&) {
        StoreSetting(state.settings, "Porta", std::to_string(port));
        StoreSetting(state.settings, "Velocidade", std::to_string(speed));
        return kTirelOk;
    });
}

}  // namespace impl

}  // namespace tirelsim
