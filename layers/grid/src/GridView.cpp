/*
 * Two window classes for forms: a grid that wraps a virtual report list view, and a horizontal bar
 * the user drags up and down between margins. The grid asks a TGridSource for a cell only when the
 * list paints it. The grid container registers its class once and creates the list as child
 * kListId on WM_CREATE. It finds its TGridView through GWLP_USERDATA, which SetColumns, SetSource
 * and SetImages store through Attach before touching the list. List notifications come back
 * through Proc to Notify, which fills in texts and images, forwards cache hints and turns
 * selection changes into Selected; Selected tells the source and the parent form. The splitter
 * keeps its margins and grab point as window properties and reports each move to its parent as
 * EN_CHANGE.
 */
#include "grid/GridView.h"

#include <windowsx.h>

#include <forms/Application.h>

#include <algorithm>
#include <cctype>

namespace {

// Child id of the list inside the container; List, WM_SIZE, WM_SETFONT, WM_SETFOCUS and the
// WM_NOTIFY filter all find the list by this id.
const int kListId = 1;
// Names of window properties on the splitter window; TSplitter::Proc reads them back and removes
// them on WM_NCDESTROY.
const char kTopMargin[] = "SplitterTopMargin";
const char kBottomMargin[] = "SplitterBottomMargin";
const char kGrab[] = "SplitterGrab";  // where in the bar the mouse took it
// Margin in pixels used for a side whose property reads back null, as it does before SetMargins is
// called.
const int kDefaultMargin = 40;

// Lowercases byte by byte with std::tolower; the cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A cell's text; one that cannot be read shows empty (the grid paints on).
std::string CellText(TGridSource& source, int row, int column) {
    try {
        return source.Cell(row, column);
    } catch (...) {
        return std::string();
    }
}

// The grid a container window belongs to (null before its object takes it).
TGridView* GridOf(HWND hwnd) { return reinterpret_cast<TGridView*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Tells the control's form that another row is selected (its change event).
void TellParent(HWND control) {
    ::SendMessageA(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
}

}  // namespace

// Default: no picture for any cell; Notify turns the -1 into I_IMAGENONE.
int TGridSource::CellImage(int, int) { return -1; }

// Default cache hint does nothing; Notify calls it with the first and last rows the list is about
// to paint.
void TGridSource::Prepare(int, int) {}

void TGridSource::RowSelected(int) {}

// Case-insensitive prefix search over rows [from, to) of one column, reading each cell through
// Cell; returns the first match or -1, and an empty prefix matches row from at once. Unlike
// painting, an exception from Cell reaches the caller. Example over "R<row>" cells: prefix "r1"
// from 2 to 200 skips R2..R9 and returns 10.
int TGridSource::FindPrefix(int column, const std::string& prefix, int from, int to) {
    const std::string wanted = Lower(prefix);
    for (int row = from; row < to; ++row) {
        const std::string text = Cell(row, column);
        if (text.size() >= wanted.size() && Lower(text.substr(0, wanted.size())) == wanted) return row;
    }
    return -1;
}

// The static local's initializer runs only on the first construction: it loads the common
// controls' list view class that WM_CREATE needs and registers the container class.
TGridView::TGridView(TForm* form, int id) : TControl(form, id) {
    static const ATOM grid = [] {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&classes);
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TGridView::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kGridViewClass;
        return ::RegisterClassExA(&wc);
    }();
    (void)grid;
}

// Clears the back pointer only if it still points at this object, so notifications arriving later
// find null in GridOf and are ignored.
TGridView::~TGridView() {
    HWND control = Handle();
    if (control && GridOf(control) == this) ::SetWindowLongPtrA(control, GWLP_USERDATA, 0);
}

// Null until the container window exists; every list call below reaches the list through this.
HWND TGridView::List() const {
    HWND control = Handle();
    return control ? ::GetDlgItem(control, kListId) : nullptr;
}

// Stores this object in the container's user data so Proc can route WM_NOTIFY to Notify; does
// nothing while there is no window yet.
void TGridView::Attach() const {
    if (HWND control = Handle()) ::SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Rebuilds the header: deletes list columns until none is left, then inserts only the visible
// ones. shown_ maps a list subitem to its index in columns_; with columns visible, visible,
// hidden, visible it becomes {0, 1, 3}, so list subitem 2 reads source column 3. Ends with
// Refresh, which clears the selection.
void TGridView::SetColumns(std::vector<TGridColumn> columns) {
    Attach();
    HWND list = List();
    while (ListView_DeleteColumn(list, 0)) {
    }
    columns_ = std::move(columns);
    shown_.clear();
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].visible) continue;
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = columns_[i].width;
        column.pszText = const_cast<char*>(columns_[i].caption.c_str());
        // The subitem number is the position in the list, not the index in columns_.
        column.iSubItem = static_cast<int>(shown_.size());
        ::SendMessageA(list, LVM_INSERTCOLUMNA, shown_.size(), reinterpret_cast<LPARAM>(&column));
        shown_.push_back(static_cast<int>(i));
    }
    Refresh();
}

