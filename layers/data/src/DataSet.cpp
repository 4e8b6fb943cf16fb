#include "data/DataSet.h"

#include <algorithm>
#include <cctype>

#include "Provider.h"
#include "SqlText.h"
#include "data/Connection.h"
#include "data/Formats.h"

namespace {

const char kBooleanTexts[] = "True;False";

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const TValue& NullValue() {
    static const TValue null;
    return null;
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(';', start);
        std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = name.find_first_not_of(' ');
        if (first != std::string::npos) names.push_back(name.substr(first, name.find_last_not_of(' ') - first + 1));
        if (end == std::string::npos) return names;
        start = end + 1;
    }
}

// A number as shown by default: its decimal separator the system's.
std::string PlainNumber(const TValue& value) {
    std::string text = value.AsString();
    std::replace(text.begin(), text.end(), '.', FormatSettings().DecimalSeparator);
    return text;
}

}  // namespace

int TCursor::Find(int column, int from, int to, const std::function<bool(const TValue&)>& match) {
    std::vector<TValue> values;
    for (int row = from; row < to; ++row) {
        ReadRow(row, values);
        if (match(values.at(static_cast<size_t>(column)))) return row;
    }
    return -1;
}

// ---- Fields

const TValue& TField::Value() const {
    const std::vector<TValue>& row = dataSet_->current_;
    return static_cast<size_t>(index_) < row.size() ? row[static_cast<size_t>(index_)] : NullValue();
}

std::string TField::DisplayTextOf(const TValue& value) const {
    // A value stored in another form than the column's type shows as it is.
    if (value.IsNull()) return std::string();
    if (value.kind() == TValue::Text) return value.AsString();
    switch (type_) {
        case ftDateTime: {
            if (!DisplayFormat.empty()) return FormatDateTime(DisplayFormat, value.AsDate());
            const TDateParts p = DecodeDateSerial(value.AsDate());
            const bool time = p.hour || p.minute || p.second;
            return FormatDateTime(time ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", value.AsDate());
        }
        case ftCurrency:
            return DisplayFormat.empty() ? CurrencyText(value.AsCurrency())
                                         : FormatDecimal(DisplayFormat, value.AsCurrency(), 4);
        case ftBoolean: {
            const std::string texts = DisplayValues.empty() ? kBooleanTexts : DisplayValues;
            const size_t split = texts.find(';');
            if (value.AsBoolean()) return texts.substr(0, split);
            return split == std::string::npos ? std::string() : texts.substr(split + 1);
        }
        case ftFloat:
            return DisplayFormat.empty() ? PlainNumber(value) : FormatFloat(DisplayFormat, value.AsFloat());
        case ftWord:
        case ftSmallint:
        case ftInteger:
        case ftLargeint:
            if (DisplayFormat.empty() || value.kind() != TValue::Integer) return PlainNumber(value);
            return FormatDecimal(DisplayFormat, value.AsInteger(), 0);
        default:
            return value.AsString();
    }
}

// ---- Links and sources

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* source) {
    if (source_ == source) return;
    if (source_) Remove(source_->links_, this);
    source_ = source;
    if (source_) source_->links_.push_back(this);
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const { return DataSet() && DataSet()->Active(); }

TDataSource::~TDataSource() {
    if (dataSet_) Remove(dataSet_->sources_, this);
    for (TDataLink* link : links_) link->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) Remove(dataSet_->sources_, this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->sources_.push_back(this);
    // The links show another dataset; its data did not change.
    TellLinks(deActiveChanged);
}

void TDataSource::TellLinks(TDataEvent event) {
    // A link may leave while the others are told.
    for (TDataLink* link : std::vector<TDataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->DataEvent(event);
}

void TDataSource::Notify(TDataEvent event) {
    TellLinks(event);
    if (OnDataChange) OnDataChange();
}

// ---- Datasets

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    for (TDataSource* source : sources_) source->dataSet_ = nullptr;
    SetConnection(nullptr);
}

void TDataSet::SetConnection(TConnection* connection) {
    if (connection_ == connection) return;
    Close();
    if (connection_) Remove(connection_->dataSets_, this);
    connection_ = connection;
    if (connection_) connection_->dataSets_.push_back(this);
}

void TDataSet::Open() {
    if (Active()) return;
    if (!connection_) throw EDatabaseError("O conjunto de dados não tem conexão");
    cursor_ = Read();
    MakeFields();
    Load(RecordCount() > 0 ? 1 : 0);
    Notify(deActiveChanged);
    if (AfterOpen) AfterOpen();
}

void TDataSet::Close() {
    if (!Active()) return;
    cursor_.reset();
    fields_.clear();
    Load(0);
    Notify(deActiveChanged);
}

void TDataSet::Requery() {
    if (!Active()) return;
    try {
        cursor_ = Read();
    } catch (...) {
        Close();
        throw;
    }
    MakeFields();
    Load(RecordCount() > 0 ? 1 : 0);
    Notify(deDataSetChanged);
}

void TDataSet::MakeFields() {
    fields_.clear();
    const std::vector<TColumnDef>& columns = cursor_->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        auto field = std::make_unique<TField>();
        field->dataSet_ = this;
        field->name_ = columns[i].name;
        field->type_ = columns[i].type;
        field->size_ = columns[i].size;
        field->index_ = static_cast<int>(i);
        const auto display = displays_.find(Upper(field->name_));
        if (display != displays_.end()) {
            field->DisplayFormat = display->second.format;
            field->DisplayValues = display->second.values;
        }
        fields_.push_back(std::move(field));
    }
}

