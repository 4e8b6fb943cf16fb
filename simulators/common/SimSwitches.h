// Switches and call journal of the simulated printer DLLs, shared by every
// simulator and by the tests that drive them. Each simulator names its own
// files and variables (SimNames) and documents its switches in its own header.
//
// Switch lines are "<target>.<switch>=<value>"; blank lines and lines starting
// with '#' are ignored. Targets are export names or "*" (case-insensitive) and
// the simulator's own targets ("printer", "state"). The per-export switches:
//   result=N         the call does nothing else and returns N
//   fail_on=N[,M..]  the N-th call of that export since the journal was cleared
//                    does nothing else and returns fail_code
//   fail_code=N      result of fail_on (each simulator has its default)
//   delay=MS         sleeps MS milliseconds before doing anything
//   progress_ms=MS   exports that report progress spread it over MS (default 200)
//   block=1          waits until a release is granted for the export or the switch is
//                    removed; a cancel makes it return fail_code without doing anything
//   omit=LIST        the call succeeds but leaves the listed outputs out
//   fail_at=P        a long export (reading, dump, download, split) shows its
//                    progress up to P percent, then writes nothing and returns fail_code
//   partial=P        a long export writes the first P percent of its first output
//                    straight to that output's name, then returns fail_code
//   block_at=P       a long export's progress stops at P percent until a release is
//                    granted (it then goes on) or a cancel (it then writes nothing and
//                    returns fail_code); SimProgress.h tells how these four act together
//
// Journal lines look like Name("text", NULL, OUT, 12): texts quoted with the
// escapes \" \\ and \xHH (bytes below 0x20); NULL is a null pointer; OUT is a
// non-null output pointer; numbers are decimal.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimText.h"

namespace simcommon {

constexpr int kDefaultProgressMs = 200;

// The files (in the state folder) and environment variables of one simulator.
struct SimNames {
    const char* stateFile;
    const char* controlFile;
    const char* journalFile;
    const char* releaseFile;   // releases granted to blocked calls
    const char* releasedFile;  // releases used up
    const char* folderVariable;
    const char* controlVariable;
};

struct ExportSwitches {
    std::optional<int> result;
    std::vector<int> failOn;
    std::optional<int> failCode;  // unset: the simulator's default
    int delayMs = 0;
    int progressMs = kDefaultProgressMs;
    bool block = false;
    std::vector<std::string> omit;
    std::optional<int> failAt;   // percent, 0 to 100
    std::optional<int> partial;  // percent, 0 to 100
    std::optional<int> blockAt;  // percent, 0 to 100

    bool Omits(const std::string& output) const;
    bool FailsOn(int callNumber) const;
};

class Controls {
public:
    // Lines separated by newlines or ';'.
    void Add(const std::string& text);
    // An export's switches: every "*" line, then its own, so its own win.
    ExportSwitches For(const std::string& exportName) const;
    // (switch, value) lines of a target that is not an export, in order.
    std::vector<std::pair<std::string, std::string>> Of(const std::string& target) const;
    std::vector<std::pair<std::string, std::string>> StateSeeds() const { return Of("state"); }

private:
    struct Entry {
        std::string target;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries_;
};

// Journal arguments, one overload per argument kind of the exports.
std::string JournalArgument(const char* text);
std::string JournalArgument(char* output);
std::string JournalArgument(unsigned char* output);
std::string JournalArgument(int* output);
std::string JournalArgument(int value);
std::string JournalArgument(unsigned short value);

std::string JoinJournalLine(const char* exportName, const std::vector<std::string>& arguments);

template <typename... T>
std::string JournalLine(const char* exportName, T... arguments) {
    return JoinJournalLine(exportName, std::vector<std::string>{JournalArgument(arguments)...});
}

struct JournalCall {
    std::string name;
    std::vector<std::string> args;  // as written: "\"text\"", NULL, OUT or a number
};

std::optional<JournalCall> ParseJournalLine(const std::string& line);
// The text of a quoted argument with its escapes undone; nullopt for anything else.
std::optional<std::string> JournalText(const std::string& argument);
int CountJournalCalls(const std::string& journal, const std::string& exportName);
// What a blocked call is granted: to go on, or to give up.
enum class Grant { Release, Cancel };
// The line of the release file that grants it (the export's name, or the name and "=cancel").
std::string GrantLine(const std::string& exportName, Grant grant);
// Grants of that kind given but not yet used for an export.
int PendingReleases(const std::string& granted, const std::string& used,
                    const std::string& exportName, Grant grant = Grant::Release);

std::vector<std::string> SplitLines(const std::string& text);
bool ReadWholeFile(const std::string& path, std::string& out);

// A state folder seen from a test.
class SimFolder {
public:
    SimFolder(std::string path, const SimNames& names);
    const std::string& Path() const { return path_; }
    std::string FilePath(const std::string& name) const;

    // Creates the folder and removes the simulator's own files: a fresh printer.
    void Reset() const;
    // The folder variable for this process and the processes it starts.
    void UseInThisProcess() const;

    void Set(const std::string& target, const std::string& key, const std::string& value) const;
    void ClearSwitches() const;
    void Release(const std::string& exportName) const;
    // Makes a blocked call of the export give up (fail_code, nothing written).
    void Cancel(const std::string& exportName) const;
    void ClearJournal() const;

    std::vector<std::string> JournalLines() const;
    std::vector<JournalCall> Journal() const;
    std::vector<JournalCall> CallsTo(const std::string& exportName) const;

private:
    void Append(const char* file, const std::string& line) const;
    std::string path_;
    SimNames names_;
};

}  // namespace simcommon
