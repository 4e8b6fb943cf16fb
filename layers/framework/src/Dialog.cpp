#include "framework/Dialog.h"

#include <cstring>

#include "framework/WinApp.h"

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) owner = ::GetLastActivePopup(main->m_hWnd);
    }
    return ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner,
                             &CDialog::StaticDialogProc, reinterpret_cast<LPARAM>(this));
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
        return dialog->OnInitDialog();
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