void TDataSet::Load(int recNo) {
    recNo_ = recNo;
    eof_ = recNo == 0;
    if (recNo == 0)
        current_.assign(fields_.size(), TValue());
    else
        cursor_->ReadRow(recNo - 1, current_);
}

TProvider& TDataSet::Provider() const {
    if (!connection_) throw EDatabaseError("O conjunto de dados não tem conexão");
    return connection_->Provider();
}

int TDataSet::RecordCount() const { return cursor_ ? cursor_->RowCount() : 0; }

void TDataSet::SetRecNo(int recNo) {
    if (!Active() || RecordCount() == 0) return;
    recNo = std::max(1, std::min(recNo, RecordCount()));
    eof_ = false;
    if (recNo == recNo_) return;
    Load(recNo);
    Notify(deScrolled);
}

void TDataSet::First() {
    SetRecNo(1);
    eof_ = RecordCount() == 0;
}

void TDataSet::Last() { SetRecNo(RecordCount()); }

void TDataSet::Next() {
    if (recNo_ < RecordCount())
        SetRecNo(recNo_ + 1);
    else
        eof_ = true;
}

void TDataSet::Prior() {
    if (recNo_ > 1) SetRecNo(recNo_ - 1);
}

TField& TDataSet::Fields(int index) {
    if (index < 0 || index >= FieldCount()) throw EDatabaseError("Campo " + std::to_string(index) + " não existe");
    return *fields_[static_cast<size_t>(index)];
}

TField* TDataSet::FindField(const std::string& name) {
    for (const auto& field : fields_)
        if (sqltext::EqualNoCase(field->FieldName(), name)) return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) {
    if (TField* field = FindField(name)) return *field;
    throw EDatabaseError("Campo \"" + name + "\" não encontrado");
}

void TDataSet::SetDisplayFormat(const std::string& field, const std::string& format) {
    displays_[Upper(field)].format = format;
    if (TField* f = FindField(field)) f->DisplayFormat = format;
}

void TDataSet::SetDisplayValues(const std::string& field, const std::string& values) {
    displays_[Upper(field)].values = values;
    if (TField* f = FindField(field)) f->DisplayValues = values;
}

const std::vector<TValue>& TDataSet::RowValues(int row) const {
    if (!cursor_) throw EDatabaseError("O conjunto de dados está fechado");
    cursor_->ReadRow(row, row_);
    return row_;
}

int TDataSet::FindPrefix(int field, const std::string& prefix, int from, int to) const {
    if (!cursor_ || field < 0 || field >= FieldCount()) return -1;
    from = std::max(from, 0);
    to = std::min(to, RecordCount());
    const TField& f = *fields_[static_cast<size_t>(field)];
    const std::string wanted = Lower(prefix);
    return cursor_->Find(field, from, to, [&](const TValue& value) {
        const std::string text = f.DisplayTextOf(value);
        return text.size() >= wanted.size() && Lower(text.substr(0, wanted.size())) == wanted;
    });
}

