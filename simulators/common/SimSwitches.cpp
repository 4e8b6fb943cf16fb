#include "SimControl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace tirelsim {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<int> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = Trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

bool IsTrue(const std::string& value) { return value == "1" || Lower(value) == "true"; }

}  // namespace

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
            const std::optional<int> number = Number(entry.value);
            if (key == "result") {
                switches.result = number;
            } else if (key == "fail_on") {
                switches.failOn.clear();
                for (const std::string& item : SplitList(entry.value))
                    if (const std::optional<int> n = Number(item)) switches.failOn.push_back(*n);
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
            }
        }
    }
    return switches;
}

PrinterSwitches Controls::Printer() const {
    PrinterSwitches printer;
    for (const Entry& entry : entries_) {
        if (entry.target != "printer") continue;
        const std::string key = Lower(entry.key);
        if (key == "port")
            printer.port = Number(entry.value);
        else if (key == "speed")
            printer.speed = Number(entry.value);
        else if (key == "connected")
            printer.connected = IsTrue(entry.value);
        else if (key == "zqrvx")
            printer.zqrvx = IsTrue(entry.value);
        else if (key == "national_code")
            printer.nationalCode = entry.value;
        else if (key == "status")
            printer.status = entry.value;
    }
    return printer;
}

std::vector<std::pair<std::string, std::string>> Controls::StateSeeds() const {
    std::vector<std::pair<std::string, std::string>> seeds;
    for (const Entry& entry : entries_)
        if (entry.target == "state") seeds.emplace_back(entry.key, entry.value);
    return seeds;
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

int PendingReleases(const std::string& granted, const std::string& used,
                    const std::string& exportName) {
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : SplitLines(text))
            if (Lower(Trim(line)) == Lower(exportName)) ++n;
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

SimFolder::SimFolder(std::string path) : path_(std::move(path)) {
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
    for (const char* file : {kStateFile, kControlFile, kJournalFile, kReleaseFile, kReleasedFile})
        std::remove(FilePath(file).c_str());
}

void SimFolder::UseInThisProcess() const {
#ifdef _WIN32
    // The C runtime's _putenv_s also sets the process environment that the
    // DLL and child processes read.
    _putenv_s(kFolderVariable, path_.c_str());
#else
    setenv(kFolderVariable, path_.c_str(), 1);
#endif
}

void SimFolder::Append(const char* file, const std::string& line) const {
    FILE* out = std::fopen(FilePath(file).c_str(), "ab");
    if (!out) return;
    std::fputs((line + "\r\n").c_str(), out);
    std::fclose(out);
}

void SimFolder::Set(const std::string& target, const std::string& key,
                    const std::string& value) const {
    Append(kControlFile, target + "." + key + "=" + value);
}

void SimFolder::ClearSwitches() const { std::remove(FilePath(kControlFile).c_str()); }

void SimFolder::Release(const std::string& exportName) const { Append(kReleaseFile, exportName); }

void SimFolder::ClearJournal() const { std::remove(FilePath(kJournalFile).c_str()); }

std::vector<std::string> SimFolder::JournalLines() const {
    std::string text;
    ReadWholeFile(FilePath(kJournalFile), text);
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

}  // namespace tirelsim
