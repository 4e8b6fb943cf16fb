#pragma once
// A connection to one database file, read only. Its connection string names
// the file ("Data Source=<file>;..."); what the file is decides how it is
// read: a SQLite file directly, an Access file through ADO with the
// connection string given, opened for reading and sharing, and with the OLE
// DB provider that opens that file in this build (AccessProvider), whichever
// the string names.
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TProvider;

class TConnection {
public:
    // ckJet: an Access file of the ".mdb" format (Jet 3 or 4); ckAce: of the
    // ".accdb" format (Access 2007 and later).
    enum TKind { ckNone, ckSqlite, ckJet, ckAce };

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
    // What the file's first bytes say it is (ckNone: none of them, or unreadable).
    static TKind KindOfFile(const std::string& path);
    // The OLE DB provider that opens an Access file of that kind in a build
    // of that width: Jet 4.0, which exists for 32-bit programs alone, for
    // ".mdb" files in the 32-bit build; ACE (the Access Database Engine, of
    // the program's width) for ".accdb" files, and for both in the 64-bit build.
    static std::string AccessProvider(TKind kind, bool build64);
    // The connection string with that provider in place of the one it names.
    static std::string WithProvider(const std::string& text, const std::string& provider);

private:
    friend class TDataSet;
    TProvider& Provider();
    std::string text_;
    TKind kind_ = ckNone;
    std::unique_ptr<TProvider> provider_;
    std::vector<TDataSet*> dataSets_;
};
