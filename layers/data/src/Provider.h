#pragma once
// What a kind of database gives the datasets: the rows of a query or of a
// table, read as the datasets ask for them. One provider per kind (SQLite
// files, Access files through ADO); both run the SQL of SqlText.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SqlText.h"
#include "data/Values.h"

struct TColumnDef {
    std::string name;
    TFieldType type = ftUnknown;
    int size = 0;
};

// The rows of one reading, numbered from 0; reading a row does not change
// what the others hold.
class TCursor {
public:
    virtual ~TCursor() = default;
    virtual const std::vector<TColumnDef>& Columns() const = 0;
    virtual int RowCount() const = 0;
    virtual void ReadRow(int row, std::vector<TValue>& values) = 0;
    // The first row from `from` up to, not including, `to` whose value in the
    // column `match` accepts; -1 when none does.
    virtual int Find(int column, int from, int to, const std::function<bool(const TValue&)>& match);
};

class TProvider {
public:
    virtual ~TProvider() = default;
    // A query's rows, its "?" bound to the values in order.
    virtual std::unique_ptr<TCursor> Query(const std::string& sql, const std::vector<TValue>& params) = 0;
    virtual std::unique_ptr<TCursor> Table(const sqltext::TableRead& read) = 0;
};

// A SQLite file, opened read-only by its path (in the system's code page).
std::unique_ptr<TProvider> OpenSqlite(const std::string& path);
// A database through ADO, with its connection string, read-only.
std::unique_ptr<TProvider> OpenAdo(const std::string& connectionString);
