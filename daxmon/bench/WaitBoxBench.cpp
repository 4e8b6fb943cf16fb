// waitbox_bench: a 10-second simulated fiscal-memory download through the
// wait box, as the program runs it, while another thread posts a probe
// message to the interface every 10 ms. Prints the longest gap between two
// messages handled on the interface thread during the call
// (max_pump_latency_ms) and the interface thread's CPU time over the call
// (ui_cpu_percent). Run by hand from the programs' folder:
//   tools/wine-session.sh build/x86_64/wineprefix tools/wine-exec build/x86_64/bin/waitbox_bench.exe
#include <windows.h>

#include <forms/Forms.h>

#include <QuorvaneSimControl.h>
#include <TestFiles.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "UnitFunctionsUtils.h"
#include "Aguarde.h"

namespace {

const char kSonda[] = "WaitBoxBenchProbe";
const DWORD kIntervaloSondaMs = 10;
const int kDownloadMs = 10000;

// Times, on the interface thread, every probe it handles.
struct TMedida {
    LARGE_INTEGER frequencia{};
    LARGE_INTEGER ultima{};
    double maiorMs = 0;
    bool medindo = false;
} g_medida;

LRESULT CALLBACK Sonda(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_APP) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    LARGE_INTEGER agora;
    ::QueryPerformanceCounter(&agora);
    if (g_medida.medindo && g_medida.ultima.QuadPart) {
        const double ms = 1000.0 * static_cast<double>(agora.QuadPart - g_medida.ultima.QuadPart) /
                          static_cast<double>(g_medida.frequencia.QuadPart);
        if (ms > g_medida.maiorMs) g_medida.maiorMs = ms;
    }
    g_medida.ultima = agora;
    return 0;
}

double TempoCpuMs(HANDLE thread) {
    FILETIME criado, fim, kernel, usuario;
    ::GetThreadTimes(thread, &criado, &fim, &kernel, &usuario);
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(usuario);
}

}  // namespace

int main() {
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

    WNDCLASSA classe = {};
    classe.lpfnWndProc = &Sonda;
    classe.hInstance = ::GetModuleHandleA(nullptr);
    classe.lpszClassName = kSonda;
    ::RegisterClassA(&classe);
    HWND sonda = ::CreateWindowExA(0, kSonda, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, classe.hInstance, nullptr);
    ::QueryPerformanceFrequency(&g_medida.frequencia);
    std::atomic<bool> sondando{true};
    std::thread sondador([&] {
        while (sondando) {
            ::PostMessageA(sonda, WM_APP, 0, 0);
            ::Sleep(kIntervaloSondaMs);
        }
    });

    HANDLE interface = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &interface, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    const std::string alvo = pasta.File("memoria.mf");
    const DWORD inicio = ::GetTickCount();
    const double cpuInicio = TempoCpuMs(interface);
    g_medida.medindo = true;
    const int retorno = TAguarde(pasta.Path() + "\\").Executa([&] { return ChamaDLL(Quorvane_FI_DownloadMF, alvo); });
    g_medida.medindo = false;
    const double cpuMs = TempoCpuMs(interface) - cpuInicio;
    const DWORD duracao = ::GetTickCount() - inicio;
    sondando = false;
    sondador.join();
    ::CloseHandle(interface);
    ::DeleteFileA(ini.c_str());

    std::printf("result=%d\n", retorno);
    std::printf("duration_ms=%lu\n", static_cast<unsigned long>(duracao));
    std::printf("max_pump_latency_ms=%.1f\n", g_medida.maiorMs);
    std::printf("ui_cpu_percent=%.2f\n", duracao ? 100.0 * cpuMs / duracao : 0.0);
    return retorno == kQuorfiOk ? 0 : 1;
}
