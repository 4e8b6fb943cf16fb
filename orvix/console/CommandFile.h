#pragma once
// The console's catalogue "comandos.xml" in the program's folder: read into the
// command table, and one command's defaults written back into it.
#include <cstddef>

#include "BoundedText.h"
#include "CommandTable.h"

constexpr const char kCommandFileName[] = "comandos.xml";
constexpr size_t kProgramPathSize = kPathSize;  // the program file's path
constexpr size_t kCommandPathSize = kProgramPathSize + 260;

// The program's folder, "\" and the file name. False, with an empty path, when it does not fit.
bool GetCommandFilePath(const char* fileName, char (&path)[kCommandPathSize]);

// Zero-fills the table and reads the catalogue into it. 1 when the file could
// be opened and read, also when its XML is faulty: the reader's text is then
// shown and what came before the fault is kept. 0 when it could not be read.
int LoadCommands(CommandTable& table);

// Writes the edit fields' defaults of table command (group, command), both
// 0-based, into the catalogue. A faulty XML shows the reader's text, as reading
// does. 1 when the catalogue was rewritten; 0 when it could not be read, no
// command matched or it could not be rewritten (it is then as it was).
int SaveDefaults(int group, int command, const CommandTable& table);

// The same for the catalogue at path.
int LoadCommandFile(const char* path, CommandTable& table);
int SaveCommandDefaults(const char* path, int group, int command, const CommandTable& table);
