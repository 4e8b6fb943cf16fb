#include "DataFolder.h"

#include <winui/MessageBoxSeam.h>

#include <cstdio>
#include <cstring>

#include "PrinterDll.h"
#include "TemporaryOutputs.h"

char g_szDataFolder[kPathSize] = "";
const char* const kFallbackDataFolder = "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\";

namespace {
// No path begins so: the data folder when no usable folder was found.
const char kNoDataFolder[] = "??";
}  // namespace

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolderWritable(const char* folder) {
    // A name of our own, created only if absent: a user's file is never touched.
    char path[kPathSize + 64];
    std::snprintf(path, sizeof(path), "%s\\~orvix%08lx%08lx.tmp", folder, ::GetCurrentProcessId(), ::GetTickCount());
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    ::DeleteFileA(path);
    return true;
}

bool IsFolderUsable(const char* folder) {
    // The outputs' names (folder + prefix + suffix) must fit the DLL's path buffers.
    return OutputNamesFit(folder) && FileExists(folder) && IsFolderWritable(folder);
}

BOOL CheckDataFolder(char* folder) {
    folder[0] = '\0';
    if (g_Printer.TIREL_Obter_Valor_RegistroEX("Path", folder, 1) == 0) {
        folder[kPathSize - 1] = '\0';
        if (folder[0] != '\0' && IsFolderUsable(folder)) return TRUE;
    }
    CopyText(folder, kPathSize, kFallbackDataFolder);
    return IsFolderUsable(folder);
}

void RefreshDataFolder() {
    if (!CheckDataFolder(g_szDataFolder)) CopyText(g_szDataFolder, kNoDataFolder);
}

bool HasDataFolder() { return std::strncmp(g_szDataFolder, kNoDataFolder, 2) != 0; }

void EnterDataFolder() {
    if (HasDataFolder()) ::SetCurrentDirectoryA(g_szDataFolder);
}

void ReportNoDataFolder(HWND owner) {
    winui::ShowMessageBox(owner,
                          "A pasta C:\\Tirel\\InterfaceTirel\\Datafiles\\Temp não está disponível ou não tem permissão "
                          "de escrita.\nPor favor feche o ORVIX3, e execute-o novamente como administrador.",
                          "Erro de permissão de escrita", MB_OK | MB_ICONERROR);
}

bool RefuseWithoutDataFolder(HWND owner) {
    if (HasDataFolder()) return false;
    ReportNoDataFolder(owner);
    return true;
}
