/*
 * The report viewer's file steps: choosing the reading to show, reopening another one when the
 * expected file is missing, and the font and static colour the viewer uses. The reading shown is
 * either the one a run has just produced or one picked with the open chooser. A chosen path goes
 * into the viewer's fixed buffer only whole, so a path of kViewerPathSize bytes or more is refused
 * and reported as not found.
 */
#include "ReportViewer.h"

#include <string>

#include "FileChoosers.h"

namespace {

void ShowReportNotFound(CWnd& owner) { owner.MessageBox("Leitura não encontrada!", "Erro", MB_OK | MB_ICONWARNING); }

// A path cut to fit would name another file: it is taken whole, or refused
// (reported as not found) and `path` left as it was.
bool TakeWholePath(CWnd& owner, char (&path)[kViewerPathSize], const std::string& chosen) {
    // The strict comparison leaves a byte for the terminator: a path of kViewerPathSize - 1
    // characters fits, one more is refused.
    if (chosen.size() < sizeof(path)) return CopyText(path, chosen);
    ShowReportNotFound(owner);
    return false;
}

}  // namespace

// Cancelled is silent, while Refused has already been reported, so the caller can tell the two
// apart.
AnotherReport ChooseAnotherReport(CWnd& owner, char (&path)[kViewerPathSize]) {
    const std::optional<std::string> chosen =
        ChooseFile({true, "*.txt", nullptr, kBrowseChooserFlags, "Arquivos Texto (*.txt)|*.txt||"}, &owner);
    if (!chosen) return AnotherReport::Cancelled;
    return TakeWholePath(owner, path, *chosen) ? AnotherReport::Chosen : AnotherReport::Refused;
}

namespace {

bool PickReading(CWnd& owner, bool ready, const char* produced, const FileChooser& chooser,
                 char (&path)[kViewerPathSize]) {
    std::string chosen = produced;
    // A ready reading is taken by its produced name without asking; otherwise the chooser decides,
    // and its cancel gives false.
    if (!ready) {
        const std::optional<std::string> picked = ChooseFile(chooser, &owner);
        if (!picked) return false;
        chosen = *picked;
    }
    return TakeWholePath(owner, path, chosen);
}

}  // namespace

bool PickReadingToShow(CWnd& owner, bool ready, const char* produced, const char* defaultExt, const char* filter,
                       char (&path)[kViewerPathSize]) {
    return PickReading(owner, ready, produced, {true, defaultExt, nullptr, kOpenChooserFlags, filter}, path);
}

bool PickLastReadingToShow(CWnd& owner, std::string& last, const char* filter, char (&path)[kViewerPathSize]) {
    // The last reading's existence is probed by opening it; an empty name or a file gone sends the
    // user to the chooser.
    FILE* file = last.empty() ? nullptr : std::fopen(last.c_str(), "rb");
    if (file) std::fclose(file);
    // This chooser leaves the current folder as it is: no data-folder step.
    if (!PickReading(owner, file != nullptr, last.c_str(), {true, "*.txt", nullptr, kOpenChooserFlags, filter, false},
                     path))
        return false;
    // Remembered only once a path was taken.
    last = path;
    return true;
}

// The file is left open only on Opened. Declined and Cancelled are silent, and NotFound has been
// reported.
ReportOpen OpenReportFile(CWnd& owner, char (&path)[kViewerPathSize], const char* caption, FILE*& file) {
    file = std::fopen(path, "rb");
    if (file) return ReportOpen::Opened;
    if (owner.MessageBox("Leitura não encontrada. Deseja abrir uma leitura anterior?", caption,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return ReportOpen::Declined;
    switch (ChooseAnotherReport(owner, path)) {
        case AnotherReport::Cancelled:
            return ReportOpen::Cancelled;
        case AnotherReport::Refused:
            return ReportOpen::NotFound;
        case AnotherReport::Chosen:
            break;
    }
    // The newly chosen path is opened again; if that fails too, it is reported as not found.
    file = std::fopen(path, "rb");
    if (file) return ReportOpen::Opened;
    ShowReportNotFound(owner);
    return ReportOpen::NotFound;
}

void CreateReportFont(CFont& font) {
    // Courier New is fixed-pitch, so every character of a reading takes the same width.
    font.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Courier New");
}

// Every static keeps the default brush. Only the page control, when tint is set, gets `background`
// behind its text.
LRESULT ReportControlColor(CWnd& dialog, WPARAM dc, LPARAM control, int page, bool tint, COLORREF background) {
    const LRESULT brush = ::DefWindowProcA(dialog.m_hWnd, WM_CTLCOLORSTATIC, dc, control);
    if (tint && reinterpret_cast<HWND>(control) == dialog.GetDlgItem(page))
        ::SetBkColor(reinterpret_cast<HDC>(dc), background);
    return brush;
}
