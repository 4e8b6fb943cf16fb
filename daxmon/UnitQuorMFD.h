#pragma once
// The wrapper through which the program reaches the file-generation DLL of the
// printer family in use: "QuorMFD.dll" (family 1, and before a model is
// chosen), "QuorMFD2.dll" (family 2) or "QuorMFD3.dll" (family 3). The DLL is
// loaded by its full path when an operation first needs it, each export is
// looked up by name on its operation's first call, and a missing DLL or
// export gives -1. It also gives the program's and the DLLs' versions and the
// texts of the QuorMFD results.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "ConvencaoDLL.h"
#include "QuorMFD.h"
#include "QuorMFD3.h"
#include "UnitQuorSysFile.h"

// The wrapper's operations in the order of their entry points:
// X(operation, export it calls, namespace of the export's argument list).
// The family-3 operations named "_MFD3" call the export of their family-1/2
// twin with family 3's argument list; each operation keeps its own entry point.
#define DAXMON_OPERACOES_QUORMFD(X)                                                               \
    X(QuorValidaCFe, QuorValidaCFe, quormfd3)                                                     \
    X(QuorValidate, QuorValidate, quormfd3)                                                       \
    X(QuorGeraXmlCfePorCOO, QuorGeraXmlCfePorCOO, quormfd3)                                       \
    X(QuorGeraXmlCfePorData, QuorGeraXmlCfePorData, quormfd3)                                     \
    X(QuorGeraSpedFiscalCompleto, QuorGeraSpedFiscalCompleto, quormfd)                            \
    X(QuorGeraSpedFiscalECF, QuorGeraSpedFiscalECF, quormfd)                                      \
    X(QuorGeraSpedFiscalCompleto_MFD3, QuorGeraSpedFiscalCompleto, quormfd3)                      \
    X(QuorGeraSpedFiscalECF_MFD3, QuorGeraSpedFiscalECF, quormfd3)                                \
    X(QuorDLLGeraRegistroEAD, QuorDLLGeraRegistroEAD, quormfd)                                    \
    X(QuorGeraTxtTotal, QuorGeraTxtTotal, quormfd)                                                \
    X(QuorGeraTxtTotal_MFD3, QuorGeraTxtTotal, quormfd3)                                          \
    X(QuorGeraSqliteDBTotal, QuorGeraSqliteDBTotal, quormfd3)                                     \
    X(QuorGeraTxtPorCOO, QuorGeraTxtPorCOO, quormfd)                                              \
    X(QuorGeraTxtPorData, QuorGeraTxtPorData, quormfd)                                            \
    X(QuorGeraTxtPorData_MFD3, QuorGeraTxtPorData, quormfd3)                                      \
    X(QuorGeraTxtPorCOO_MFD3, QuorGeraTxtPorCOO, quormfd3)                                        \
    X(QuorGeraSqliteDBPorData, QuorGeraSqliteDBPorData, quormfd3)                                 \
    X(QuorGeraSqliteDBPorCOO, QuorGeraSqliteDBPorCOO, quormfd3)                                   \
    X(QuorGeraRtfTotal, QuorGeraRtfTotal, quormfd)                                                \
    X(QuorGeraRtfPorCOO, QuorGeraRtfPorCOO, quormfd)                                              \
    X(QuorGeraRtfPorData, QuorGeraRtfPorData, quormfd)                                            \
    X(QuorGeraMdbTotal, QuorGeraMdbTotal, quormfd)                                                \
    X(QuorGeraMdbPorCOO, QuorGeraMdbPorCOO, quormfd)                                              \
    X(QuorGeraMdbPorData, QuorGeraMdbPorData, quormfd)                                            \
    X(QuorGeraXmlTotal, QuorGeraXmlTotal, quormfd)                                                \
    X(QuorGeraXmlPorCOO, QuorGeraXmlPorCOO, quormfd)                                              \
    X(QuorGeraXmlPorData, QuorGeraXmlPorData, quormfd)                                            \
    X(QuorRelatorioMFTxt, QuorRelatorioMFTxt, quormfd)                                            \
    X(QuorGeraTxtMFPorData, QuorGeraTxtMFPorData, quormfd3)                                       \
    X(QuorGeraTxtMFPorCRZ, QuorGeraTxtMFPorCRZ, quormfd3)                                         \
    X(QuorRelatorioMFRtf, QuorRelatorioMFRtf, quormfd)                                            \
    X(QuorGeraSintegra, QuorGeraSintegra, quormfd)                                                \
    X(QuorGeraSintegra_MFD3, QuorGeraSintegra, quormfd3)                                          \
    X(QuorGeraRegistrosTipoE, QuorGeraRegistrosTipoE, quormfd)                                    \
    X(QuorGeraRegistrosTipoE_V2, QuorGeraRegistrosTipoE_V2, quormfd)                              \
    X(QuorGeraRegistrosTipoE_MFD3, QuorGeraRegistrosTipoE, quormfd3)                              \
    X(QuorGeraRegistrosTipoE_V2_MFD3, QuorGeraRegistrosTipoE_V2, quormfd3)                        \
    X(QuorGeraRegistrosTipoE_CAT52, QuorGeraRegistrosTipoE_CAT52, quormfd)                        \
    X(QuorGeraRegistrosTipoE_CAT52_V2, QuorGeraRegistrosTipoE_CAT52_V2, quormfd)                  \
    X(QuorGeraRegistrosTipoE_CAT52_MFD3, QuorGeraRegistrosTipoE_CAT52, quormfd3)                  \
    X(QuorGeraRegistrosTipoE_CAT52_V2_MFD3, QuorGeraRegistrosTipoE_CAT52_V2, quormfd3)            \
    X(QuorOpenPdf417ToMfd, QuorOpenPdf417ToMfd, quormfd)                                          \
    X(QuorAddBmpFile, QuorAddBmpFile, quormfd)                                                    \
    X(QuorClosePdf417ToMfd, QuorClosePdf417ToMfd, quormfd)

