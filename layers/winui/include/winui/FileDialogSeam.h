#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace winui {

struct FileDialogRequest {
    bool open = true;         // open (TRUE) or save (FALSE) chooser
    HWND owner = nullptr;
    DWORD flags = 0;          // OFN_* flags exactly as the caller asked
    std::string initialName;  // file name shown at first
    std::string defaultExt;
    std::string filter;       // "Text (*.txt)|*.txt||" form
    int filterIndex = 1;      // filter shown at first, counted from 1
    std::string title;
    std::string initialDir;
    bool preview = false;     // open chooser: shows the bitmap (BMP) picked, below the list
};

struct FileDialogResult {
    bool accepted = false;
    std::string path;
    int filterIndex = 1;  // the filter in use when the user accepted, counted from 1
};

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;

FileDialogResult ShowFileDialog(const FileDialogRequest& request);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace winui
