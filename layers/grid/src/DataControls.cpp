/*
 * Backs the grid controls with a dataset. TDataCellSource makes each row only when the grid asks
 * for it, keeps up to 1024 made rows, lets OnAddRow fill computed cells, and sends searches of
 * field columns straight to the dataset. TDBGrid owns a Link that acts both as the dataset's data
 * link and as the grid's source. A scroll event only moves the grid's selection, any other data
 * event rebuilds columns and rows, and a selected row moves the dataset's record. TDBText rewrites
 * its text from the current row's field on every data event.
 */
#include "grid/DataControls.h"

#include <algorithm>

namespace {

// Rows of a grid kept made at most; beyond, they are made again when shown.
const size_t kRowsKept = 1024;

// A static null value lets Value return a reference for columns out of range.
const TValue& NullValue() {
    static const TValue null;
    return null;
}

// Line breaks as edit controls show them.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Adds a carriage return before each bare newline and leaves CRLF pairs alone, so "a\nb"
        // becomes "a\r\nb" while "a\r\nb" stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

// Column 1 is values[0], since column 0 holds the running number.
const TValue& TGridRow::Value(int column) const {
    return column >= 1 && static_cast<size_t>(column) <= values.size() ? values[static_cast<size_t>(column - 1)]
                                                                        : NullValue();
}

// ---- The grid view's source of a dataset

void TDataCellSource::SetGrid(TGridView* grid) {
    grid_ = grid;
    // The grid must not be null, as it is used at once.
    grid_->SetSource(this);
}

void TDataCellSource::Fill() {
    // Kept rows are dropped first so that Refresh gets freshly made ones.
    rows_.clear();
    if (grid_) grid_->Refresh();
}

// A missing or closed dataset gives the grid no rows to ask RowAt for.
int TDataCellSource::RowCount() { return dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0; }

const TGridRow& TDataCellSource::RowAt(int row) {
    const auto kept = rows_.find(row);
    if (kept != rows_.end()) return kept->second;
    // Past 1024 kept rows the whole cache is cleared rather than trimmed; rows still in view are
    // made again when asked for.
    if (rows_.size() >= kRowsKept) rows_.clear();
    TGridRow made;
    made.row = row;
    made.values = dataSet_->RowValues(row);
    // Enough cells for every grid column and for the number column plus one per field. With 3
    // fields and 6 grid columns that is 6 cells; with 3 fields and 2 grid columns it is 4.
    const size_t columns = std::max(grid_ ? grid_->Columns().size() : 0, made.values.size() + 1);
    made.cells.resize(columns);
    made.images.assign(columns, -1);
    made.cells[0] = std::to_string(row + 1);
    for (size_t i = 0; i < made.values.size(); ++i)
        made.cells[i + 1] = dataSet_->Fields(static_cast<int>(i)).DisplayTextOf(made.values[i]);
    // Runs after the field cells are set, so the handler may read or overwrite them.
    if (OnAddRow) OnAddRow(made);
    // The reference points into the map and stays valid only until the next clear.
    return rows_.emplace(row, std::move(made)).first->second;
}

std::string TDataCellSource::Cell(int row, int column) {
    const TGridRow& made = RowAt(row);
    return column >= 0 && static_cast<size_t>(column) < made.cells.size() ? made.cells[static_cast<size_t>(column)]
                                                                          : std::string();
}

int TDataCellSource::CellImage(int row, int column) {
    const TGridRow& made = RowAt(row);
    return column >= 0 && static_cast<size_t>(column) < made.images.size() ? made.images[static_cast<size_t>(column)]
                                                                           : -1;
}

// Makes each row in view now, so the Cell calls that follow find it already kept.
void TDataCellSource::Prepare(int first, int last) {
    for (int row = first; row <= last; ++row) RowAt(row);
}

// Field column c is field c - 1 of the dataset: column 3 is field 2.
int TDataCellSource::FindPrefix(int column, const std::string& prefix, int from, int to) {
    // A field's column is searched in the dataset, without making its rows.
    if (dataSet_ && column >= 1 && column <= dataSet_->FieldCount())
        return dataSet_->FindPrefix(column - 1, prefix, from, to);
    // Other columns fall back to the base search over the cells.
    return TGridSource::FindPrefix(column, prefix, from, to);
}

// ---- Data grids

class TDBGrid::Link : public TDataLink, public TGridSource {
public:
    explicit Link(TDBGrid& grid) : grid_(grid) {}

