#pragma once
#include <framework/Dialog.h>
#include <framework/Font.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "BoundedText.h"
#include "resource.h"

// A generated text file (Ato COTEPE, CAT 52, SINTEGRA, SPED, Leitura X ...)
// shown whole in a maximised window. The caller copies the path into
// m_szFilePath, may give a caption with SetTitle, and runs DoModal.
class c_COTEPEview : public CDialog {
public:
    explicit c_COTEPEview(CWnd* parent = nullptr) : CDialog(IDD_COTEPE_VIEW, parent) {}

    // The caption becomes the text's first 127 characters; null changes nothing.
    void SetTitle(const char* title);

    char m_szFilePath[kViewerPathSize] = {};

    BEGIN_MSG_MAP(c_COTEPEview)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColor)
        COMMAND_ID_HANDLER(IDC_REPORT_ABRIR, OnAbrirOutraLeitura)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnSize(WPARAM type, LPARAM size);
    LRESULT OnCtlColor(WPARAM dc, LPARAM control);
    void OnAbrirOutraLeitura();
    void LoadReport();
    // Reads the open file (of `size` bytes) into the text, moving the bar;
    // false when the memory for it cannot be had.
    bool ReadWhole(FILE* file, int64_t size);
    void ReadLines(FILE* file, int64_t size);
    // The text in place of the bar, or the bar in place of the text.
    void ShowText(bool show);

    CFont m_font;
    static const size_t kTitleSize = 128;
    char m_szTitle[kTitleSize] = "Visualização Retatório";
    std::string m_strText;
};

// Shows a text report in the viewer, under `title`.
void ShowTextReport(const char* path, const char* title);
