#include "SpedFileCheck.h"

#include <map>
#include <set>
#include <vector>

#include "SimSwitches.h"
#include "SimText.h"

namespace fiscal {

namespace {

using simcommon::AllDigits;

// The blocks of the file in the guide's order.
const std::string kBlocks = "0CDEGHK19";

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
    Faults faults;
};

std::string Stated(const std::string& what, long long file, long long found) {
    return what + " says " + std::to_string(file) + ", the file has " + std::to_string(found);
}

// "DDMMAAAA" as a key that orders ("AAAAMMDD"); "" when it is no date.
std::string DayKey(const std::string& date) {
    return date.size() == 8 && simcommon::ValidDate(date) ? simcommon::DateKey(date) : std::string();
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

    // The blocks: contiguous, in order, each opened and closed by its own records.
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
    }

    // The taxpayer and the period.
    const Record& opening = records.front();
    std::string first, last, uf;
    if (opening.f[0] == "0000" && opening.f.size() == 15) {
        first = DayKey(opening.f[3]);
        last = DayKey(opening.f[4]);
        uf = opening.f[8];
        review.Need(!first.empty() && !last.empty() && first <= last,
                    "0000 period " + opening.f[3] + " to " + opening.f[4]);
        review.Need(opening.f[6].size() == 14 && AllDigits(opening.f[6]), "0000 CNPJ " + opening.f[6]);
        review.Need(uf.size() == 2 && std::isupper(static_cast<unsigned char>(uf[0])) &&
                        std::isupper(static_cast<unsigned char>(uf[1])),
                    "0000 UF \"" + uf + "\"");
        review.Need(opening.f[10].size() == 7 && AllDigits(opening.f[10]), "0000 COD_MUN \"" + opening.f[10] + "\"");
        review.Need(opening.f[13] == "A" || opening.f[13] == "B" || opening.f[13] == "C",
                    "0000 IND_PERFIL \"" + opening.f[13] + "\"");
    } else {
        review.faults.push_back("0000 has " + std::to_string(opening.f.size()) + " fields");
    }

    // What block C names is declared in block 0; its ICMS is what block E owes.
    std::map<std::string, int> declaredItems;
    std::set<std::string> declaredUnits, usedUnits, usedItems;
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
        } else if (reg == "C405" && r.f.size() > 1) {
            const std::string day = DayKey(r.f[1]);
            review.Need(!day.empty() && day >= first && day <= last, "C405 day " + r.f[1] + " outside 0000's period");
        } else if (reg == "C425") {
            uses(1, 3);
        } else if (reg == "C470") {
            uses(1, 4);
        } else if (reg == "C495") {
            uses(2, 5);
        } else if (reg == "C490") {
            analyticIcms += review.Cents(r, 6);
        } else if (reg == "E100" && r.f.size() == 3) {
            review.Need(DayKey(r.f[1]) == first && DayKey(r.f[2]) == last, "E100 period is not 0000's");
        } else if (reg == "E110") {
            if (r.f.size() != 15) {
                review.faults.push_back("E110 has " + std::to_string(r.f.size()) + " fields");
                continue;
            }
            long long v[15] = {};
            for (size_t i = 1; i < 15; ++i) v[i] = review.Cents(r, i);
            review.Need(v[1] == analyticIcms, Stated("E110 VL_TOT_DEBITOS (the C490 ICMS)", v[1], analyticIcms));
            const long long balance = v[1] + v[2] + v[3] + v[4] - v[5] - v[6] - v[7] - v[8] - v[9];
            review.Need(v[10] == (balance > 0 ? balance : 0), Stated("E110 VL_SLD_APURADO", v[10], balance));
            review.Need(v[13] == (balance < 0 ? -balance : 0),
                        Stated("E110 VL_SLD_CREDOR_TRANSPORTAR", v[13], balance < 0 ? -balance : 0));
            review.Need(v[12] == v[10] - v[11], Stated("E110 VL_ICMS_RECOLHER", v[12], v[10] - v[11]));
        } else if (reg == "9900" && r.f.size() == 3) {
            review.Need(!stated.count(r.f[1]), "9900 of " + r.f[1] + " twice");
            stated[r.f[1]] = review.Number(r, 2);
        } else if (reg == "9999") {
            const long long lines = review.Number(r, 1);
            review.Need(lines == static_cast<long long>(records.size()),
                        Stated("9999", lines, static_cast<long long>(records.size())));
        }
    }
    for (const auto& [item, times] : declaredItems) review.Need(times == 1, "0200 of " + item + " twice");
    for (const std::string& item : usedItems)
        review.Need(declaredItems.count(item) > 0, "item " + item + " without its 0200");
    for (const std::string& unit : usedUnits)
        review.Need(declaredUnits.count(unit) > 0, "unit " + unit + " without its 0190");
    for (const auto& [reg, count] : counts) {
        const auto said = stated.find(reg);
        review.Need(said != stated.end() && said->second == count,
                    Stated("9900 of " + reg, said != stated.end() ? said->second : 0, count));
    }
    for (const auto& [reg, count] : stated)
        review.Need(counts.count(reg) > 0, "9900 of " + reg + ", which the file does not have");

    for (const std::string& fault : CheckSped(blockC, {profileText, uf})) review.faults.push_back(fault);
    return review.faults;
}

}  // namespace fiscal