void TDataSet::SetFilter(const std::string& filter) {
    sqltext::ParseFilter(filter);  // a filter that cannot apply is refused here
    filter_ = filter;
    if (filtered_) Requery();
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered) return;
    filtered_ = filtered;
    Requery();
}

void TDataSet::DisableControls() { ++disabled_; }

void TDataSet::EnableControls() {
    if (disabled_ > 0 && --disabled_ == 0) Notify(deDataSetChanged);
}

void TDataSet::Notify(TDataEvent event) {
    if (disabled_ > 0) return;
    for (TDataSource* source : std::vector<TDataSource*>(sources_))
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->Notify(event);
}

// ---- Tables

class TTable::MasterLink : public TDataLink {
public:
    explicit MasterLink(TTable& table) : table_(table) {}

protected:
    void DataEvent(TDataEvent) override { table_.Requery(); }

private:
    TTable& table_;
};

TTable::TTable() = default;
TTable::~TTable() = default;

void TTable::SetTableName(const std::string& name) {
    Close();
    table_ = name;
}

void TTable::SetIndexFieldNames(const std::string& names) {
    index_ = Names(names);
    Requery();
}

void TTable::SetMasterSource(TDataSource* master, const std::string& masterField) {
    if (!master_) master_ = std::make_unique<MasterLink>(*this);
    masterField_ = masterField;
    master_->SetDataSource(master);
    Requery();
}

std::unique_ptr<TCursor> TTable::Read() {
    sqltext::TableRead read;
    read.table = table_;
    read.orderBy = index_;
    if (master_ && master_->DataSource()) {
        TDataSet* master = master_->DataSet();
        TField* key = master && master->Active() && !master->IsEmpty() ? master->FindField(masterField_) : nullptr;
        if (index_.empty()) throw EDatabaseError("A tabela " + table_ + " não diz seu campo de ligação");
        if (!key || key->IsNull())
            read.noRows = true;
        else
            read.where.push_back({index_.front(), "=", key->Value()});
    }
    if (Filtered()) {
        const auto conditions = sqltext::ParseFilter(Filter());
        read.where.insert(read.where.end(), conditions.begin(), conditions.end());
    }
    return Provider().Table(read);
}

// ---- Queries

void TQuery::SetSQL(const std::string& text) {
    Close();
    sql_ = text;
    std::vector<TParameter> params;
    for (const std::string& name : sqltext::ToPositional(text).names) {
        const auto same = [&name](const TParameter& p) { return sqltext::EqualNoCase(p.name_, name); };
        if (std::any_of(params.begin(), params.end(), same)) continue;
        const auto kept = std::find_if(params_.begin(), params_.end(), same);
        TParameter param;
        if (kept != params_.end()) param = *kept;
        param.name_ = name;
        params.push_back(param);
    }
    params_ = std::move(params);
}

void TQuery::SetSQL(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    SetSQL(text);
}

TParameter& TQuery::Params(int index) {
    if (index < 0 || index >= ParamCount())
        throw EDatabaseError("Parâmetro " + std::to_string(index) + " não existe");
    return params_[static_cast<size_t>(index)];
}

TParameter& TQuery::ParamByName(const std::string& name) {
    for (TParameter& param : params_)
        if (sqltext::EqualNoCase(param.name_, name)) return param;
    throw EDatabaseError("Parâmetro \"" + name + "\" não encontrado");
}

std::unique_ptr<TCursor> TQuery::Read() {
    const sqltext::Positional positional = sqltext::ToPositional(sqltext::SingleStatement(sql_));
    std::vector<TValue> values;
    for (const std::string& name : positional.names) {
        const TParameter& param = ParamByName(name);
        if (!param.Assigned()) throw EDatabaseError("Parâmetro \"" + name + "\" sem valor");
        values.push_back(param.Value());
    }
    std::string sql = positional.sql;
    if (Filtered()) sql = sqltext::FilteredQuery(sql, sqltext::ParseFilter(Filter()), values);
    return Provider().Query(sql, values);
}
