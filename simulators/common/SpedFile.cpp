#include "SpedFile.h"

#include <algorithm>
#include <map>
#include <vector>

#include "SimSwitches.h"
#include "SimText.h"
#include "TaxNumbers.h"

namespace fiscal {

namespace {

using simcommon::Money;
using simcommon::Split;
using simcommon::Trim;

std::string Pipe(const std::vector<std::string>& fields) {
    std::string line = "|";
    for (const std::string& field : fields) line += field + "|";
    return line + "\r\n";
}

// The fields of "|A|B|C|" without the outer bars.
std::vector<std::string> FieldsOf(const std::string& line) {
    return line.size() >= 2 ? Split(line.substr(1, line.size() - 2), '|') : std::vector<std::string>();
}

// "AAAAMMDD" as the EFD writes dates, "DDMMAAAA".
std::string EfdDate(const std::string& key) {
    return key.size() == 8 ? key.substr(6, 2) + key.substr(4, 2) + key.substr(0, 4) : key;
}

// The layout's version (COD_VER) in force in the year the period begins:
// "013" in 2019, when block B came, one more each year since.
std::string LayoutVersion(const std::string& firstKey) {
    const int year = firstKey.size() == 8 ? std::stoi(firstKey.substr(0, 4)) : 0;
    return simcommon::Digits(13 + std::clamp(year, 2019, 2026) - 2019, 3);
}

std::string UnitName(const std::string& unit) {
    static const std::map<std::string, std::string> kNames = {
        {"UN", "UNIDADE"}, {"KG", "QUILOGRAMA"}, {"LT", "LITRO"}, {"L", "LITRO"},
        {"M", "METRO"},    {"CX", "CAIXA"},      {"PC", "PECA"}};
    const auto name = kNames.find(unit);
    return name != kNames.end() ? name->second : unit;
}

// A block after block 0: its opening (its indicator "0" with data, "1"
// without), its records and its closing with the count of its lines.
void Block(std::vector<std::string>& lines, const std::string& letter,
           const std::vector<std::string>& data) {
    lines.push_back(Pipe({letter + "001", data.empty() ? "1" : "0"}));
    lines.insert(lines.end(), data.begin(), data.end());
    lines.push_back(Pipe({letter + "990", std::to_string(data.size() + 2)}));
}

// The state's revenue code of the ICMS of the periodic assessment, which E116
// names; "" for a state whose code the simulated printers do not know.
std::string RevenueCode(const std::string& uf) {
    static const std::map<std::string, std::string> kCodes = {{"SP", "046-2"}, {"BA", "0759"}};
    const auto code = kCodes.find(uf);
    return code != kCodes.end() ? code->second : std::string();
}

// When the period's ICMS is due: the 20th of the month after it ("DDMMAAAA").
std::string DueDate(const std::string& lastKey) {
    if (lastKey.size() != 8) return std::string();
    int year = std::stoi(lastKey.substr(0, 4)), month = std::stoi(lastKey.substr(4, 2)) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return "20" + simcommon::Digits(month, 2) + std::to_string(year);
}

}  // namespace

std::string BuildSpedFile(const FileSource& source, const SpedFileOptions& options) {
    const Identity& m = source.identity;
    const std::pair<std::string, std::string> period =
        PeriodOf(source, Select(source.history, source.range));
    const std::string first = EfdDate(period.first), last = EfdDate(period.second);
    const std::string uf = Trim(options.sped.parameters[4]);

    // Block C first: block 0 declares what it names, block E owes its ICMS.
    const std::vector<std::string> blockC = simcommon::SplitLines(BuildSped(source, options.sped));
    std::map<std::string, std::string> units, itemUnits;  // unit -> name; item -> unit
    long long icms = 0;
    for (const std::string& line : blockC) {
        const std::vector<std::string> f = FieldsOf(line);
        auto uses = [&](size_t code, size_t unit) {
            if (f.size() <= std::max(code, unit)) return;
            itemUnits.emplace(f[code], f[unit]);
            units.emplace(f[unit], UnitName(f[unit]));
        };
        if (f.empty()) continue;
        if (f[0] == "C425") uses(1, 3);
        if (f[0] == "C470") uses(1, 4);
        if (f[0] == "C495") uses(2, 5);
        if (f[0] == "C490" && f.size() > 6) {
            long long value = 0;
            if (simcommon::ParseDecimal(f[6], 2, value)) icms += value;
        }
    }
    // Each item as the printer sold it last.
    std::map<std::string, const Item*> items;
    for (const Document& d : source.history.documents)
        for (const Item& item : d.items)
            if (itemUnits.count(item.code)) items[item.code] = &item;

    const std::string version = LayoutVersion(period.first);
    std::vector<std::string> lines;
    lines.push_back(Pipe({"0000", version, "0", first, last,
                          options.name.empty() ? m.userName : options.name, m.cnpj, "", uf, m.ie,
                          options.ibgeTown, m.im, "", options.taxProfile, "1"}));
    // Block 0 always has data: the establishment and its accountant.
    lines.push_back(Pipe({"0001", "0"}));
    lines.push_back(Pipe({"0005", options.name.empty() ? m.userName : options.name, m.postcode,
                          m.userAddress, "", "", m.district, "", "", ""}));
    const SpedAccountant& a = options.accountant;
    lines.push_back(Pipe({"0100", a.name, a.cpf, a.crc, a.cnpj, a.postcode, a.address, a.number,
                          a.complement, a.district, a.phone, a.fax, a.email, a.ibgeTown}));
    for (const auto& [unit, name] : units) lines.push_back(Pipe({"0190", unit, name}));
    for (const auto& [code, unit] : itemUnits) {
        const auto sold = items.find(code);
        const Item* item = sold != items.end() ? sold->second : nullptr;
        const std::string tax = item ? item->tax : std::string();
        // Its bar code only when the code is a GTIN: a code of the shop's own is none.
        lines.push_back(Pipe({"0200", code, item ? item->description : code,
                              ValidGtin(code) ? code : "", "", unit, "00", "", "", "", "",
                              IsIss(tax) ? "" : Money(TaxRate(tax)), ""}));
    }
    // The remark C490 names its entries by.
    const std::string remark = Trim(options.sped.parameters[3]);
    if (!remark.empty())
        lines.push_back(Pipe({"0460", remark, "OBSERVACAO DO LANCAMENTO FISCAL " + remark}));
    lines.push_back(Pipe({"0990", std::to_string(lines.size() + 1)}));
    Block(lines, "B", {});
    for (const std::string& line : blockC) lines.push_back(line + "\r\n");
    Block(lines, "D", {});
    // What the ECF's sales owe is what the period has to pay: no credits here.
    const std::string zero = Money(0);
    std::vector<std::string> blockE = {
        Pipe({"E100", first, last}),
        Pipe({"E110", Money(icms), zero, zero, zero, zero, zero, zero, zero, zero, Money(icms),
              zero, Money(icms), zero, zero})};
    if (icms > 0)
        blockE.push_back(Pipe({"E116", "000", Money(icms), DueDate(period.second), RevenueCode(uf), "",
                               "", "", "", first.substr(2)}));
    Block(lines, "E", blockE);
    for (const char* block : {"G", "H", "K"}) Block(lines, block, {});
    // Block 1: the taxpayer's indicators, all "N" (one more since 2020).
    std::vector<std::string> indicators = {"1010"};
    indicators.resize(version >= "014" ? 14 : 13, "N");
    Block(lines, "1", {Pipe(indicators)});
    // Block 9: 9001, one 9900 per record (its own, 9990's and 9999's among them), 9990, 9999.
    std::map<std::string, long long> counts;
    for (const std::string& line : lines) ++counts[line.substr(1, 4)];
    for (const char* reg : {"9001", "9990", "9999"}) counts[reg] = 1;
    const long long registers = static_cast<long long>(counts.size()) + 1;  // and 9900's own
    counts["9900"] = registers;
    lines.push_back(Pipe({"9001", "0"}));
    for (const auto& [reg, count] : counts) lines.push_back(Pipe({"9900", reg, std::to_string(count)}));
    lines.push_back(Pipe({"9990", std::to_string(registers + 3)}));
    lines.push_back(Pipe({"9999", std::to_string(lines.size() + 1)}));
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

}  // namespace fiscal
