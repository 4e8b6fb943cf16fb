#include "QuorvaneBinding.h"

// Stubs and binders, one set per table, from each DLL's list of exports.
#define QUOR_DEFINE_STUB(name, params, args) \
    int __stdcall Missing_##name params {    \
        IgnoreArguments args;                \
        return kQuorMissingExport;           \
    }
#define QUOR_BIND_SLOT(name, params, args) \
    found += BindExport(dll, #name, &Missing_##name, &table->name) ? 1 : 0;

namespace quorfi32 {
namespace {
QUORFI32_EXPORTS(QUOR_DEFINE_STUB)
}  // namespace
}  // namespace quorfi32

int BindQuorfi32Table(HMODULE dll, quorfi32::Table* table) {
    using namespace quorfi32;
    int found = 0;
    QUORFI32_EXPORTS(QUOR_BIND_SLOT)
    return found;
}

namespace quormfd {
namespace {
QUORMFD_EXPORTS(QUOR_DEFINE_STUB)
}  // namespace
}  // namespace quormfd

int BindQuorMfdTable(HMODULE dll, quormfd::Table* table) {
    using namespace quormfd;
    int found = 0;
    QUORMFD_EXPORTS(QUOR_BIND_SLOT)
    return found;
}

namespace quormfd3 {
namespace {
QUORMFD3_EXPORTS(QUOR_DEFINE_STUB)
}  // namespace
}  // namespace quormfd3

int BindQuorMfd3Table(HMODULE dll, quormfd3::Table* table) {
    using namespace quormfd3;
    int found = 0;
    QUORMFD3_EXPORTS(QUOR_BIND_SLOT)
    return found;
}

#undef QUOR_BIND_SLOT
#undef QUOR_DEFINE_STUB