// Only the pointer is kept and Notify reads through it on every paint, so the source has to stay
// alive while set; Refresh reads its row count again.
void TGridView::SetSource(TGridSource* source) {
    Attach();
    source_ = source;
    Refresh();
}

// Small images for LVIF_IMAGE requests; the indexes CellImage returns select from this list.
void TGridView::SetImages(HIMAGELIST images) {
    Attach();
    images_ = images;
    ListView_SetImageList(List(), images, LVSIL_SMALL);
}

// Clearing the selection sends LVN_ITEMCHANGED, whose handler only sets selected_ to -1 without
// calling Selected, so the form gets no change event for it. A negative RowCount is taken as zero.
void TGridView::Refresh() {
    HWND list = List();
    if (!list) return;
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    selected_ = -1;
    rows_ = source_ ? std::max(source_->RowCount(), 0) : 0;
    // Owner-data list: only the count is given; cells are asked for through LVN_GETDISPINFO as
    // rows are painted.
    ListView_SetItemCountEx(list, rows_, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

// Kept in step with the list by Notify on LVN_ITEMCHANGED, and reset to -1 by Refresh and
// SelectRow(-1).
int TGridView::Row() const { return selected_; }

// Rows at or past the count are ignored, and a negative row clears the selection. Selecting a
// different row first deselects (selected_ goes to -1 quietly) and then selects, so
// LVN_ITEMCHANGED reaches Selected and the form's change event runs once. Selecting the current
// row again only scrolls it into view.
void TGridView::SelectRow(int row) {
    HWND list = List();
    if (!list || row >= rows_) return;
    if (row < 0) {
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        selected_ = -1;
        return;
    }
    if (row != selected_) {
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetSelectionMark(list, row);
    }
    ListView_EnsureVisible(list, row, FALSE);
}

// Reads straight from the source, hidden columns included, and gives empty text outside rows
// 0..rows_-1; unlike painting, an exception from the source reaches the caller.
std::string TGridView::Cell(int row, int column) const {
    return source_ && row >= 0 && row < rows_ ? source_->Cell(row, column) : std::string();
}

// Searches from the row after the selection to the end, then wraps to rows 0 through the
// selection, so the selected row itself is tried last. Example over 200 rows "R0".."R199": with
// row 19 selected, "r1" finds 100; with row 199 selected the first pass is empty and the wrap
// finds 1. With no selection (-1) the first pass already covers every row.
bool TGridView::FindNext(int column, const std::string& prefix) {
    if (!source_ || rows_ == 0) return false;
    const int selected = Row();
    int found = source_->FindPrefix(column, prefix, selected + 1, rows_);
    if (found < 0) found = source_->FindPrefix(column, prefix, 0, std::min(selected + 1, rows_));
    if (found < 0) return false;
    // Goes through SelectRow, so a found row also runs the form's change event.
    SelectRow(found);
    return true;
}

int TGridView::TopRow() const { return ListView_GetTopIndex(List()); }

int TGridView::RowsInView() const { return ListView_GetCountPerPage(List()); }

// Called from Notify when the list reports a new selected row. It stores the row first so Row() is
// right inside the handlers, then lets the source react, then sends the parent LBN_SELCHANGE as
// the form's change event.
void TGridView::Selected(int row) {
    selected_ = row;
    // What the selection sets off may fail (a detail that cannot be read): the
    // application says so, and the grid goes on.
    if (source_) Application->Guard([this, row] { source_->RowSelected(row); });
    TellParent(Handle());
}

// Returns true for the notifications it handles, with Proc's return value in result; false makes
// Proc return 0.
bool TGridView::Notify(const NMHDR* header, LRESULT& result) {
    result = 0;
    switch (header->code) {
        case LVN_GETDISPINFOA: {
            LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header))->item;
            // Requests for rows or subitems outside the current count and shown columns leave the
            // item unfilled.
            if (!source_ || item.iItem < 0 || item.iItem >= rows_ || item.iSubItem < 0 ||
                static_cast<size_t>(item.iSubItem) >= shown_.size())
                return true;
            const int column = shown_[static_cast<size_t>(item.iSubItem)];
            // Picture columns show no text; CellText turns a source exception into empty text.
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                const std::string text = columns_[static_cast<size_t>(column)].image
                                             ? std::string()
                                             : CellText(*source_, item.iItem, column);
                // cchTextMax counts the terminator, so a 4-byte buffer takes "R99" of "R999998".
                const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
                text.copy(item.pszText, length);
                item.pszText[length] = '\0';
            }
            if (item.mask & LVIF_IMAGE) {
                const int image = columns_[static_cast<size_t>(column)].image ? source_->CellImage(item.iItem, column)
                                                                               : -1;
                // Negative indexes and every non-picture column show no image.
                item.iImage = image >= 0 ? image : I_IMAGENONE;
            }
            return true;
        }
        // Hints reaching past the current count are ignored; a failing Prepare is swallowed.
        case LVN_ODCACHEHINT: {
            const auto* hint = reinterpret_cast<const NMLVCACHEHINT*>(header);
            if (source_ && hint->iFrom >= 0 && hint->iTo < rows_) {
                try {
                    source_->Prepare(hint->iFrom, hint->iTo);
                } catch (...) {
                    // The cells say it, one by one, as they are painted.
                }
            }
            return true;
        }
        // Returning -1 makes the list's own type-to-find match nothing; prefix search goes through
        // FindNext.
        case LVN_ODFINDITEMA:
            result = -1;
            return true;
        // Only changes to the selected bit matter. The selected row is then asked of the list
        // rather than taken from the notification, because an owner-data list can report item -1
        // for a change to all rows.
        case LVN_ITEMCHANGED: {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if (!(change->uChanged & LVIF_STATE) || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                return true;
            const int now = ListView_GetNextItem(header->hwndFrom, -1, LVNI_SELECTED);
            if (now != selected_) {
                if (now >= 0)
                    Selected(now);
                else
                    selected_ = -1;
            }
            return true;
        }
        default:
            return false;
    }
}

