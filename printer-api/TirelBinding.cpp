#include "TirelBinding.h"

namespace {

#define TIREL_DEFINE_STUB(name, params, args) \
    int __stdcall Missing_##name params {     \
        IgnoreArguments args;                 \
        return kTirelMissingExport;           \
    }
TIREL_EXPORTS(TIREL_DEFINE_STUB)
#undef TIREL_DEFINE_STUB

}  // namespace

int BindPrinterDllTable(HMODULE dll, PrinterDllTable* table) {
    int found = 0;
#define TIREL_BIND_SLOT(name, params, args) \
    found += BindExport(dll, #name, &Missing_##name, &table->name) ? 1 : 0;
    TIREL_EXPORTS(TIREL_BIND_SLOT)
#undef TIREL_BIND_SLOT
    return found;
}
