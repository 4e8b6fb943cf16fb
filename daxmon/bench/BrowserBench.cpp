// browser_bench [documents]: writes a database of a million documents (or as
// many as asked) with the simulated QuorMFD DLLs' writer, the sample
// history's documents over and over under new COOs; then, in a process of its
// own, opens it in the database browser as the reports window does and times
// it until the grid's first page is on screen, and the COO search of the last
// document; and times the sqlite3 shell (built from the same SQLite source)
// running the same queries on the same file, its output thrown away. Prints
// ratio_first_page=<browser / shell>, peak_memory_mb=<the browser process's
// peak working set> and coo_search_ms. Run by hand from the programs' folder:
//   tools/wine-session.sh build/x86_64/wineprefix tools/wine-exec build/x86_64/bin/browser_bench.exe
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <forms/Forms.h>

#include <QuorvaneDatabase.h>
#include <QuorvaneSimControl.h>
#include <SampleHistory.h>
#include <TestFiles.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Quorfi32.h"
#include "UnitDocumentos.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"

namespace {

const char kAbre[] = "--abre";
const int kDocumentosPadrao = 1000000;

// What the browser reads until its first page shows, for the shell.
const char kConsultas[] =
    "SELECT * FROM Documentos;\n"
    "SELECT * FROM Contribuintes;\n"
    "SELECT * FROM IdentidadeECF;\n"
    "SELECT * FROM Cliches;\n"
    "SELECT DISTINCT (TipoDocumento) FROM Documentos ORDER BY TipoDocumento;\n"
    "Select * from SeqLojaECF;\n"
    "select * from CuponsFiscais where contCOO = 1;\n"
    "select * from ItensPorCupom where contCOOCupom = 1;\n";

double Agora() {
    static LARGE_INTEGER frequencia = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequencia.QuadPart);
}

// The sample history's documents, copy after copy, each under COOs of its own.
bool Escreve(const std::string& arquivo, int documentos) {
    const fiscal::History amostra = fiscal::SampleHistory(false);
    quorsim::ReportDatabase banco;
    std::string erro;
    if (!banco.Create(arquivo, erro)) return std::fprintf(stderr, "%s\n", erro.c_str()), false;
    banco.Identity(quorsim::Identity(), amostra);
    int escritos = 0;
    for (int copia = 0; escritos < documentos; ++copia) {
        fiscal::History parte = amostra;
        const int deslocamento = copia * amostra.coo;
        for (fiscal::Document& d : parte.documents) {
            d.coo += deslocamento;
            if (d.refCoo) d.refCoo += deslocamento;
        }
        for (fiscal::ZReduction& z : parte.reductions) z.coo += deslocamento;
        std::vector<const fiscal::Document*> lista;
        for (const fiscal::Document& d : parte.documents)
            if (escritos + static_cast<int>(lista.size()) < documentos) lista.push_back(&d);
        banco.Documents(parte, lista, parte);
        escritos += static_cast<int>(lista.size());
    }
    if (!banco.Finish(erro)) return std::fprintf(stderr, "%s\n", erro.c_str()), false;
    return true;
}