    void SetFieldColumns(std::vector<TDBGridColumn> columns) {
        columns_ = std::move(columns);
        Reset();
    }

    int RowCount() override { return Active() ? DataSet()->RecordCount() : 0; }

    std::string Cell(int row, int column) override {
        // at throws for a column beyond fields_, which Reset keeps the same length as the grid's
        // columns.
        const int field = fields_.at(static_cast<size_t>(column));
        if (field < 0) return std::string();
        TDataSet* data = DataSet();
        // The whole row's values are read for each cell asked for.
        return data->Fields(field).DisplayTextOf(data->RowValues(row).at(static_cast<size_t>(field)));
    }

    void RowSelected(int row) override {
        // Row 4 is record 5; the record is set only when it differs from the current one.
        if (Active() && DataSet()->RecNo() != row + 1) DataSet()->SetRecNo(row + 1);
    }

protected:
    void DataEvent(TDataEvent event) override {
        // Any event other than a scroll rebuilds the columns and rows.
        if (event == deScrolled)
            FollowCursor();
        else
            Reset();
    }

private:
    // The columns and rows again, then the current row selected.
    void Reset() {
        std::vector<TGridColumn> shown;
        fields_.clear();
        // A closed dataset gives no fields, so every column maps to -1 and shows empty cells.
        TDataSet* data = Active() ? DataSet() : nullptr;
        std::vector<TDBGridColumn> columns = columns_;
        // Without chosen columns there is one column per field, captioned with its name and 90
        // pixels wide.
        if (columns.empty() && data)
            for (int i = 0; i < data->FieldCount(); ++i) columns.push_back({data->Fields(i).FieldName(), "", 90});
        for (const TDBGridColumn& column : columns) {
            TField* field = data ? data->FindField(column.field) : nullptr;
            // A column naming a field the dataset lacks stays, with index -1, and shows empty
            // cells.
            fields_.push_back(field ? field->Index() : -1);
            shown.push_back({column.caption.empty() ? column.field : column.caption, column.width, true, false});
        }
        // The grid's columns are replaced only when they differ from the ones shown.
        if (shown != grid_.Columns()) grid_.SetColumns(shown);
        grid_.Refresh();
        FollowCursor();
    }

    void FollowCursor() {
        // A record number of 0 means no current row, so nothing is selected, as Refresh left it.
        if (Active() && DataSet()->RecNo() > 0) grid_.SelectRow(DataSet()->RecNo() - 1);
    }

    TDBGrid& grid_;
    std::vector<TDBGridColumn> columns_;
    std::vector<int> fields_;  // per column: the field's index, -1 when the dataset has none such
};

TDBGrid::TDBGrid(TForm* form, int id) : TGridView(form, id), link_(std::make_unique<Link>(*this)) {}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSource(TDataSource* source) {
    link_->SetDataSource(source);
    // The link becomes the grid's source before the reset that SetFieldColumns runs, so Refresh
    // asks it for rows; choosing a source also clears any chosen columns.
    SetSource(link_.get());
    link_->SetFieldColumns({});
}

void TDBGrid::SetFieldColumns(std::vector<TDBGridColumn> columns) { link_->SetFieldColumns(std::move(columns)); }

// ---- Texts of a field

void TDBText::Bind(TDataSource* source, const std::string& field) {
    field_ = field;
    SetDataSource(source);
    // Shows the field's text at once instead of waiting for the dataset's next event.
    DataEvent(deActiveChanged);
}

void TDBText::DataEvent(TDataEvent) {
    TDataSet* data = DataSet();
    std::string text;
    if (data && data->Active()) {
        // Looked up whenever the dataset is active, even without a current row.
        const TField& field = data->FieldByName(field_);
        if (data->RecNo() > 0) text = WithLineBreaks(field.DisplayText());
    }
    // The text is set only when it changes.
    if (text != Text()) SetText(text);
}
