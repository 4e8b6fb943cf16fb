/*
 * Decides which folder the printer DLL works in and keeps it in g_szDataFolder. CheckDataFolder
 * reads the DLL's "Path" setting and passes it to ChooseDataFolder, with IsFolderUsable as the
 * test. RefreshDataFolder stores that choice, or the no-folder marker when nothing passes.
 * HasDataFolder, EnterDataFolder and RefuseWithoutDataFolder all read the global, so they only
 * mean something after RefreshDataFolder has run.
 */
#include "DataFolder.h"

#include <winui/MessageBoxSeam.h>

#include <string>

#include "PrinterDll.h"
#include "OutputNames.h"

char g_szDataFolder[kPathSize] = "";

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolderWritable(const char* folder) {
    // Created only if absent: a user's file is never touched.
    const std::string path = WriteProbePath(folder, ::GetCurrentProcessId(), ::GetTickCount());
    // CREATE_NEW fails when a file of that name already exists, so an existing file is never
    // opened. The process id and tick count in the name make such a clash unlikely.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    ::DeleteFileA(path.c_str());
    return true;
}

bool IsFolderUsable(const char* folder) {
    // The outputs' names (folder + prefix + suffix) must fit the DLL's path buffers.
    return OutputNamesFit(folder) && FileExists(folder) && IsFolderWritable(folder);
}

BOOL CheckDataFolder(char* folder) {
    // The buffer is emptied first, so a failed registry read leaves no old bytes behind. The value
    // counts as read only when the DLL's call returns 0.
    folder[0] = '\0';
    const bool read = g_Printer.TIREL_Obter_Valor_RegistroEX("Path", folder, 1) == 0;
    return ChooseDataFolder(folder, read, IsFolderUsable) ? TRUE : FALSE;
}

void RefreshDataFolder() {
    // On failure the buffer holds the fallback path. It is overwritten with the marker so that
    // HasDataFolder turns false.
    if (!CheckDataFolder(g_szDataFolder)) CopyText(g_szDataFolder, kNoDataFolder);
}

bool HasDataFolder() { return NamesDataFolder(g_szDataFolder); }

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
    // False means "go on"; a caller stops its run on true.
    if (HasDataFolder()) return false;
    ReportNoDataFolder(owner);
    return true;
}
