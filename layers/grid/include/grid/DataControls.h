#pragma once
// Controls that show a dataset (layers/data): a grid view filled from it with
// cells computed per row, read-only data grids whose current row follows the
// selection, and read-only texts of a field of the current row.
#include <data/DataSet.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid/GridView.h"

// A row of a grid filled from a dataset, as it comes into view: column 0 its
// running number (from 1), columns 1 up to the number of fields the fields'
// values as shown; the handler of the source's AddRow event fills the others.
struct TGridRow {
    int row = 0;
    std::vector<TValue> values;  // the dataset's row, field by field
    std::vector<std::string> cells;
    std::vector<int> images;  // -1: none
    // The value of a field column (1 to the number of fields); null for any other.
    const TValue& Value(int column) const;
};

// Fills a grid view from a dataset (its rows as they are when Fill runs);
// the computed columns are made only for the rows the grid shows.
class TDataCellSource : public TGridSource {
public:
    void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }
    TDataSet* DataSet() const { return dataSet_; }
    void SetGrid(TGridView* grid);
    // Runs for each row as it is made, before it is shown.
    std::function<void(TGridRow& row)> OnAddRow;
    // The grid takes the dataset's rows anew (none while it is closed).
    void Fill();

    int RowCount() override;
    std::string Cell(int row, int column) override;
    int CellImage(int row, int column) override;
    void Prepare(int first, int last) override;
    int FindPrefix(int column, const std::string& prefix, int from, int to) override;

private:
    const TGridRow& RowAt(int row);
    TDataSet* dataSet_ = nullptr;
    TGridView* grid_ = nullptr;
    std::map<int, TGridRow> rows_;
};

struct TDBGridColumn {
    std::string field;
    std::string caption;  // empty: the field's name
    int width = 90;
};

// A read-only grid of a data source's dataset: the selected row is the
// dataset's current one, both ways. Without columns it shows every field.
class TDBGrid : public TGridView {
public:
    TDBGrid(TForm* form, int id);
    ~TDBGrid();
    void SetDataSource(TDataSource* source);
    void SetFieldColumns(std::vector<TDBGridColumn> columns);

private:
    class Link;
    std::unique_ptr<Link> link_;
};

// A read-only text (label, edit, memo) showing a field of the current row of
// a data source's dataset: empty while it has none. A field the dataset does
// not have is an error (EDatabaseError) when the dataset opens.
class TDBText : public TControl, private TDataLink {
public:
    TDBText(TForm* form, int id) : TControl(form, id) {}
    void Bind(TDataSource* source, const std::string& field);
    const std::string& FieldName() const { return field_; }

private:
    void DataEvent(TDataEvent event) override;
    std::string field_;
};
