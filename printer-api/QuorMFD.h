// The exports of "QuorMFD.dll" and "QuorMFD2.dll", the file-generation DLLs of
// the Quorvane printer families 1 and 2. Daxmon loads them at run time and
// binds each export by name; the simulated DLLs define them. Both take the
// signatures from this one list. Family 3 ("QuorMFD3.h") shares some names with
// other argument lists, so each family's pointer types live in their own
// namespace: neither side can call an export with the other family's list.
//
// Standard Windows calling convention, int results (QuorMfdResults.h, 0 meaning
// success). Texts are `const char*` (an empty text may come as a null
// pointer); numbers are `int`. Dates are "dd/mm/yyyy" unless said otherwise.
#pragma once

#include "QuorMfdCommon.h"

// X(name, (parameters), (argument names))
#define QUORMFD_TIPOE_PARAMS                                                                      \
    (const char* source, const char* destination, const char* firstDate, const char* lastDate,   \
     const char* companyName, const char* address, const char* model, const char* command,       \
     const char* crz, const char* cro, const char* coo, const char* gnf, const char* ccf,        \
     const char* counter1, const char* cbp, const char* grg, const char* counter2,               \
     const char* cfd, const char* grandTotal, const char* cashRegister, const char* documentKind)
#define QUORMFD_TIPOE_ARGS                                                                        \
    (source, destination, firstDate, lastDate, companyName, address, model, command, crz, cro,   \
     coo, gnf, ccf, counter1, cbp, grg, counter2, cfd, grandTotal, cashRegister, documentKind)

#define QUORMFD_EXPORTS(X)                                                                        \
    /* EAD signature record appended to a text file */                                            \
    X(QuorDLLGeraRegistroEAD, (const char* file), (file))                                         \
    /* Detail-tape reports: text, RTF, Access database, XML */                                    \
    X(QuorGeraTxtTotal, (const char* source, const char* destination), (source, destination))     \
    X(QuorGeraTxtPorData,                                                                         \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate), \
      (source, destination, firstDate, lastDate))                                                 \
    X(QuorGeraTxtPorCOO,                                                                          \
      (const char* source, const char* destination, int user, int firstCoo, int lastCoo),        \
      (source, destination, user, firstCoo, lastCoo))                                             \
    X(QuorGeraRtfTotal, (const char* source, const char* destination), (source, destination))     \
    X(QuorGeraRtfPorData,                                                                         \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate), \
      (source, destination, firstDate, lastDate))                                                 \
    X(QuorGeraRtfPorCOO,                                                                          \
      (const char* source, const char* destination, int user, int firstCoo, int lastCoo),        \
      (source, destination, user, firstCoo, lastCoo))                                             \
    X(QuorGeraMdbTotal, (const char* source, const char* destination), (source, destination))     \
    X(QuorGeraMdbPorData,                                                                         \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate), \
      (source, destination, firstDate, lastDate))                                                 \
    X(QuorGeraMdbPorCOO,                                                                          \
      (const char* source, const char* destination, int user, int firstCoo, int lastCoo),        \
      (source, destination, user, firstCoo, lastCoo))                                             \
    X(QuorGeraXmlTotal, (const char* source, const char* destination), (source, destination))     \
    X(QuorGeraXmlPorData,                                                                         \
      (const char* source, const char* destination, const char* firstDate, const char* lastDate), \
      (source, destination, firstDate, lastDate))                                                 \
    X(QuorGeraXmlPorCOO,                                                                          \
      (const char* source, const char* destination, int user, int firstCoo, int lastCoo),        \
      (source, destination, user, firstCoo, lastCoo))                                             \
    /* Fiscal-memory reports; kind "d"/"D" by dates (ddmmyy), "c"/"C" by CRZ, upper = complete */ \
    X(QuorRelatorioMFTxt,                                                                         \
      (const char* source, const char* destination, const char* kind, const char* start,         \
       const char* end),                                                                          \
      (source, destination, kind, start, end))                                                    \
    X(QuorRelatorioMFRtf,                                                                         \
      (const char* source, const char* destination, const char* kind, const char* start,         \
       const char* end),                                                                          \
      (source, destination, kind, start, end))                                                    \
    /* Fiscal files */                                                                            \
    X(QuorGeraSintegra, QUORMFD_SINTEGRA_PARAMS, QUORMFD_SINTEGRA_ARGS)                           \
    X(QuorGeraRegistrosTipoE, QUORMFD_TIPOE_PARAMS, QUORMFD_TIPOE_ARGS)                           \
    X(QuorGeraRegistrosTipoE_V2, QUORMFD_TIPOE_PARAMS, QUORMFD_TIPOE_ARGS)                        \
    X(QuorGeraRegistrosTipoE_CAT52, QUORMFD_TIPOE_PARAMS, QUORMFD_TIPOE_ARGS)                     \
    X(QuorGeraRegistrosTipoE_CAT52_V2, QUORMFD_TIPOE_PARAMS, QUORMFD_TIPOE_ARGS)                  \
    X(QuorGeraSpedFiscalCompleto, (QUORMFD_SPED_COMPLETO_PARAMS), (QUORMFD_SPED_COMPLETO_ARGS))    \
    X(QuorGeraSpedFiscalECF, (QUORMFD_SPED_ECF_PARAMS), (QUORMFD_SPED_ECF_ARGS))                  \
    /* MFD image rebuilt from PDF417 bitmaps: open, add each bitmap, close */                     \
    X(QuorOpenPdf417ToMfd, (const char* destination), (destination))                              \
    X(QuorAddBmpFile, (const char* bitmap), (bitmap))                                             \
    X(QuorClosePdf417ToMfd, (void), ())

#define QUORMFD_COUNT_ONE(name, params, args) +1
constexpr int kQuorMfdExportCount = 25;
static_assert(0 QUORMFD_EXPORTS(QUORMFD_COUNT_ONE) == kQuorMfdExportCount,
              "QuorMFD.dll and QuorMFD2.dll have 25 exports");
#undef QUORMFD_COUNT_ONE

namespace quormfd {
QUORMFD_EXPORTS(PRINTER_DLL_DECLARE_POINTER)

// One slot per export, named as the export.
struct Table {
    QUORMFD_EXPORTS(PRINTER_DLL_DECLARE_SLOT)
};
}  // namespace quormfd
