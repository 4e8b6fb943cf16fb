#include "winui/SystemLibrary.h"

#include <string>

namespace winui {

FARPROC SystemLibraryFunction(const char* library, const char* name) {
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    // Never freed, as an imported library is not: each caller binds once.
    HMODULE module = ::LoadLibraryA((std::string(folder) + "\\" + library).c_str());
    return module ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace winui
