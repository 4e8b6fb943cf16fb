#include "UnitQuorMFD.h"

#include <forms/Forms.h>

#include <memory>
#include <vector>

#include "TextosRetorno.h"
#include "UnitFunctionsUtils.h"

namespace {

#define DAXMON_CONTA_OPERACAO(operacao, exportacao, familia) +1
static_assert(0 DAXMON_OPERACOES_QUORMFD(DAXMON_CONTA_OPERACAO) == 44, "the wrapper has 44 operations");
#undef DAXMON_CONTA_OPERACAO

const char kArquivoFamilia1[] = "QuorMFD.dll";

struct TDLLFamilia {
    int familia;
    const char* arquivo;
};

// Family 2 and 3 have their own DLLs; any other value (0 before a model is
// chosen) is family 1.
TDLLFamilia DLLDaFamilia(int familia) {
    if (familia == 2) return {2, "QuorMFD2.dll"};
    if (familia == 3) return {3, "QuorMFD3.dll"};
    return {1, kArquivoFamilia1};
}

// The four parts of a file's fixed version, major first.
bool LeVersao(const std::string& arquivo, WORD partes[4]) {
    partes[0] = partes[1] = partes[2] = partes[3] = 0;
    DWORD ignorado = 0;
    const DWORD tamanho = ::GetFileVersionInfoSizeA(arquivo.c_str(), &ignorado);
    if (tamanho == 0) return false;
    std::vector<BYTE> bloco(tamanho);
    VS_FIXEDFILEINFO* fixa = nullptr;
    UINT tamanhoFixa = 0;
    if (!::GetFileVersionInfoA(arquivo.c_str(), 0, tamanho, bloco.data()) ||
        !::VerQueryValueA(bloco.data(), "\\", reinterpret_cast<void**>(&fixa), &tamanhoFixa) || !fixa ||
        tamanhoFixa < sizeof(VS_FIXEDFILEINFO))
        return false;
    partes[0] = HIWORD(fixa->dwFileVersionMS);
    partes[1] = LOWORD(fixa->dwFileVersionMS);
    partes[2] = HIWORD(fixa->dwFileVersionLS);
    partes[3] = LOWORD(fixa->dwFileVersionLS);
    return true;
}

std::string TextoVersao(const WORD partes[4]) {
    return std::to_string(partes[0]) + "." + std::to_string(partes[1]) + "." + std::to_string(partes[2]) + "." +
           std::to_string(partes[3]);
}

// Made when the program starts, released when it ends.
const std::unique_ptr<TDLLQuorMFD> g_dllQuorMFD = std::make_unique<TDLLQuorMFD>();

}  // namespace

TDLLQuorMFD* DLLQuorMFD = g_dllQuorMFD.get();

TPastas TDLLQuorMFD::PastasPadrao() { return {PastaPrograma(), DiretorioSistema()}; }

TDLLQuorMFD::TDLLQuorMFD(TPastas pastas, TProcuraExport procura)
    : FPastas(std::move(pastas)), FProcura(std::move(procura)), FThreadInterface(::GetCurrentThreadId()) {
    CarregaBiblioteca(kArquivoFamilia1);
    FFamiliaCarregada = 1;
}

TDLLQuorMFD::~TDLLQuorMFD() { DescarregaBiblioteca(); }

bool TDLLQuorMFD::CarregaDLLModelo() {
    const TDLLFamilia desejada = DLLDaFamilia(FFamilia);
    if (FDLLCarregada && FFamiliaCarregada == desejada.familia) return true;
    DescarregaBiblioteca();
    CarregaBiblioteca(desejada.arquivo);
    if (FDLLCarregada) FFamiliaCarregada = desejada.familia;
    return FDLLCarregada;
}

bool TDLLQuorMFD::DLLPronta() {
    if (::GetCurrentThreadId() == FThreadInterface) return CarregaDLLModelo();
    return FDLLCarregada && FFamiliaCarregada == DLLDaFamilia(FFamilia).familia;
}

void TDLLQuorMFD::CarregaBiblioteca(const std::string& arquivo) {
    const std::string caminho = ArquivoNasPastas(FPastas, arquivo);
    // A damaged file is a failed load, never a system error box.
    const DWORD modoAnterior = ::GetThreadErrorMode();
    ::SetThreadErrorMode(modoAnterior | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
    FHandleDLL = caminho.empty() ? nullptr : ::LoadLibraryExA(caminho.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ::SetThreadErrorMode(modoAnterior, nullptr);
    FDLLCarregada = FHandleDLL != nullptr;
}

void TDLLQuorMFD::DescarregaBiblioteca() {
    if (!FDLLCarregada) return;
    FPontos = TPontos();
    const bool liberou = ::FreeLibrary(FHandleDLL) != FALSE;
    const DWORD erro = ::GetLastError();
    FDLLCarregada = false;
    FHandleDLL = nullptr;
    if (!liberou) ShowMessage(std::to_string(erro));
}

bool TDLLQuorMFD::LeVersaoPrograma(WORD& maior, WORD& menor, WORD& release, WORD& build) {
    WORD partes[4];
    const bool leu = LeVersao(TApplication::ExeName(), partes);
    maior = partes[0];
    menor = partes[1];
    release = partes[2];
    build = partes[3];
    return leu;
}

std::string TDLLQuorMFD::VersaoPrograma() {
    WORD partes[4];
    LeVersaoPrograma(partes[0], partes[1], partes[2], partes[3]);
    return TextoVersao(partes);
}

std::string TDLLQuorMFD::VersaoArquivo(const std::string& arquivo) {
    WORD partes[4];
    return LeVersao(arquivo, partes) ? TextoVersao(partes) : std::string();
}

void TDLLQuorMFD::MostraErroRetorno(int codigo) { ShowMessage(TextoRetornoQuorMFD(codigo)); }
