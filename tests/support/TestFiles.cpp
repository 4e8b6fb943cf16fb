#include "TestFiles.h"

#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <sstream>

namespace testsupport {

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

ProcessTempFolder::ProcessTempFolder(const std::string& folder)
    : saved_{{"TMP", false, std::string()}, {"TEMP", false, std::string()}} {
    for (Saved& variable : saved_) {
        char value[MAX_PATH] = {};
        const DWORD length = ::GetEnvironmentVariableA(variable.name, value, sizeof(value));
        variable.set = length > 0 && length < sizeof(value);
        variable.value.assign(value, variable.set ? length : 0);
        ::SetEnvironmentVariableA(variable.name, folder.c_str());
    }
}

ProcessTempFolder::~ProcessTempFolder() {
    for (const Saved& variable : saved_)
        ::SetEnvironmentVariableA(variable.name, variable.set ? variable.value.c_str() : nullptr);
}

std::string ReadFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteFileText(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

}  // namespace testsupport
