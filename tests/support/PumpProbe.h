#pragma once
// How well an interface thread keeps up with its messages while it waits: a
// second thread posts a probe message to a window of the interface thread
// every 10 ms, and the interface thread notes when it handles each one. The
// same probe runs against the bare message loop for the same time, so that
// what the probe and the platform cost is told apart from what the wait costs.
// Used by the wait-box benchmarks, run by hand.
#include <windows.h>

#include <functional>

namespace testsupport {

struct PumpFigures {
    double durationMs = 0;
    // The longest time between two probes handled on the interface thread.
    double maxPumpLatencyMs = 0;
    // CPU time over the duration: the interface thread's, and the whole process's
    // (other threads of the wait: the worker, a poller, an animation).
    double uiCpuPercent = 0;
    double processCpuPercent = 0;
};

class PumpProbe {
public:
    // On the interface thread: its probe window, and the thread that posts to it.
    PumpProbe();
    ~PumpProbe();
    PumpProbe(const PumpProbe&) = delete;
    PumpProbe& operator=(const PumpProbe&) = delete;

    // Runs `wait` on the interface thread, measured.
    PumpFigures Measure(const std::function<void()>& wait);
    // The bare message loop for that long, measured.
    PumpFigures MeasureIdle(double durationMs);
    // `rounds` times: `wait`, then the bare loop for as long. Each figure is
    // the best of the rounds (the first includes what a first wait costs more:
    // fonts, classes, files not yet in the cache).
    struct Rounds {
        PumpFigures wait, idle;
    };
    Rounds MeasureRounds(int rounds, const std::function<void()>& wait);

private:
    static LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Poster(void* self);

    HWND window_ = nullptr;
    HANDLE interfaceThread_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE poster_ = nullptr;
};

// One line: "mode=<mode>" and the wait's figures against the idle loop's:
// ui_cpu_percent, idle_ui_cpu_percent, wait_ui_cpu_points (their difference),
// max_pump_latency_ms (with idle_max_pump_latency_ms), and the same for the
// whole process.
void PrintWaitFigures(const char* mode, const PumpProbe::Rounds& figures);

}  // namespace testsupport
