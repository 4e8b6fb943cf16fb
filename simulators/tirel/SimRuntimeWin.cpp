// The Win32 side of the simulated InterfaceTirel.dll: the 198 exports, each
// journalled and run under its switches, and the state folder with its lock.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "InterfaceTirel.h"
#include "SimRuntime.h"
#include "TirelImpl.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

const simcommon::SimHost kHost = {kTirelNames, "TirelSim", kTirelErrSimulated};

std::atomic<bool> g_portOpen{false};

struct ParamFaultOfCall {
    int code = kParamOk;
    int field = 0;
};

thread_local ParamFaultOfCall* t_param = nullptr;

class FolderLock : public simcommon::FolderLock {
public:
    explicit FolderLock(const std::string& folder) : simcommon::FolderLock(kHost, folder) {}
};

Controls LoadControls(const std::string& folder) { return simcommon::LoadControls(kHost, folder); }

using simcommon::InFolder;

// The status queries report the last command; they must not become it.
bool ReportsLastCommand(const char* name) {
    return std::string(name) == "TIREL_Obter_Estado_Impressora" ||
           std::string(name) == "TIREL_Obter_Mensagem_Erro";
}

class ScopedParam {
public:
    explicit ScopedParam(ParamFaultOfCall* param) : previous_(t_param) { t_param = param; }
    ~ScopedParam() { t_param = previous_; }
    ScopedParam(const ScopedParam&) = delete;
    ScopedParam& operator=(const ScopedParam&) = delete;

private:
    ParamFaultOfCall* previous_;
};

int Dispatch(const char* name, const std::function<std::string()>& journalLine,
             const std::function<int()>& body) noexcept {
    try {
        ParamFaultOfCall param;
        ScopedParam scoped(&param);
        const int result = simcommon::RunExport(kHost, name, journalLine, body);
        if (!ReportsLastCommand(name)) {
            WithState([&](PrinterState& state, const Hardware&) {
                state.lastResult = result;
                state.lastParam = param.code;
                state.lastField = param.field;
                state.lastCommand = name;
                return kTirelOk;
            });
        }
        return result;
    } catch (...) {
        return kTirelErrInternal;
    }
}

using simcommon::JournalOf;

}  // namespace

std::string StateFolder() { return simcommon::StateFolder(kHost); }

int WithState(const std::function<int(PrinterState&, const Hardware&)>& fn) {
    const std::string folder = StateFolder();
    FolderLock lock(folder);
    const Controls controls = LoadControls(folder);
    const std::string path = InFolder(folder, kStateFile);
    PrinterState state;
    std::string before;
    if (ReadWholeFile(path, before)) {
        ParseState(before, state);
    } else {
        state = DefaultState(folder);
        for (const auto& seed : controls.StateSeeds())
            ApplyStateLine(state, seed.first, EscapeStateValue(seed.second));
    }
    const int result = fn(state, HardwareOf(state, PrinterSwitchesOf(controls)));
    const std::string after = SerializeState(state);
    if (after != before) WriteFileReplacing(path, after);
    return result;
}

bool PortOpen() { return g_portOpen.load(); }
void SetPortOpen(bool open) { g_portOpen.store(open); }

void ReportParam(int code, int field) {
    if (!t_param) return;
    t_param->code = code;
    t_param->field = field;
}

}  // namespace tirelsim

#define TIREL_DEFINE_EXPORT(name, params, args)                       \
    extern "C" int __stdcall name params {                            \
        return tirelsim::Dispatch(                                    \
            #name, [&]() { return tirelsim::JournalOf{#name} args; }, \
            [&]() { return tirelsim::impl::name args; });             \
    }
TIREL_EXPORTS(TIREL_DEFINE_EXPORT)
#undef TIREL_DEFINE_EXPORT
