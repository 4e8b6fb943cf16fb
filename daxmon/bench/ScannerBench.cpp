// scanner_bench: a 1 MB image read by the scanner window from a line of two
// pseudo-terminals, fed at 115,200 bit/s (11,520 bytes a second, paced on an
// absolute schedule, as a scanner sends) with the packets of the fiscal
// core's encoder. Prints the image bytes read per second over the line's
// byte rate (line_rate_share) and the blocks missing or wrong in the image
// at the end (packets_lost). Run by hand from the programs' folder:
//   tools/wine-session.sh build/x86_64/wineprefix tools/wine-exec build/x86_64/bin/scanner_bench.exe
#include <windows.h>

#include <forms/Forms.h>
#include <winui/MessageBoxSeam.h>

#include <MfdImage.h>
#include <ScannerPackets.h>
#include <TestFiles.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "ParDePortasTestSupport.h"
#include "UnitLeituraScanner.h"

namespace {

const size_t kTamanhoImagem = 1u << 20;
const double kBytesPorSegundo = 115200.0 / 10.0;  // 8 data bits, a start and a stop bit
// How long the window may take after the last byte before what is missing counts as lost.
const DWORD kEsperaFinalMs = 5000;

double Segundos(const LARGE_INTEGER& de, const LARGE_INTEGER& ate, const LARGE_INTEGER& frequencia) {
    return static_cast<double>(ate.QuadPart - de.QuadPart) / static_cast<double>(frequencia.QuadPart);
}

}  // namespace

int main() {
    Application->Initialize(::GetModuleHandleA(nullptr));
    winui::SetMessageBoxHandler([](const winui::MessageBoxCall&) { return IDOK; });
    daxmontest::ParDePortas par;
    if (!par.Pronto()) {
        std::fprintf(stderr, "the socat pair did not start\n");
        return 1;
    }
    Application->CreateForm(FormLeituraScanner);
    TFormLeituraScanner& janela = *FormLeituraScanner;
    ::DeleteFileA(janela.ArquivoMFD().c_str());
    janela.Show();
    janela.cbCOM.SetItemIndex(janela.cbCOM.Add(daxmontest::kPortaLeitura));
    for (int i = 0; i < janela.cbControleFluxo.Count(); ++i)
        if (janela.cbControleFluxo.Item(i) == "Nenhum") janela.cbControleFluxo.SetItemIndex(i);
    ::SendMessageA(janela.Control(IDC_SCANNER_BTNINICIAR), BM_CLICK, 0, 0);

    const std::string dados = daxmontest::DadosDeImagem(kTamanhoImagem);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    LARGE_INTEGER frequencia, inicio, fimEnvio{};
    ::QueryPerformanceFrequency(&frequencia);
    ::QueryPerformanceCounter(&inicio);
    std::atomic<bool> enviado{false};
    std::thread scanner([&] {
        double enviados = 0;
        for (const fiscal::ScannerPacket& pacote : pacotes) {
            // Each packet leaves when the line has carried the ones before.
            for (;;) {
                LARGE_INTEGER agora;
                ::QueryPerformanceCounter(&agora);
                const double falta = enviados / kBytesPorSegundo - Segundos(inicio, agora, frequencia);
                if (falta <= 0) break;
                ::Sleep(static_cast<DWORD>(falta * 1000) + 1);
            }
            const std::string bytes = fiscal::EncodePacket(pacote);
            if (!par.Envia(bytes)) break;
            enviados += static_cast<double>(bytes.size());
        }
        ::QueryPerformanceCounter(&fimEnvio);
        enviado = true;
    });

    // The image is complete when every cell is blue; the time is the last cell's.
    const auto marcada = [&janela](size_t bloco) {
        return janela.Image1.Pixel(static_cast<int>(bloco % 4) * 40 + 2, static_cast<int>(bloco / 4) * 20 + 17) ==
               RGB(0, 0, 255);
    };
    size_t marcadas = 0;
    LARGE_INTEGER fim{};
    DWORD limite = 0;
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        while (marcadas < pacotes.size() && marcada(marcadas)) ++marcadas;
        if (marcadas == pacotes.size()) {
            ::QueryPerformanceCounter(&fim);
            break;
        }
        if (enviado && !limite) limite = ::GetTickCount() + kEsperaFinalMs;
        if (limite && static_cast<LONG>(::GetTickCount() - limite) > 0) {
            ::QueryPerformanceCounter(&fim);
            break;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    scanner.join();
    ::SendMessageA(janela.Control(IDC_SCANNER_BTNPARAR), BM_CLICK, 0, 0);
    janela.Close();

    const std::string imagem = testsupport::ReadFileText(janela.ArquivoMFD());
    size_t perdidos = 0;
    for (const fiscal::ScannerPacket& pacote : pacotes)
        if (imagem.compare(fiscal::kMfdDataOffset + pacote.position, pacote.data.size(), pacote.data) != 0) ++perdidos;
    const double segundos = Segundos(inicio, fim, frequencia);
    std::printf("image_bytes=%zu seconds=%.2f line_rate_share=%.3f packets_lost=%zu\n", dados.size(), segundos,
                static_cast<double>(dados.size()) / segundos / kBytesPorSegundo, perdidos);
    ::DeleteFileA(janela.ArquivoMFD().c_str());
    return 0;
}
