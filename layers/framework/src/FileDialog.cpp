/*
 * Shows an open or save file dialog through the winui file-dialog seam: the constructor's settings
 * are copied into a request, and the chosen path is kept only when the user accepts.
 */
#include "framework/FileDialog.h"

#include <winui/FileDialogSeam.h>

#include "framework/WinApp.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : ""),
      m_fileName(fileName ? fileName : ""),
      m_filter(filter ? filter : ""),
      m_flags(flags),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    winui::FileDialogRequest request;
    request.open = m_open != FALSE;
    request.owner = m_parent ? m_parent->m_hWnd : nullptr;
    // With no parent, the dialog is owned by the main window's last active popup, so it opens
    // above any modal window already shown.
    if (!request.owner) {
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) request.owner = ::GetLastActivePopup(main->m_hWnd);
    }
    request.flags = m_flags;
    request.initialName = m_fileName;
    request.defaultExt = m_defaultExt;
    request.filter = m_filter;
    request.title = m_title;
    request.initialDir = m_initialDir;
    const winui::FileDialogResult result = winui::ShowFileDialog(request);
    // A cancelled dialog leaves m_path as it was.
    if (!result.accepted) return IDCANCEL;
    m_path = result.path;
    return IDOK;
}
