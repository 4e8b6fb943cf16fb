#pragma once
#include <windows.h>

#include <string>

// The folder of the path the process was started under: the startup title up
// to and including its last backslash; empty when there is none.
class StartupFolder {
public:
    StartupFolder();
    std::string GetFolder() const { return m_folder; }
    // The same rule on any title.
    static std::string FolderOf(const char* title);

private:
    STARTUPINFOA m_startup;
    std::string m_folder;
};
