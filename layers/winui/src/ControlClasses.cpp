#include "winui/ControlClasses.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace winui {

void LoadControlClasses() {
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&classes);
        // The rich edit's class lives in its own system library.
        char folder[MAX_PATH] = {};
        const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) ::LoadLibraryA((std::string(folder) + "\\riched20.dll").c_str());
        return true;
    }();
    (void)loaded;
}

}  // namespace winui
