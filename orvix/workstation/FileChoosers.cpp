/*
 * Shows the program's file choosers through CFileDialog, each built from a FileChooser record.
 */
#include "FileChoosers.h"

#include <framework/FileDialog.h>
#include <winui/MessageBoxSeam.h>

#include "DataFolder.h"

std::optional<std::string> ChooseFile(const FileChooser& chooser, CWnd* owner) {
    CFileDialog dialog(chooser.open ? TRUE : FALSE, chooser.defaultExt, chooser.initialName, chooser.flags,
                       chooser.filter, owner);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    // Runs only after OK, so a cancelled chooser leaves the current folder as it was.
    if (chooser.entersDataFolder) EnterDataFolder();
    return dialog.GetPathName();
}

std::optional<std::string> ChooseSaveTarget(CWnd& owner, const char* initialName, const char* filter) {
    // No default extension, and entersDataFolder is false, so the current folder is left alone.
    return ChooseFile({false, nullptr, initialName, kSaveChooserFlags, filter, false}, &owner);
}

void ReportNameTooLong(HWND owner) {
    winui::ShowMessageBox(owner, "Nome de arquivo muito longo.", "Orvix", MB_OK | MB_ICONERROR);
}
