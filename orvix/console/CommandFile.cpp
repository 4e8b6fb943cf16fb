/*
 * Finds comandos.xml in the program's folder, reads all its bytes into a CMarkup document, and
 * either fills the command table from it or writes one command's defaults into it and replaces the
 * file. LoadCommands and SaveDefaults build the path and pass it on to the path versions. Both
 * read the file afresh on every call, so a save edits the file as it is now.
 */
#include "CommandFile.h"

#include <windows.h>

#include <framework/WinApp.h>
#include <markup/Markup.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "CommandCatalogue.h"
#include "FileReplace.h"

namespace {

// Appends the file to bytes in 64 KB blocks. Returns true only when fread stopped without a read
// error, and closes the file on every path, including a failed allocation.
bool ReadWholeFile(const char* path, std::string& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool read = true;
    try {
        char block[64 * 1024];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof(block), file)) > 0) bytes.append(block, got);
        read = !std::ferror(file);
    } catch (const std::bad_alloc&) {
        read = false;  // a file larger than memory is no catalogue
    }
    std::fclose(file);
    return read;
}

// Reads the catalogue into the markup; a faulty XML shows the reader's text.
bool OpenCatalogue(const char* path, CMarkup& xml) {
    std::string bytes;
    if (!path[0] || !ReadWholeFile(path, bytes)) return false;
    // A faulty document still counts as opened, so a load reports 1 and a save goes on to the
    // writer.
    if (!xml.SetDoc(bytes)) AfxMessageBox(xml.GetError().c_str(), MB_OK);
    return true;
}

}  // namespace

bool GetCommandFilePath(const char* fileName, char (&path)[kCommandPathSize]) {
    path[0] = '\0';
    char program[kProgramPathSize] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, program, sizeof(program));
    if (length == 0 || length >= sizeof(program)) return false;  // none, or cut
    char* name = std::strrchr(program, '\\');
    if (name) *name = '\0';
    const int written = std::snprintf(path, sizeof(path), "%s\\%s", program, fileName);
    if (written > 0 && static_cast<size_t>(written) < sizeof(path)) return true;
    path[0] = '\0';
    return false;
}

int LoadCommandFile(const char* path, CommandTable& table) {
    // The table is zero-filled even when the file cannot be read, so a failed load leaves only
    // empty groups.
    std::memset(&table, 0, sizeof(table));
    CMarkup xml;
    if (!OpenCatalogue(path, xml)) return 0;
    ReadCommandCatalogue(xml, table);
    return 1;
}

int SaveCommandDefaults(const char* path, int group, int command, const CommandTable& table) {
    CMarkup xml;
    if (!OpenCatalogue(path, xml) || !WriteCommandDefaults(xml, group, command, table)) return 0;
    return WriteFileReplacing(path, xml.GetDoc()) ? 1 : 0;
}

int LoadCommands(CommandTable& table) {
    char path[kCommandPathSize];
    // The path's result is not checked: a path that does not fit is left empty, OpenCatalogue
    // refuses it, and the load returns 0.
    GetCommandFilePath(kCommandFileName, path);
    return LoadCommandFile(path, table);
}

int SaveDefaults(int group, int command, const CommandTable& table) {
    char path[kCommandPathSize];
    GetCommandFilePath(kCommandFileName, path);
    return SaveCommandDefaults(path, group, command, table);
}
