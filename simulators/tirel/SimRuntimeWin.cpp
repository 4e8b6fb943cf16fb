// The Win32 side of the simulated InterfaceTirel.dll: the 198 exports, each
// journalled and run under its switches, and the state folder with its lock.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

#include "InterfaceTirel.h"
#include "SimRuntime.h"
#include "TirelImpl.h"
#include "TirelText.h"

namespace tirelsim {

namespace {

std::atomic<bool> g_portOpen{false};

struct CallContext {
    ExportSwitches switches;
    int paramCode = kParamOk;
    int paramField = 0;
};

thread_local CallContext* t_call = nullptr;

// The printer state and the journal are shared by every process using the
// folder; a named mutex per folder serialises their readers and writers.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        char name[64];
        std::snprintf(name, sizeof(name), "Local\\TirelSim_%08X",
                      static_cast<unsigned>(Fnv1a(Upper(folder))));
        mutex_ = ::CreateMutexA(nullptr, FALSE, name);
        // An abandoned mutex still hands over ownership.
        if (mutex_) ::WaitForSingleObject(mutex_, INFINITE);
    }
    ~FolderLock() {
        if (!mutex_) return;
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    HANDLE mutex_ = nullptr;
};

std::string Environment(const char* name) {
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::string();
    std::string value(size, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
}

std::string ModuleFolder() {
    static const char anchor = 0;
    HMODULE self = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        &anchor, &self);
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(self, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

std::string InFolder(const std::string& folder, const char* file) { return folder + "\\" + file; }

void AppendLine(const std::string& path, const std::string& line) {
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return;
    std::fputs((line + "\r\n").c_str(), file);
    std::fclose(file);
}

Controls LoadControls(const std::string& folder) {
    Controls controls;
    controls.Add(Environment(kControlVariable));
    std::string text;
    if (ReadWholeFile(InFolder(folder, kControlFile), text)) controls.Add(text);
    return controls;
}

void WaitForRelease(const std::string& folder, const char* name) {
    for (;;) {
        {
            FolderLock lock(folder);
            std::string granted, used;
            ReadWholeFile(InFolder(folder, kReleaseFile), granted);
            ReadWholeFile(InFolder(folder, kReleasedFile), used);
            if (PendingReleases(granted, used, name) > 0) {
                AppendLine(InFolder(folder, kReleasedFile), name);
                return;
            }
        }
        if (!LoadControls(folder).For(name).block) return;
        ::Sleep(20);
    }
}

// The status queries report the last command; they must not become it.
bool ReportsLastCommand(const char* name) {
    return std::string(name) == "TIREL_Obter_Estado_Impressora" ||
           std::string(name) == "TIREL_Obter_Mensagem_Erro";
}

class ScopedCall {
public:
    explicit ScopedCall(CallContext* call) : previous_(t_call) { t_call = call; }
    ~ScopedCall() { t_call = previous_; }
    ScopedCall(const ScopedCall&) = delete;
    ScopedCall& operator=(const ScopedCall&) = delete;

private:
    CallContext* previous_;
};

int Dispatch(const char* name, const std::function<std::string()>& journalLine,
             const std::function<int()>& body) noexcept {
    try {
        const std::string folder = StateFolder();
        CallContext call;
        ScopedCall scoped(&call);
        int callNumber = 0;
        {
            FolderLock lock(folder);
            const std::string journalPath = InFolder(folder, kJournalFile);
            AppendLine(journalPath, journalLine());
            std::string journal;
            ReadWholeFile(journalPath, journal);
            callNumber = CountJournalCalls(journal, name);
        }
        call.switches = LoadControls(folder).For(name);
        if (call.switches.delayMs > 0) ::Sleep(static_cast<DWORD>(call.switches.delayMs));
        if (call.switches.block) {
            WaitForRelease(folder, name);
            // A test may change the switches while the call waits.
            call.switches = LoadControls(folder).For(name);
        }
        int result;
        if (call.switches.result)
            result = *call.switches.result;
        else if (call.switches.FailsOn(callNumber))
            result = call.switches.failCode;
        else
            result = body();
        if (!ReportsLastCommand(name)) {
            WithState([&](PrinterState& state, const Hardware&) {
                state.lastResult = result;
                state.lastParam = call.paramCode;
                state.lastField = call.paramField;
                state.lastCommand = name;
                return kTirelOk;
            });
        }
        return result;
    } catch (...) {
        return kTirelErrInternal;
    }
}

// Builds the journal line of an export from its arguments.
struct JournalOf {
    const char* name;
    template <typename... T>
    std::string operator()(T... arguments) const {
        return JournalLine(name, arguments...);
    }
};

}  // namespace

std::string StateFolder() {
    const std::string configured = Environment(kFolderVariable);
    if (configured.empty()) return ModuleFolder();
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(configured.c_str(), MAX_PATH, full, nullptr);
    std::string folder = length > 0 && length < MAX_PATH ? std::string(full, length) : configured;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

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
    const int result = fn(state, HardwareOf(state, controls.Printer()));
    const std::string after = SerializeState(state);
    if (after != before) WriteFileReplacing(path, after);
    return result;
}

bool PortOpen() { return g_portOpen.load(); }
void SetPortOpen(bool open) { g_portOpen.store(open); }

const ExportSwitches& CurrentSwitches() {
    static const ExportSwitches none;
    return t_call ? t_call->switches : none;
}

void ReportParam(int code, int field) {
    if (!t_call) return;
    t_call->paramCode = code;
    t_call->paramField = field;
}

void Pause(int milliseconds) {
    if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed &&
        ::MoveFileExA(temporary.c_str(), path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return true;
    ::DeleteFileA(temporary.c_str());
    return false;
}

bool ReadFileLimited(const std::string& path, size_t limit, std::string& bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeHigh != 0 ||
        data.nFileSizeLow > limit)
        return false;
    return ReadWholeFile(path, bytes);
}

bool FileExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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
