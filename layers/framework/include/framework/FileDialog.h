/*
 * A file chooser whose constructor stores the options and whose DoModal runs the choice; the
 * chosen path is then read with GetPathName.
 */
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "framework/Wnd.h"

// Open or save chooser, through the program's file-chooser seam.
class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    INT_PTR DoModal();
    // Returns m_path by value, so the caller's string outlives the dialog.
    std::string GetPathName() const { return m_path; }

    // Public, so callers can set them after construction.
    std::string m_title;
    std::string m_initialDir;

private:
    BOOL m_open;
    std::string m_defaultExt, m_fileName, m_filter;
    DWORD m_flags;
    CWnd* m_parent;
    std::string m_path;
};
