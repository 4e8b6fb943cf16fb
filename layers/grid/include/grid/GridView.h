#pragma once
// The grid view: a report-style list of rows and columns whose rows are asked
// of their source only as they come into view (a list of a million rows costs
// what a screenful does), with whole-row selection, pictures in cells and a
// search of a column for the text its cells begin with. Named in a form's
// template as a control of the window class kGridViewClass; the form's change
// event of its id runs whenever another row is selected, by the user or the
// program.
#include <windows.h>
#include <commctrl.h>

#include <forms/Controls.h>

#include <string>
#include <vector>

constexpr char kGridViewClass[] = "TGridView";

struct TGridColumn {
    std::string caption;
    int width = 80;  // pixels
    bool visible = true;
    // The column shows a picture of the grid's images and no text.
    bool image = false;

    friend bool operator==(const TGridColumn& a, const TGridColumn& b) {
        return a.caption == b.caption && a.width == b.width && a.visible == b.visible && a.image == b.image;
    }
    friend bool operator!=(const TGridColumn& a, const TGridColumn& b) { return !(a == b); }
};

// What a grid shows: its rows, numbered from 0, and their cells by column
// (every column, the hidden ones too).
class TGridSource {
public:
    virtual ~TGridSource() = default;
    virtual int RowCount() = 0;
    virtual std::string Cell(int row, int column) = 0;
    // The picture of a cell, -1 for none.
    virtual int CellImage(int row, int column);
    // The rows from first to last (both included) are about to be shown.
    virtual void Prepare(int first, int last);
    // The first row from `from` up to, not including, `to` whose cell in the
    // column begins with `prefix` (letter case ignored); -1 when none does.
    virtual int FindPrefix(int column, const std::string& prefix, int from, int to);
    // The row became the selected one.
    virtual void RowSelected(int row);
};

class TGridView : public TControl {
public:
    TGridView(TForm* form, int id);
    ~TGridView();
    TGridView(const TGridView&) = delete;
    TGridView& operator=(const TGridView&) = delete;

    void SetColumns(std::vector<TGridColumn> columns);
    const std::vector<TGridColumn>& Columns() const { return columns_; }
    void SetSource(TGridSource* source);
    TGridSource* Source() const { return source_; }
    // The pictures of the image columns (the caller keeps the list).
    void SetImages(HIMAGELIST images);

    // Asks the source again for its rows and their cells; no row is selected then.
    void Refresh();
    int RowCount() const { return rows_; }
    // The selected row, -1 when none.
    int Row() const;
    // Selects the row (none for -1) and scrolls it into view.
    void SelectRow(int row);
    std::string Cell(int row, int column) const;
    // From the row after the selected one to the last, then from the first up
    // to the selected one: selects the first row whose cell in the column
    // begins with `prefix` (letter case ignored). False when there is none.
    bool FindNext(int column, const std::string& prefix);
    // The list inside the control and the rows it shows.
    HWND List() const;
    int TopRow() const;
    int RowsInView() const;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool Notify(const NMHDR* header, LRESULT& result);
    void Attach() const;
    void Selected(int row);

    std::vector<TGridColumn> columns_;
    std::vector<int> shown_;  // the columns the list shows, in order
    TGridSource* source_ = nullptr;
    HIMAGELIST images_ = nullptr;
    int rows_ = 0;
    int selected_ = -1;
};

// A bar between two parts of a form that the mouse drags up or down, within
// its parent; each move runs the form's change event of its id, whose handler
// lays the parts out again around the bar's new place. Window class kSplitterClass.
constexpr char kSplitterClass[] = "TSplitter";

class TSplitter : public TControl {
public:
    TSplitter(TForm* form, int id);
    // Its top within its parent.
    int Top() const;
    // The nearest it may come to the top and the bottom of its parent, in pixels.
    void SetMargins(int top, int bottom);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
