#pragma once
// The common dialogs other than the file choosers: the folder chooser, the
// printer set-up and the find dialog. Like the other seams, a test replaces
// them with scripted answers and reads what the program asked for.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace winui {

enum class CommonDialogKind { Folder, PrinterSetup, Find };

struct CommonDialogRequest {
    CommonDialogKind kind = CommonDialogKind::Folder;
    HWND owner = nullptr;
    std::string title;  // folder chooser: the text above the tree
    std::string text;   // find: the text shown at first; folder chooser: the folder shown at first
    DWORD flags = 0;    // find: FR_* flags shown at first (FR_DOWN, FR_MATCHCASE)
    // Folder chooser: a "new folder" button, and a field where a folder's name
    // may be typed (one that does not exist is given back as typed, made whole).
    bool newFolder = false;
    // Printer set-up: the printer shown at first and its settings, as DEVNAMES
    // and DEVMODE (empty: the system's default printer).
    std::vector<BYTE> devNames;
    std::vector<BYTE> devMode;
};

struct CommonDialogAnswer {
    bool accepted = false;
    std::string text;  // folder chooser: the folder; find: the text to find
    DWORD flags = 0;   // find: the FR_* options chosen
    // Printer set-up: the printer chosen and its settings (DEVNAMES, DEVMODE).
    std::vector<BYTE> devNames;
    std::vector<BYTE> devMode;
};

using CommonDialogCallback = std::function<void(const CommonDialogAnswer&)>;
using CommonDialogHandler = std::function<void(const CommonDialogRequest&, const CommonDialogCallback&)>;

// The folder chooser and the printer set-up answer once, before this returns.
// The find dialog stays open after this returns and answers each time the
// user asks to find the next match; a second request brings it to the front.
void ShowCommonDialog(const CommonDialogRequest& request, CommonDialogCallback onAnswer);

// Replaces the real dialogs for this process; an empty handler restores them.
CommonDialogHandler SetCommonDialogHandler(CommonDialogHandler handler);

// The open find dialog, whose keys the message loop hands to it; null when none.
HWND OpenFindDialog();

}  // namespace winui
