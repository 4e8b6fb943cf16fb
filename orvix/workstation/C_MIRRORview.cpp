/*
 * Shows a mirror file page by page in a modal dialog, reading every page through g_MirrorReader
 * and keeping the scroll bar and the current record, m_nCurrent, in step with each other. The
 * caller sets m_szFilePath before DoModal; OnInitDialog then opens the file, and the destructor
 * closes the reader. Scrolling, searching and choosing another file each change m_nCurrent, move
 * the bar and put the new page into m_strPage.
 */
#include "C_MIRRORview.h"

#include "BoundedText.h"
#include "DataFolder.h"
#include "MirrorFileReader.h"
#include "ReportViewer.h"
#include "TextTrim.h"

namespace {

// SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN and SB_THUMBTRACK each have a move. Every other
// request, such as SB_ENDSCROLL or SB_THUMBPOSITION, maps to Stay.
MirrorScroll ScrollMove(WORD request) {
    switch (request) {
        case SB_LINEUP: return MirrorScroll::LineUp;
        case SB_LINEDOWN: return MirrorScroll::LineDown;
        case SB_PAGEUP: return MirrorScroll::PageUp;
        case SB_PAGEDOWN: return MirrorScroll::PageDown;
        case SB_THUMBTRACK: return MirrorScroll::Track;
        default: return MirrorScroll::Stay;
    }
}

}  // namespace

C_MIRRORview::~C_MIRRORview() { g_MirrorReader.Close(); }

// The reader's file stays open until DoModal returns and the viewer is destroyed.
void ShowMirrorReport(const char* path) {
    C_MIRRORview viewer;
    CopyText(viewer.m_szFilePath, path);
    viewer.DoModal();
}

void C_MIRRORview::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_MIRROR_PAGE, m_strPage);
    DDX_Text(dx, IDC_MIRROR_SEARCH, m_strSearch);
}

BOOL C_MIRRORview::OnInitDialog() {
    CDialog::OnInitDialog();
    RefreshDataFolder();
    // The report font goes to the page control only.
    CreateReportFont(m_font);
    ::SendMessageA(GetDlgItem(IDC_MIRROR_PAGE), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    // Maximised once, so that OnSize lays the page out for the screen's height;
    // the window then keeps a column of it at the top left.
    ShowWindow(SW_SHOWMAXIMIZED);
    RECT client = {};
    GetClientRect(&client);
    ShowWindow(SW_SHOWNORMAL);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 490, client.bottom - 15, SWP_NOZORDER);
    ::CheckDlgButton(m_hWnd, IDC_MIRROR_COO, BST_CHECKED);
    OpenMirror();
    return TRUE;
}

void C_MIRRORview::ShowPage(bool show) {
    const int command = show ? SW_SHOW : SW_HIDE;
    ::ShowWindow(GetDlgItem(IDC_MIRROR_PAGE), command);
    ::ShowWindow(GetDlgItem(IDC_MIRROR_SCROLL), command);
}

void C_MIRRORview::SetScrollPosition() const {
    ::SetScrollPos(GetDlgItem(IDC_MIRROR_SCROLL), SB_CTL, MirrorScrollPosition(m_nCurrent, m_dStep), TRUE);
}

void C_MIRRORview::OpenMirror() {
    m_strPage.clear();
    FILE* probe = nullptr;
    // Declined ends the whole dialog. Cancelled shows an empty page. NotFound returns without
    // calling ShowPage, so the page stays as it was. Opened falls through to the load below.
    switch (OpenReportFile(*this, m_szFilePath, "Abrir Espelhos", probe)) {
        case ReportOpen::Declined:
            EndDialog(IDCANCEL);
            return;
        case ReportOpen::Cancelled:
            SetDlgItemText(IDC_MIRROR_PAGE, "");
            ShowPage(true);
            return;
        case ReportOpen::NotFound:
            return;
        case ReportOpen::Opened:
            break;
    }
    // The probe only proves the path opens; the reader opens the file again by its path.
    std::fclose(probe);
    m_nRecords = g_MirrorReader.Open(m_szFilePath);
    // Records count from 1, as the bar's range starts at 1.
    m_nCurrent = 1;
    m_dStep = MirrorScrollStep(m_nRecords);
    // The bar's range is fixed whatever the record count; m_dStep maps records onto it.
    HWND bar = GetDlgItem(IDC_MIRROR_SCROLL);
    ::SetScrollRange(bar, SB_CTL, 1, kMirrorScrollUnits + 1, FALSE);
    ::SetScrollPos(bar, SB_CTL, 1, TRUE);
    m_strPage = g_MirrorReader.ReadPage(m_nCurrent);
    SetDlgItemText(IDC_MIRROR_PAGE, m_strPage.c_str());
    ShowPage(true);
}

