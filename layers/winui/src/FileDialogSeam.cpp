#include "winui/FileDialogSeam.h"

#include <commdlg.h>

#include <mutex>
#include <vector>

#include "winui/SystemLibrary.h"

namespace winui {
namespace {
std::mutex g_lock;
FileDialogHandler g_handler;

FileDialogResult ShowRealDialog(const FileDialogRequest& request) {
    // The chooser wants "a\0b\0\0"; callers write the classic "a|b||".
    std::string filter = request.filter;
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.push_back('\0');

    std::vector<char> file(MAX_PATH * 4, '\0');
    request.initialName.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    ofn.lpstrInitialDir = request.initialDir.empty() ? nullptr : request.initialDir.c_str();
    ofn.lpstrDefExt = request.defaultExt.empty() ? nullptr : request.defaultExt.c_str();
    ofn.Flags = request.flags;

    using Chooser = decltype(&::GetOpenFileNameA);
    static const Chooser open = SystemFunction<Chooser>("comdlg32.dll", "GetOpenFileNameA");
    static const Chooser save = SystemFunction<Chooser>("comdlg32.dll", "GetSaveFileNameA");
    const Chooser choose = request.open ? open : save;
    FileDialogResult result;
    result.accepted = choose && choose(&ofn) != FALSE;
    if (result.accepted) {
        result.path = file.data();
        result.filterIndex = static_cast<int>(ofn.nFilterIndex);
    }
    return result;
}
}  // namespace

FileDialogResult ShowFileDialog(const FileDialogRequest& request) {
    FileDialogHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    return handler ? handler(request) : ShowRealDialog(request);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::lock_guard<std::mutex> guard(g_lock);
    FileDialogHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

}  // namespace winui
