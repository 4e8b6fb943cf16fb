#pragma once
// Functions of the system libraries that only some commands need (the common
// dialogs, the shell), bound when first called rather than imported, so that a
// program does not load those libraries at every start. The library is loaded
// from the system folder, once, and stays loaded.
#include <windows.h>

namespace winui {

// The function `name` of the system library `library` ("comdlg32.dll"); null
// when either cannot be found.
FARPROC SystemLibraryFunction(const char* library, const char* name);

// The same as a pointer of the function's own type:
//   static const auto open = SystemFunction<decltype(&::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
template <class Function>
Function SystemFunction(const char* library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemLibraryFunction(library, name)));
}

}  // namespace winui
