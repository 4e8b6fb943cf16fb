#pragma once
// The data folder: the printer DLL's working folder, where a reading's
// temporary outputs are written and the parameter files are kept. It is the
// DLL's setting "Path", or the fallback folder, whichever can be written; when
// neither can, there is none, and no reading starts.
#include <windows.h>

#include "BoundedText.h"
#include "DataFolderChoice.h"

// The folder, or (when there is none) a marker that no path can be; read it
// through HasDataFolder. Set at the frame's creation and by the mirror viewer.
extern char g_szDataFolder[kPathSize];

// Fills folder (kPathSize bytes) with a usable data folder; FALSE when neither the
// DLL's "Path" nor the fallback can be used (folder then holds the fallback).
BOOL CheckDataFolder(char* folder);
// Runs the check on g_szDataFolder; a folder that fails leaves none.
void RefreshDataFolder();
bool IsFolderUsable(const char* folder);
bool FileExists(const char* path);
// A test file of a name of our own can be created in the folder and removed.
bool IsFolderWritable(const char* folder);

// Whether there is a usable data folder.
bool HasDataFolder();
// Makes the data folder the current directory, unless there is none.
void EnterDataFolder();
// Says that the data folder cannot be written and the program should run as
// administrator (a box owned by `owner`).
void ReportNoDataFolder(HWND owner);
// Before a run: true, after that message, when there is no data folder.
bool RefuseWithoutDataFolder(HWND owner);