// Runs a program with its input from a file and its output into a file that is
// thrown away (Wine's NUL device takes every line apart, which would time
// the device instead); its time in ms, or -1.
double Executa(const std::string& linha, const std::string& entrada, const std::string& descarte) {
    SECURITY_ATTRIBUTES herda = {sizeof(herda), nullptr, TRUE};
    HANDLE in = ::CreateFileA(entrada.c_str(), GENERIC_READ, FILE_SHARE_READ, &herda, OPEN_EXISTING, 0, nullptr);
    HANDLE out = ::CreateFileA(descarte.c_str(), GENERIC_WRITE, 0, &herda, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    STARTUPINFOA inicio = {};
    inicio.cb = sizeof(inicio);
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = in;
    inicio.hStdOutput = out;
    inicio.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION processo = {};
    std::string comando = linha;
    const double t0 = Agora();
    const bool iniciado = ::CreateProcessA(nullptr, &comando[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                           &inicio, &processo);
    double ms = -1;
    if (iniciado) {
        ::WaitForSingleObject(processo.hProcess, INFINITE);
        ms = Agora() - t0;
        ::CloseHandle(processo.hThread);
        ::CloseHandle(processo.hProcess);
    }
    ::CloseHandle(in);
    ::CloseHandle(out);
    return ms;
}

// The browser's side, in a process of its own: the main window as the
// program makes it, then the database opened until its grid's first page is
// painted. Prints "first_page_ms=", "coo_search_ms=" and "peak_memory_mb=".
int Abre(const std::string& arquivo) {
    Application->Initialize(::GetModuleHandleA(nullptr));
    Application->Title = "Daxmon2";
    testsupport::TempFolder simulador("browser-bench-sim");
    quorsim::SimFolder sim(simulador.Path());
    sim.Reset();
    sim.UseInThisProcess();
    const std::string ini = PastaPrograma() + "\\quorfi32.ini";
    testsupport::WriteFileText(ini, "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\n");
    Quorvane_FI_SelecionaIniLocal();
    Application->CreateForm(FormPrincipal);
    FormPrincipal->Show();

    const double t0 = Agora();
    TFormDocumento* janela = TFormDocumento::Abre(TFormDocumento::TextoConexao(arquivo));
    if (!janela) return 1;
    HWND lista = janela->GVDocumentos.List();
    ::RedrawWindow(janela->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double primeiraPagina = Agora() - t0;
    const int linhas = ListView_GetItemCount(lista);

    // The last document's COO, searched from the first row.
    janela->GVDocumentos.SelectRow(0);
    const std::string ultimo = janela->GVDocumentos.Cell(linhas - 1, 1);
    const double t1 = Agora();
    const bool achou = janela->GVDocumentos.FindNext(1, ultimo) && janela->GVDocumentos.Row() == linhas - 1;
    const double busca = Agora() - t1;

    PROCESS_MEMORY_COUNTERS memoria = {};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memoria, sizeof(memoria));
    std::printf("rows=%d first_page_ms=%.1f coo_search_ms=%.1f found=%d peak_memory_mb=%.1f\n", linhas,
                primeiraPagina, busca, achou ? 1 : 0,
                static_cast<double>(memoria.PeakWorkingSetSize) / (1024.0 * 1024.0));
    std::fflush(stdout);
    Application->Free(FormPrincipal);
    ::DeleteFileA(ini.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kAbre) return Abre(argv[2]);
    const int documentos = argc > 1 ? std::atoi(argv[1]) : kDocumentosPadrao;
    testsupport::TempFolder pasta("browser-bench");
    const std::string banco = pasta.File("documentos.mdb"), consultas = pasta.File("consultas.sql");
    double t0 = Agora();
    if (!Escreve(banco, documentos)) return 1;
    std::printf("documents=%d write_ms=%.0f\n", documentos, Agora() - t0);
    testsupport::WriteFileText(consultas, kConsultas);

    char programa[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, programa, MAX_PATH);
    const std::string shell = PastaPrograma() + "\\sqlite3.exe";
    // Each side once before it is timed, so both find the file in the system's cache.
    const std::string linha = "\"" + shell + "\" \"" + banco + "\"", descarte = pasta.File("saida.txt");
    Executa(linha, consultas, descarte);
    const double msShell = Executa(linha, consultas, descarte);
    std::printf("sqlite3_ms=%.1f\n", msShell);
    std::fflush(stdout);
    // The browser's process prints its own figures; its first page is read back from them.
    const std::string saida = pasta.File("navegador.txt");
    SECURITY_ATTRIBUTES herda = {sizeof(herda), nullptr, TRUE};
    HANDLE out = ::CreateFileA(saida.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &herda, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA inicio = {};
    inicio.cb = sizeof(inicio);
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdOutput = out;
    inicio.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::string comando = std::string("\"") + programa + "\" " + kAbre + " \"" + banco + "\"";
    PROCESS_INFORMATION processo = {};
    if (!::CreateProcessA(nullptr, &comando[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &inicio, &processo))
        return 1;
    ::WaitForSingleObject(processo.hProcess, INFINITE);
    ::CloseHandle(processo.hThread);
    ::CloseHandle(processo.hProcess);
    ::CloseHandle(out);
    const std::string figuras = testsupport::ReadFileText(saida);
    std::printf("%s", figuras.c_str());
    const size_t em = figuras.find("first_page_ms=");
    if (em == std::string::npos || msShell <= 0) return 1;
    const double msNavegador = std::atof(figuras.c_str() + em + 14);
    std::printf("ratio_first_page=%.2f\n", msNavegador / msShell);
    return 0;
}
