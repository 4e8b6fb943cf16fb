#include "SimSwitches.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace simcommon {

bool ExportSwitches::Omits(const std::string& output) const {
    for (const std::string& item : omit)
        if (item == "*" || Lower(item) == Lower(output)) return true;
    return false;
}

bool ExportSwitches::FailsOn(int callNumber) const {
    return std::find(failOn.begin(), failOn.end(), callNumber) != failOn.end();
}

void Controls::Add(const std::string& text) {
    std::string normalised = text;
    std::replace(normalised.begin(), normalised.end(), ';', '\n');
    for (const std::string& raw : SplitLines(normalised)) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string left = Trim(line.substr(0, equals));
        const size_t dot = left.find('.');
        if (dot == std::string::npos || dot == 0) continue;
        entries_.push_back(
            {Lower(left.substr(0, dot)), left.substr(dot + 1), Trim(line.substr(equals + 1))});
    }
}

ExportSwitches Controls::For(const std::string& exportName) const {
    ExportSwitches switches;
    const std::string own = Lower(exportName);
    // Every "*" line first, then the export's own lines, so the own ones win.
    for (const std::string& target : {std::string("*"), own}) {
        for (const Entry& entry : entries_) {
            if (entry.target != target) continue;
            const std::string key = Lower(entry.key);
            const std::optional<int> number = ParseInt(entry.value);
            if (key == "result") {
                switches.result = number;
            } else if (key == "fail_on") {
                switches.failOn.clear();
                for (const std::string& item : SplitList(entry.value))
                    if (const std::optional<int> n = ParseInt(item)) switches.failOn.push_back(*n);
            } else if (key == "fail_code" && number) {
                switches.failCode = *number;
            } else if (key == "delay" && number) {
                switches.delayMs = std::max(0, *number);
            } else if (key == "progress_ms" && number) {
                switches.progressMs = std::max(0, *number);
            } else if (key == "block") {
                switches.block = IsTrue(entry.value);
            } else if (key == "omit") {
                switches.omit = SplitList(entry.value);
            } else if (key == "fail_at" || key == "partial" || key == "block_at") {
                std::optional<int>& percent = key == "fail_at"   ? switches.failAt
                                              : key == "partial" ? switches.partial
                                                                 : switches.blockAt;
                percent.reset();
                if (number) percent = std::clamp(*number, 0, 100);
            }
        }
    }
    return switches;
}

std::vector<std::pair<std::string, std::string>> Controls::Of(const std::string& target) const {
    std::vector<std::pair<std::string, std::string>> lines;
    const std::string wanted = Lower(target);
    for (const Entry& entry : entries_)
        if (entry.target == wanted) lines.emplace_back(entry.key, entry.value);
    return lines;
}

std::string JournalArgument(const char* text) {
    if (!text) return "NULL";
    std::string quoted = "\"";
    // Input texts are NUL-terminated by contract; the cap only keeps a
    // runaway text from flooding the journal.
    for (size_t i = 0; text[i] != '\0' && i < 4096; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string JournalArgument(char* output) { return output ? "OUT" : "NULL"; }
std::string JournalArgument(unsigned char* output) { return output ? "OUT" : "NULL"; }
std::string JournalArgument(int* output) { return output ? "OUT" : "NULL"; }
std::string JournalArgument(int value) { return std::to_string(value); }
std::string JournalArgument(unsigned short value) { return std::to_string(value); }

std::string JoinJournalLine(const char* exportName, const std::vector<std::string>& arguments) {
    std::string line = exportName;
    line += '(';
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) line += ", ";
        line += arguments[i];
    }
    return line + ')';
}

std::optional<JournalCall> ParseJournalLine(const std::string& line) {
    const size_t open = line.find('(');
    if (open == std::string::npos || open == 0 || line.empty() || line.back() != ')')
        return std::nullopt;
    JournalCall call;
    call.name = line.substr(0, open);
    const std::string body = line.substr(open + 1, line.size() - open - 2);
    std::string current;
    bool quoted = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (quoted && c == '\\' && i + 1 < body.size()) {
            current += c;
            current += body[++i];
        } else if (c == '"') {
            quoted = !quoted;
            current += c;
        } else if (!quoted && c == ',') {
            call.args.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted) return std::nullopt;
    if (!Trim(current).empty() || !call.args.empty()) call.args.push_back(Trim(current));
    return call;
}

