#include "framework/Dialog.h"

#include <commctrl.h>

#include <cstring>

#include "framework/WinApp.h"

namespace {

// The dialog whose window this thread is creating, and the hook that catches it.
thread_local CDialog* t_creatingDialog = nullptr;
thread_local HHOOK t_creationHook = nullptr;

void RemoveCreationHook() {
    if (t_creationHook) ::UnhookWindowsHookEx(t_creationHook);
    t_creationHook = nullptr;
    t_creatingDialog = nullptr;
}

// A modal dialog its initialisation neither showed nor moved opens centred on
// its owner (on the work area when it has none, or the owner is hidden or
// minimised), kept within the work area, as the classic framework does: a
// template's own position is relative to the owner's corner, which would glue
// every dialog to the top-left of a maximised frame.
void CentreIfNotPlaced(HWND dialog, const RECT& before, bool wasVisible) {
    if (wasVisible || (::GetWindowLongA(dialog, GWL_STYLE) & (WS_VISIBLE | WS_CHILD))) return;
    RECT rect;
    ::GetWindowRect(dialog, &rect);
    if (rect.left != before.left || rect.top != before.top) return;
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    if (owner && ::IsWindowEnabled(owner)) return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoA(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    RECT centre = area;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centre);
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    LONG left = (centre.left + centre.right - width) / 2, top = (centre.top + centre.bottom - height) / 2;
    if (left + width > area.right) left = area.right - width;
    if (top + height > area.bottom) top = area.bottom - height;
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CDialog::DoModal() {
    // Templates may hold common controls (progress bars ...), whose classes must exist first.
    static const BOOL commonControls = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        return ::InitCommonControlsEx(&classes);
    }();
    (void)commonControls;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) owner = ::GetLastActivePopup(main->m_hWnd);
    }
    // A dialog procedure is installed only after WM_CREATE: a creation hook
    // binds the window earlier so that the message map gets WM_CREATE too.
    t_creatingDialog = this;
    t_creationHook = ::SetWindowsHookExA(WH_CBT, &CDialog::CreationHook, nullptr, ::GetCurrentThreadId());
    const INT_PTR result = ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner,
                                             &CDialog::StaticDialogProc, reinterpret_cast<LPARAM>(this));
    RemoveCreationHook();
    return result;
}

LRESULT CALLBACK CDialog::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_creatingDialog &&
        reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass == WC_DIALOG) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        CDialog* dialog = t_creatingDialog;
        RemoveCreationHook();
        dialog->Attach(hwnd);
        dialog->m_pfnDialogClassProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDialog::CreationWindowProc)));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CDialog::CreationWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = static_cast<CDialog*>(FromHandlePermanent(hwnd));
    const WNDPROC classProc = dialog->m_pfnDialogClassProc;
    if (msg != WM_CREATE) return ::CallWindowProcA(classProc, hwnd, msg, wParam, lParam);
    // Needed for this one message only.
    ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProc));
    const LRESULT created = ::CallWindowProcA(classProc, hwnd, msg, wParam, lParam);
    LRESULT result = created;
    if (created != -1 && dialog->ProcessWindowMessage(msg, wParam, lParam, result)) return result;
    return created;
}

void CDialog::EndDialog(INT_PTR result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    // Tells the dialog procedure that the dialog manager should do its default.
    m_bDefaultHandled = false;
    return 0;
}

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = static_cast<CDialog*>(FromHandlePermanent(hwnd));
    if (msg == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->Attach(hwnd);
        RECT before;
        ::GetWindowRect(hwnd, &before);
        const bool wasVisible = ::IsWindowVisible(hwnd);
        const BOOL focusSet = !dialog->OnInitDialog();
        CentreIfNotPlaced(hwnd, before, wasVisible);
        if (focusSet) return FALSE;
        // The first focus goes through the dialog manager, as on Windows, so a
        // push button that takes it becomes the one Enter presses.
        HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (!first) return TRUE;
        ::SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        return FALSE;
    }
    if (!dialog) return FALSE;
    if (msg == WM_NCDESTROY) {
        dialog->Detach();
        return FALSE;
    }
    dialog->m_bDefaultHandled = true;
    const LRESULT result = dialog->Dispatch(msg, wParam, lParam);
    if (!dialog->m_bDefaultHandled) return FALSE;
    switch (msg) {
        // These answer through the return value, not DWLP_MSGRESULT.
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
        case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
            return static_cast<INT_PTR>(result);
        default:
            ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
            return TRUE;
    }
}

void CDataExchange::Fail(int id) {
    m_bFailed = true;
    if (HWND item = m_pDlgWnd->GetDlgItem(id)) ::SetFocus(item);
}

void DDX_Text(CDataExchange* dx, int id, char* buffer, size_t size) {
    HWND item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item || size == 0) return;
    ::SendMessageA(item, EM_LIMITTEXT, size - 1, 0);
    if (dx->m_bSaveAndValidate) {
        std::memset(buffer, 0, size);
        ::GetWindowTextA(item, buffer, static_cast<int>(size));
        buffer[size - 1] = '\0';
    } else {
        const std::string text(buffer, ::strnlen(buffer, size));
        ::SetWindowTextA(item, text.c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    if (dx->m_bSaveAndValidate)
        value = dx->m_pDlgWnd->GetDlgItemText(id);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value.c_str());
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(item, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;
    if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd)) dx->Fail(id);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) return;
    if (dx->m_bSaveAndValidate) value = -1;
    // The group runs from the first button to the next control with WS_GROUP.
    for (int index = 0; item; ++index) {
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(item, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        item = ::GetWindow(item, GW_HWNDNEXT);
        if (item && (::GetWindowLongA(item, GWL_STYLE) & WS_GROUP)) break;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
    HWND item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(item, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value) {
    HWND item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) return;
    if (dx->m_bSaveAndValidate) {
        SYSTEMTIME shown = {};
        if (::SendMessageA(item, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID) value = shown;
    } else {
        ::SendMessageA(item, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    }
}
