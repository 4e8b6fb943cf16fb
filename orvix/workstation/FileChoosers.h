#pragma once
// The program's file choosers: the flags of each kind, and the one way they are
// shown. After a choice the data folder becomes the current folder, as most
// choosers of the program leave it.
#include <windows.h>
#include <commdlg.h>

#include <framework/Wnd.h>

#include <optional>
#include <string>

// Save a generated file: the folder must exist, the current folder stays, the
// read-only box is hidden, and an existing file is replaced only after a question.
constexpr DWORD kSaveChooserFlags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// Open an existing file (binary dumps, a report to view).
constexpr DWORD kOpenChooserFlags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// Open an existing file where the chooser may change the current folder (the report
// viewers' "open another reading", the logo's picture).
constexpr DWORD kBrowseChooserFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

struct FileChooser {
    bool open;                     // an open chooser; else a save chooser
    const char* defaultExt;        // or null
    const char* initialName;       // or null
    DWORD flags;
    const char* filter;            // "Name(*.txt)|*.txt||"
    bool entersDataFolder = true;  // after a choice; a few choosers leave the current folder alone
};

// Shows the chooser owned by `owner`. The chosen path, after the data folder
// has become the current folder (unless there is none, or the chooser does not
// enter it); nothing when cancelled.
std::optional<std::string> ChooseFile(const FileChooser& chooser, CWnd* owner);
// The save chooser for a file the program generates (kSaveChooserFlags, no
// default extension), which leaves the current folder as it is.
std::optional<std::string> ChooseSaveTarget(CWnd& owner, const char* initialName, const char* filter);
// Says that the name chosen is too long to be kept: cut to fit, it would name another file.
void ReportNameTooLong(HWND owner);
