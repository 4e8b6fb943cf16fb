#pragma once
// The SQL both providers run, made once: named parameters turned into
// positional ones, the statement that reads a table, the filters programs set,
// and what the column types of either kind of database mean.
#include <string>
#include <vector>

#include "data/Values.h"

namespace sqltext {

bool EqualNoCase(const std::string& a, const std::string& b);

// A query's text with its named parameters ("@name" or ":name", outside
// quotes and brackets) each replaced by "?", and their names in that order
// (a name used twice comes twice).
struct Positional {
    std::string sql;
    std::vector<std::string> names;
};
Positional ToPositional(const std::string& sql);

// One statement without the blanks and semicolons after it; text after a
// semicolon (a second statement) is refused with EDatabaseError.
std::string SingleStatement(const std::string& sql);

// A table's or column's name in brackets, as both kinds of database read it;
// an empty name or one with a bracket, quote or control character is refused.
std::string QuoteName(const std::string& name);

// "Field = value", comparisons joined by "and" (any case); the operators
// = <> < > <= >=; the value a number or a text in single quotes ('' for a
// quote). Anything else is refused with EDatabaseError.
struct Condition {
    std::string field;
    std::string op;
    TValue value;
};
std::vector<Condition> ParseFilter(const std::string& filter);

// What reads a table: its rows that meet every condition, in the order of the columns named.
struct TableRead {
    std::string table;
    std::vector<Condition> where;
    std::vector<std::string> orderBy;
    bool noRows = false;  // none of its rows (a detail whose master has no current row)
};
// "[c] = ? AND [d] < ?" with the values to bind (a null compares as IS NULL); "" for no condition.
std::string WhereSql(const std::vector<Condition>& where, std::vector<TValue>& params);
// The same for a table's reading: "1 = 0" when it reads no rows.
std::string WhereSql(const TableRead& read, std::vector<TValue>& params);
std::string OrderSql(const std::vector<std::string>& orderBy);
// "SELECT * FROM [t] WHERE ... ORDER BY ...".
std::string TableSelect(const TableRead& read, std::vector<TValue>& params);
// A query's rows that meet the conditions: the query as a table of its own.
std::string FilteredQuery(const std::string& sql, const std::vector<Condition>& where, std::vector<TValue>& params);

// The field type of a column declared with an Access type name (as the
// database writer declares them: "TEXT(30)", "LONGTEXT", "INTEGER", "SMALLINT",
// "BYTE", "CURRENCY", "DOUBLE", "DATETIME", "YESNO", and their synonyms), with
// the size given in parentheses; ftUnknown for a name it does not know.
TFieldType TypeOfDeclared(const std::string& declared, int& size);
// The field type of an ADO column type (DataTypeEnum), ftUnknown for others.
TFieldType TypeOfAdo(int adoType);

}  // namespace sqltext
