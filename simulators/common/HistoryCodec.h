// The fiscal history as the simulated printers keep it outside themselves,
// in two forms written from one description of each record's fields:
//
// Text (the state files): lines "key=value"; a value's composite fields are
// joined by "|", each escaped (\\ \p \n \r). The history's own keys:
//   clock, summer_time, period_open, period_date, period_time, cheque,
//   coo crz cro ccf gnf grg cdc lx_count cfc nfc cfd cbp, gt   counters
//   tax.N, payment.N (name|linked to a voucher), nonfiscal.N, report.N   tables, from 1
//   z, then its ztotal, znf (non-fiscal totalizers), zpay (means of payment)
//   doc, then its item, pay and line
//   user, gtcoding, sbversion, mfddevice, restart, tapeprint, cfe   the fiscal memory's lists
// Reading is strict: a line out of shape is refused, never mended; the values
// are judged as a whole by MemoryFault.
//
// Binary (the memory images): little-endian integers, texts with their
// length, lists with their count; every read is checked against what is left.
// Pure logic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FiscalHistory.h"

namespace fiscal {

// ---------------------------------------------------------------- text

std::string EscapeValue(const std::string& value);
// nullopt for an escape the writer never makes.
std::optional<std::string> UnescapeValue(const std::string& text);
// Fields escaped and joined by "|".
std::string JoinFields(const std::vector<std::string>& fields);
// The unescaped fields of a composite value; nullopt unless there are count of them.
std::optional<std::vector<std::string>> SplitFields(const std::string& value, size_t count);

// The index (from 0) of a table entry's key "name.N" (N from 1, at most 64); nullopt for another
// key.
std::optional<size_t> ListIndex(const std::string& key, const std::string& name);

// Numbers as the state files hold them; false (the target untouched) when out of range.
bool ParseWhole(const std::string& text, long long low, long long high, long long& value);
bool ParseSmall(const std::string& text, int& target, long long low = 0, long long high = 999999);
bool ParseWide(const std::string& text, long long& target);
bool ParseFlag(const std::string& text, bool& target);

// The plain keys of a state file for a record of type T: texts (checked by
// their valid function when it is given), whole numbers within their range,
// flags "0" and "1". Lines gives their "key=value" lines; Apply applies one
// line: nullopt when the key is none of them, false when its value is out of shape.
template <class T>
struct StateKeys {
    struct Text {
        const char* key;
        std::string T::*member;
        bool (*valid)(const std::string&);
    };
    struct Whole {
        const char* key;
        int T::*member;
        long long low, high;
    };
    struct Flag {
        const char* key;
        bool T::*member;
    };
    std::vector<Text> texts;
    std::vector<Whole> wholes;
    std::vector<Flag> flags;

    std::string Lines(const T& record) const {
        std::string out;
        for (const Text& k : texts)
            out += std::string(k.key) + "=" + EscapeValue(record.*k.member) + "\n";
        for (const Whole& k : wholes)
            out += std::string(k.key) + "=" + std::to_string(record.*k.member) + "\n";
        for (const Flag& k : flags)
            out += std::string(k.key) + "=" + (record.*k.member ? "1\n" : "0\n");
        return out;
    }
    std::optional<bool> Apply(T& record, const std::string& key, const std::string& raw) const {
        for (const Text& k : texts) {
            if (key != k.key) continue;
            const std::optional<std::string> value = UnescapeValue(raw);
            if (!value || (k.valid && !k.valid(*value))) return false;
            record.*k.member = *value;
            return true;
        }
        for (const Whole& k : wholes)
            if (key == k.key) return ParseSmall(raw, record.*k.member, k.low, k.high);
        for (const Flag& k : flags)
            if (key == k.key) return ParseFlag(raw, record.*k.member);
        return std::nullopt;
    }
};

// Where a state text is not sound.
struct StateFault {
    size_t line = 0;  // 1-based; 0 when the fault is the text as a whole
    std::string reason;
};

// A state text sealed by a last line "check=" with a checksum of every byte before it.
std::string SealStateText(const std::string& lines);
// Applies each "key=value" line of a state text (its seal checked first when
// withCheck, so a cut or altered file fails before anything is applied);
// nullopt when every line applied, else the first that did not.
std::optional<StateFault> ApplyStateText(
    const std::string& text, bool withCheck,
    const std::function<bool(const std::string& key, const std::string& raw)>& apply);

// The history as "key=value" lines (each ending in "\n"), in the order they read back.
std::string HistoryText(const History& history);
// Applies one line of the history onto it (raw: the value as the file holds
// it). nullopt when the key is not the history's; false when the value is out of shape.
std::optional<bool> ApplyHistoryLine(History& history, const std::string& key,
                                     const std::string& raw);

// ---------------------------------------------------------------- binary

class ByteWriter {
public:
    void Byte(unsigned value);
    void U32(uint32_t value);
    void I32(int value) { U32(static_cast<uint32_t>(value)); }
    void I64(long long value);
    void Text(const std::string& text);
    // A text in exactly width bytes, padded with zeros.
    void Fixed(const std::string& text, size_t width);
    std::string& Bytes() { return out_; }

private:
    std::string out_;
};

// Every read checks what is left; the first fault sticks and reads give zeros.
class ByteReader {
public:
    ByteReader(const std::string& bytes, size_t at, size_t end);
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == end_; }
    unsigned Byte();
    uint32_t U32();
    int I32() { return static_cast<int>(U32()); }
    long long I64();
    std::string Text();
    // A count of records, each at least minimumSize bytes, that cannot pass limit.
    size_t Count(size_t limit, size_t minimumSize);

private:
    bool Need(size_t size);
    void Fail();
    const std::string& bytes_;
    size_t at_, end_;
    bool ok_ = true;
};

// The counters and tables of a history, then the Z reductions and documents
// given (a range's), then the fiscal memory's lists.
void WriteHistory(ByteWriter& out, const History& history,
                  const std::vector<const ZReduction*>& reductions,
                  const std::vector<const Document*>& documents);
// Reads what WriteHistory wrote into history (which should start empty).
void ReadHistory(ByteReader& in, History& history);

}  // namespace fiscal
