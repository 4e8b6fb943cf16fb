#include "FiscalRecords.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "SimText.h"

namespace fiscal {

using simcommon::AllDigits;
using simcommon::Ascii;
using simcommon::Field;

size_t RecordLayout::Length() const {
    size_t length = type.size();
    for (const FieldLayout& field : fields) length += field.width;
    return length;
}

const FieldLayout* RecordLayout::Find(const std::string& name) const {
    for (const FieldLayout& field : fields)
        if (name == field.name) return &field;
    return nullptr;
}

size_t RecordLayout::Offset(const std::string& name) const {
    size_t at = type.size();
    for (const FieldLayout& field : fields) {
        if (name == field.name) return at;
        at += field.width;
    }
    return std::string::npos;
}

namespace {

std::string NumberField(const std::string& value, size_t width) {
    std::string digits;
    for (char c : value)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    const bool negative = !value.empty() && value[0] == '-' && width > 1;
    const size_t room = negative ? width - 1 : width;
    if (digits.size() > room) digits = digits.substr(digits.size() - room);
    return (negative ? "-" : "") + std::string(room - digits.size(), '0') + digits;
}

}  // namespace

std::string BuildRecord(const RecordLayout& layout, const FieldValues& values) {
    for (const auto& value : values)
        if (!layout.Find(value.first))
            throw std::invalid_argument(layout.type + " has no field " + value.first);
    std::string record = layout.type;
    for (const FieldLayout& field : layout.fields) {
        std::string value;
        for (const auto& given : values)
            if (std::string(given.first) == field.name) value = given.second;
        record +=
            field.numeric ? NumberField(value, field.width) : Field(Ascii(value), field.width);
    }
    return record + "\r\n";
}

std::optional<std::string> ReadField(const RecordLayout& layout, const std::string& line,
                                     const std::string& name) {
    const size_t at = layout.Offset(name);
    if (at == std::string::npos) return std::nullopt;
    const size_t width = layout.Find(name)->width;
    if (line.size() < at + width) return std::nullopt;
    std::string value = line.substr(at, width);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

std::optional<long long> ReadNumber(const RecordLayout& layout, const std::string& line,
                                    const std::string& name) {
    const std::optional<std::string> text = ReadField(layout, line, name);
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    const bool negative = (*text)[0] == '-';
    const std::string digits = negative ? text->substr(1) : *text;
    if (!AllDigits(digits)) return std::nullopt;
    const long long value = std::stoll(digits);
    return negative ? -value : value;
}

const RecordLayout* LayoutOf(const std::string& line,
                             const std::vector<const RecordLayout*>& layouts) {
    const RecordLayout* best = nullptr;
    for (const RecordLayout* layout : layouts)
        if (line.compare(0, layout->type.size(), layout->type) == 0 &&
            (!best || layout->type.size() > best->type.size()))
            best = layout;
    return best;
}

namespace {

// Serial, additional-memory letter, model and user number open most records.
std::vector<FieldLayout> WithPrefix(std::vector<FieldLayout> own) {
    std::vector<FieldLayout> fields = {
        {"serial", 20, false}, {"mf", 1, false}, {"model", 20, false}, {"user", 2, true}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Serial, additional memory and model open the lists of the ECF itself.
std::vector<FieldLayout> WithEcf(std::vector<FieldLayout> own) {
    std::vector<FieldLayout> fields = {
        {"serial", 20, false}, {"mf", 1, false}, {"model", 20, false}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

RecordLayout Renamed(RecordLayout layout, const char* type) {
    layout.type = type;
    return layout;
}

RecordLayout WithFieldAfter(RecordLayout layout, const char* type, const char* after,
                            FieldLayout field) {
    layout.type = type;
    const auto at =
        std::find_if(layout.fields.begin(), layout.fields.end(),
                     [&](const FieldLayout& f) { return std::string(f.name) == after; });
    layout.fields.insert(at + 1, field);
    return layout;
}

RecordLayout Without(RecordLayout layout, const char* type, const char* name) {
    layout.type = type;
    layout.fields.erase(
        std::remove_if(layout.fields.begin(), layout.fields.end(),
                       [&](const FieldLayout& f) { return std::string(f.name) == name; }),
        layout.fields.end());
    return layout;
}

}  // namespace

const RecordLayout kE01 = {"E01",
                           {{"serial", 20, false},
                            {"mf", 1, false},
                            {"kind", 7, false},
                            {"brand", 20, false},
                            {"model", 20, false},
                            {"swVersion", 10, false},
                            {"swDate", 8, true},
                            {"swTime", 6, true},
                            {"ecf", 3, true},
                            {"cnpj", 14, true},
                            {"command", 3, false},
                            {"crzFirst", 6, true},
                            {"crzLast", 6, true},
                            {"dateFirst", 8, true},
                            {"dateLast", 8, true},
                            {"library", 8, false},
                            {"act", 15, false}}};
const RecordLayout kE02 = {"E02",
                           {{"serial", 20, false},
                            {"mf", 1, false},
                            {"model", 20, false},
                            {"cnpj", 14, true},
                            {"ie", 14, false},
                            {"name", 40, false},
                            {"address", 120, false},
                            {"date", 8, true},
                            {"time", 6, true},
                            {"cro", 6, true},
                            {"gt", 18, true},
                            {"user", 2, true}}};
const RecordLayout kE04 = {"E04", WithPrefix({{"cnpj", 14, true},
                                              {"ie", 14, false},
                                              {"cro", 6, true},
                                              {"gt", 18, true},
                                              {"date", 8, true},
                                              {"time", 6, true}})};
const RecordLayout kE05 = {
    "E05",
    WithPrefix({{"cro", 6, true}, {"coding", 10, false}, {"date", 8, true}, {"time", 6, true}})};
const RecordLayout kE07 = {"E07",
                           WithEcf({{"version", 10, false}, {"date", 8, true}, {"time", 6, true}})};
const RecordLayout kE08 = {"E08",
                           WithEcf({{"device", 20, false}, {"date", 8, true}, {"time", 6, true}})};
const RecordLayout kE09 = {
    "E09",
    WithEcf({{"cro", 6, true}, {"date", 8, true}, {"time", 6, true}, {"memoryLost", 1, false}})};
const RecordLayout kE10 = {"E10", WithEcf({{"cfd", 6, true},
                                           {"date", 8, true},
                                           {"time", 6, true},
                                           {"cooFirst", 6, true},
                                           {"cooLast", 6, true}})};
const RecordLayout kE11 = {"E11", WithEcf({{"crz", 6, true},
                                           {"cro", 6, true},
                                           {"coo", 6, true},
                                           {"gnf", 6, true},
                                           {"ccf", 6, true},
                                           {"cvc", 6, true},
                                           {"cbp", 6, true},
                                           {"grg", 6, true},
                                           {"cmv", 6, true},
                                           {"cfd", 6, true},
                                           {"cdc", 4, true},
                                           {"gt", 18, true},
                                           {"date", 8, true},
                                           {"time", 6, true}})};
const RecordLayout kE12 = {"E12", WithPrefix({{"crz", 6, true},
                                              {"coo", 6, true},
                                              {"cro", 6, true},
                                              {"movement", 8, true},
                                              {"issued", 8, true},
                                              {"time", 6, true},
                                              {"gross", 14, true},
                                              {"issDiscount", 1, false}})};
const RecordLayout kE13 = {
    "E13", WithPrefix({{"crz", 6, true}, {"totalizer", 7, false}, {"amount", 13, true}})};
const RecordLayout kE14 = {"E14", WithPrefix({{"ccf", 6, true},
                                              {"coo", 6, true},
                                              {"date", 8, true},
                                              {"subtotal", 14, true},
                                              {"discount", 13, true},
                                              {"discountKind", 1, false},
                                              {"surcharge", 13, true},
                                              {"surchargeKind", 1, false},
                                              {"total", 14, true},
                                              {"cancelled", 1, false},
                                              {"surchargeCancelled", 13, true},
                                              {"order", 1, false},
                                              {"buyer", 40, false},
                                              {"buyerId", 14, true}})};
const RecordLayout kE15 = {"E15", WithPrefix({{"coo", 6, true},
                                              {"ccf", 6, true},
                                              {"item", 3, true},
                                              {"code", 14, false},
                                              {"description", 100, false},
                                              {"quantity", 7, true},
                                              {"unit", 3, false},
                                              {"price", 8, true},
                                              {"discount", 8, true},
                                              {"surcharge", 8, true},
                                              {"total", 14, true},
                                              {"totalizer", 7, false},
                                              {"cancelled", 1, false},
                                              {"cancelledQuantity", 7, true},
                                              {"cancelledAmount", 13, true},
                                              {"surchargeCancelled", 13, true},
                                              {"iat", 1, false},
                                              {"quantityDecimals", 1, true},
                                              {"priceDecimals", 1, true}})};
const RecordLayout kE16 = {"E16", WithPrefix({{"coo", 6, true},
                                              {"gnf", 6, true},
                                              {"grg", 6, true},
                                              {"cdc", 4, true},
                                              {"crz", 6, true},
                                              {"denomination", 2, false},
                                              {"date", 8, true},
                                              {"time", 6, true}})};
const RecordLayout kE17 = {
    "E17", WithPrefix({{"crz", 6, true}, {"totalizer", 15, false}, {"amount", 13, true}})};
const RecordLayout kE18 = {
    "E18", WithPrefix({{"crz", 6, true}, {"payment", 15, false}, {"amount", 13, true}})};
const RecordLayout kE19 = {"E19", WithPrefix({{"coo", 6, true},
                                              {"gnf", 6, true},
                                              {"date", 8, true},
                                              {"subtotal", 14, true},
                                              {"discount", 13, true},
                                              {"discountKind", 1, false},
                                              {"surcharge", 13, true},
                                              {"surchargeKind", 1, false},
                                              {"total", 14, true},
                                              {"cancelled", 1, false},
                                              {"surchargeCancelled", 13, true},
                                              {"order", 1, false},
                                              {"buyer", 40, false},
                                              {"buyerId", 14, true}})};
const RecordLayout kE20 = {"E20", WithPrefix({{"coo", 6, true},
                                              {"gnf", 6, true},
                                              {"item", 3, true},
                                              {"con", 4, true},
                                              {"totalizer", 15, false},
                                              {"amount", 13, true},
                                              {"discount", 13, true},
                                              {"surcharge", 13, true},
                                              {"total", 13, true},
                                              {"cancelled", 1, false},
                                              {"surchargeCancelled", 13, true}})};
const RecordLayout kE21 = {"E21", WithPrefix({{"coo", 6, true},
                                              {"ccf", 6, true},
                                              {"gnf", 6, true},
                                              {"payment", 15, false},
                                              {"amount", 13, true},
                                              {"reversed", 1, false},
                                              {"reversedAmount", 13, true}})};

const RecordLayout kR01 = {"R01",
                           {{"serial", 20, false},
                            {"mf", 1, false},
                            {"kind", 7, false},
                            {"brand", 20, false},
                            {"model", 20, false},
                            {"swVersion", 10, false},
                            {"swDate", 8, true},
                            {"swTime", 6, true},
                            {"ecf", 3, true},
                            {"cnpj", 14, true},
                            {"developerCnpj", 14, true},
                            {"developerIe", 14, false},
                            {"developerIm", 14, false},
                            {"developer", 40, false},
                            {"paf", 40, false},
                            {"pafVersion", 10, false},
                            {"md5", 32, false},
                            {"dateFirst", 8, true},
                            {"dateLast", 8, true},
                            {"erVersion", 4, false}}};
const RecordLayout kR02 = Renamed(kE12, "R02");
const RecordLayout kR03 = Renamed(kE13, "R03");
const RecordLayout kR04 = Renamed(kE14, "R04");
const RecordLayout kR05 = WithFieldAfter(kE15, "R05", "iat", {"ippt", 1, false});
const RecordLayout kR06 = Without(kE16, "R06", "crz");
const RecordLayout kR07 = Renamed(kE21, "R07");

const RecordLayout kS10 = {"10",
                           {{"cnpj", 14, true},
                            {"ie", 14, false},
                            {"name", 35, false},
                            {"city", 30, false},
                            {"uf", 2, false},
                            {"fax", 10, true},
                            {"dateFirst", 8, true},
                            {"dateLast", 8, true},
                            {"structure", 1, false},
                            {"nature", 1, false},
                            {"purpose", 1, false}}};
const RecordLayout kS11 = {"11",
                           {{"street", 34, false},
                            {"number", 5, true},
                            {"complement", 22, false},
                            {"district", 15, false},
                            {"cep", 8, true},
                            {"contact", 28, false},
                            {"phone", 12, true}}};
const RecordLayout kS60M = {"60M",
                            {{"date", 8, true},
                             {"serial", 20, false},
                             {"order", 3, true},
                             {"model", 2, false},
                             {"cooFirst", 6, true},
                             {"cooLast", 6, true},
                             {"crz", 6, true},
                             {"cro", 3, true},
                             {"gross", 16, true},
                             {"gt", 16, true},
                             {"blank", 37, false}}};
const RecordLayout kS60A = {"60A",
                            {{"date", 8, true},
                             {"serial", 20, false},
                             {"rate", 4, false},
                             {"amount", 12, true},
                             {"blank", 79, false}}};
const RecordLayout kS60D = {"60D",
                            {{"date", 8, true},
                             {"serial", 20, false},
                             {"code", 14, false},
                             {"quantity", 13, true},
                             {"amount", 16, true},
                             {"base", 16, true},
                             {"rate", 4, false},
                             {"icms", 13, true},
                             {"blank", 19, false}}};
const RecordLayout kS60I = {"60I",
                            {{"date", 8, true},
                             {"serial", 20, false},
                             {"model", 2, false},
                             {"coo", 6, true},
                             {"item", 3, true},
                             {"code", 14, false},
                             {"quantity", 13, true},
                             {"amount", 13, true},
                             {"base", 12, true},
                             {"rate", 4, false},
                             {"icms", 12, true},
                             {"blank", 16, false}}};
const RecordLayout kS60R = {"60R",
                            {{"month", 6, true},
                             {"code", 14, false},
                             {"quantity", 13, true},
                             {"amount", 16, true},
                             {"base", 16, true},
                             {"rate", 4, false},
                             {"blank", 54, false}}};
const RecordLayout kS75 = {"75",
                           {{"dateFirst", 8, true},
                            {"dateLast", 8, true},
                            {"code", 14, false},
                            {"ncm", 8, false},
                            {"description", 53, false},
                            {"unit", 6, false},
                            {"ipi", 5, true},
                            {"icms", 4, true},
                            {"reduction", 5, true},
                            {"stBase", 13, true}}};

}  // namespace fiscal
