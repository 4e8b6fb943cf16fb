// The exports of "QuorMFD3.dll", the file-generation DLL of the Quorvane
// printer family 3. Where an export shares its name with one of QuorMFD.h, it
// takes the printer key ("key|exponent") or a fiscal-memory file in place of
// counters read from the printer; its pointer type lives in namespace quormfd3,
// apart from the family-1/2 one. The exports that only family 1/2 has
// (databases, RTF, XML, PDF417, the EAD record) are absent here, and the
// family-3-only ones are absent from QuorMFD.dll and QuorMFD2.dll.
//
// Standard Windows calling convention, int results (QuorMfdResults.h, 0 meaning
// success). Texts are `const char*` (an empty text may come as a null
// pointer); numbers are `int`. Dates are "dd/mm/yyyy", but "ddmmyy" for the
// fiscal-memory report.
#pragma once

#include "QuorMfdCommon.h"

// X(name, (parameters), (argument names))
#define QUORMFD3_TIPOE_PARAMS                                                                     \
    (const char* source, const char* mfFile, const char* destination, const char* firstDate,     \
     const char* lastDate, const char* typeToken, const char* key)
#define QUORMFD3_TIPOE_ARGS (source, mfFile, destination, firstDate, lastDate, typeToken, key)

#define QUORMFD3_EXPORTS(X)                                                                       \
    /* Signature checks of an MFD/TDM image and of a CF-e XML file */                             \
    X(QuorValidate, (const char* file, const char* key), (file, key))                             \
    X(QuorValidaCFe, (const char* file, const char* key), (file, key))                            \
    /* CF-e XML files, one per receipt, into a folder */                                          \
    X(QuorGeraXmlCfePorData,                                                                      \
      (const char* source, const char* folder, const char* firstDate, const char* lastDate,      \
       const char* reserved),                                                                     \
      (source, folder, firstDate, lastDate, reserved))                                            \
    X(QuorGeraXmlCfePorCOO,                                                                       \
      (const char* source, const char* folder, int firstCoo, int lastCoo, const char* reserved), \
      (source, folder, firstCoo, lastCoo, reserved))                                              \
    /* Detail-tape reports: text (with the key) and SQLite database (with the MF file) */        \
    X(QuorGeraTxtTotal, (const char* source, const char* destination, const char* key),          \
      (source, destination, key))                                                                 \
    X(QuorGeraTxtPorData,                                                                         \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate, \
       const char* key),                                                                          \
      (source, destination, firstDate, lastDate, key))                                            \
    X(QuorGeraTxtPorCOO,                                                                          \
      (const char* source, const char* destination, int firstCoo, int lastCoo, const char* key), \
      (source, destination, firstCoo, lastCoo, key))                                              \
    X(QuorGeraSqliteDBTotal, (const char* source, const char* mfFile, const char* destination),  \
      (source, mfFile, destination))                                                              \
    X(QuorGeraSqliteDBPorData,                                                                    \
      (const char* source, const char* mfFile, const char* destination, const char* firstDate,   \
       const char* lastDate),                                                                     \
      (source, mfFile, destination, firstDate, lastDate))                                         \
    X(QuorGeraSqliteDBPorCOO,                                                                     \
      (const char* source, const char* mfFile, const char* destination, int firstCoo,            \
       int lastCoo),                                                                              \
      (source, mfFile, destination, firstCoo, lastCoo))                                           \
    /* Fiscal-memory reports (text); complete 1, simplified 0 */                                  \
    X(QuorGeraTxtMFPorData,                                                                       \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate, \
       int complete),                                                                             \
      (source, destination, firstDate, lastDate, complete))                                       \
    X(QuorGeraTxtMFPorCRZ,                                                                        \
      (const char* source, const char* destination, int firstCrz, int lastCrz, int complete),    \
      (source, destination, firstCrz, lastCrz, complete))                                         \
    /* Fiscal files */                                                                            \
    X(QuorGeraSintegra, QUORMFD_SINTEGRA_PARAMS, QUORMFD_SINTEGRA_ARGS)                           \
    X(QuorGeraRegistrosTipoE, QUORMFD3_TIPOE_PARAMS, QUORMFD3_TIPOE_ARGS)                         \
    X(QuorGeraRegistrosTipoE_V2, QUORMFD3_TIPOE_PARAMS, QUORMFD3_TIPOE_ARGS)                      \
    X(QuorGeraRegistrosTipoE_CAT52, QUORMFD3_TIPOE_PARAMS, QUORMFD3_TIPOE_ARGS)                   \
    X(QuorGeraRegistrosTipoE_CAT52_V2, QUORMFD3_TIPOE_PARAMS, QUORMFD3_TIPOE_ARGS)                \
    X(QuorGeraSpedFiscalCompleto, (QUORMFD_SPED_COMPLETO_PARAMS, const char* key),               \
      (QUORMFD_SPED_COMPLETO_ARGS, key))                                                          \
    X(QuorGeraSpedFiscalECF, (QUORMFD_SPED_ECF_PARAMS, const char* key),                         \
      (QUORMFD_SPED_ECF_ARGS, key))

#define QUORMFD3_COUNT_ONE(name, params, args) +1
constexpr int kQuorMfd3ExportCount = 19;
static_assert(0 QUORMFD3_EXPORTS(QUORMFD3_COUNT_ONE) == kQuorMfd3ExportCount,
              "QuorMFD3.dll has 19 exports");
#undef QUORMFD3_COUNT_ONE

namespace quormfd3 {
QUORMFD3_EXPORTS(PRINTER_DLL_DECLARE_POINTER)

// One slot per export, named as the export.
struct Table {
    QUORMFD3_EXPORTS(PRINTER_DLL_DECLARE_SLOT)
};
}  // namespace quormfd3
