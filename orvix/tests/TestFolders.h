#pragma once
// Temporary folders and the simulated printer's state folder for Orvix tests.
#include <windows.h>

#include <SimControl.h>

#include <string>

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

}  // namespace orvixtest
