// What a simulated DLL's Win32 layer shares with the others: the state folder
// and its lock, the switches of the call being run, the journal, and file
// writes that never leave a half-written target. SimHostWin.cpp implements it;
// this header needs no windows.h, so window-free code can call it too.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "SimProgress.h"
#include "SimSwitches.h"

namespace simcommon {

struct SimHost {
    SimNames names;
    const char* lockPrefix;  // of the named mutex that serialises one state folder
    int defaultFailCode;     // result of fail_on without fail_code
};

// The folder variable's folder (made absolute), else the DLL's own folder;
// without a final separator.
std::string StateFolder(const SimHost& host);
std::string InFolder(const std::string& folder, const char* file);
// Switches of the control variable, then of the control file (which wins).
Controls LoadControls(const SimHost& host, const std::string& folder);
std::string EnvironmentText(const char* name);

// The state and the journal are shared by every process using the folder.
class FolderLock {
public:
    FolderLock(const SimHost& host, const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    void* mutex_ = nullptr;
};

// Runs one export: journal line, delay, block, forced result or fail_on, then
// body. The call's switches are CurrentSwitches() while body runs. Exceptions
// pass to the caller, which turns them into its own internal-error code.
int RunExport(const SimHost& host, const char* name,
              const std::function<std::string()>& journalLine, const std::function<int()>& body);

// Switches of the export being run by this thread.
const ExportSwitches& CurrentSwitches();

// How a long export's progress ended under its switches (SimProgress.h).
enum class ProgressOutcome {
    Complete,  // the outputs may be written, and then the progress shows kProgressFull
    Fail,      // fail_at, or a cancel while blocked: nothing is written, fail_code is returned
    Partial,   // the first CurrentSwitches().partial percent of the first output, then fail_code
};
// Runs the export's progress in `steps` steps: shows each value (hundredths
// of a percent) through show, paced over progress_ms (when paced), waiting at block_at.
ProgressOutcome RunProgress(int steps, bool paced, const std::function<void(int)>& show);
// The name of that export; "" outside RunExport.
const char* CurrentExport();
// The journal's note of a state file that cannot be the printer's:
// "# <file>: <reason> (line <line>) in <export>", the line left out when 0,
// the export when "".
std::string StateFaultNote(const char* stateFile, size_t line, const std::string& reason,
                           const std::string& exportName);

// Builds the journal line of an export from its arguments.
struct JournalOf {
    const char* name;
    template <typename... T>
    std::string operator()(T... arguments) const {
        return JournalLine(name, arguments...);
    }
};

void Pause(int milliseconds);
void AppendLine(const std::string& path, const std::string& line);
// Writes a whole file under a temporary name and moves it over the target.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);
bool ReadFileLimited(const std::string& path, size_t limit, std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace simcommon
