// SQLite files. Texts are UTF-8 in the file and Windows-1252 in the program;
// the columns' declared types (Access type names) say how a stored value
// reads: dates and times as text "yyyy-mm-dd hh:nn:ss" (or a day serial),
// money as whole cents, yes/no as 0 and 1. A value the file holds in another
// form than its column's type reads as it is stored.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <utility>

#include "Encoding.h"
#include "Provider.h"
#include "ValueText.h"

namespace {

using Database = std::shared_ptr<sqlite3>;

// Rows a table cursor reads with one statement, and so the number of "?" places in its page
// statement. A table of 200 matching rows has pages 0 to 3, and the last page holds 8 rows.
const int kPageRows = 64;
// Pages a table cursor keeps at once, the most recently used first. Reading a ninth distinct page
// drops the page used longest ago, so at most 8 × 64 = 512 rows are held.
const size_t kPagesKept = 8;

// Converts sqlite's UTF-8 bytes, counted by length rather than by a terminator, into the program's
// code page. A null pointer reads as empty text.
std::string ProgramText(const unsigned char* utf8, int bytes) {
    if (!utf8) return std::string();
    return encoding::Convert(std::string(reinterpret_cast<const char*>(utf8), static_cast<size_t>(bytes)), CP_UTF8,
                             encoding::kProgramCodePage);
}

// The other direction: program text becomes UTF-8 before it reaches sqlite, both for statement
// text and for bound text values.
std::string FileText(const std::string& text) {
    return encoding::Convert(text, encoding::kProgramCodePage, CP_UTF8);
}

// Throws EDatabaseError with the caller's words followed by the connection's last error message,
// converted from UTF-8. Without a handle, a fixed message takes the place of sqlite's.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    const char* message = db ? sqlite3_errmsg(db) : "sem memória";
    throw EDatabaseError(what + ": " + encoding::Convert(message, CP_UTF8, encoding::kProgramCodePage));
}

// Owns one prepared statement and a share of the connection, so the connection lives at least as
// long as every statement made on it. The statement is finalized on destruction and cannot be
// copied.
class Statement {
public:
    // Compiles the first statement in the text. The length passed counts the terminator, which
    // sqlite accepts.
    Statement(const Database& db, const std::string& sql) : db_(db) {
        const std::string text = FileText(sql);
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_.get(), text.c_str(), static_cast<int>(text.size() + 1), &statement_, &tail) !=
            SQLITE_OK)
            Fail(db_.get(), "Comando SQL recusado");
        // Anything after the first statement other than blanks and semicolons throws, so "SELECT
        // 1; SELECT 2" is refused rather than running only its first half.
        for (; tail && *tail; ++tail)
            if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
                throw EDatabaseError("Só um comando SQL é aceito: " + sql);
        // A text of only blanks or comments compiles to no statement at all, which is refused
        // here.
        if (!statement_) throw EDatabaseError("Comando SQL vazio");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }

    // Binds one value at a 1-based place, by its kind. Booleans bind as 0 or 1. Money binds as
    // whole cents: 12.345 binds 1235, because AsCents rounds half away from zero. Dates bind as
    // their "yyyy-mm-dd hh:nn:ss" text. These forms match how ReadValue reads columns back.
    void Bind(int index, const TValue& value) {
        int result = SQLITE_OK;
        switch (value.kind()) {
            case TValue::Null:
                result = sqlite3_bind_null(statement_, index);
                break;
            case TValue::Integer:
            case TValue::Boolean:
                result = sqlite3_bind_int64(statement_, index, value.AsInteger());
                break;
            case TValue::Currency:
                result = sqlite3_bind_int64(statement_, index, value.AsCents());
                break;
            case TValue::Float:
                result = sqlite3_bind_double(statement_, index, value.AsFloat());
                break;
            case TValue::Date:
            case TValue::Text: {
                // SQLITE_TRANSIENT makes sqlite copy the bytes, which is needed because the
                // converted string is destroyed when this block ends.
                const std::string text = FileText(value.AsString());
                result = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
                break;
            }
        }
        if (result != SQLITE_OK) Fail(db_.get(), "Parâmetro recusado");
    }
    // Checks that the statement has exactly as many places as there are values before binding any
    // of them, then binds them in order from place 1.
    void BindAll(const std::vector<TValue>& values) {
        if (static_cast<size_t>(sqlite3_bind_parameter_count(statement_)) != values.size())
            throw EDatabaseError("O comando SQL pede " + std::to_string(sqlite3_bind_parameter_count(statement_)) +
                                 " parâmetros e recebeu " + std::to_string(values.size()));
        for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i + 1), values[i]);
    }
    // True while there is a row.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        // Any result other than a row or the end throws, carrying the connection's message.
        if (result != SQLITE_DONE) Fail(db_.get(), "Erro ao ler o banco de dados");
        return false;
    }

