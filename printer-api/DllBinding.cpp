/*
 * Loads a printer DLL only from the running executable's folder, by putting the given plain file
 * name in place of the executable's own file name in its full path.
 */
#include "DllBinding.h"

#include <cstring>

HMODULE LoadPrinterDllFromProgramFolder(const char* fileName) {
    if (!fileName || !*fileName || std::strpbrk(fileName, "\\/:")) return nullptr;
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result equal to MAX_PATH means the path was cut short.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    char* slash = std::strrchr(path, '\\');
    if (!slash) return nullptr;
    const size_t folderLength = static_cast<size_t>(slash - path) + 1;
    if (folderLength + std::strlen(fileName) >= MAX_PATH) return nullptr;
    std::memcpy(path + folderLength, fileName, std::strlen(fileName) + 1);
    // The DLL's own dependencies are searched next to it too.
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
