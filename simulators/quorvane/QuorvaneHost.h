// What the exports of the simulated Quorvane DLLs ask of their Win32 host: the
// printer state under the folder lock, the settings file and the port, the
// switches of the call, progress lines and the file system. QuorvaneHostWin.cpp
// implements it; nothing here needs windows.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvaneModel.h"
#include "QuorvaneSimControl.h"
#include "SimHost.h"

namespace quorsim {

struct DllHost {
    simcommon::SimHost sim;
    int internalError;  // result of an unexpected fault
};
// Defined by each DLL.
extern const DllHost kThisDll;

// Runs one export under the journal and the switches (SimHost.h).
int Run(const char* name, const std::function<std::string()>& journalLine,
        const std::function<int()>& body) noexcept;

// Defines an export that runs quorsim::impl::name (impl: the DLL's namespace of
// behaviours) under Run.
#define QUORVANE_DEFINE_EXPORT(impl, name, params, args)                                        \
    extern "C" int __stdcall name params {                                                    \
        return quorsim::Run(                                                                  \
            #name, [&]() { return simcommon::JournalOf{#name} args; },                        \
            [&]() { return quorsim::impl::name args; });                                      \
    }

// Runs fn on the printer state with the state folder locked: loads it (a fresh
// printer from the defaults and the "state" seeds when there is none), runs fn
// and saves what it changed. False when the state cannot be read or saved.
bool WithState(const std::function<void(PrinterState&)>& fn);

// The settings file as the DLL last read it.
struct IniSettings {
    bool found = false;
    std::string port, protocol, path;
};
IniSettings CurrentSettings();
void SelectLocalIni();
void ReloadIni();

// Whether the printer answers on the configured port in its protocol:
// 1, or the failure code a real printer's DLL gives.
int CheckPrinter(const PrinterState& state);
// Whether the switch "database.fail" makes the database reports' build fail.
bool DatabaseBuildFails();

// The folder of a file name, with its final separator ("" for a bare name).
std::string FolderOf(const std::string& path);
// "progresso.txt" in the target's folder, one line "<what>: NN%" rewritten
// over the call's progress_ms as its switches let it go (SimProgress.h):
// how it ended. A call whose output is whole then says ReportDone: "100%".
simcommon::ProgressOutcome ReportProgress(const std::string& target, const std::string& what);
void ReportDone(const std::string& target, const std::string& what);
// A long call's output: its progress (ReportProgress), then the whole bytes on
// the target and its progress at 100%, or nothing written when the call
// leaves out its argument `position` (omit). Stopped by its switches nothing
// lands on the target, and cut short (partial) the first part of the bytes does.
struct OutputResults {
    int done;        // the output was written (or left out)
    int failed;      // stopped or cut short, when the call has no fail_code
    int unwritable;  // the target cannot be written
};
int WriteOutput(const std::string& target, int position, const std::string& what,
                const std::string& bytes, const OutputResults& results);

// Writes every file or none: each path with its bytes is written whole under
// a temporary name beside its own, then each takes its name, a file it
// replaces kept aside until all have theirs. A file that cannot be written,
// or a name that cannot be taken (a folder holds it), puts back what was
// there and leaves nothing of the call: false.
bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files);

using simcommon::CurrentSwitches;
using simcommon::FileExists;
using simcommon::ReadFileLimited;
using simcommon::WriteFileReplacing;
bool Omits(int argumentPosition);
bool Omits(const char* output);

// The largest file the DLLs read.
constexpr size_t kReadLimit = 64u << 20;

}  // namespace quorsim
