/*
 * Picks the data folder from the DLL's setting or the fallback, testing each through the caller's
 * `usable`, and names the file used to test that a folder can be written.
 */
#include "DataFolderChoice.h"

#include <cstdio>
#include <cstring>

#include "BoundedText.h"

const char* const kFallbackDataFolder = "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\";
const char* const kNoDataFolder = "??";

bool NamesDataFolder(const char* folder) { return std::strncmp(folder, kNoDataFolder, 2) != 0; }

bool ChooseDataFolder(char* folder, bool settingRead, const std::function<bool(const char*)>& usable) {
    if (settingRead) {
        // The DLL's text may fill the buffer without a terminator. Ending it at the last byte
        // keeps usable() within kPathSize.
        folder[kPathSize - 1] = '\0';
        if (folder[0] != '\0' && usable(folder)) return true;
    }
    CopyText(folder, kPathSize, kFallbackDataFolder);
    return usable(folder);
}

std::string WriteProbePath(const char* folder, unsigned long process, unsigned long tick) {
    char name[48] = {};
    // Each number takes at least eight hex digits: process 0x1a and tick 0x100 give
    // "\~orvix0000001a00000100.tmp".
    std::snprintf(name, sizeof(name), "\\~orvix%08lx%08lx.tmp", process, tick);
    return std::string(folder) + name;
}
