#include "TestFolders.h"

#include <shellapi.h>

#include <fstream>
#include <sstream>

namespace orvixtest {

void RemoveTree(const std::string& path) {
    std::string from = path;
    from.push_back('\0');  // the list ends with two NULs
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    ::SHFileOperationA(&operation);
}

TempFolder::TempFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof(temp), temp);
    path_ = std::string(temp) + "orvix-" + name + "-" + std::to_string(::GetCurrentProcessId());
    RemoveTree(path_);
    ::CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

SimulatedPrinter::SimulatedPrinter() : folder_("printer"), sim_(folder_.Path()) {
    sim_.Reset();
    sim_.UseInThisProcess();
}

std::string ReadFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace orvixtest
