#pragma once
// Which folder is the data folder, without windows.h: the DLL's setting
// "Path" when it names a usable folder, else the fallback folder; and the
// marker that says there is none.
#include <functional>
#include <string>

// The folder tried when the DLL's "Path" cannot be used. It ends in a
// backslash, so an output prefix built on it holds two in a row.
extern const char* const kFallbackDataFolder;  // "C:\Tirel\InterfaceTirel\DataFiles\Temp\"
// No path begins so: what the data folder holds when no usable folder was found.
extern const char* const kNoDataFolder;  // "??"

// Whether a data folder's text names a folder (it does not begin with the marker).
bool NamesDataFolder(const char* folder);

// Chooses the data folder in `folder` (kPathSize bytes), which holds what the
// DLL wrote for its "Path" when `settingRead`. The DLL's text, terminated
// within the buffer, is kept when it is not empty and `usable` holds for it;
// otherwise the buffer gets the fallback folder. True when the folder it then
// holds is usable.
bool ChooseDataFolder(char* folder, bool settingRead, const std::function<bool(const char*)>& usable);

// The name of the file that shows a folder can be written: one of our own,
// made from the process and the moment, so that no file of the user's is touched.
std::string WriteProbePath(const char* folder, unsigned long process, unsigned long tick);
