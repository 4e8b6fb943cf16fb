#pragma once
// A connection to one database file, read only. Its connection string names
// the file ("Data Source=<file>;..."); what the file is decides how it is
// read: a SQLite file directly, an Access file through ADO with the
// connection string given (on Windows, with its OLE DB provider), opened for
// reading and sharing.
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TProvider;

class TConnection {
public:
    enum TKind { ckNone, ckSqlite, ckAccess };

    TConnection();
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void SetConnectionString(const std::string& text);
    const std::string& ConnectionString() const { return text_; }
    // Raises EDatabaseError when the file is missing, is no database either
    // kind knows, or its provider cannot open it; the connection stays closed.
    void Open();
    // Closes its datasets first.
    void Close();
    bool Connected() const { return provider_ != nullptr; }
    TKind Kind() const { return kind_; }

    // The value of a key of a connection string ("" when absent); values may
    // be quoted ("...", a quote written twice for one).
    static std::string Value(const std::string& text, const std::string& key);
    // The connection string with Mode asking to read and share.
    static std::string ReadOnly(const std::string& text);
    // What the file's first bytes say it is (ckNone: neither, or unreadable).
    static TKind KindOfFile(const std::string& path);

private:
    friend class TDataSet;
    TProvider& Provider();
    std::string text_;
    TKind kind_ = ckNone;
    std::unique_ptr<TProvider> provider_;
    std::vector<TDataSet*> dataSets_;
};
