#pragma once
// What the two report viewers share: how they find the file to show, the
// chooser for another one, their font and their page background.
//
// The chooser is an open dialog for text files (kBrowseChooserFlags); after a choice
// the data folder becomes the current folder, unless there is none.
// A chosen path longer than a viewer's path buffer is refused as not found.
#include <framework/Dialog.h>
#include <framework/Font.h>

#include <cstdio>
#include <string>

#include "BoundedText.h"

enum class ReportOpen {
    Opened,     // `file` is open for reading (binary)
    Declined,   // the user wants no earlier reading: the viewer ends
    Cancelled,  // the chooser was cancelled
    NotFound,   // the chosen file does not open either; already reported
};
// Opens `path`; when it does not open, asks (with `caption`) for an earlier
// reading and opens the one chosen, which then replaces `path`.
ReportOpen OpenReportFile(CWnd& owner, char (&path)[kViewerPathSize], const char* caption, FILE*& file);

enum class AnotherReport {
    Chosen,     // `path` now names the chosen file
    Cancelled,  // the chooser was cancelled
    Refused,    // the chosen path does not fit; already reported
};
// "Abrir outra leitura": the chooser, and the chosen file into `path`.
AnotherReport ChooseAnotherReport(CWnd& owner, char (&path)[kViewerPathSize]);

// What a reading dialog's viewer button shows: `produced` when the dialog's
// last run wrote it (`ready`), else a file picked with the open chooser for an
// existing file (kOpenChooserFlags, `defaultExt`, `filter`), after which the data
// folder becomes current. False when the chooser was cancelled, or when the
// path does not fit `path` (reported as not found).
bool PickReadingToShow(CWnd& owner, bool ready, const char* produced, const char* defaultExt, const char* filter,
                       char (&path)[kViewerPathSize]);
// The same for a dialog that keeps the last file it wrote or showed: that file
// while it opens for reading, else one picked ("*.txt"), which becomes `last`;
// this chooser leaves the current folder as it is.
bool PickLastReadingToShow(CWnd& owner, std::string& last, const char* filter, char (&path)[kViewerPathSize]);

// Courier New, height 15: the reports are laid out in fixed columns.
void CreateReportFont(CFont& font);

// WM_CTLCOLORSTATIC of a viewer (its page is a read-only edit): the usual
// brush, and `background` behind the text of `page` while `tint` holds.
LRESULT ReportControlColor(CWnd& dialog, WPARAM dc, LPARAM control, int page, bool tint, COLORREF background);