private:
    Database db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Describes the columns from `first` onward; a value of 1 skips the rowid that leads a page
// statement. Each name becomes program text, and each type comes from the column's declared type.
// A column with no declared type, such as an expression, is ftUnknown.
std::vector<TColumnDef> ColumnsOf(sqlite3_stmt* statement, int first) {
    std::vector<TColumnDef> columns;
    for (int i = first; i < sqlite3_column_count(statement); ++i) {
        TColumnDef column;
        const char* name = sqlite3_column_name(statement, i);
        column.name = name ? ProgramText(reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)))
                           : std::string();
        const char* declared = sqlite3_column_decltype(statement, i);
        column.type = declared ? sqltext::TypeOfDeclared(declared, column.size) : ftUnknown;
        columns.push_back(column);
    }
    return columns;
}

// Each cell is judged alone, by the storage class sqlite reports for this row together with the
// column's field type. Integers become cents in money columns (1999 reads 19.99), yes/no in
// boolean columns, day serials in date columns, and text in text columns.
TValue ReadValue(sqlite3_stmt* statement, int i, TFieldType type) {
    switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER: {
            const int64_t v = sqlite3_column_int64(statement, i);
            switch (type) {
                case ftCurrency:
                    return TValue::OfCents(v);
                case ftBoolean:
                    return TValue::OfBoolean(v != 0);
                case ftDateTime:
                    return TValue::OfDate(static_cast<double>(v));
                case ftFloat:
                    return TValue::OfFloat(static_cast<double>(v));
                case ftString:
                case ftMemo:
                    return TValue::OfText(std::to_string(v));
                default:
                    return TValue::OfInteger(v);
            }
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(statement, i);
            switch (type) {
                case ftCurrency:
                    return std::fabs(v) < 9.0e16 ? TValue::OfCurrency(std::llround(v * 100)) : TValue::OfFloat(v);
                case ftBoolean:
                    return TValue::OfBoolean(v != 0);
                case ftDateTime:
                    return TValue::OfDate(v);
                case ftString:
                case ftMemo:
                    // A real in a text column reads as TValue's "%.15g" text, so 2.5 reads "2.5".
                    return TValue::OfText(TValue::OfFloat(v).AsString());
                default:
                    return TValue::OfFloat(v);
            }
        }
        case SQLITE_TEXT: {
            std::string text = ProgramText(sqlite3_column_text(statement, i), sqlite3_column_bytes(statement, i));
            double serial = 0;
            // In a date column, text in one of ParseDateText's forms becomes a date. Any other
            // text, such as a date written with slashes, stays text.
            if (type == ftDateTime && valuetext::ParseDateText(text, serial)) return TValue::OfDate(serial);
            return TValue::OfText(std::move(text));
        }
        case SQLITE_BLOB:
            // Blobs are not read; they show as a fixed placeholder text.
            return TValue::OfText("(BLOB)");
        default:
            // SQLITE_NULL gives the default TValue, a null.
            return TValue();
    }
}

void ReadRowOf(sqlite3_stmt* statement, int first, const std::vector<TColumnDef>& columns,
               std::vector<TValue>& values) {
    // Resizing rather than rebuilding lets one vector be reused across all the rows of a page.
    values.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        values[i] = ReadValue(statement, first + static_cast<int>(i), columns[i].type);
}

