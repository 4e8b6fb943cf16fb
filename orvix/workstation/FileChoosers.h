#pragma once
// The flags of the program's file choosers, one set per kind of chooser.
#include <windows.h>
#include <commdlg.h>

// Save a generated file: the folder must exist, the current folder stays, the
// read-only box is hidden, and an existing file is replaced only after a question.
constexpr DWORD kSaveChooserFlags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// Open an existing file (binary dumps, a report to view).
constexpr DWORD kOpenChooserFlags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// The report viewers' "open another reading": as above, but the chooser may change the current folder.
constexpr DWORD kViewerChooserFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
