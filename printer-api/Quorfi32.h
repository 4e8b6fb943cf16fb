// The exports of "QUORFI32.DLL", the Quorvane printer DLL: port, downloads,
// counters, serial readings, keys and signature checks. Daxmon links against it
// through the import library of the simulated DLL; tests bind it at run time.
// Both take the signatures from this one list, so they cannot drift.
//
// Standard Windows calling convention, int results, 1 meaning success. Input
// texts are `const char*` (an empty text may come as a null pointer); an output
// buffer is `char*`: the caller fills it with as many blanks as its size below
// and ends it with a terminator, the DLL writes at most that many characters.
#pragma once

#include "ExportTable.h"

// X(name, (parameters), (argument names))
#define QUORFI32_EXPORTS(X)                                                                       \
    /* Downloads: kind "0" all, "1" by dates (ddmmyy), "2" by COO (by CRZ for the TDM) */        \
    X(Quorvane_FI_DownloadMFD,                                                                    \
      (const char* file, const char* kind, const char* start, const char* end, const char* user), \
      (file, kind, start, end, user))                                                             \
    X(Quorvane_FI_DownloadTDM,                                                                    \
      (const char* file, const char* kind, const char* start, const char* end, const char* user), \
      (file, kind, start, end, user))                                                             \
    X(Quorvane_FI_DownloadMF, (const char* file), (file))                                         \
    X(Quorvane_FI_DownloadSB, (const char* file), (file))                                         \
    /* Detail tape */                                                                             \
    X(Quorvane_FI_ImpressaoFitaDetalhe,                                                           \
      (const char* kind, const char* start, const char* end, const char* user),                  \
      (kind, start, end, user))                                                                   \
    X(Quorvane_FI_VerificaModoOperacao, (char* mode), (mode))                                     \
    /* Serial readings into "retorno.txt" */                                                      \
    X(Quorvane_FI_LeituraXSerial, (void), ())                                                     \
    X(Quorvane_FI_LeituraMemoriaFiscalSerialReducao, (const char* firstCrz, const char* lastCrz), \
      (firstCrz, lastCrz))                                                                        \
    X(Quorvane_FI_LeituraMemoriaFiscalSerialData, (const char* firstDate, const char* lastDate),  \
      (firstDate, lastDate))                                                                      \
    /* Identity, keys and signatures */                                                           \
    X(Quorvane_FI_ModeloNumeroSerieArquivoDownload,                                               \
      (const char* file, char* model, char* serial), (file, model, serial))                       \
    X(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos, (char* key), (key))                      \
    X(Quorvane_FI_CheckEADSignatureEECFC,                                                         \
      (const char* file, const char* modulus, const char* exponent), (file, modulus, exponent))   \
    X(Quorvane_FI_MarcaModeloTipoImpressoraMFD, (char* maker, char* model, char* kind),           \
      (maker, model, kind))                                                                       \
    /* Counters */                                                                                \
    X(Quorvane_FI_NumeroReducoes, (char* crz), (crz))                                             \
    X(Quorvane_FI_NumeroIntervencoes, (char* cro), (cro))                                         \
    X(Quorvane_FI_NumeroCupom, (char* coo), (coo))                                                \
    X(Quorvane_FI_NumeroOperacoesNaoFiscais, (char* gnf), (gnf))                                  \
    X(Quorvane_FI_ContadorCupomFiscalMFD, (char* ccf), (ccf))                                     \
    X(Quorvane_FI_ContadorRelatoriosGerenciaisMFD, (char* grg), (grg))                            \
    X(Quorvane_FI_ContadorFitaDetalheMFD, (char* cfd), (cfd))                                     \
    X(Quorvane_FI_GrandeTotal, (char* grandTotal), (grandTotal))                                  \
    X(Quorvane_FI_NumeroCaixa, (char* cashRegister), (cashRegister))                              \
    X(Quorvane_FI_ContadorBilhetePassagem, (char* cbp), (cbp))                                    \
    X(Quorvane_FI_VerificaTipoImpressora, (int* kind), (kind))                                    \
    /* The DLL and its settings file "quorfi32.ini" */                                            \
    X(Quorvane_FI_VersaoDll, (char* version), (version))                                          \
    X(Quorvane_FI_SelecionaIniLocal, (void), ())                                                  \
    X(Quorvane_FI_ReloadINIFile, (void), ())

#define QUORFI32_COUNT_ONE(name, params, args) +1
constexpr int kQuorfi32ExportCount = 27;
static_assert(0 QUORFI32_EXPORTS(QUORFI32_COUNT_ONE) == kQuorfi32ExportCount,
              "QUORFI32.DLL has 27 exports");
#undef QUORFI32_COUNT_ONE

// Output buffer sizes in characters, without the caller's terminator.
constexpr int kQuorfiModeChars = 1;
constexpr int kQuorfiFileModelChars = 26;   // ModeloNumeroSerieArquivoDownload, model
constexpr int kQuorfiFileSerialChars = 26;  // and serial
constexpr int kQuorfiKeyChars = 1025;       // key, "|", exponent
constexpr int kQuorfiMakerChars = 15;
constexpr int kQuorfiModelChars = 20;
constexpr int kQuorfiKindChars = 7;
constexpr int kQuorfiCrzChars = 4;
constexpr int kQuorfiCroChars = 4;
constexpr int kQuorfiCooChars = 6;
constexpr int kQuorfiGnfChars = 6;
constexpr int kQuorfiCcfChars = 6;
constexpr int kQuorfiGrgChars = 6;
constexpr int kQuorfiCfdChars = 6;
constexpr int kQuorfiGrandTotalChars = 18;
constexpr int kQuorfiCashRegisterChars = 4;
constexpr int kQuorfiCbpChars = 6;
constexpr int kQuorfiVersionChars = 11;

// Results.
enum QuorfiResult : int {
    kQuorfiOk = 1,
    kQuorfiErrCommunication = 0,  // no printer on the port
    kQuorfiErrExecution = -1,
    kQuorfiErrParameter = -2,
    kQuorfiErrIniMissing = -4,
    kQuorfiErrPortNotOpened = -5,
    kQuorfiErrStatusFile = -8,  // "STATUS.TXT" or "RETORNO.TXT" not written
    kQuorfiErrNoAnswer = -13,
};

#define QUORFI32_DECLARE_EXPORT(name, params, args) int __stdcall name params;
extern "C" {
QUORFI32_EXPORTS(QUORFI32_DECLARE_EXPORT)
}
#undef QUORFI32_DECLARE_EXPORT

namespace quorfi32 {
QUORFI32_EXPORTS(PRINTER_DLL_DECLARE_POINTER)

// One slot per export, named as the export.
struct Table {
    QUORFI32_EXPORTS(PRINTER_DLL_DECLARE_SLOT)
};
}  // namespace quorfi32