class TDLLQuorMFD {
public:
    // What an operation gives when the DLL or its export is missing.
    static constexpr int kFaltaDLL = -1;
    // How an export is looked up in the loaded DLL.
    using TProcuraExport = std::function<FARPROC(HMODULE, const char*)>;
    // Where the DLLs are loaded from: the program's folder, then the system folder.
    static TPastas PastasPadrao();

    // Loads "QuorMFD.dll" from the first of `pastas` that holds it.
    explicit TDLLQuorMFD(TPastas pastas = PastasPadrao(), TProcuraExport procura = ::GetProcAddress);
    virtual ~TDLLQuorMFD();
    TDLLQuorMFD(const TDLLQuorMFD&) = delete;
    TDLLQuorMFD& operator=(const TDLLQuorMFD&) = delete;

    // The DLL of FFamilia is loaded: at once when it already is, else the one
    // loaded is released and the wanted one loaded. Nothing loaded (a failed
    // load) is loaded again at the next call. The wait (Aguarde.h) calls it on
    // the interface thread before it hands a call to a worker.
    bool CarregaDLLModelo();
    // Loads the named DLL (a plain file name) by its full path; sets FHandleDLL and FDLLCarregada.
    void CarregaBiblioteca(const std::string& arquivo);
    // Drops every entry point and releases the DLL; a failed release shows the system's error number.
    void DescarregaBiblioteca();

    // The operations take their export's arguments (printer-api/QuorMFD.h and
    // QuorMFD3.h): texts as std::string or literals (an empty text reaches the
    // DLL as a null pointer), numbers as int. Each gives the export's result,
    // or kFaltaDLL.
#define DAXMON_DECLARA_OPERACAO(operacao, exportacao, familia)                                        \
    template <class... A>                                                                         \
    int operacao(A&&... argumentos) {                                                             \
        return Chama(FPontos.operacao, #exportacao, std::forward<A>(argumentos)...);              \
    }
    DAXMON_OPERACOES_QUORMFD(DAXMON_DECLARA_OPERACAO)
#undef DAXMON_DECLARA_OPERACAO

    // The running program's file version: major, minor, release, build; false (all 0) without one.
    static bool LeVersaoPrograma(WORD& maior, WORD& menor, WORD& release, WORD& build);
    // The running program's version, "2.0.0.0" say.
    static std::string VersaoPrograma();
    // A file's version in the same form; "" when it has no version information.
    static std::string VersaoArquivo(const std::string& arquivo);
    // A plain box with the text of a QuorMFD result code.
    static void MostraErroRetorno(int codigo);

    bool DLLCarregada() const { return FDLLCarregada; }
    HMODULE HandleDLL() const { return FHandleDLL; }
    int FamiliaCarregada() const { return FFamiliaCarregada; }

    // Family the chosen printer model wants: 0 until a model is applied, then 1, 2 or 3.
    int FFamilia = 0;
    // Name of the chosen model action.
    std::string FNomeAcaoModelo;

private:
    // The DLL an operation may call: on the thread that made the wrapper (the
    // interface) the one of FFamilia, loaded when needed; on any other thread
    // (a worker) only one already loaded for FFamilia, since a load or a
    // release, and the box a failed release shows, belong to the interface.
    bool DLLPronta();

    template <class Ponto, class... A>
    int Chama(Ponto& ponto, const char* exportacao, A&&... argumentos) {
        if (!DLLPronta()) return kFaltaDLL;
        // A missing export is looked up again at the next call.
        if (!ponto) ponto = reinterpret_cast<Ponto>(reinterpret_cast<void (*)()>(FProcura(FHandleDLL, exportacao)));
        if (!ponto) return kFaltaDLL;
        return ChamaDLL(ponto, std::forward<A>(argumentos)...);
    }

#define DAXMON_DECLARA_PONTO(operacao, exportacao, familia) familia::PFN_##exportacao operacao = nullptr;
    struct TPontos {
        DAXMON_OPERACOES_QUORMFD(DAXMON_DECLARA_PONTO)
    };
#undef DAXMON_DECLARA_PONTO

    TPastas FPastas;
    TProcuraExport FProcura;
    DWORD FThreadInterface;
    bool FDLLCarregada = false;
    HMODULE FHandleDLL = nullptr;
    int FFamiliaCarregada = 0;
    TPontos FPontos;
};

// The one wrapper, made when the program starts (before any form) and freed when it ends.
extern TDLLQuorMFD* DLLQuorMFD;
