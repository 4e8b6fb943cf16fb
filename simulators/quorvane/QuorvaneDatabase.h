// The database of the QuorMFD DLLs' database reports (QuorGeraMdb* of
// families 1 and 2, QuorGeraSqliteDB* of family 3): every table and column
// Daxmon's browser reads, named and typed as the makers' Access files have
// them, written as a SQLite file.
//
// How values are kept: the columns are declared with Access type names
// (INTEGER, SMALLINT, BYTE, CURRENCY, DOUBLE, DATETIME, YESNO, TEXT(n),
// LONGTEXT); dates and times as text "yyyy-mm-dd hh:nn:ss" (the elapsed times
// of the readings as that much time after 1 January 1970); money as whole
// cents; yes/no as 1 and 0; texts, which the printer keeps in Windows-1252,
// in UTF-8. Every table's key, and every column a detail table follows its
// master by, has an index.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FiscalHistory.h"
#include "QuorvaneImage.h"
#include "QuorvaneModel.h"

namespace quorsim {

// Tables and their columns in order ("name TYPE"), and the columns indexed.
struct DatabaseTable {
    const char* name;
    std::vector<const char*> columns;
    std::vector<const char*> indexed;
};
const std::vector<DatabaseTable>& DatabaseTables();
// The SQL that makes them and their indexes.
std::string SchemaSql();

// Writes the database to a new file: the tables first, then the printer's
// identity and lists, then documents a part at a time, then Finish.
class ReportDatabase {
public:
    ReportDatabase();
    // Creates the file (replacing one there) with every table; false with
    // `error` set on failure. The path in the system's code page, or in UTF-16.
    bool Create(const std::string& path, std::string& error);
    bool Create(const std::wstring& path, std::string& error);
    ~ReportDatabase();
    // The equipment, its users and its tables of payments, non-fiscal
    // operations and management reports (which every part must share).
    void Identity(const quorsim::Identity& identity, const fiscal::History& history);
    // Documents of a history (each with what its kind has in the detail
    // tables); `memory`: the fiscal memory whose lists its readings show.
    void Documents(const fiscal::History& history, const std::vector<const fiscal::Document*>& documents,
                   const fiscal::History& memory);
    // Commits and closes; false with `error` when the file could not be written.
    bool Finish(std::string& error);

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
};

// The database of a selection of a history, written to `path` (UTF-16).
bool WriteReportDatabase(const std::wstring& path, const quorsim::Identity& identity,
                         const fiscal::History& history, const fiscal::Selection& selection,
                         const fiscal::History& memory, std::string& error);

// What the generating exports write: the bytes of the database of an image's
// selected documents, whose fiscal-memory readings show the lists of
// `memory`; nothing when it could not be made.
std::optional<std::string> DatabaseFile(const Image& image, const fiscal::Selection& selection,
                                        const fiscal::History& memory);

}  // namespace quorsim
