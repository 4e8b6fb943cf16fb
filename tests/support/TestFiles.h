#pragma once
// Files and folders for tests: a private temporary folder, whole-file reads.
#include <string>
#include <vector>

namespace testsupport {

// A fresh empty folder under the temporary folder, removed with its contents at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The process's temporary folder (the variables TMP and TEMP, which the
// system's temporary names follow) is `folder` while this lives; then again
// what it was.
class ProcessTempFolder {
public:
    explicit ProcessTempFolder(const std::string& folder);
    ~ProcessTempFolder();
    ProcessTempFolder(const ProcessTempFolder&) = delete;
    ProcessTempFolder& operator=(const ProcessTempFolder&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    Saved saved_[2];
};

void RemoveTree(const std::string& path);
std::string ReadFileText(const std::string& path);
// Writes the bytes as the whole file; false when it cannot.
bool WriteFileText(const std::string& path, const std::string& bytes);
// The names of the files (not the folders) in a folder.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace testsupport
