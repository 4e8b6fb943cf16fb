#include "data/Connection.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "Provider.h"
#include "data/DataSet.h"

namespace {

const char kSqliteHeader[] = "SQLite format 3";  // and its terminator: 16 bytes
const char kJetHeader[] = "Standard Jet DB";     // from the fifth byte
const char kAceHeader[] = "Standard ACE DB";
const size_t kAccessAt = 4;
const char kReadShared[] = "Read|Share Deny None";
const char kJetProvider[] = "Microsoft.Jet.OLEDB.4.0";
const char kAceProvider[] = "Microsoft.ACE.OLEDB.12.0";
const bool kBuild64 = sizeof(void*) == 8;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The entries "key=value" of a connection string, as written (quotes kept).
std::vector<std::string> Entries(const std::string& text) {
    std::vector<std::string> entries;
    std::string entry;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            quote = c == quote ? 0 : quote;  // a doubled quote closes and opens again
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            entries.push_back(entry);
            entry.clear();
            continue;
        }
        entry += c;
    }
    entries.push_back(entry);
    return entries;
}

std::string KeyOf(const std::string& entry) { return Trimmed(entry.substr(0, entry.find('='))); }

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

TConnection::TConnection() = default;

TConnection::~TConnection() {
    Close();
    for (TDataSet* dataSet : std::vector<TDataSet*>(dataSets_)) dataSet->SetConnection(nullptr);
}

void TConnection::SetConnectionString(const std::string& text) {
    Close();
    text_ = text;
}

std::string TConnection::Value(const std::string& text, const std::string& key) {
    for (const std::string& entry : Entries(text)) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || !SameKey(KeyOf(entry), key)) continue;
        const std::string value = Trimmed(entry.substr(equals + 1));
        if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
        std::string unquoted;
        for (size_t i = 1; i < value.size(); ++i) {
            if (value[i] != value[0]) {
                unquoted += value[i];
            } else if (i + 1 < value.size() && value[i + 1] == value[0]) {
                unquoted += value[i++];
            } else {
                break;
            }
        }
        return unquoted;
    }
    return std::string();
}

namespace {

// The entries but those of `key`, each ended by ";", then `key`=`value`.
std::string Replacing(const std::string& text, const char* key, const std::string& value, bool first) {
    std::string out;
    for (const std::string& entry : Entries(text))
        if (!Trimmed(entry).empty() && !SameKey(KeyOf(entry), key)) out += entry + ";";
    const std::string replaced = std::string(key) + "=" + value + ";";
    return first ? replaced + out : out + replaced;
}

}  // namespace

std::string TConnection::ReadOnly(const std::string& text) { return Replacing(text, "Mode", kReadShared, false); }

std::string TConnection::AccessProvider(TKind kind, bool build64) {
    return kind == ckJet && !build64 ? kJetProvider : kAceProvider;
}

std::string TConnection::WithProvider(const std::string& text, const std::string& provider) {
    return Replacing(text, "Provider", provider, true);
}

TConnection::TKind TConnection::KindOfFile(const std::string& path) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ckNone;
    char head[32] = {};
    DWORD got = 0;
    const BOOL read = ::ReadFile(file, head, sizeof(head), &got, nullptr);
    ::CloseHandle(file);
    if (!read) return ckNone;
    if (got >= sizeof(kSqliteHeader) && std::memcmp(head, kSqliteHeader, sizeof(kSqliteHeader)) == 0) return ckSqlite;
    const size_t name = sizeof(kJetHeader) - 1;
    if (got < kAccessAt + name) return ckNone;
    if (std::memcmp(head + kAccessAt, kJetHeader, name) == 0) return ckJet;
    if (std::memcmp(head + kAccessAt, kAceHeader, name) == 0) return ckAce;
    return ckNone;
}

void TConnection::Open() {
    if (Connected()) return;
    const std::string file = Value(text_, "Data Source");
    if (file.empty()) throw EDatabaseError("A conexão não diz qual é o banco de dados");
    const TKind kind = KindOfFile(file);
    switch (kind) {
        case ckSqlite:
            provider_ = OpenSqlite(file);
            kind_ = kind;
            return;
        case ckJet:
        case ckAce:
            provider_ = OpenAdo(ReadOnly(WithProvider(text_, AccessProvider(kind, kBuild64))));
            kind_ = kind;
            return;
        case ckNone:
            break;
    }
    throw EDatabaseError("\"" + file + "\" não é um banco de dados que se possa abrir");
}

void TConnection::Close() {
    for (TDataSet* dataSet : std::vector<TDataSet*>(dataSets_)) dataSet->Close();
    provider_.reset();
    kind_ = ckNone;
}

TProvider& TConnection::Provider() {
    if (!provider_) throw EDatabaseError("A conexão com o banco de dados está fechada");
    return *provider_;
}