LRESULT CALLBACK TGridView::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            // The dialog manager's Tab reaches the list inside.
            ::SetWindowLongA(hwnd, GWL_EXSTYLE, ::GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
            RECT area;
            ::GetClientRect(hwnd, &area);
            // Sized to the container's client area, and WM_SIZE keeps it so. LVS_OWNERDATA makes
            // it ask Notify for its texts, and LVS_SINGLESEL allows one selected row at most,
            // which the LVN_ITEMCHANGED handling relies on.
            HWND list = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                              LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                          0, 0, area.right, area.bottom, hwnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                          ::GetModuleHandleA(nullptr), nullptr);
            // Returning -1 from WM_CREATE makes the container's creation fail.
            if (!list) return -1;
            ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES |
                                                        LVS_EX_DOUBLEBUFFER);
            return 0;
        }
        case WM_SIZE:
            ::MoveWindow(::GetDlgItem(hwnd, kListId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFONT:
            ::SendMessageA(::GetDlgItem(hwnd, kListId), WM_SETFONT, wParam, lParam);
            return 0;
        // Focus on the container goes on to the list, so the keyboard works in the grid.
        case WM_SETFOCUS:
            ::SetFocus(::GetDlgItem(hwnd, kListId));
            return 0;
        // GridOf is null until a setter has run Attach, so notifications before that get 0; only
        // notifications from the list are handled.
        case WM_NOTIFY: {
            LRESULT result = 0;
            TGridView* grid = GridOf(hwnd);
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (grid && header->idFrom == kListId && grid->Notify(header, result)) return result;
            return 0;
        }
        default:
            return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- Splitter

TSplitter::TSplitter(TForm* form, int id) : TControl(form, id) {
    // Registered once, on the first construction; the class cursor shows vertical resizing over
    // the bar.
    static const ATOM splitter = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TSplitter::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_SIZENS);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kSplitterClass;
        return ::RegisterClassExA(&wc);
    }();
    (void)splitter;
}

