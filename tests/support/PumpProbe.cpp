#include "PumpProbe.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace testsupport {
namespace {

const char kProbeClass[] = "PumpProbeWindow";
const UINT kProbeMessage = WM_APP + 0x50;
const DWORD kProbeIntervalMs = 10;

// Written on the interface thread only.
struct Gaps {
    LARGE_INTEGER frequency{};
    double lastMs = 0;
    double longestMs = 0;
    bool measuring = false;
} g_gaps;

double Now() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(g_gaps.frequency.QuadPart);
}

double Milliseconds(const FILETIME& kernel, const FILETIME& user) {
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(user);
}

double ThreadCpuMs(HANDLE thread) {
    FILETIME created, ended, kernel, user;
    return ::GetThreadTimes(thread, &created, &ended, &kernel, &user) ? Milliseconds(kernel, user) : 0;
}

double ProcessCpuMs() {
    FILETIME created, ended, kernel, user;
    return ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user) ? Milliseconds(kernel, user)
                                                                                      : 0;
}

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0; }

}  // namespace

PumpProbe::PumpProbe() {
    ::QueryPerformanceFrequency(&g_gaps.frequency);
    WNDCLASSA probeClass = {};
    probeClass.lpfnWndProc = &PumpProbe::ProbeProc;
    probeClass.hInstance = ::GetModuleHandleA(nullptr);
    probeClass.lpszClassName = kProbeClass;
    ::RegisterClassA(&probeClass);
    window_ =
        ::CreateWindowExA(0, kProbeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, probeClass.hInstance, nullptr);
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &interfaceThread_, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    stop_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    poster_ = ::CreateThread(nullptr, 0, &PumpProbe::Poster, this, 0, nullptr);
}

PumpProbe::~PumpProbe() {
    ::SetEvent(stop_);
    if (poster_) {
        ::WaitForSingleObject(poster_, INFINITE);
        ::CloseHandle(poster_);
    }
    ::CloseHandle(stop_);
    ::CloseHandle(interfaceThread_);
    ::DestroyWindow(window_);
}

DWORD WINAPI PumpProbe::Poster(void* self) {
    auto* probe = static_cast<PumpProbe*>(self);
    while (::WaitForSingleObject(probe->stop_, kProbeIntervalMs) == WAIT_TIMEOUT)
        ::PostMessageA(probe->window_, kProbeMessage, 0, 0);
    return 0;
}

LRESULT CALLBACK PumpProbe::ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kProbeMessage) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    const double now = Now();
    if (g_gaps.measuring && now - g_gaps.lastMs > g_gaps.longestMs)
        g_gaps.longestMs = now - g_gaps.lastMs;
    g_gaps.lastMs = now;
    return 0;
}

PumpFigures PumpProbe::Measure(const std::function<void()>& wait) {
    // From the start: a wait that is slow to show its box keeps the probes waiting too.
    const double start = Now();
    g_gaps.longestMs = 0;
    g_gaps.lastMs = start;
    g_gaps.measuring = true;
    const double uiStart = ThreadCpuMs(interfaceThread_), processStart = ProcessCpuMs();
    wait();
    const double end = Now();
    const double ui = ThreadCpuMs(interfaceThread_) - uiStart, process = ProcessCpuMs() - processStart;
    g_gaps.measuring = false;
    PumpFigures figures;
    figures.durationMs = end - start;
    // Up to the end too: a wait that is slow to close its box.
    figures.maxPumpLatencyMs = std::max(g_gaps.longestMs, end - g_gaps.lastMs);
    figures.uiCpuPercent = Percent(ui, figures.durationMs);
    figures.processCpuPercent = Percent(process, figures.durationMs);
    return figures;
}

PumpFigures PumpProbe::MeasureIdle(double durationMs) {
    return Measure([durationMs] {
        const double end = Now() + durationMs;
        for (double now = Now(); now < end; now = Now()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now) + 1, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    });
}

PumpProbe::Rounds PumpProbe::MeasureRounds(int rounds, const std::function<void()>& wait) {
    Rounds best;
    for (int round = 0; round < rounds; ++round) {
        const PumpFigures waited = Measure(wait), idle = MeasureIdle(waited.durationMs);
        for (auto [into, from] : {std::make_pair(&best.wait, &waited), std::make_pair(&best.idle, &idle)}) {
            const auto keep = [round](double& kept, double value) { kept = round ? std::min(kept, value) : value; };
            keep(into->durationMs, from->durationMs);
            keep(into->maxPumpLatencyMs, from->maxPumpLatencyMs);
            keep(into->uiCpuPercent, from->uiCpuPercent);
            keep(into->processCpuPercent, from->processCpuPercent);
        }
    }
    return best;
}

void PrintWaitFigures(const char* mode, const PumpProbe::Rounds& figures) {
    const PumpFigures &wait = figures.wait, &idle = figures.idle;
    std::printf(
        "mode=%s duration_ms=%.0f ui_cpu_percent=%.2f idle_ui_cpu_percent=%.2f wait_ui_cpu_points=%.2f "
        "max_pump_latency_ms=%.1f idle_max_pump_latency_ms=%.1f process_cpu_percent=%.2f "
        "idle_process_cpu_percent=%.2f\n",
        mode, wait.durationMs, wait.uiCpuPercent, idle.uiCpuPercent, wait.uiCpuPercent - idle.uiCpuPercent,
        wait.maxPumpLatencyMs, idle.maxPumpLatencyMs, wait.processCpuPercent, idle.processCpuPercent);
    std::fflush(stdout);
}

}  // namespace testsupport
