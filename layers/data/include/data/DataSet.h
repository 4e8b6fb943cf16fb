#pragma once
// Datasets: the rows of a table or of a query of a connection, read only,
// with a current row (the cursor), fields by name (any letter case) or by
// position, filters, tables that follow the current row of another dataset
// (master and detail) and queries whose every value is a bound parameter.
// Data sources tell what is linked to a dataset (controls, details, a
// program's handler) when its rows or its current row change.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Values.h"

class TConnection;
class TCursor;
class TProvider;
class TDataSet;
class TDataSource;

class TField {
public:
    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int Index() const { return index_; }

    // The value in the current row (null when the dataset has none).
    const TValue& Value() const;
    bool IsNull() const { return Value().IsNull(); }
    std::string AsString() const { return Value().AsString(); }
    int64_t AsInteger() const { return Value().AsInteger(); }
    double AsFloat() const { return Value().AsFloat(); }
    int64_t AsCurrency() const { return Value().AsCurrency(); }
    int64_t AsCents() const { return Value().AsCents(); }
    double AsDateTime() const { return Value().AsDate(); }
    bool AsBoolean() const { return Value().AsBoolean(); }
    // The current value as shown: by the field's display format (below).
    std::string DisplayText() const { return DisplayTextOf(Value()); }
    // Any value of this field as shown: a date by its pattern (FormatDateTime),
    // a number by its pattern (FormatFloat), money in the system's currency
    // format, yes/no by its two texts ("True;False" unless set); null as "".
    std::string DisplayTextOf(const TValue& value) const;

    std::string DisplayFormat;
    std::string DisplayValues;

private:
    friend class TDataSet;
    TDataSet* dataSet_ = nullptr;
    std::string name_;
    TFieldType type_ = ftUnknown;
    int size_ = 0;
    int index_ = 0;
};

// What happened to a dataset, as its data sources pass it on.
enum TDataEvent {
    deActiveChanged,   // opened or closed
    deDataSetChanged,  // its rows are others (reopened, filtered, a master moved)
    deScrolled,        // another row is the current one
};

// Something linked to a data source: a control, a detail table. It leaves
// its source when either goes.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    // The linked dataset, null when none.
    TDataSet* DataSet() const;
    // Linked to a dataset that is open.
    bool Active() const;

protected:
    virtual void DataEvent(TDataEvent event) = 0;

private:
    friend class TDataSource;
    TDataSource* source_ = nullptr;
};

class TDataSource {
public:
    TDataSource() = default;
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_; }
    // Runs after the links were told of any change: the dataset opened or
    // closed, its rows changed, another row became the current one.
    std::function<void()> OnDataChange;

private:
    friend class TDataSet;
    friend class TDataLink;
    void Notify(TDataEvent event);
    void TellLinks(TDataEvent event);
    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};

class TDataSet {
public:
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    void SetConnection(TConnection* connection);
    TConnection* Connection() const { return connection_; }

    // Reads the rows (the first becomes the current one); raises
    // EDatabaseError when the provider cannot, and stays closed.
    void Open();
    void Close();
    bool Active() const { return cursor_ != nullptr; }
    // Reads the rows again (after a change of what it reads).
    void Requery();

    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // The current row, from 1; 0 when there is none.
    int RecNo() const { return recNo_; }
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    // Past the last row (Next at the last row, or no rows).
    bool Eof() const { return eof_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index);
    // By name, any letter case; null (FindField) or EDatabaseError (FieldByName) when none.
    TField* FindField(const std::string& name);
    TField& FieldByName(const std::string& name);
    // How a field is shown, kept for every opening: a pattern (dates,
    // numbers) and the texts of yes and no ("sim;não").
    void SetDisplayFormat(const std::string& field, const std::string& format);
    void SetDisplayValues(const std::string& field, const std::string& values);

    // A row's values without moving the cursor (row from 0).
    const std::vector<TValue>& RowValues(int row) const;
    // The first row from `from` up to, not including, `to` (rows from 0) whose
    // value of the field, as shown, begins with `prefix` (letter case
    // ignored); -1 when none does.
    int FindPrefix(int field, const std::string& prefix, int from, int to) const;

    // Comparisons "Field = value" joined by "and", applied while Filtered;
    // changing either reads the rows again.
    void SetFilter(const std::string& filter);
    const std::string& Filter() const { return filter_; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return filtered_; }

    // While controls are disabled (a program walking the rows), moving the
    // cursor tells no one; enabling them again tells that the rows changed.
    void DisableControls();
    void EnableControls();

    // Runs after every opening.
    std::function<void()> AfterOpen;

protected:
    TDataSet();
    // The rows to read, from the provider of the connection.
    virtual std::unique_ptr<TCursor> Read() = 0;
    TProvider& Provider() const;

private:
    friend class TDataSource;
    friend class TField;
    void Notify(TDataEvent event);
    void Load(int recNo);
    void MakeFields();

    TConnection* connection_ = nullptr;
    std::unique_ptr<TCursor> cursor_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<TValue> current_;
    mutable std::vector<TValue> row_;
    int recNo_ = 0;
    bool eof_ = true;
    std::string filter_;
    bool filtered_ = false;
    int disabled_ = 0;
    struct Display {
        std::string format, values;
    };
    std::map<std::string, Display> displays_;
    std::vector<TDataSource*> sources_;
};

// A table read whole, or the rows of it that match its master's current row.
class TTable : public TDataSet {
public:
    TTable();
    ~TTable() override;
    void SetTableName(const std::string& name);
    const std::string& TableName() const { return table_; }
    // The order of the rows: names separated by ";".
    void SetIndexFieldNames(const std::string& names);
    // A detail table: only its rows whose index field (the first of
    // IndexFieldNames) equals the master's field `masterField` in the
    // master's current row; none while the master is closed or empty. It
    // reads them again whenever the master moves.
    void SetMasterSource(TDataSource* master, const std::string& masterField);

protected:
    std::unique_ptr<TCursor> Read() override;

private:
    class MasterLink;
    std::string table_;
    std::vector<std::string> index_;
    std::string masterField_;
    std::unique_ptr<MasterLink> master_;
};

// A query's parameter: set before the query opens; a query refuses to open
// while one it names has no value.
class TParameter {
public:
    const std::string& Name() const { return name_; }
    void SetValue(const TValue& value) {
        value_ = value;
        assigned_ = true;
    }
    const TValue& Value() const { return value_; }
    bool Assigned() const { return assigned_; }

private:
    friend class TQuery;
    std::string name_;
    TValue value_;
    bool assigned_ = false;
};

// The rows of a SQL query (one statement). Its parameters are named in the
// text ("@name" or ":name") and always passed apart from it, bound by the provider.
class TQuery : public TDataSet {
public:
    // The text, its lines joined with line breaks; parameters of the same
    // name keep their values, the others are new and have none.
    void SetSQL(const std::string& text);
    void SetSQL(const std::vector<std::string>& lines);
    const std::string& SQL() const { return sql_; }
    int ParamCount() const { return static_cast<int>(params_.size()); }
    TParameter& Params(int index);
    // By name, any letter case; EDatabaseError when the text names none such.
    TParameter& ParamByName(const std::string& name);

protected:
    std::unique_ptr<TCursor> Read() override;

private:
    std::string sql_;
    std::vector<TParameter> params_;
};
