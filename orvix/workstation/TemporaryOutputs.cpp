/*
 * Removes, moves and reports the temporary files a reading writes. Removal walks
 * kTemporarySuffixes and stops at the first leftover that stays. A move first checks that its
 * source opens, then hands it to MoveFileReplacing. The two reports show an error box owned by the
 * dialog.
 */
#include "TemporaryOutputs.h"

#include <windows.h>

#include <winui/MessageBoxSeam.h>

#include "FileReplace.h"

bool RemoveLeftover(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    const DWORD error = ::GetLastError();
    // A failed delete counts as done only when the file or its folder does not exist; any other
    // error, such as denied access, leaves the file stuck.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool RemoveTemporaryOutputs(const char* prefix, std::string& stuck) {
    for (const char* suffix : kTemporarySuffixes) {
        const std::string path = TemporaryOutputPath(prefix, suffix);
        if (RemoveLeftover(path)) continue;
        stuck = path;
        return false;
    }
    return true;
}

OutputMove MoveTemporaryOutput(const char* prefix, const char* suffix, const char* target) {
    const std::string source = TemporaryOutputPath(prefix, suffix);
    // The read-open only tells Missing from Failed: a source that cannot be opened is reported
    // missing, not as a failed move.
    HANDLE readable = ::CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (readable == INVALID_HANDLE_VALUE) return OutputMove::Missing;
    ::CloseHandle(readable);
    return MoveFileReplacing(source.c_str(), target) ? OutputMove::Moved : OutputMove::Failed;
}

void ReportOutputsNotSaved(HWND owner, const std::vector<std::string>& targets) {
    std::string text = "Não foi possível gravar os arquivos:";
    for (const std::string& target : targets) text += "\n" + target;
    winui::ShowMessageBox(owner, text.c_str(), "Erro", MB_OK | MB_ICONERROR);
}

void ReportOutputMissing(HWND owner, const std::string& target) {
    const std::string text = "A impressora não gerou o arquivo da leitura. Nada foi gravado em:\n" + target;
    winui::ShowMessageBox(owner, text.c_str(), "Erro", MB_OK | MB_ICONERROR);
}
