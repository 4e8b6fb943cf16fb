// The Win32 side of the simulated InterfaceTirel.dll: the 198 exports, each
// journalled and run under its switches, and the state folder with its lock.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "InterfaceTirel.h"
#include "SimRuntime.h"
#include "TirelImpl.h"
#include "TirelStateText.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

const simcommon::SimHost kHost = {kTirelNames, "TirelSim", kTirelErrSimulated};

std::atomic<bool> g_portOpen{false};

// What one call leaves for the status text, and whether its state fault is journalled.
struct ParamFaultOfCall {
    const char* name = "";
    int code = kParamOk;
    int field = 0;
    bool stateFaultJournalled = false;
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
        param.name = name;
        ScopedParam scoped(&param);
        const int result = simcommon::RunExport(kHost, name, journalLine, body);
        if (!ReportsLastCommand(name)) {
            const int kept = WithState([&](PrinterState& state, const Hardware&) {
                state.lastResult = result;
                state.lastParam = param.code;
                state.lastField = param.field;
                state.lastCommand = name;
                return kTirelOk;
            });
            // A status the printer could not keep fails the call.
            if (kept != kTirelOk && result == kTirelOk) return kept;
        }
        return result;
    } catch (...) {
        return kTirelErrInternal;
    }
}

using simcommon::JournalOf;

}  // namespace

std::string StateFolder() { return simcommon::StateFolder(kHost); }

namespace {

constexpr size_t kMaxStateFile = 256u << 20;

// Once per call: a journal note, so tests see why the call failed.
void JournalStateFault(const std::string& folder, const StateFault& fault) {
    if (t_param && t_param->stateFaultJournalled) return;
    if (t_param) t_param->stateFaultJournalled = true;
    simcommon::AppendLine(InFolder(folder, kJournalFile),
                          simcommon::StateFaultNote(kStateFile, fault.line, fault.reason,
                                                    t_param ? t_param->name : ""));
}

// The state in the folder, or a fresh printer from the seeds when there is none.
std::optional<StateFault> LoadState(const std::string& folder, const Controls& controls,
                                    std::string& text, PrinterState& state) {
    const std::string path = InFolder(folder, kStateFile);
    if (FileExists(path)) {
        if (!ReadFileLimited(path, kMaxStateFile, text)) return StateFault{0, "cannot be read"};
        return ParseState(text, state);
    }
    state = DefaultState(folder);
    std::string openKind;
    for (const auto& seed : controls.StateSeeds()) {
        if (seed.first == "open") {
            openKind = seed.second;
            continue;
        }
        if (!ApplyStateLine(state, seed.first, EscapeStateValue(seed.second)))
            return StateFault{0, "seed state." + seed.first + " refused"};
    }
    // A document left open, begun after the other seeds as the printer would begin it.
    if (!openKind.empty() &&
        (openKind.size() != 1 || std::string("FNGCE").find(openKind[0]) == std::string::npos ||
         Begin(state, static_cast<DocKind>(openKind[0]), "") != kTirelOk))
        return StateFault{0, "seed state.open refused"};
    if (const std::optional<std::string> fault = MemoryFault(state)) return StateFault{0, *fault};
    return std::nullopt;
}

}  // namespace

int WithState(const std::function<int(PrinterState&, const Hardware&)>& fn) {
    const std::string folder = StateFolder();
    FolderLock lock(folder);
    const Controls controls = LoadControls(folder);
    PrinterState state;
    std::string before;
    // A damaged printer is reported, and never replaced by a fresh one.
    if (const std::optional<StateFault> fault = LoadState(folder, controls, before, state)) {
        JournalStateFault(folder, *fault);
        return kTirelErrFile;
    }
    const int result = fn(state, HardwareOf(state, PrinterSwitchesOf(controls)));
    const std::string after = SerializeState(state);
    if (after != before && !WriteFileReplacing(InFolder(folder, kStateFile), after)) {
        // The change is lost with the call, which says so.
        JournalStateFault(folder, StateFault{0, "cannot be written"});
        return kTirelErrFile;
    }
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
