/*
 * Builds, from each DLL's export list, a binder that passes every export's name, a stub of the
 * same signature and its table slot's address to BindExport in list order, and returns how many
 * calls reported true; each stub ignores its arguments and returns kQuorMissingExport.
 */
#include "QuorvaneBinding.h"

// One set of stubs and one binder per table, from each DLL's list of exports.
#define QUOR_DEFINE_STUB(name, params, args) \
    int __stdcall Missing_##name params {    \
        IgnoreArguments args;                \
        return kQuorMissingExport;           \
    }
// If all 27 QUORFI32.DLL exports bind, found ends equal to kQuorfi32ExportCount.
#define QUOR_BIND_SLOT(name, params, args) \
    found += BindExport(dll, #name, &Missing_##name, &table->name) ? 1 : 0;
#define QUOR_DEFINE_BINDER(function, ns, EXPORTS) \
    namespace ns {                                \
    namespace {                                   \
    EXPORTS(QUOR_DEFINE_STUB)                     \
    }                                             \
    }                                             \
    int function(HMODULE dll, ns::Table* table) { \
        using namespace ns;                       \
        int found = 0;                            \
        EXPORTS(QUOR_BIND_SLOT)                   \
        return found;                             \
    }

// quormfd2 is an alias of quormfd, so BindQuorMfdTable serves both QuorMFD.dll and QuorMFD2.dll.
QUOR_DEFINE_BINDER(BindQuorfi32Table, quorfi32, QUORFI32_EXPORTS)
QUOR_DEFINE_BINDER(BindQuorMfdTable, quormfd, QUORMFD_EXPORTS)
QUOR_DEFINE_BINDER(BindQuorMfd3Table, quormfd3, QUORMFD3_EXPORTS)

#undef QUOR_DEFINE_BINDER
#undef QUOR_BIND_SLOT
#undef QUOR_DEFINE_STUB
