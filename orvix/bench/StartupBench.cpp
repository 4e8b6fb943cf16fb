// Times a start of Orvix up to its wizard on screen against two programs that
// only show an empty dialog: one bare, and one that imports the same system
// libraries as Orvix and initialises the common controls and OLE as Orvix does
// (EmptyDialog.cpp). Each is timed until its first window is visible; the
// three are started in turn, several rounds, in the same run:
//   orvix_ms, empty_ms, same_libraries_ms: the best of each (what a start costs
//     when nothing else on the machine gets in the way), and their medians;
//   ratio_start_to_wizard: the best of Orvix over the best of the bare program;
//   ratio_to_same_libraries: the best of Orvix over the best of the one with
//     Orvix's libraries, i.e. what Orvix's own start-up adds to what the
//     platform costs it.
// The run stops, saying why, when the second yardstick no longer imports the
// same system libraries as Orvix.
// startup_bench [rounds]: run in the programs' folder (the simulated printer
// DLL beside Orvix), inside a Wine session; no Orvix may be running.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kWizard[] = "Orvix passo-a-passo";
const char kEmpty[] = "Vazio";
const int kExitWizard = 2023;  // "Sair do passo-a-passo"
const DWORD kTimeoutMs = 60000;
const char kOrvix[] = "orvix.exe";
const char kEmptyProgram[] = "empty_dialog.exe";
const char kSameLibrariesProgram[] = "same_libraries_dialog.exe";

// Milliseconds from the start of `program` until its window with that caption
// is visible; negative when it never came.
double UntilVisible(const testsupport::Program& program, const std::string& caption, Clock::time_point start) {
    while (!program.HasWindow(caption)) {
        if (program.WaitForExit(1) != -1 || Clock::now() - start > std::chrono::milliseconds(kTimeoutMs)) return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto start = Clock::now();
    while (!condition()) {
        if (Clock::now() - start > std::chrono::milliseconds(kTimeoutMs)) return false;
        ::Sleep(5);
    }
    return true;
}

double StartOrvix() {
    const auto start = Clock::now();
    testsupport::Program orvix(kOrvix);
    const double ms = UntilVisible(orvix, kWizard, start);
    if (ms < 0) return ms;
    HWND wizard = orvix.WaitForWindow(kWizard);
    HWND frame = orvix.WaitForWindow("Orvix");
    testsupport::PressButton(wizard, kExitWizard);
    if (!WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; })) return -1;
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    return orvix.WaitForExit(kTimeoutMs) == 0 ? ms : -1;
}

double StartEmpty(const char* programName) {
    const auto start = Clock::now();
    testsupport::Program empty(programName);
    const double ms = UntilVisible(empty, kEmpty, start);
    if (ms < 0) return ms;
    ::PostMessageA(empty.WaitForWindow(kEmpty), WM_COMMAND, IDCANCEL, 0);
    return empty.WaitForExit(kTimeoutMs) == 0 ? ms : -1;
}

// The names, in lower case, of the libraries an executable of this build
// imports at load time; empty when the file cannot be read as one.
std::set<std::string> ImportedLibraries(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    const auto fits = [&image](size_t offset, size_t size) {
        return offset <= image.size() && size <= image.size() - offset;
    };
    if (!fits(0, sizeof(IMAGE_DOS_HEADER))) return names;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    const size_t ntOffset = static_cast<size_t>(dos->e_lfanew);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || !fits(ntOffset, sizeof(IMAGE_NT_HEADERS))) return names;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + ntOffset);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return names;
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const size_t sectionsOffset = static_cast<size_t>(reinterpret_cast<const char*>(sections) - image.data());
    const WORD sectionCount = nt->FileHeader.NumberOfSections;
    if (!fits(sectionsOffset, sectionCount * sizeof(IMAGE_SECTION_HEADER))) return names;
    // A relative address of the loaded image as an offset in the file; 0 when it lies in no section.
    const auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < sectionCount; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (size_t at = fileOffset(imports.VirtualAddress); at && fits(at, sizeof(IMAGE_IMPORT_DESCRIPTOR));
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.data() + at);
        if (!entry->Name) break;
        const size_t nameAt = fileOffset(entry->Name);
        if (!nameAt) break;
        std::string name(image.data() + nameAt, ::strnlen(image.data() + nameAt, image.size() - nameAt));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(name);
    }
    return names;
}

// Whether the second yardstick still imports what Orvix imports; says the difference when not.
bool SameLibraries() {
    const std::set<std::string> orvix = ImportedLibraries(kOrvix), yardstick = ImportedLibraries(kSameLibrariesProgram);
    if (!orvix.empty() && orvix == yardstick) return true;
    std::fprintf(stderr, "%s and %s must import the same system libraries:\n", kOrvix, kSameLibrariesProgram);
    for (const auto& [names, other, program] : {std::make_tuple(&orvix, &yardstick, kOrvix),
                                                std::make_tuple(&yardstick, &orvix, kSameLibrariesProgram)}) {
        for (const std::string& name : *names)
            if (!other->count(name)) std::fprintf(stderr, "  only %s imports %s\n", program, name.c_str());
    }
    return false;
}

double Best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Contender {
    const char* name;
    std::function<double()> start;
    std::vector<double> times;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (!SameLibraries()) return 1;
    Contender contenders[] = {{"orvix", StartOrvix, {}},
                              {"empty", [] { return StartEmpty(kEmptyProgram); }, {}},
                              {"same_libraries", [] { return StartEmpty(kSameLibrariesProgram); }, {}}};
    // The first start of each loads the files into the system's cache, as for every start after it.
    for (Contender& contender : contenders) {
        if (contender.start() < 0) {
            std::fprintf(stderr, "%s did not show its window or did not end cleanly\n", contender.name);
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (Contender& contender : contenders) {
            contender.times.push_back(contender.start());
            if (contender.times.back() < 0) {
                std::fprintf(stderr, "round %d: %s did not show its window or did not end cleanly\n", round + 1,
                             contender.name);
                return 1;
            }
        }
    }
    std::printf("rounds=%d", rounds);
    for (const Contender& contender : contenders) std::printf(" %s_ms=%.1f", contender.name, Best(contender.times));
    for (const Contender& contender : contenders)
        std::printf(" median_%s_ms=%.1f", contender.name, Median(contender.times));
    const double orvix = Best(contenders[0].times);
    std::printf("\nratio_start_to_wizard=%.2f\nratio_to_same_libraries=%.2f\n", orvix / Best(contenders[1].times),
                orvix / Best(contenders[2].times));
    return 0;
}
