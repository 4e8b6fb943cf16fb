// waitbox_bench [rounds]: a 10-second simulated fiscal-memory download
// through the wait box, as the program runs it, in each of the box's two modes
// (progress and animation), while another thread posts a probe message to the
// interface every 10 ms; after each, the same probe against the bare message
// loop for as long; several rounds (3 unless told). Prints per mode, best of
// the rounds, the interface thread's CPU share over the call (ui_cpu_percent),
// over the bare loop (idle_ui_cpu_percent) and their difference, the wait's
// own cost (wait_ui_cpu_points), and the longest gap between two probes
// handled (max_pump_latency_ms); the whole process's CPU share beside them
// (PumpProbe.h). Run by hand from the programs' folder:
//   tools/wine-session.sh build/x86_64/wineprefix tools/wine-exec build/x86_64/bin/waitbox_bench.exe
#include <windows.h>

#include <forms/Forms.h>

#include <QuorvaneSimControl.h>
#include <PumpProbe.h>
#include <TestFiles.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Aguarde.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "UnitFunctionsUtils.h"

namespace {

const int kDownloadMs = 10000;

struct TModo {
    const char* nome;
    bool progresso;  // progress mode (the target's folder), else animation mode
};
const TModo kModos[] = {{"progress", true}, {"animation", false}};

}  // namespace

int main(int argc, char** argv) {
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Application->Initialize(::GetModuleHandleA(nullptr));
    Application->Title = "Daxmon2";
    testsupport::TempFolder pasta("waitbox-bench"), simulador("waitbox-bench-sim");
    quorsim::SimFolder sim(simulador.Path());
    sim.Reset();
    sim.UseInThisProcess();
    sim.Set("Quorvane_FI_DownloadMF", "progress_ms", std::to_string(kDownloadMs));
    // The printer answers on COM1 through the settings of the programs' folder.
    const std::string ini = PastaPrograma() + "\\quorfi32.ini";
    testsupport::WriteFileText(ini, "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\n");
    Quorvane_FI_SelecionaIniLocal();
    Quorvane_FI_ReloadINIFile();

    const std::string alvo = pasta.File("memoria.mf");
    int falhas = 0;
    testsupport::PumpProbe sonda;
    for (const TModo& modo : kModos) {
        const auto medidas = sonda.MeasureRounds(rodadas, [&] {
            const int retorno = TAguarde(modo.progresso ? pasta.Path() + "\\" : std::string())
                                    .Executa([&] { return ChamaDLL(Quorvane_FI_DownloadMF, alvo); });
            if (retorno != kQuorfiOk) {
                std::fprintf(stderr, "%s: the download returned %d\n", modo.nome, retorno);
                ++falhas;
            }
        });
        testsupport::PrintWaitFigures(modo.nome, medidas);
    }
    ::DeleteFileA(ini.c_str());
    return falhas ? 1 : 0;
}
