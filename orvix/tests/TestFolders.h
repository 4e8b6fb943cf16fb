#pragma once
// Temporary folders and the simulated printer's state folder for Orvix tests.
#include <windows.h>

#include <SimControl.h>

#include <string>
#include <vector>

namespace orvixtest {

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

// A fresh simulated printer for this process and the programs it starts.
class SimulatedPrinter {
public:
    SimulatedPrinter();
    tirelsim::SimFolder& Sim() { return sim_; }

private:
    TempFolder folder_;
    tirelsim::SimFolder sim_;
};

void RemoveTree(const std::string& path);
std::string ReadFileText(const std::string& path);
// Creates or replaces the file with exactly these bytes.
void WriteFileText(const std::string& path, const std::string& bytes);
// The names of the files (not the folders) in a folder.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace orvixtest
