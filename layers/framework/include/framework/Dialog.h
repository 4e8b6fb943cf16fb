#pragma once
#include <string>

#include "framework/Wnd.h"

class CDataExchange;

// A dialog from a resource template, run modally. Without a parent it is
// owned by the main window's last active popup. Its message map sees WM_CREATE
// too, as other windows do. Unless OnInitDialog shows or moves it, it opens
// centred on its owner, within the work area.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    virtual INT_PTR DoModal();
    void EndDialog(INT_PTR result);
    // Moves data between members and controls (TRUE: controls to members, validating).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BEGIN_MSG_MAP(CDialog)
        COMMAND_ID_HANDLER(IDOK, OnOK)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) { (void)dx; }
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool m_bDefaultHandled = false;
    WNDPROC m_pfnDialogClassProc = nullptr;
};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    bool m_bFailed = false;
    // Marks the exchange failed and puts the focus on the offending control.
    void Fail(int id);
};

// Text into a fixed buffer: the edit control is limited to size-1 characters,
// and what is read back is always terminated.
void DDX_Text(CDataExchange* dx, int id, char* buffer, size_t size);
void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// Binds a control object to the dialog's control: taken over at the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Index of the checked button in the radio group that starts at id (-1 when none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
// The date and time of a date-time picker.
void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value);
