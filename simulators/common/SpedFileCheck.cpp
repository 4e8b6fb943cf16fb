#include "SpedFileCheck.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "SimSwitches.h"
#include "SimText.h"
#include "TaxNumbers.h"

namespace fiscal {

namespace {

using simcommon::AllDigits;

// The blocks of the file in the guide's order.
const std::string kBlocks = "0BCDEGHK19";

// The records every file has, whatever its taxpayer did, and how many of each.
struct Mandatory {
    const char* reg;
    long long most;  // 0: as many as it needs, at least one
};
const Mandatory kMandatory[] = {
    {"0000", 1}, {"0001", 1}, {"0005", 1}, {"0100", 1}, {"0990", 1}, {"B001", 1}, {"B990", 1},
    {"C001", 1}, {"C990", 1}, {"D001", 1}, {"D990", 1}, {"E001", 1}, {"E100", 0}, {"E110", 0},
    {"E990", 1}, {"G001", 1}, {"G990", 1}, {"H001", 1}, {"H990", 1}, {"K001", 1}, {"K990", 1},
    {"1001", 1}, {"1010", 1}, {"1990", 1}, {"9001", 1}, {"9900", 0}, {"9990", 1}, {"9999", 1},
};

// The guide's table of the layout's versions (COD_VER), by the year the period begins in.
const std::map<int, std::string> kVersions = {
    {2019, "013"}, {2020, "014"}, {2021, "015"}, {2022, "016"},
    {2023, "017"}, {2024, "018"}, {2025, "019"}, {2026, "020"},
};

struct Record {
    std::vector<std::string> f;  // the fields, the register first
    std::string line;
};

class Review {
public:
    void Need(bool holds, const std::string& what) {
        if (!holds) faults.push_back(what);
    }
    // The field as a number, a fault when it is none.
    long long Number(const Record& r, size_t i) {
        long long value = 0;
        const bool read = i < r.f.size() && !r.f[i].empty() && AllDigits(r.f[i]) &&
                          simcommon::ParseDecimal(r.f[i], 0, value);
        Need(read, r.f[0] + " field " + std::to_string(i + 1) + " is no count: " + r.line);
        return value;
    }
    // The field as money ("1234,56"), a fault when it is none.
    long long Cents(const Record& r, size_t i) {
        long long value = 0;
        const std::string text = i < r.f.size() ? r.f[i] : std::string();
        const size_t comma = text.find(',');
        const bool read = comma != std::string::npos && text.size() - comma == 3 &&
                          simcommon::ParseDecimal(text, 2, value);
        Need(read, r.f[0] + " field " + std::to_string(i + 1) + " is not money: " + r.line);
        return value;
    }
    // The record has the fields of its layout; the others are not read.
    bool Shaped(const Record& r, size_t fields) {
        Need(r.f.size() == fields, r.f[0] + " has " + std::to_string(r.f.size()) + " fields, its layout " +
                                       std::to_string(fields));
        return r.f.size() == fields;
    }
    Faults faults;
};

std::string Stated(const std::string& what, long long file, long long found) {
    return what + " says " + std::to_string(file) + ", the file has " + std::to_string(found);
}

// "DDMMAAAA" as a key that orders ("AAAAMMDD"); "" when it is no date.
std::string DayKey(const std::string& date) {
    return date.size() == 8 && simcommon::ValidDate(date) ? simcommon::DateKey(date) : std::string();
}

// The blocks: contiguous, in order, each opened and closed by its own records,
// the opening's indicator "0" when the block holds more than those and "1"
// when it does not.
void CheckBlocks(const std::vector<Record>& records, Review& review) {
    std::vector<std::vector<const Record*>> blocks;
    for (const Record& r : records) {
        if (blocks.empty() || blocks.back().front()->f[0][0] != r.f[0][0]) blocks.emplace_back();
        blocks.back().push_back(&r);
    }
    std::string order;
    for (const auto& block : blocks) order += block.front()->f[0][0];
    review.Need(order == kBlocks, "the blocks are " + order + ", not " + kBlocks);
    for (const auto& block : blocks) {
        const std::string letter(1, block.front()->f[0][0]);
        // Block 0 opens with 0000 before its 0001; block 9 closes with 9999 after its 9990.
        const size_t opening = letter == "0" ? 1 : 0;
        const size_t closing = block.size() - (letter == "9" ? 2 : 1);
        const bool shaped = block.size() > opening + 1 && closing > opening &&
                            block[opening]->f[0] == letter + "001" &&
                            block[closing]->f[0] == letter + "990";
        review.Need(shaped, "block " + letter + " is not opened by " + letter + "001 and closed by " +
                                letter + "990");
        if (!shaped) continue;
        const long long stated = review.Number(*block[closing], 1);
        review.Need(stated == static_cast<long long>(block.size()),
                    Stated(letter + "990", stated, static_cast<long long>(block.size())));
        const bool data = closing > opening + 1;
        const std::vector<std::string>& open = block[opening]->f;
        review.Need(open.size() == 2 && open[1] == (data ? "0" : "1"),
                    letter + "001 says " + (open.size() > 1 ? open[1] : std::string()) + ", the block has " +
                        (data ? "data (0)" : "none (1)"));
    }
}

// The taxpayer (0000), its establishment (0005) and its accountant (0100).
struct Taxpayer {
    std::string first, last, uf, cnpj, version;
};

Taxpayer CheckTaxpayer(const std::vector<Record>& records, Review& review) {
    Taxpayer t;
    for (const Record& r : records) {
        const std::vector<std::string>& f = r.f;
        if (f[0] == "0000" && review.Shaped(r, 15)) {
            t.version = f[1];
            t.first = DayKey(f[3]);
            t.last = DayKey(f[4]);
            t.cnpj = f[6];
            t.uf = f[8];
            review.Need(!t.first.empty() && !t.last.empty() && t.first <= t.last,
                        "0000 period " + f[3] + " to " + f[4]);
            review.Need(ValidCnpj(f[6]), "0000 CNPJ fails its check digits: " + f[6]);
            review.Need(t.uf.size() == 2 && std::isupper(static_cast<unsigned char>(t.uf[0])) &&
                            std::isupper(static_cast<unsigned char>(t.uf[1])),
                        "0000 UF \"" + t.uf + "\"");
            review.Need(ValidIe(f[9], t.uf), "0000 IE " + f[9] + " is no IE of " + t.uf);
            review.Need(f[10].size() == 7 && AllDigits(f[10]), "0000 COD_MUN \"" + f[10] + "\"");
            review.Need(f[13] == "A" || f[13] == "B" || f[13] == "C", "0000 IND_PERFIL \"" + f[13] + "\"");
            const auto version = kVersions.find(t.first.empty() ? 0 : std::stoi(t.first.substr(0, 4)));
            review.Need(version != kVersions.end() && version->second == f[1],
                        "0000 COD_VER " + f[1] + " is not the layout of " + t.first.substr(0, 4) + " (" +
                            (version != kVersions.end() ? version->second : "none") + ")");
        } else if (f[0] == "0005" && review.Shaped(r, 10)) {
            // FANTASIA, CEP, END, BAIRRO are required.
            review.Need(!f[1].empty() && !f[3].empty() && !f[6].empty(), "0005 without its name, street or district");
            review.Need(f[2].size() == 8 && AllDigits(f[2]), "0005 CEP \"" + f[2] + "\"");
        } else if (f[0] == "0100" && review.Shaped(r, 14)) {
            // NOME, CPF, CRC, EMAIL and COD_MUN are required; a CNPJ when the accountant has one.
            review.Need(!f[1].empty() && !f[3].empty() && !f[12].empty(),
                        "0100 without its name, CRC or e-mail");
            review.Need(ValidCpf(f[2]), "0100 CPF fails its check digits: " + f[2]);
            review.Need(f[4].empty() || ValidCnpj(f[4]), "0100 CNPJ fails its check digits: " + f[4]);
            review.Need(f[13].size() == 7 && AllDigits(f[13]), "0100 COD_MUN \"" + f[13] + "\"");
        }
    }
    return t;
}

// What the period owes (E110's ICMS to pay and special debits) is what its
// obligations (E116) say, in the month the file is of.
void CheckIcmsDue(const std::vector<Record>& records, const Taxpayer& t, long long analyticIcms,
                  Review& review) {
    long long due = 0, obligations = 0;
    bool any = false;
    for (const Record& r : records) {
        const std::vector<std::string>& f = r.f;
        if (f[0] == "E110" && review.Shaped(r, 15)) {
            long long v[15] = {};
            for (size_t i = 1; i < 15; ++i) v[i] = review.Cents(r, i);
            review.Need(v[1] == analyticIcms, Stated("E110 VL_TOT_DEBITOS (the C490 ICMS)", v[1], analyticIcms));
            const long long balance = v[1] + v[2] + v[3] + v[4] - v[5] - v[6] - v[7] - v[8] - v[9];
            review.Need(v[10] == (balance > 0 ? balance : 0), Stated("E110 VL_SLD_APURADO", v[10], balance));
            review.Need(v[13] == (balance < 0 ? -balance : 0),
                        Stated("E110 VL_SLD_CREDOR_TRANSPORTAR", v[13], balance < 0 ? -balance : 0));
            review.Need(v[12] == v[10] - v[11], Stated("E110 VL_ICMS_RECOLHER", v[12], v[10] - v[11]));
            due += v[12] + v[14];
        } else if (f[0] == "E116" && review.Shaped(r, 10)) {
            any = true;
            obligations += review.Cents(r, 2);
            static const std::set<std::string> kOrigins = {"000", "003", "004", "005", "006", "007",
                                                           "081", "082", "083", "090", "999"};
            review.Need(kOrigins.count(f[1]) > 0, "E116 COD_OR \"" + f[1] + "\"");
            review.Need(!DayKey(f[3]).empty(), "E116 DT_VCTO \"" + f[3] + "\"");
            review.Need(!f[4].empty(), "E116 without its COD_REC");
            const std::string month = t.first.size() == 8 ? t.first.substr(4, 2) + t.first.substr(0, 4) : "";
            review.Need(f[9] == month, "E116 MES_REF " + f[9] + ", the file is of " + month);
        }
    }
    review.Need(obligations == due, Stated("E116 VL_OR (E110's ICMS to pay and special debits)", obligations, due));
    review.Need(any == (due > 0), due > 0 ? "E110 has ICMS to pay without its E116" : "an E116 with nothing to pay");
}

}  // namespace

Faults CheckSpedFile(const std::string& content, const std::string& profileText) {
    Review review;
    review.faults = CheckLineEnds(content);
    std::vector<Record> records;
    for (const std::string& line : simcommon::SplitLines(content)) {
        if (line.empty()) continue;
        Record r{{}, line};
        if (line.size() >= 2 && line.front() == '|' && line.back() == '|')
            r.f = simcommon::Split(line.substr(1, line.size() - 2), '|');
        if (r.f.empty() || r.f[0].size() != 4 || kBlocks.find(r.f[0][0]) == std::string::npos) {
            review.faults.push_back("not a record of the file: " + line.substr(0, 20));
            continue;
        }
        records.push_back(r);
    }
    if (records.empty()) return review.faults;
    review.Need(records.front().f[0] == "0000", "the file does not open with 0000");
    review.Need(records.back().f[0] == "9999", "the file does not close with 9999");
    CheckBlocks(records, review);
    const Taxpayer taxpayer = CheckTaxpayer(records, review);
    const std::string& first = taxpayer.first;
    const std::string& last = taxpayer.last;

    // What block C names is declared in block 0; its ICMS is what block E owes.
    std::map<std::string, int> declaredItems, declaredRemarks;
    std::set<std::string> declaredUnits, usedUnits, usedItems, usedRemarks;
    std::map<std::string, long long> counts, stated;
    long long analyticIcms = 0;
    std::string blockC;
    for (const Record& r : records) {
        const std::string& reg = r.f[0];
        ++counts[reg];
        auto uses = [&](size_t item, size_t unit) {
            if (item < r.f.size()) usedItems.insert(r.f[item]);
            if (unit < r.f.size()) usedUnits.insert(r.f[unit]);
        };
        if (reg[0] == 'C') blockC += r.line + "\r\n";
        if (reg == "0190" && r.f.size() > 1) {
            declaredUnits.insert(r.f[1]);
        } else if (reg == "0200" && r.f.size() > 5) {
            // REG, COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV.
            ++declaredItems[r.f[1]];
            usedUnits.insert(r.f[5]);
            review.Need(r.f[3].empty() || ValidGtin(r.f[3]),
                        "0200 of " + r.f[1] + ": COD_BARRA \"" + r.f[3] + "\" is no GTIN");
        } else if (reg == "0460" && review.Shaped(r, 3)) {
            ++declaredRemarks[r.f[1]];
            review.Need(!r.f[2].empty(), "0460 of " + r.f[1] + " without its text");
        } else if (reg == "C405" && r.f.size() > 1) {
            const std::string day = DayKey(r.f[1]);
            review.Need(!day.empty() && day >= first && day <= last, "C405 day " + r.f[1] + " outside 0000's period");
        } else if (reg == "C425") {
            uses(1, 3);
        } else if (reg == "C465" && r.f.size() > 1) {
            review.Need(r.f[1].size() == 44 && r.f[1].substr(6, 14) == taxpayer.cnpj,
                        "C465 key " + r.f[1] + " issued by another CNPJ than 0000's");
        } else if (reg == "C470") {
            uses(1, 4);
        } else if (reg == "C495") {
            uses(2, 5);
        } else if (reg == "C490") {
            analyticIcms += review.Cents(r, 6);
            if (r.f.size() > 7 && !r.f[7].empty()) usedRemarks.insert(r.f[7]);
        } else if (reg == "E100" && r.f.size() == 3) {
            review.Need(DayKey(r.f[1]) == first && DayKey(r.f[2]) == last, "E100 period is not 0000's");
        } else if (reg == "1010") {
            // Its indicators, one more since 2020 (014).
            const size_t fields = taxpayer.version >= "014" ? 14 : 13;
            if (review.Shaped(r, fields))
                for (size_t i = 1; i < fields; ++i)
                    review.Need(r.f[i] == "S" || r.f[i] == "N", "1010 field " + std::to_string(i + 1) + " is neither S nor N");
        } else if (reg == "9900" && r.f.size() == 3) {
            review.Need(!stated.count(r.f[1]), "9900 of " + r.f[1] + " twice");
            stated[r.f[1]] = review.Number(r, 2);
        } else if (reg == "9999") {
            const long long lines = review.Number(r, 1);
            review.Need(lines == static_cast<long long>(records.size()),
                        Stated("9999", lines, static_cast<long long>(records.size())));
        }
    }
    for (const Mandatory& m : kMandatory) {
        const long long count = counts.count(m.reg) ? counts.at(m.reg) : 0;
        review.Need(count >= 1 && (m.most == 0 || count <= m.most),
                    std::string(m.reg) + " appears " + std::to_string(count) + " times");
    }
    review.Need(counts["E110"] == counts["E100"], "E110 appears " + std::to_string(counts["E110"]) +
                                                      " times for " + std::to_string(counts["E100"]) + " E100");
    for (const auto& [item, times] : declaredItems) review.Need(times == 1, "0200 of " + item + " twice");
    for (const std::string& item : usedItems)
        review.Need(declaredItems.count(item) > 0, "item " + item + " without its 0200");
    for (const std::string& unit : usedUnits)
        review.Need(declaredUnits.count(unit) > 0, "unit " + unit + " without its 0190");
    for (const auto& [remark, times] : declaredRemarks) review.Need(times == 1, "0460 of " + remark + " twice");
    for (const std::string& remark : usedRemarks)
        review.Need(declaredRemarks.count(remark) > 0, "remark " + remark + " without its 0460");
    for (const auto& [reg, count] : counts) {
        const auto said = stated.find(reg);
        review.Need(said != stated.end() && said->second == count,
                    Stated("9900 of " + reg, said != stated.end() ? said->second : 0, count));
    }
    for (const auto& [reg, count] : stated)
        review.Need(counts.count(reg) > 0, "9900 of " + reg + ", which the file does not have");
    CheckIcmsDue(records, taxpayer, analyticIcms, review);

    for (const std::string& fault : CheckSped(blockC, {profileText, taxpayer.uf})) review.faults.push_back(fault);
    return review.faults;
}

}  // namespace fiscal
