// The fixed-width records of the files the simulated printers write: Ato
// COTEPE/ICMS 17/04 (E-records), PAF-ECF (R-records) and SINTEGRA, Convênio
// 57/95 (type 10, 11, 60 and 75 records). Records are built and read by
// field name, so a layout change cannot shift the other fields. Pure logic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fiscal {

struct FieldLayout {
    const char* name;
    size_t width;
    bool numeric;  // "N": digits right-aligned with zeros; otherwise "X": text with blanks
};

struct RecordLayout {
    std::string type;  // the record's first characters: "E15", "R05", "60M", "10"
    std::vector<FieldLayout> fields;

    // Characters of a record, without its CR LF.
    size_t Length() const;
    const FieldLayout* Find(const std::string& name) const;
    // Position (from 0) of a field in the record; npos when the layout has none of that name.
    size_t Offset(const std::string& name) const;
};

using FieldValues = std::vector<std::pair<const char*, std::string>>;

// One record and its CR LF. Numbers are right-aligned with zeros, and a
// negative value keeps its "-" in front; texts are in ASCII (the layouts'
// character set), left-aligned with blanks; what does not fit is cut. Fields
// not named are zeros or blanks. A name the layout does not have is a fault of
// the caller: std::invalid_argument.
std::string BuildRecord(const RecordLayout& layout, const FieldValues& values);

// The text of a field (texts without their trailing blanks); nullopt when the
// line is too short for it or the layout has no such field.
std::optional<std::string> ReadField(const RecordLayout& layout, const std::string& line,
                                     const std::string& name);
// A numeric field as a number; nullopt unless it holds digits (after an optional "-").
std::optional<long long> ReadNumber(const RecordLayout& layout, const std::string& line,
                                    const std::string& name);

// Ato COTEPE/ICMS 17/04, version 01.00.00: the ECF and its user (E01, E02),
// the fiscal memory's lists (E04 users before the present one, E05 codings
// of the grand total, E07 basic-software versions, E08 detail-tape devices,
// E09 restarts of operation, E10 detail-tape prints, E11 the counters now),
// the Z reductions (E12) and their totalizers (E13), the coupons (E14) and
// their items (E15), the other documents (E16), each reduction's non-fiscal
// totalizers (E17) and means of payment (E18), the non-fiscal vouchers (E19)
// and their operations (E20), and the payments of coupons and vouchers (E21).
extern const RecordLayout kE01, kE02, kE04, kE05, kE07, kE08, kE09, kE10, kE11, kE12, kE13, kE14,
    kE15, kE16, kE17, kE18, kE19, kE20, kE21;
// PAF-ECF records: R02 to R04 and R07 share the E layouts; R05 adds the
// production indicator (IPPT) to E15, and R06 has no CRZ.
extern const RecordLayout kR01, kR02, kR03, kR04, kR05, kR06, kR07;
// SINTEGRA, 126 characters each.
extern const RecordLayout kS10, kS11, kS60M, kS60A, kS60D, kS60I, kS60R, kS75;

// The layout whose type begins the line, among the given ones (longest type first).
const RecordLayout* LayoutOf(const std::string& line,
                             const std::vector<const RecordLayout*>& layouts);

}  // namespace fiscal