// A query's rows, read whole when it runs.
class QueryCursor : public TCursor {
public:
    // Runs the statement to its end here, so every row is in memory, RowCount is exact, and errors
    // surface at open rather than while rows are read.
    QueryCursor(const Database& db, const std::string& sql, const std::vector<TValue>& params) {
        Statement statement(db, sql);
        statement.BindAll(params);
        columns_ = ColumnsOf(statement.get(), 0);
        while (statement.Step()) {
            rows_.emplace_back();
            ReadRowOf(statement.get(), 0, columns_, rows_.back());
        }
        // A column that is an expression has no declared type: its first value says it.
        for (size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].type != ftUnknown) continue;
            // A column whose values are all null becomes ftString. Otherwise its first non-null
            // value decides: Integer gives ftLargeint, Float gives ftFloat, and anything else, a
            // blob placeholder included, gives ftString.
            columns_[c].type = ftString;
            for (const auto& row : rows_) {
                if (row[c].IsNull()) continue;
                const TValue::Kind kind = row[c].kind();
                columns_[c].type = kind == TValue::Integer ? ftLargeint : kind == TValue::Float ? ftFloat : ftString;
                break;
            }
        }
    }
    const std::vector<TColumnDef>& Columns() const override { return columns_; }
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    // at() throws std::out_of_range for a row outside the result, not EDatabaseError.
    void ReadRow(int row, std::vector<TValue>& values) override { values = rows_.at(static_cast<size_t>(row)); }

private:
    std::vector<TColumnDef> columns_;
    std::vector<std::vector<TValue>> rows_;
};

// A table's rows: the keys of the rows it holds are read when it opens, and
// the rows themselves a page at a time as they are asked for, so a table of a
// million rows costs its keys and the pages in use.
class TableCursor : public TCursor {
public:
    // Opening runs two statements: one reads the rowids of the matching rows in their final order,
    // and one with LIMIT 0 learns the columns without reading any rows. A view or a table without
    // rowids fails here, which Table catches.
    TableCursor(const Database& db, const sqltext::TableRead& read) : db_(db) {
        const std::string table = sqltext::QuoteName(read.table);
        where_ = sqltext::WhereSql(read, params_);
        if (!where_.empty()) where_ = " WHERE " + where_;
        // rowid is the last sort key, so rows that are equal in the named columns keep the same
        // order in the key read and in Find's scan.
        order_ = read.orderBy.empty() ? " ORDER BY rowid" : sqltext::OrderSql(read.orderBy) + ", rowid";
        from_ = " FROM " + table;
        Statement keys(db_, "SELECT rowid" + from_ + where_ + order_);
        keys.BindAll(params_);
        while (keys.Step()) keys_.push_back(sqlite3_column_int64(keys.get(), 0));
        Statement shape(db_, "SELECT *" + from_ + " LIMIT 0");
        columns_ = ColumnsOf(shape.get(), 0);
        std::string marks;
        // Builds 64 "?" places joined by commas, so one prepared page statement serves every page.
        for (int i = 0; i < kPageRows; ++i) marks += i ? ",?" : "?";
        pageSql_ = "SELECT rowid, *" + from_ + " WHERE rowid IN (" + marks + ")";
    }
    const std::vector<TColumnDef>& Columns() const override { return columns_; }
    int RowCount() const override { return static_cast<int>(keys_.size()); }

    void ReadRow(int row, std::vector<TValue>& values) override {
        // Row 130 is row 2 of page 2, since 130 / 64 = 2 and 130 % 64 = 2.
        if (row < 0 || static_cast<size_t>(row) >= keys_.size()) throw EDatabaseError("Registro fora da tabela");
        const Page& page = PageOf(row / kPageRows);
        values = page.rows[static_cast<size_t>(row % kPageRows)];
    }

    // Scans one column in the cursor's own filter and order with LIMIT to−from OFFSET from. For
    // example, from 10 to 20 binds 10 and 10. It returns the first matching row as a cursor row
    // number, counting up from `from`, or −1 when nothing matches.
    int Find(int column, int from, int to, const std::function<bool(const TValue&)>& match) override {
        if (from >= to) return -1;
        const TColumnDef& def = columns_.at(static_cast<size_t>(column));
        Statement scan(db_, "SELECT " + sqltext::QuoteName(def.name) + from_ + where_ + order_ + " LIMIT ? OFFSET ?");
        std::vector<TValue> params = params_;
        params.push_back(TValue::OfInteger(to - from));
        params.push_back(TValue::OfInteger(from));
        scan.BindAll(params);
        for (int row = from; scan.Step(); ++row)
            if (match(ReadValue(scan.get(), 0, def.type))) return row;
        return -1;
    }

private:
    struct Page {
        int index;
        std::vector<std::vector<TValue>> rows;
    };

