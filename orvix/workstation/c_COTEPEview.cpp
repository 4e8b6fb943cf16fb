#include "c_COTEPEview.h"

#include <commctrl.h>

#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "BoundedText.h"
#include "ReportViewer.h"
#include "TextLineReader.h"

namespace {
// One read of a line takes at most this many characters; a longer line shows broken.
constexpr size_t kReportReadChars = 1023;
constexpr size_t kReportBlock = 1 << 20;
// The bar is moved in steps of 1/512 of its range: finer steps would not show.
constexpr int64_t kBarSteps = 512;
// Whether a text of that many bytes can be held at all: more than the memory
// the system can still give, or than this process can address, cannot.
bool FitsInMemory(int64_t bytes) {
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof(memory);
    if (!::GlobalMemoryStatusEx(&memory)) return true;
    const uint64_t wanted = bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
    return wanted < memory.ullAvailPageFile && wanted < memory.ullAvailVirtual && wanted < SIZE_MAX;
}

}  // namespace

void c_COTEPEview::SetTitle(const char* title) {
    if (title) CopyText(m_szTitle, title);
}

void ShowTextReport(const char* path, const char* title) {
    c_COTEPEview viewer;
    CopyText(viewer.m_szFilePath, path);
    viewer.SetTitle(title);
    viewer.DoModal();
}

void c_COTEPEview::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_REPORT_TEXT, m_strText); }

BOOL c_COTEPEview::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_szTitle);
    CreateReportFont(m_font);
    ::SendMessageA(GetDlgItem(IDC_REPORT_TEXT), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    ShowWindow(SW_SHOWMAXIMIZED);
    LoadReport();
    return TRUE;
}

void c_COTEPEview::ShowText(bool show) {
    ::ShowWindow(GetDlgItem(IDC_REPORT_PROGRESS), show ? SW_HIDE : SW_SHOW);
    ::ShowWindow(GetDlgItem(IDC_REPORT_TEXT), show ? SW_SHOW : SW_HIDE);
}

void c_COTEPEview::LoadReport() {
    m_strText.clear();
    FILE* file = nullptr;
    switch (OpenReportFile(*this, m_szFilePath, "Abrir Ato COTEPE 17/04", file)) {
        case ReportOpen::Declined:
            EndDialog(IDCANCEL);
            return;
        case ReportOpen::Cancelled:
        case ReportOpen::NotFound:
            return;
        case ReportOpen::Opened:
            break;
    }
    const int64_t size = FileSize(file);
    SeekFile(file, 0);
    const bool loaded = FitsInMemory(size) && ReadWhole(file, size);
    std::fclose(file);
    if (!loaded) {
        // What was read so far goes too: the viewer stays empty and the program runs on.
        std::string().swap(m_strText);
        const std::string text = std::string("Não há memória suficiente para mostrar o arquivo:\n") + m_szFilePath;
        MessageBox(text.c_str(), "Erro", MB_OK | MB_ICONERROR);
    }
    ShowText(true);
    UpdateData(FALSE);
}

bool c_COTEPEview::ReadWhole(FILE* file, int64_t size) {
    try {
        ReadLines(file, size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

void c_COTEPEview::ReadLines(FILE* file, int64_t size) {
    m_strText.reserve(static_cast<size_t>(size));
    HWND bar = GetDlgItem(IDC_REPORT_PROGRESS);
    // The bar's range is a 32-bit int: a file beyond 2 GB moves it in coarser units.
    const int64_t unit = size > 0 ? size / INT_MAX + 1 : 1;
    const int64_t range = size > 0 ? size / unit : 0;
    ::SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(range));
    ::SendMessageA(bar, PBM_SETPOS, 0, 0);
    const int64_t step = range / kBarSteps + 1;
    int64_t read = 0;
    int64_t shown = 0;
    TextLineReader lines(file, kReportReadChars, kReportBlock);
    TextPiece piece;
    while (lines.Next(piece)) {
        m_strText.append(piece.text, piece.length);
        m_strText += "\r\n";
        read += static_cast<int64_t>(piece.length);
        if (read / unit - shown >= step) {
            shown = read / unit;
            ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
        }
    }
    ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(read / unit), 0);
}

void c_COTEPEview::OnAbrirOutraLeitura() {
    ShowText(false);
    switch (ChooseAnotherReport(*this, m_szFilePath)) {
        case AnotherReport::Cancelled:
            ShowText(true);
            return;
        case AnotherReport::Refused:
            return;
        case AnotherReport::Chosen:
            LoadReport();
            return;
    }
}

LRESULT c_COTEPEview::OnSize(WPARAM type, LPARAM size) {
    if (HWND text = GetDlgItem(IDC_REPORT_TEXT))
        ::MoveWindow(text, 10, 30, LOWORD(size) - 20, HIWORD(size) - 30, TRUE);
    return DefWindowProc(WM_SIZE, type, size);
}

LRESULT c_COTEPEview::OnCtlColor(WPARAM dc, LPARAM control) {
    return ReportControlColor(*this, dc, control, IDC_REPORT_TEXT, !m_strText.empty(), RGB(255, 255, 255));
}
