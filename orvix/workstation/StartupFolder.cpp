/*
 * Reads the startup info once, in the constructor, and keeps its title's folder.
 */
#include "StartupFolder.h"

StartupFolder::StartupFolder() : m_startup() {
    m_startup.cb = sizeof(m_startup);
    ::GetStartupInfoA(&m_startup);
    m_folder = FolderOf(m_startup.lpTitle);
}

std::string StartupFolder::FolderOf(const char* title) {
    if (!title) return std::string();
    const std::string text = title;
    const size_t slash = text.rfind('\\');
    // Example: "C:\app\run.lnk" gives "C:\app\"; "run.lnk" has no backslash and gives "".
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