    // A cached page is moved to the front of the list and returned. Otherwise the page is read
    // with the page statement, which is prepared on first use and reset before it is bound again.
    const Page& PageOf(int index) {
        for (auto it = pages_.begin(); it != pages_.end(); ++it) {
            if (it->index != index) continue;
            pages_.splice(pages_.begin(), pages_, it);
            return pages_.front();
        }
        if (!pageStatement_) pageStatement_ = std::make_unique<Statement>(db_, pageSql_);
        sqlite3_stmt* statement = pageStatement_->get();
        // Reset readies the statement to run again. Its old bindings stay until replaced, and all
        // 64 are replaced below.
        sqlite3_reset(statement);
        const size_t first = static_cast<size_t>(index) * kPageRows;
        // The last page may be short: with 200 keys, page 3 starts at 192 and counts 8 rows.
        const size_t count = std::min<size_t>(kPageRows, keys_.size() - first);
        // Places past the page's rows ask again for its first row.
        for (int i = 0; i < kPageRows; ++i)
            pageStatement_->Bind(i + 1, TValue::OfInteger(keys_[first + (static_cast<size_t>(i) < count ? i : 0)]));
        Page page{index, std::vector<std::vector<TValue>>(count)};
        std::vector<TValue> values;
        // rowid IN returns each key once and in no promised order, so each returned row is copied
        // to the position whose key matches. The padding places, which repeat the first key, add
        // no rows.
        while (pageStatement_->Step()) {
            const int64_t key = sqlite3_column_int64(statement, 0);
            ReadRowOf(statement, 1, columns_, values);
            for (size_t i = 0; i < count; ++i)
                if (keys_[first + i] == key) page.rows[i] = values;
        }
        pages_.push_front(std::move(page));
        // After the new page is put in front, a ninth page drops the one at the back, the least
        // recently used.
        if (pages_.size() > kPagesKept) pages_.pop_back();
        return pages_.front();
    }

    Database db_;
    // SQL pieces built once at open. where_ includes its " WHERE " and order_ its " ORDER BY ", so
    // Find and the key read share the same filter and order.
    std::string from_, where_, order_, pageSql_;
    // Values for where_'s places, bound again on each Find.
    std::vector<TValue> params_;
    std::vector<TColumnDef> columns_;
    // rowids of the matching rows in reading order; the index in this vector is the row number.
    std::vector<int64_t> keys_;
    std::unique_ptr<Statement> pageStatement_;
    std::list<Page> pages_;
};

// Serves queries and table reads from one shared connection that is opened read-only.
class SqliteProvider : public TProvider {
public:
    explicit SqliteProvider(Database db) : db_(std::move(db)) {}

    std::unique_ptr<TCursor> Query(const std::string& sql, const std::vector<TValue>& params) override {
        return std::make_unique<QueryCursor>(db_, sql, params);
    }

    // An EDatabaseError while opening a table cursor falls back to reading the whole selection as
    // a query. If that read fails too, for example because the table does not exist, its error
    // propagates.
    std::unique_ptr<TCursor> Table(const sqltext::TableRead& read) override {
        try {
            return std::make_unique<TableCursor>(db_, read);
        } catch (const EDatabaseError&) {
            // A view, or a table without row keys: read whole, as a query.
            std::vector<TValue> params;
            const std::string sql = sqltext::TableSelect(read, params);
            return std::make_unique<QueryCursor>(db_, sql, params);
        }
    }

private:
    Database db_;
};

}  // namespace

// Opens the file read-only, converting the path from the ANSI code page to the UTF-8 that
// sqlite3_open_v2 takes. The handle is wrapped before the result is checked, because sqlite can
// return a handle even when opening fails, and that handle must still be closed.
std::unique_ptr<TProvider> OpenSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    const std::string file = encoding::Convert(path, CP_ACP, CP_UTF8);
    const int result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Database handle(db, sqlite3_close_v2);
    if (result != SQLITE_OK) Fail(db, "Não foi possível abrir \"" + path + "\"");
    // What a file holds is read, never changed.
    Statement(handle, "PRAGMA query_only = 1").Step();
    // A file that only begins like a database fails here, not in the middle of a reading.
    Statement(handle, "SELECT count(*) FROM sqlite_master").Step();
    return std::make_unique<SqliteProvider>(std::move(handle));
}
