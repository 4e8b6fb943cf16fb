// Times a start of Orvix up to its wizard on screen against a start of a
// program that only shows an empty dialog, each until its first window is
// visible; the two are started alternately, several rounds, in the same run:
//   orvix_ms, empty_ms: the best of each (what a start costs when nothing
//     else on the machine gets in the way), and their medians;
//   ratio_start_to_wizard: the best of Orvix over the best of the empty program.
// startup_bench [rounds]: run in the programs' folder (the simulated printer
// DLL beside Orvix), inside a Wine session; no Orvix may be running.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kWizard[] = "Orvix passo-a-passo";
const char kEmpty[] = "Vazio";
const int kExitWizard = 2023;  // "Sair do passo-a-passo"
const DWORD kTimeoutMs = 60000;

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
    testsupport::Program orvix("orvix.exe");
    const double ms = UntilVisible(orvix, kWizard, start);
    if (ms < 0) return ms;
    HWND wizard = orvix.WaitForWindow(kWizard);
    HWND frame = orvix.WaitForWindow("Orvix");
    testsupport::PressButton(wizard, kExitWizard);
    if (!WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; })) return -1;
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    return orvix.WaitForExit(kTimeoutMs) == 0 ? ms : -1;
}

double StartEmpty() {
    const auto start = Clock::now();
    testsupport::Program empty("empty_dialog.exe");
    const double ms = UntilVisible(empty, kEmpty, start);
    if (ms < 0) return ms;
    ::PostMessageA(empty.WaitForWindow(kEmpty), WM_COMMAND, IDCANCEL, 0);
    return empty.WaitForExit(kTimeoutMs) == 0 ? ms : -1;
}

double Best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // The first start of each loads the files into the system's cache, as for every start after it.
    if (StartOrvix() < 0 || StartEmpty() < 0) {
        std::fprintf(stderr, "a program did not show its window or did not end cleanly\n");
        return 1;
    }
    std::vector<double> orvix, empty;
    for (int round = 0; round < rounds; ++round) {
        orvix.push_back(StartOrvix());
        empty.push_back(StartEmpty());
        if (orvix.back() < 0 || empty.back() < 0) {
            std::fprintf(stderr, "round %d: a program did not show its window or did not end cleanly\n", round + 1);
            return 1;
        }
    }
    std::printf("rounds=%d orvix_ms=%.1f empty_ms=%.1f median_orvix_ms=%.1f median_empty_ms=%.1f\n", rounds,
                Best(orvix), Best(empty), Median(orvix), Median(empty));
    std::printf("ratio_start_to_wizard=%.2f\n", Best(orvix) / Best(empty));
    return 0;
}
