#include "SqlText.h"

#include <cctype>
#include <utility>

namespace sqltext {

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Where the quoted text or bracketed name that opens at sql[at] ends (just past it).
size_t PastQuoted(const std::string& sql, size_t at) {
    const char close = sql[at] == '[' ? ']' : sql[at];
    for (size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        // A quote written twice stands for one.
        if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

bool OpensQuoted(char c) { return c == '\'' || c == '"' || c == '['; }

[[noreturn]] void BadFilter(const std::string& filter) { throw EDatabaseError("Filtro inválido: " + filter); }

struct FilterReader {
    const std::string& text;
    size_t at = 0;

    void SkipBlanks() {
        while (at < text.size() && IsBlank(text[at])) ++at;
    }
    bool End() {
        SkipBlanks();
        return at >= text.size();
    }
    std::string Name() {
        SkipBlanks();
        if (at < text.size() && text[at] == '[') {
            const size_t end = text.find(']', at);
            if (end == std::string::npos) BadFilter(text);
            std::string name = text.substr(at + 1, end - at - 1);
            at = end + 1;
            return name;
        }
        const size_t start = at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        if (start == at) BadFilter(text);
        return text.substr(start, at - start);
    }
    std::string Operator() {
        SkipBlanks();
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const std::string o = op;
            if (text.compare(at, o.size(), o) == 0) {
                at += o.size();
                return o;
            }
        }
        BadFilter(text);
    }
    TValue Value() {
        SkipBlanks();
        if (at < text.size() && text[at] == '\'') {
            std::string value;
            for (size_t i = at + 1; i < text.size(); ++i) {
                if (text[i] != '\'') {
                    value += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                } else {
                    at = i + 1;
                    return TValue::OfText(value);
                }
            }
            BadFilter(text);
        }
        const size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) ++at;
        const std::string number = text.substr(start, at - start);
        int64_t integer = 0;
        if (ParseInteger(number, integer)) return TValue::OfInteger(integer);
        const TValue real = TValue::OfText(number);
        try {
            return TValue::OfFloat(real.AsFloat());
        } catch (const EDatabaseError&) {
            BadFilter(text);
        }
    }
};

}  // namespace

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Positional ToPositional(const std::string& sql) {
    Positional out;
    for (size_t i = 0; i < sql.size();) {
        if (OpensQuoted(sql[i])) {
            const size_t end = PastQuoted(sql, i);
            out.sql.append(sql, i, end - i);
            i = end;
        } else if ((sql[i] == '@' || sql[i] == ':') && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            out.names.push_back(sql.substr(i + 1, end - i - 1));
            out.sql += '?';
            i = end;
        } else {
            out.sql += sql[i++];
        }
    }
    return out;
}

std::string SingleStatement(const std::string& sql) {
    size_t end = sql.size();
    for (size_t i = 0; i < sql.size();) {
        if (OpensQuoted(sql[i])) {
            i = PastQuoted(sql, i);
        } else if (sql[i] == ';') {
            for (size_t j = i; j < sql.size(); ++j)
                if (sql[j] != ';' && !IsBlank(sql[j])) throw EDatabaseError("Só um comando SQL é aceito: " + sql);
            end = i;
            break;
        } else {
            ++i;
        }
    }
    while (end > 0 && IsBlank(sql[end - 1])) --end;
    return sql.substr(0, end);
}

std::string QuoteName(const std::string& name) {
    bool valid = !name.empty();
    for (char c : name)
        if (c == '[' || c == ']' || c == '"' || c == '\'' || c == '`' || static_cast<unsigned char>(c) < 0x20)
            valid = false;
    if (!valid) throw EDatabaseError("Nome inválido: \"" + name + "\"");
    return "[" + name + "]";
}

std::vector<Condition> ParseFilter(const std::string& filter) {
    std::vector<Condition> conditions;
    FilterReader reader{filter};
    if (reader.End()) return conditions;
    for (;;) {
        Condition condition;
        condition.field = reader.Name();
        condition.op = reader.Operator();
        condition.value = reader.Value();
        conditions.push_back(std::move(condition));
        if (reader.End()) return conditions;
        if (!EqualNoCase(reader.Name(), "and")) BadFilter(filter);
    }
}

std::string WhereSql(const std::vector<Condition>& where, std::vector<TValue>& params) {
    std::string sql;
    for (const Condition& c : where) {
        if (!sql.empty()) sql += " AND ";
        sql += QuoteName(c.field);
        if (c.value.IsNull() && (c.op == "=" || c.op == "<>")) {
            sql += c.op == "=" ? " IS NULL" : " IS NOT NULL";
            continue;
        }
        sql += " " + c.op + " ?";
        params.push_back(c.value);
    }
    return sql;
}

