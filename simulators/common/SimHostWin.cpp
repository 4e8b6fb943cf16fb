// The Win32 side shared by the simulated DLLs: state folder, folder lock,
// switches, journal and blocking of each call.
#include <windows.h>

#include <cstdio>

#include "SimHost.h"

namespace simcommon {

namespace {

thread_local const ExportSwitches* t_switches = nullptr;
thread_local const char* t_export = "";

class ScopedSwitches {
public:
    ScopedSwitches(const ExportSwitches* switches, const char* name)
        : previous_(t_switches), previousName_(t_export) {
        t_switches = switches;
        t_export = name;
    }
    ~ScopedSwitches() {
        t_switches = previous_;
        t_export = previousName_;
    }
    ScopedSwitches(const ScopedSwitches&) = delete;
    ScopedSwitches& operator=(const ScopedSwitches&) = delete;

private:
    const ExportSwitches* previous_;
    const char* previousName_;
};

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

// Waits until a release or a cancel is granted for the export, or until the
// switch that blocks it is removed (which counts as a release).
Grant WaitForRelease(const SimHost& host, const std::string& folder, const char* name,
                     bool (*blocks)(const ExportSwitches&)) {
    for (;;) {
        {
            FolderLock lock(host, folder);
            std::string granted, used;
            ReadWholeFile(InFolder(folder, host.names.releaseFile), granted);
            ReadWholeFile(InFolder(folder, host.names.releasedFile), used);
            for (Grant grant : {Grant::Cancel, Grant::Release})
                if (PendingReleases(granted, used, name, grant) > 0) {
                    AppendLine(InFolder(folder, host.names.releasedFile), GrantLine(name, grant));
                    return grant;
                }
        }
        if (!blocks(LoadControls(host, folder).For(name))) return Grant::Release;
        ::Sleep(20);
    }
}

// The export this thread runs, for a wait inside its progress.
thread_local const SimHost* t_host = nullptr;

}  // namespace

std::string EnvironmentText(const char* name) {
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::string();
    std::string value(size, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
}

std::string StateFolder(const SimHost& host) {
    const std::string configured = EnvironmentText(host.names.folderVariable);
    if (configured.empty()) return ModuleFolder();
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(configured.c_str(), MAX_PATH, full, nullptr);
    std::string folder = length > 0 && length < MAX_PATH ? std::string(full, length) : configured;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

std::string InFolder(const std::string& folder, const char* file) { return folder + "\\" + file; }

Controls LoadControls(const SimHost& host, const std::string& folder) {
    Controls controls;
    controls.Add(EnvironmentText(host.names.controlVariable));
    std::string text;
    if (ReadWholeFile(InFolder(folder, host.names.controlFile), text)) controls.Add(text);
    return controls;
}

FolderLock::FolderLock(const SimHost& host, const std::string& folder) {
    char name[64];
    std::snprintf(name, sizeof(name), "Local\\%s_%08X", host.lockPrefix,
                  static_cast<unsigned>(Fnv1a(Upper(folder))));
    mutex_ = ::CreateMutexA(nullptr, FALSE, name);
    // An abandoned mutex still hands over ownership.
    if (mutex_) ::WaitForSingleObject(mutex_, INFINITE);
}

FolderLock::~FolderLock() {
    if (!mutex_) return;
    ::ReleaseMutex(mutex_);
    ::CloseHandle(mutex_);
}

int RunExport(const SimHost& host, const char* name,
              const std::function<std::string()>& journalLine, const std::function<int()>& body) {
    const std::string folder = StateFolder(host);
    int callNumber = 0;
    {
        FolderLock lock(host, folder);
        const std::string journalPath = InFolder(folder, host.names.journalFile);
        AppendLine(journalPath, journalLine());
        std::string journal;
        ReadWholeFile(journalPath, journal);
        callNumber = CountJournalCalls(journal, name);
    }
    ExportSwitches switches = LoadControls(host, folder).For(name);
    ScopedSwitches scoped(&switches, name);
    const SimHost* previousHost = t_host;
    t_host = &host;
    struct Restore {
        const SimHost* host;
        ~Restore() { t_host = host; }
    } restore{previousHost};
    if (switches.delayMs > 0) ::Sleep(static_cast<DWORD>(switches.delayMs));
    if (switches.block) {
        const Grant grant =
            WaitForRelease(host, folder, name, [](const ExportSwitches& s) { return s.block; });
        // A test may change the switches while the call waits.
        switches = LoadControls(host, folder).For(name);
        if (grant == Grant::Cancel) return switches.failCode.value_or(host.defaultFailCode);
    }
    if (switches.result) return *switches.result;
    if (switches.FailsOn(callNumber)) return switches.failCode.value_or(host.defaultFailCode);
    return body();
}

ProgressOutcome RunProgress(int steps, bool paced, const std::function<void(int)>& show) {
    const ProgressPlan plan = PlanProgress(CurrentSwitches(), steps);
    for (size_t i = 0; i < plan.shown.size(); ++i) {
        show(plan.shown[i]);
        if (paced) Pause(plan.pauseMs);
        if (static_cast<int>(i) != plan.blockAfter || !t_host) continue;
        const Grant grant =
            WaitForRelease(*t_host, StateFolder(*t_host), t_export,
                           [](const ExportSwitches& s) { return s.blockAt.has_value(); });
        if (grant == Grant::Cancel) return ProgressOutcome::Fail;
    }
    switch (plan.end) {
        case ProgressPlan::End::Fail:
            return ProgressOutcome::Fail;
        case ProgressPlan::End::Partial:
            return ProgressOutcome::Partial;
        default:
            return ProgressOutcome::Complete;
    }
}

const ExportSwitches& CurrentSwitches() {
    static const ExportSwitches none;
    return t_switches ? *t_switches : none;
}

const char* CurrentExport() { return t_export; }

std::string StateFaultNote(const char* stateFile, size_t line, const std::string& reason,
                           const std::string& exportName) {
    std::string note = std::string("# ") + stateFile + ": " + reason;
    if (line) note += " (line " + std::to_string(line) + ")";
    if (!exportName.empty()) note += " in " + exportName;
    return note;
}

void Pause(int milliseconds) {
    if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

void AppendLine(const std::string& path, const std::string& line) {
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return;
    std::fputs((line + "\r\n").c_str(), file);
    std::fclose(file);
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

}  // namespace simcommon
