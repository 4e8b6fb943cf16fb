#pragma once
#include <framework/Dialog.h>
#include <framework/Font.h>

#include <cstdint>
#include <string>

#include "BoundedText.h"
#include "resource.h"

// A mirror file shown 50 lines at a time through g_MirrorReader, with a scroll
// bar over the whole file and a search by COO or by date. The caller copies
// the file's path into m_szFilePath and runs DoModal.
class C_MIRRORview : public CDialog {
public:
    explicit C_MIRRORview(CWnd* parent = nullptr) : CDialog(IDD_MIRROR_VIEW, parent) {}
    // The reader's file stays open as long as the viewer.
    ~C_MIRRORview() override;

    char m_szFilePath[kViewerPathSize] = {};

    BEGIN_MSG_MAP(C_MIRRORview)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColor)
        COMMAND_ID_HANDLER(IDC_MIRROR_LOCALIZAR, OnLocalizar)
        COMMAND_ID_HANDLER(IDC_MIRROR_DATA, OnData)
        COMMAND_ID_HANDLER(IDC_MIRROR_COO, OnCoo)
        COMMAND_ID_HANDLER(IDC_MIRROR_ABRIR, OnAbrirOutraLeitura)
        MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnSize(WPARAM type, LPARAM size);
    LRESULT OnCtlColor(WPARAM dc, LPARAM control);
    LRESULT OnVScroll(WPARAM request, LPARAM bar);
    void OnLocalizar();
    void OnData();
    void OnCoo();
    void OnAbrirOutraLeitura();
    void OpenMirror();
    void ShowPage(bool show);
    void SetScrollPosition() const;

    CFont m_font;
    int64_t m_nRecords = 0;
    int64_t m_nCurrent = 1;
    double m_dStep = 0;
    std::string m_strPage;
    std::string m_strSearch;
};

// Shows a mirror file in the viewer.
void ShowMirrorReport(const char* path);