std::string WhereSql(const TableRead& read, std::vector<TValue>& params) {
    return read.noRows ? "1 = 0" : WhereSql(read.where, params);
}

std::string OrderSql(const std::vector<std::string>& orderBy) {
    std::string sql;
    for (const std::string& name : orderBy) sql += (sql.empty() ? " ORDER BY " : ", ") + QuoteName(name);
    return sql;
}

std::string TableSelect(const TableRead& read, std::vector<TValue>& params) {
    const std::string where = WhereSql(read, params);
    return "SELECT * FROM " + QuoteName(read.table) + (where.empty() ? "" : " WHERE " + where) +
           OrderSql(read.orderBy);
}

std::string FilteredQuery(const std::string& sql, const std::vector<Condition>& where, std::vector<TValue>& params) {
    if (where.empty()) return sql;
    return "SELECT * FROM (" + SingleStatement(sql) + ") AS Filtrada WHERE " + WhereSql(where, params);
}

TFieldType TypeOfDeclared(const std::string& declared, int& size) {
    struct Name {
        const char* name;
        TFieldType type;
    };
    static const Name kNames[] = {
        {"TEXT", ftString},       {"VARCHAR", ftString},    {"CHAR", ftString},        {"NVARCHAR", ftString},
        {"NCHAR", ftString},      {"CHARACTER", ftString},  {"STRING", ftString},      {"ALPHANUMERIC", ftString},
        {"LONGTEXT", ftMemo},     {"MEMO", ftMemo},         {"NOTE", ftMemo},          {"NTEXT", ftMemo},
        {"LONGCHAR", ftMemo},     {"CLOB", ftMemo},         {"INTEGER", ftInteger},    {"INT", ftInteger},
        {"LONG", ftInteger},      {"INTEGER4", ftInteger},  {"COUNTER", ftInteger},    {"AUTOINCREMENT", ftInteger},
        {"SMALLINT", ftSmallint}, {"SHORT", ftSmallint},    {"INTEGER2", ftSmallint},  {"BYTE", ftWord},
        {"TINYINT", ftWord},      {"INTEGER1", ftWord},     {"BIGINT", ftLargeint},    {"CURRENCY", ftCurrency},
        {"MONEY", ftCurrency},    {"DOUBLE", ftFloat},      {"FLOAT", ftFloat},        {"FLOAT8", ftFloat},
        {"REAL", ftFloat},        {"SINGLE", ftFloat},      {"FLOAT4", ftFloat},       {"NUMERIC", ftFloat},
        {"DECIMAL", ftFloat},     {"NUMBER", ftFloat},      {"DATETIME", ftDateTime},  {"DATE", ftDateTime},
        {"TIME", ftDateTime},     {"TIMESTAMP", ftDateTime}, {"YESNO", ftBoolean},     {"BIT", ftBoolean},
        {"BOOLEAN", ftBoolean},   {"LOGICAL", ftBoolean},   {"LOGICAL1", ftBoolean},
    };
    const size_t open = declared.find('(');
    std::string name = Upper(declared.substr(0, open));
    while (!name.empty() && IsBlank(name.back())) name.pop_back();
    size = 0;
    if (open != std::string::npos) {
        int64_t value = 0;
        const size_t close = declared.find(')', open);
        if (close != std::string::npos && ParseInteger(declared.substr(open + 1, close - open - 1), value) &&
            value > 0 && value < 0x10000)
            size = static_cast<int>(value);
    }
    for (const Name& entry : kNames)
        if (name == entry.name) return entry.type;
    return ftUnknown;
}

TFieldType TypeOfAdo(int adoType) {
    switch (adoType) {
        case 2:   // adSmallInt
        case 16:  // adTinyInt
            return ftSmallint;
        case 3:  // adInteger
            return ftInteger;
        case 17:  // adUnsignedTinyInt
        case 18:  // adUnsignedSmallInt
            return ftWord;
        case 19:  // adUnsignedInt
        case 20:  // adBigInt
        case 21:  // adUnsignedBigInt
            return ftLargeint;
        case 4:    // adSingle
        case 5:    // adDouble
        case 14:   // adDecimal
        case 131:  // adNumeric
            return ftFloat;
        case 6:  // adCurrency
            return ftCurrency;
        case 7:    // adDate
        case 133:  // adDBDate
        case 134:  // adDBTime
        case 135:  // adDBTimeStamp
            return ftDateTime;
        case 11:  // adBoolean
            return ftBoolean;
        case 8:    // adBSTR
        case 129:  // adChar
        case 130:  // adWChar
        case 200:  // adVarChar
        case 202:  // adVarWChar
            return ftString;
        case 201:  // adLongVarChar
        case 203:  // adLongVarWChar
            return ftMemo;
        default:
            return ftUnknown;
    }
}

}  // namespace sqltext
