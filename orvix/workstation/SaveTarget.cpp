/*
 * Shows a save chooser owned by `owner`; OK yields its full path, any other result nothing.
 */
#include "SaveTarget.h"

#include <framework/FileDialog.h>

#include "FileChoosers.h"

std::optional<std::string> ChooseSaveTarget(CWnd& owner, const char* initialName, const char* filter) {
    CFileDialog chooser(FALSE, nullptr, initialName, kSaveChooserFlags, filter, &owner);
    if (chooser.DoModal() != IDOK) return std::nullopt;
    return chooser.GetPathName();
}