std::optional<std::string> JournalText(const std::string& argument) {
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i + 1 < argument.size(); ++i) {
        if (argument[i] != '\\' || i + 2 >= argument.size()) {
            text += argument[i];
        } else if (argument[i + 1] == 'x' && i + 4 < argument.size()) {
            text += static_cast<char>(std::strtol(argument.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            text += argument[++i];
        }
    }
    return text;
}

int CountJournalCalls(const std::string& journal, const std::string& exportName) {
    const std::string prefix = exportName + "(";
    int count = 0;
    for (const std::string& line : SplitLines(journal))
        if (line.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

std::string GrantLine(const std::string& exportName, Grant grant) {
    return grant == Grant::Cancel ? exportName + "=cancel" : exportName;
}

int PendingReleases(const std::string& granted, const std::string& used,
                    const std::string& exportName, Grant grant) {
    const std::string wanted = Lower(GrantLine(exportName, grant));
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : SplitLines(text))
            if (Lower(Trim(line)) == wanted) ++n;
        return n;
    };
    return count(granted) - count(used);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) out.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

namespace {

// The simulated DLL reads and appends these files from other threads and
// processes, and Windows refuses to delete a file, or to open one being
// deleted, while another handle holds it: the refusal lasts only as long as
// the DLL's short read, so the test's change is tried again until it is made.
constexpr int kFileAttempts = 2000;
constexpr auto kFileRetryPause = std::chrono::milliseconds(5);

void RemoveFile(const std::string& path) {
    for (int attempt = 0; attempt < kFileAttempts; ++attempt) {
        if (std::remove(path.c_str()) == 0 || errno == ENOENT) return;
        std::this_thread::sleep_for(kFileRetryPause);
    }
}

FILE* OpenForAppend(const std::string& path) {
    for (int attempt = 0; attempt < kFileAttempts; ++attempt) {
        if (FILE* file = std::fopen(path.c_str(), "ab")) return file;
        std::this_thread::sleep_for(kFileRetryPause);
    }
    return nullptr;
}

}  // namespace

SimFolder::SimFolder(std::string path, const SimNames& names)
    : path_(std::move(path)), names_(names) {
    while (path_.size() > 1 && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
}

std::string SimFolder::FilePath(const std::string& name) const {
#ifdef _WIN32
    return path_ + "\\" + name;
#else
    return path_ + "/" + name;
#endif
}

void SimFolder::Reset() const {
#ifdef _WIN32
    _mkdir(path_.c_str());
#else
    mkdir(path_.c_str(), 0777);
#endif
    for (const char* file : {names_.stateFile, names_.controlFile, names_.journalFile,
                             names_.releaseFile, names_.releasedFile})
        RemoveFile(FilePath(file));
}

void SimFolder::UseInThisProcess() const {
#ifdef _WIN32
    // The C runtime's _putenv_s also sets the process environment that the
    // DLL and child processes read.
    _putenv_s(names_.folderVariable, path_.c_str());
#else
    setenv(names_.folderVariable, path_.c_str(), 1);
#endif
}

void SimFolder::Append(const char* file, const std::string& line) const {
    FILE* out = OpenForAppend(FilePath(file));
    if (!out) return;
    std::fputs((line + "\r\n").c_str(), out);
    std::fclose(out);
}

void SimFolder::Set(const std::string& target, const std::string& key,
                    const std::string& value) const {
    Append(names_.controlFile, target + "." + key + "=" + value);
}

void SimFolder::ClearSwitches() const { RemoveFile(FilePath(names_.controlFile)); }

void SimFolder::Release(const std::string& exportName) const {
    Append(names_.releaseFile, GrantLine(exportName, Grant::Release));
}

void SimFolder::Cancel(const std::string& exportName) const {
    Append(names_.releaseFile, GrantLine(exportName, Grant::Cancel));
}

void SimFolder::ClearJournal() const { RemoveFile(FilePath(names_.journalFile)); }

std::vector<std::string> SimFolder::JournalLines() const {
    std::string text;
    ReadWholeFile(FilePath(names_.journalFile), text);
    return SplitLines(text);
}

std::vector<JournalCall> SimFolder::Journal() const {
    std::vector<JournalCall> calls;
    for (const std::string& line : JournalLines())
        if (std::optional<JournalCall> call = ParseJournalLine(line)) calls.push_back(*call);
    return calls;
}

std::vector<JournalCall> SimFolder::CallsTo(const std::string& exportName) const {
    std::vector<JournalCall> calls;
    for (const JournalCall& call : Journal())
        if (call.name == exportName) calls.push_back(call);
    return calls;
}

}  // namespace simcommon