// Top edge in the parent's client coordinates; MapWindowPoints converts the screen rectangle from
// GetWindowRect.
int TSplitter::Top() const {
    RECT place;
    ::GetWindowRect(Handle(), &place);
    ::MapWindowPoints(nullptr, ::GetParent(Handle()), reinterpret_cast<POINT*>(&place), 2);
    return place.top;
}

// Stored as properties of the splitter window, so it must exist; WM_NCDESTROY removes them.
void TSplitter::SetMargins(int top, int bottom) {
    ::SetPropA(Handle(), kTopMargin, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(top)));
    ::SetPropA(Handle(), kBottomMargin, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(bottom)));
}

LRESULT CALLBACK TSplitter::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // Remembers the y of the grab point inside the bar so it stays under the cursor while
        // dragging; capture sends later moves here even when the cursor leaves the bar.
        case WM_LBUTTONDOWN:
            ::SetPropA(hwnd, kGrab, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(GET_Y_LPARAM(lParam))));
            ::SetCapture(hwnd);
            return 0;
        case WM_LBUTTONUP:
            ::ReleaseCapture();
            return 0;
        // Moves only while captured. The new top is the old top plus mouse y minus grab y, clamped
        // to between the top margin and the parent height minus bar height minus bottom margin;
        // when those cross, the top margin wins. Example: bar at 100, grab 1, mouse at 21 gives
        // 120; mouse at -5000 with top margin 30 gives 30.
        case WM_MOUSEMOVE: {
            if (::GetCapture() != hwnd) return 0;
            HWND parent = ::GetParent(hwnd);
            RECT area, own;
            ::GetClientRect(parent, &area);
            ::GetWindowRect(hwnd, &own);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
            auto margin = [hwnd](const char* name) {
                HANDLE value = ::GetPropA(hwnd, name);
                return value ? static_cast<int>(reinterpret_cast<INT_PTR>(value)) : kDefaultMargin;
            };
            const int height = own.bottom - own.top;
            const int grab = static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropA(hwnd, kGrab)));
            const int wanted = static_cast<int>(own.top) + GET_Y_LPARAM(lParam) - grab;
            const int top = std::max(margin(kTopMargin),
                                     std::min(wanted, static_cast<int>(area.bottom) - height - margin(kBottomMargin)));
            // No move, no change event.
            if (top == own.top) return 0;
            ::SetWindowPos(hwnd, nullptr, own.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), EN_CHANGE),
                           reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        // Removes the three properties before the window goes, then lets the default handling
        // finish.
        case WM_NCDESTROY:
            ::RemovePropA(hwnd, kTopMargin);
            ::RemovePropA(hwnd, kBottomMargin);
            ::RemovePropA(hwnd, kGrab);
            return ::DefWindowProcA(hwnd, msg, wParam, lParam);
        default:
            return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}
