#include "TirelBinding.h"

#include <cstring>

namespace {

template <typename... T>
void IgnoreArguments(const T&...) {}

#define TIREL_DEFINE_STUB(name, params, args) \
    int __stdcall Missing_##name params {     \
        IgnoreArguments args;                 \
        return kTirelMissingExport;           \
    }
TIREL_EXPORTS(TIREL_DEFINE_STUB)
#undef TIREL_DEFINE_STUB

// GetProcAddress gives a generic pointer; going through void(*)() is the cast
// the compiler accepts between unrelated function types.
template <typename Pointer>
bool Bind(HMODULE dll, const char* name, Pointer stub, Pointer* slot) {
    const FARPROC found = dll ? ::GetProcAddress(dll, name) : nullptr;
    *slot = found ? reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(found)) : stub;
    return found != nullptr;
}

}  // namespace

int BindPrinterDllTable(HMODULE dll, PrinterDllTable* table) {
    int found = 0;
#define TIREL_BIND_SLOT(name, params, args) \
    found += Bind(dll, #name, &Missing_##name, &table->name) ? 1 : 0;
    TIREL_EXPORTS(TIREL_BIND_SLOT)
#undef TIREL_BIND_SLOT
    return found;
}

HMODULE LoadPrinterDllFromProgramFolder(const char* fileName) {
    if (!fileName || !*fileName || std::strpbrk(fileName, "\\/:")) return nullptr;
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    char* slash = std::strrchr(path, '\\');
    if (!slash) return nullptr;
    const size_t folderLength = static_cast<size_t>(slash - path) + 1;
    if (folderLength + std::strlen(fileName) >= MAX_PATH) return nullptr;
    std::memcpy(path + folderLength, fileName, std::strlen(fileName) + 1);
    // The DLL's own dependencies are searched next to it too.
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
