// The Win32 side shared by the four simulated Quorvane DLLs (each links its
// own copy): state, settings file, printer link, progress.
#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Quorfi32.h"
#include "QuorvaneHost.h"

namespace quorsim {

namespace {

constexpr int kProgressSteps = 10;
constexpr const char* kIniFile = "quorfi32.ini";
constexpr const char* kIniSection = "Sistema";
constexpr const char* kDefaultPrinterPort = "COM1";
// The port of a settings file that names none, as an installation leaves it:
// the one Daxmon shows ticked until the user picks another.
constexpr const char* kDefaultSettingsPort = "COM1";

std::mutex g_iniMutex;
bool g_localIni = false;
bool g_iniLoaded = false;
IniSettings g_settings;

std::string FolderOfModule(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    return FolderOf(std::string(path, length));
}

std::string SystemFolder() {
    char path[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) + "\\" : std::string();
}

std::string IniText(const std::string& file, const char* key, const char* missing = "") {
    char value[MAX_PATH] = {};
    ::GetPrivateProfileStringA(kIniSection, key, missing, value, sizeof(value), file.c_str());
    return value;
}

// Reads the settings file; call with g_iniMutex held.
void LoadIni() {
    std::string file = FolderOfModule(nullptr) + kIniFile;
    if (!g_localIni || !FileExists(file)) file = SystemFolder() + kIniFile;
    g_settings = IniSettings();
    g_settings.found = FileExists(file);
    if (g_settings.found) {
        g_settings.port = IniText(file, "Porta", kDefaultSettingsPort);
        g_settings.protocol = IniText(file, "ProtocoloUnico");
        g_settings.path = IniText(file, "Path");
    }
    g_iniLoaded = true;
}

// The (switch, value) lines of a target that is no export ("printer", "database").
std::vector<std::pair<std::string, std::string>> SwitchesOf(const char* target) {
    return simcommon::LoadControls(kThisDll.sim, simcommon::StateFolder(kThisDll.sim)).Of(target);
}

bool PortName(const std::string& name) {
    if (simcommon::EqualNoCase(name, "USB")) return true;
    if (name.size() < 4 || !simcommon::EqualNoCase(name.substr(0, 3), "COM")) return false;
    const std::string number = name.substr(3);
    return simcommon::AllDigits(number) && number.size() <= 3 && std::stoi(number) >= 1 &&
           std::stoi(number) <= 256;
}

}  // namespace

int Run(const char* name, const std::function<std::string()>& journalLine,
        const std::function<int()>& body) noexcept {
    try {
        return simcommon::RunExport(kThisDll.sim, name, journalLine, body);
    } catch (...) {
        return kThisDll.internalError;
    }
}

namespace {

// The state in the folder, or a fresh printer from the seeds when there is none.
std::optional<fiscal::StateFault> LoadState(const std::string& folder, std::string& text,
                                            PrinterState& state) {
    const std::string path = simcommon::InFolder(folder, kStateFile);
    if (FileExists(path)) {
        if (!ReadFileLimited(path, kReadLimit, text))
            return fiscal::StateFault{0, "cannot be read"};
        return ParseState(text, state);
    }
    state = DefaultState();
    for (const auto& seed : simcommon::LoadControls(kThisDll.sim, folder).StateSeeds())
        if (!ApplyStateLine(state, seed.first, fiscal::EscapeValue(seed.second)))
            return fiscal::StateFault{0, "seed state." + seed.first + " refused"};
    if (const std::optional<std::string> fault = fiscal::MemoryFault(state.history))
        return fiscal::StateFault{0, *fault};
    return std::nullopt;
}

// A journal note, so tests see why the call failed.
void JournalStateFault(const std::string& folder, const fiscal::StateFault& fault) {
    simcommon::AppendLine(simcommon::InFolder(folder, kJournalFile),
                          simcommon::StateFaultNote(kStateFile, fault.line, fault.reason,
                                                    simcommon::CurrentExport()));
}

}  // namespace

bool WithState(const std::function<void(PrinterState&)>& fn) {
    const std::string folder = simcommon::StateFolder(kThisDll.sim);
    simcommon::FolderLock lock(kThisDll.sim, folder);
    PrinterState state;
    std::string before;
    // A damaged printer is reported, and never replaced by a fresh one.
    if (const std::optional<fiscal::StateFault> fault = LoadState(folder, before, state)) {
        JournalStateFault(folder, *fault);
        return false;
    }
    fn(state);
    const std::string after = SerializeState(state);
    if (after == before || WriteFileReplacing(simcommon::InFolder(folder, kStateFile), after))
        return true;
    JournalStateFault(folder, fiscal::StateFault{0, "cannot be written"});
    return false;
}

IniSettings CurrentSettings() {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    if (!g_iniLoaded) LoadIni();
    return g_settings;
}

void SelectLocalIni() {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    g_localIni = true;
}

void ReloadIni() {
    std::lock_guard<std::mutex> lock(g_iniMutex);
    LoadIni();
}

bool DatabaseBuildFails() {
    bool fails = false;
    for (const auto& [key, value] : SwitchesOf("database"))
        if (simcommon::EqualNoCase(key, "fail")) fails = simcommon::IsTrue(value);
    return fails;
}

int CheckPrinter(const PrinterState& state) {
    const IniSettings settings = CurrentSettings();
    if (!settings.found) return kQuorfiErrIniMissing;
    if (!PortName(settings.port)) return kQuorfiErrPortNotOpened;
    std::string printerPort = kDefaultPrinterPort;
    bool connected = true;
    for (const auto& [key, value] : SwitchesOf("printer")) {
        if (simcommon::EqualNoCase(key, "port")) printerPort = value;
        if (simcommon::EqualNoCase(key, "connected")) connected = simcommon::IsTrue(value);
    }
    if (!simcommon::EqualNoCase(settings.port, printerPort)) return kQuorfiErrCommunication;
    const std::string spoken = FamilyOfModel(state.identity.model) == 3 ? "1" : "0";
    const std::string configured = settings.protocol.empty() ? "0" : settings.protocol;
    if (!connected || configured != spoken) return kQuorfiErrNoAnswer;
    return kQuorfiOk;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

// One line of "progresso.txt" in the target's folder. A reader holding the
// file open can make one replacement fail; every line must land (the one a
// call stops or waits at above all), so it is tried again.
void WriteProgressLine(const std::string& target, const std::string& what, int value) {
    if (Omits("progresso.txt")) return;
    const std::string file = FolderOf(target) + "progresso.txt";
    const std::string line = what + ": " + std::to_string(value / 100) + "%\r\n";
    for (int attempt = 0; !WriteFileReplacing(file, line) && attempt < 50; ++attempt)
        simcommon::Pause(10);
}

}  // namespace

simcommon::ProgressOutcome ReportProgress(const std::string& target, const std::string& what) {
    return simcommon::RunProgress(kProgressSteps, true,
                                  [&](int value) { WriteProgressLine(target, what, value); });
}

void ReportDone(const std::string& target, const std::string& what) {
    WriteProgressLine(target, what, simcommon::kProgressFull);
}

int WriteOutput(const std::string& target, int position, const std::string& what,
                const std::string& bytes, const OutputResults& results) {
    const simcommon::ExportSwitches& switches = CurrentSwitches();
    const int failCode = switches.failCode.value_or(results.failed);
    switch (ReportProgress(target, what)) {
        case simcommon::ProgressOutcome::Fail:
            return failCode;
        case simcommon::ProgressOutcome::Partial:
            // A call that dies while writing leaves the start of its output on the target.
            WriteFileReplacing(
                target, bytes.substr(0, bytes.size() * static_cast<size_t>(*switches.partial) / 100));
            return failCode;
        case simcommon::ProgressOutcome::Complete:
            break;
    }
    if (!Omits(position) && !WriteFileReplacing(target, bytes)) return results.unwritable;
    ReportDone(target, what);
    return results.done;
}

bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files) {
    struct Placing {
        std::string target, fresh, aside;
        bool replaced = false;
    };
    std::vector<Placing> placing;
    bool whole = true;
    for (const auto& [target, bytes] : files) {
        placing.push_back({target, target + ".new", target + ".old"});
        if (!WriteFileReplacing(placing.back().fresh, bytes)) {
            whole = false;
            break;
        }
    }
    size_t placed = 0;
    for (; whole && placed < placing.size(); ++placed) {
        Placing& p = placing[placed];
        const DWORD attributes = ::GetFileAttributesA(p.target.c_str());
        p.replaced = attributes != INVALID_FILE_ATTRIBUTES;
        whole = !(p.replaced && (attributes & FILE_ATTRIBUTE_DIRECTORY)) &&
                (!p.replaced || ::MoveFileExA(p.target.c_str(), p.aside.c_str(), MOVEFILE_REPLACE_EXISTING));
        if (whole && !::MoveFileExA(p.fresh.c_str(), p.target.c_str(), 0)) {
            if (p.replaced) ::MoveFileExA(p.aside.c_str(), p.target.c_str(), 0);
            whole = false;
        }
        if (!whole) break;
    }
    // Given up: the names already taken go back to what they held.
    for (size_t i = 0; !whole && i < placed; ++i) {
        ::DeleteFileA(placing[i].target.c_str());
        if (placing[i].replaced) ::MoveFileExA(placing[i].aside.c_str(), placing[i].target.c_str(), 0);
    }
    for (const Placing& p : placing) {
        ::DeleteFileA(p.fresh.c_str());
        if (whole) ::DeleteFileA(p.aside.c_str());
    }
    return whole;
}

bool Omits(int argumentPosition) {
    return CurrentSwitches().Omits(std::to_string(argumentPosition));
}
bool Omits(const char* output) { return CurrentSwitches().Omits(output); }

}  // namespace quorsim
