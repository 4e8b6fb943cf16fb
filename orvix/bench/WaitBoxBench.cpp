// orvix_waitbox_bench [rounds]: a 10-second call into the simulated printer
// DLL on a worker while the interface waits in the wait box (CProgressDlg), as
// the printer-state, print and console commands wait, with a probe message
// posted to the interface every 10 ms; then the same probe against the bare
// message loop for as long; several rounds (3 unless told). Prints, best of
// the rounds, the interface thread's CPU share over the wait
// (ui_cpu_percent), over the bare loop (idle_ui_cpu_percent), their difference
// (wait_ui_cpu_points) and the longest gap between two probes handled
// (max_pump_latency_ms); the whole process's CPU share beside them
// (PumpProbe.h). Run by hand from the programs' folder, inside a Wine session:
//   tools/wine-session.sh build/x86_64/wineprefix tools/wine-exec build/x86_64/bin/orvix_waitbox_bench.exe
#include <windows.h>

#include <commctrl.h>

#include <PumpProbe.h>
#include <SimControl.h>
#include <TestFiles.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PrinterDll.h"
#include "ProgressDlg.h"

namespace {

const char kCall[] = "TIREL_Obter_Estado_Impressora";
const int kCallMs = 10000;
const size_t kStatusBuffer = 32;

struct StatusJob {
    int nResult = 1;  // preset failure
    char szStatus[kStatusBuffer] = {};
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The box's bar, as the program registers it at start.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    testsupport::TempFolder simFolder("orvix-waitbox-bench-sim");
    tirelsim::SimFolder sim(simFolder.Path());
    sim.Reset();
    sim.UseInThisProcess();
    sim.Set(kCall, "delay", std::to_string(kCallMs));
    if (!LoadPrinterDll()) {
        std::fprintf(stderr, "InterfaceTirel.dll cannot be loaded from the programs' folder\n");
        return 1;
    }
    // The port is opened around the work, as the printer-state dialog does.
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() != 0) {
        std::fprintf(stderr, "the simulated printer's port cannot be opened\n");
        return 1;
    }
    int failures = 0;
    testsupport::PumpProbe probe;
    const auto figures = probe.MeasureRounds(rounds, [&failures] {
        const StatusJob job = RunJobInWaitBox(
            StatusJob{}, [](StatusJob& j) { j.nResult = g_Printer.TIREL_Obter_Estado_Impressora(j.szStatus); });
        if (job.nResult != 0) {
            std::fprintf(stderr, "%s returned %d\n", kCall, job.nResult);
            ++failures;
        }
    });
    testsupport::PrintWaitFigures("bar", figures);
    g_Printer.TIREL_Serial_Fechar_Porta();
    ReleasePrinterDll();
    return failures ? 1 : 0;
}
