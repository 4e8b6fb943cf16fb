#include "TemporaryOutputs.h"

#include <windows.h>

#include <winui/MessageBoxSeam.h>

#include <cstring>

#include "BoundedText.h"
#include "FileReplace.h"

const char* const kSuffixMirror = "_ESP.TXT";
const char* const kSuffixCotepe = "_CTP.TXT";
const char* const kSuffixPafEcf = "_PAF.TXT";
const char* const kSuffixSintegra = "_SIN.TXT";
const char* const kSuffixSped = "_SPED.TXT";
const char* const kSuffixFiscalMemoryMirror = "_LMF.TXT";
const char* const kSuffixReadingXMirror = "_LX.TXT";

namespace {

const char kPrefixName[] = "\\TempDocs___";
const char* const kAllSuffixes[] = {kSuffixMirror, kSuffixCotepe,           kSuffixPafEcf,        kSuffixSintegra,
                                    kSuffixSped,   kSuffixFiscalMemoryMirror, kSuffixReadingXMirror};

}  // namespace

bool BuildOutputPrefix(const char* folder, char* prefix) {
    // At most the folder's first 1,024 characters, as the DLL's buffers hold.
    const std::string_view name = std::string_view(folder).substr(0, kPathSize - 1);
    return CopyText(prefix, kPathSize, std::string(name) + kPrefixName);
}

bool OutputNamesFit(const char* folder) {
    const size_t longestSuffix = std::strlen(kSuffixSped);
    return std::strlen(folder) + std::strlen(kPrefixName) + longestSuffix < kPathSize;
}

bool RemoveLeftover(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool RemoveTemporaryOutputs(const char* prefix, std::string& stuck) {
    for (const char* suffix : kAllSuffixes) {
        const std::string path = std::string(prefix) + suffix;
        if (RemoveLeftover(path)) continue;
        stuck = path;
        return false;
    }
    return true;
}

OutputMove MoveTemporaryOutput(const char* prefix, const char* suffix, const char* target) {
    const std::string source = std::string(prefix) + suffix;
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
