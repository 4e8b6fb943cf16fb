#include "SaveTarget.h"

#include <framework/FileDialog.h>

std::optional<std::string> ChooseSaveTarget(CWnd& owner, const char* initialName, const char* filter) {
    CFileDialog chooser(FALSE, nullptr, initialName,
                        OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, &owner);
    if (chooser.DoModal() != IDOK) return std::nullopt;
    return chooser.GetPathName();
}