void C_MIRRORview::OnAbrirOutraLeitura() {
    ShowPage(false);
    // The page is hidden while the chooser is open, and Refused leaves it hidden.
    switch (ChooseAnotherReport(*this, m_szFilePath)) {
        case AnotherReport::Cancelled:
            ShowPage(true);
            return;
        case AnotherReport::Refused:
            return;
        case AnotherReport::Chosen:
            OpenMirror();
            return;
    }
}

void C_MIRRORview::OnLocalizar() {
    UpdateData(TRUE);
    // Trimming comes before the empty check, so a search of only spaces or tabs is refused.
    m_strSearch = TrimSpaces(m_strSearch, " \t\r\n");
    if (m_strSearch.empty()) {
        MessageBox("Campo não preenchido.", "Procurar", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (::IsDlgButtonChecked(m_hWnd, IDC_MIRROR_COO) == BST_CHECKED)
        m_strPage = g_MirrorReader.FindCoo(MirrorCooNumber(m_strSearch), m_nCurrent, m_hWnd);
    else
        m_strPage = g_MirrorReader.FindDate(m_strSearch.c_str(), m_nCurrent, m_hWnd);
    // The bar follows m_nCurrent as it stands after the search.
    SetScrollPosition();
    UpdateData(FALSE);
}

void C_MIRRORview::OnData() {
    SetDlgItemText(IDC_MIRROR_LABEL, "DATA:");
    ::ShowWindow(GetDlgItem(IDC_MIRROR_FORMAT), SW_SHOW);
}

void C_MIRRORview::OnCoo() {
    SetDlgItemText(IDC_MIRROR_LABEL, "COO:");
    ::ShowWindow(GetDlgItem(IDC_MIRROR_FORMAT), SW_HIDE);
}

LRESULT C_MIRRORview::OnVScroll(WPARAM request, LPARAM bar) {
    // HIWORD carries the thumb's position; ScrollMove uses the Track move only for SB_THUMBTRACK.
    m_nCurrent = MirrorScrollTo(ScrollMove(LOWORD(request)), HIWORD(request), m_nCurrent, m_nRecords, m_dStep);
    SetScrollPosition();
    m_strPage = g_MirrorReader.ReadPage(m_nCurrent);
    UpdateData(FALSE);
    return DefWindowProc(WM_VSCROLL, request, bar);
}

LRESULT C_MIRRORview::OnSize(WPARAM type, LPARAM size) {
    if (type == SIZE_MAXIMIZED) {
        // HIWORD is the client height, so a height of 900 gives the page and bar 750 pixels,
        // starting at y 90.
        const int height = HIWORD(size) - 150;
        ::MoveWindow(GetDlgItem(IDC_MIRROR_PAGE), 10, 90, 450, height, TRUE);
        ::MoveWindow(GetDlgItem(IDC_MIRROR_SCROLL), 460, 90, 20, height, TRUE);
    }
    return DefWindowProc(WM_SIZE, type, size);
}

LRESULT C_MIRRORview::OnCtlColor(WPARAM dc, LPARAM control) {
    // The pale yellow background is asked for only while a page holds text.
    return ReportControlColor(*this, dc, control, IDC_MIRROR_PAGE, !m_strPage.empty(), RGB(253, 245, 171));
}
