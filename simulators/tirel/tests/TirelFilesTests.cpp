// The files of a reading, tried as a tax office's validator would: every
// record against its published layout, every total against the others, and
// the whole of each file against a golden copy for a day with every kind of
// document.
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FiscalCheck.h"
#include "QuorvaneEadKey.h"
#include "TirelEad.h"
#include "TirelEadKey.h"
#include "TirelRecords.h"
#include "TirelSimFixture.h"
#include "TirelText.h"

namespace {

using namespace tirelsimtest;

// The outputs of one reading, by suffix.
struct Outputs {
    std::string mirror, cotepe, paf, sintegra, sped;
};

Outputs ReadOutputs() {
    auto read = [](const char* suffix) { return Read(std::string(kPrefix) + suffix); };
    return {read("_ESP.TXT"), read("_CTP.TXT"), read("_PAF.TXT"), read("_SIN.TXT"),
            read("_SPED.TXT")};
}

// The printer's user is of São Paulo.
const char kUf[] = "SP";

std::string Joined(const fiscal::Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

// The maker's EAD key, as a shop gives it to any EAD check.
const std::string kEadModulus = std::string(kTirelEadModulusFirst) + kTirelEadModulusSecond;

void ExpectAddsUp(const Outputs& files, const std::string& what,
                  const fiscal::SpedProfileRule& profile = {}) {
    EXPECT_EQ(Joined(fiscal::CheckCotepe(files.cotepe, false, kUf)), "") << what << " Ato COTEPE";
    EXPECT_EQ(Joined(fiscal::CheckCotepe(files.paf, true, kUf)), "") << what << " PAF-ECF";
    EXPECT_EQ(Joined(fiscal::CheckEad(files.cotepe, kEadModulus, kTirelEadExponent)), "") << what << " Ato COTEPE";
    EXPECT_EQ(Joined(fiscal::CheckEad(files.paf, kEadModulus, kTirelEadExponent)), "") << what << " PAF-ECF";
    EXPECT_EQ(Joined(fiscal::CheckSintegra(files.sintegra)), "") << what << " SINTEGRA";
    EXPECT_EQ(Joined(fiscal::CheckSped(files.sped, profile)), "") << what << " SPED";
}
// ---------------------------------------------------------------- totals

TEST_F(TirelSimulator, EveryTotalAddsUpForEveryDocumentKind) {
    SellRichDay();
    // Each profile as Orvix's windows name it to the user.
    const std::pair<int, const char*> profiles[] = {
        {0x100, "Perfil A: C400, C405, C410, C420, C460, C470, C490, C495 (se UF for Bahia)"},
        {0x200, "Perfil B: C400, C405, C410, C420, C425, C490 "},
        {0x300, "Prefil C: C400, C405, C420, C490"},
        {0x400, "Todos Registros"}};
    for (const auto& [sped, text] : profiles) {
        ASSERT_EQ(ReadAll(0xFFFF, 11, 0x7F | sped), 0);
        ExpectAddsUp(ReadOutputs(), text, {text, "SP"});
    }
    ASSERT_EQ(ReadDays("15032024", "15032024", 0, 11, 0x47F), 0);
    ExpectAddsUp(ReadOutputs(), "15 March");
}

TEST_F(TirelSimulator, TheCheckerFindsTotalsThatDoNotAddUp) {
    SellRichDay();
    ASSERT_EQ(ReadDays("15032024", "15032024", 0, 11, 0x47F), 0);
    const Outputs files = ReadOutputs();
    // One digit changed in a record: the record's own sum, or its day's, no longer holds.
    struct Case {
        const std::string* file;
        const char* record;
        const char* field;
        std::function<fiscal::Faults(const std::string&)> check;
    };
    const Case cases[] = {
        {&files.cotepe, "E12", "gross",
         [](const std::string& c) { return fiscal::CheckCotepe(c); }},
        {&files.cotepe, "E14", "total",
         [](const std::string& c) { return fiscal::CheckCotepe(c); }},
        {&files.cotepe, "E15", "total",
         [](const std::string& c) { return fiscal::CheckCotepe(c); }},
        {&files.paf, "R03", "amount",
         [](const std::string& c) { return fiscal::CheckCotepe(c, true); }},
        {&files.sintegra, "60M", "gross", fiscal::CheckSintegra},
        {&files.sintegra, "60I", "amount", fiscal::CheckSintegra},
        {&files.sintegra, "60D", "base", fiscal::CheckSintegra},
    };
    const std::vector<const tirelsim::RecordLayout*> layouts = {
        &tirelsim::kE12,  &tirelsim::kE14,  &tirelsim::kE15, &tirelsim::kR03,
        &tirelsim::kS60M, &tirelsim::kS60I, &tirelsim::kS60D};
    for (const Case& c : cases) {
        const tirelsim::RecordLayout* layout = nullptr;
        for (const tirelsim::RecordLayout* l : layouts)
            if (l->type == c.record) layout = l;
        std::string broken = *c.file;
        // The record's first non-zero amount of that field gets one cent more.
        size_t at = std::string::npos;
        for (size_t line = broken.find(std::string("\n") + c.record); line != std::string::npos;
             line = broken.find(std::string("\n") + c.record, line + 1)) {
            const size_t field =
                line + 1 + layout->Offset(c.field) + layout->Find(c.field)->width - 1;
            if (at == std::string::npos &&
                broken.substr(line + 1 + layout->Offset(c.field), layout->Find(c.field)->width) !=
                    std::string(layout->Find(c.field)->width, '0'))
                at = field;
        }
        ASSERT_NE(at, std::string::npos) << c.record;
        broken[at] = broken[at] == '9' ? '8' : static_cast<char>(broken[at] + 1);
        EXPECT_FALSE(c.check(broken).empty()) << c.record << " " << c.field;
    }
    std::string sped = files.sped;
    const size_t c470 = sped.find("|C470|");
    ASSERT_NE(c470, std::string::npos);
    sped.insert(sped.find("|UN|", c470) + 4, "1");  // the item's value gains a leading digit
    EXPECT_FALSE(fiscal::CheckSped(sped).empty());
}

// The day's coupons, item by item, as the files must tell them.
TEST_F(TirelSimulator, DiscountsSurchargesAndCancelsLandInTheirTotalizers) {
    SellRichDay();
    ASSERT_EQ(ReadDays("15032024", "15032024", 0, 1, 0x47F), 0);
    const Outputs files = ReadOutputs();
    std::map<std::string, long long> totals;
    long long gross = 0;
    for (const std::string& line : tirelsim::SplitLines(files.cotepe)) {
        if (line.compare(0, 3, "E13") == 0)
            totals[*tirelsim::ReadField(tirelsim::kE13, line, "totalizer")] =
                *tirelsim::ReadNumber(tirelsim::kE13, line, "amount");
        if (line.compare(0, 3, "E12") == 0)
            gross = *tirelsim::ReadNumber(tirelsim::kE12, line, "gross");
    }
    // A: 49,80 - 4,98 and 8,99 + 1,00. B: 22,47 and 10,00 less 5,00 shared as
    // 3,46 and 1,54. C: 24,90 and 22,47 less 8,99 cancelled, plus 2,00 shared as
    // 1,29 and 0,71; 4,59 cancelled. D: 7,49 + 0,50 - 1,00 cancelled, its
    // discount kept. E: 20,00 less 1,00, less 1,90.
    const std::map<std::string, long long> expected = {
        {"01T1800", 4482 + 2490 + 129},
        {"02T1200", 2247 - 346},
        {"03T0700", 999 + 1348 + 71},
        {"04S0500", 1000 - 154 + 1900 - 190},
        {"F1", 0},
        {"Can-T", 459 + 899 + 749 + 50 - 100},
        {"Can-S", 0},
        {"DT", 498 + 346 + 100},
        {"DS", 154 + 100 + 190},
        {"AT", 100 + 200},
        {"AS", 0},
        {"OPNF", 2500 + 2000},
    };
    for (const auto& e : expected) EXPECT_EQ(totals[e.first], e.second) << e.first;
    EXPECT_EQ(gross, 4980 + 899 + 100 + 2247 + 1000 + 459 + 2490 + 2247 + 200 + 749 + 50 + 2000);
}

// ---------------------------------------------------------------- layouts

// The published layouts, field by field: width and kind ('N' digits, 'X' text),
// the record type first. Ato COTEPE/ICMS 17/04 version 01.00.00 (its list of
// records by its own text; the widths of E04 to E11 and E17 to E20 are this
// simulator's reading of it), the PAF-ECF records, and Convênio 57/95 (SINTEGRA).
struct PublishedField {
    int width;
    char kind;
};
const std::map<std::string, std::vector<PublishedField>> kPublished = {
    {"E01",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {7, 'X'},
      {20, 'X'},
      {20, 'X'},
      {10, 'X'},
      {8, 'N'},
      {6, 'N'},
      {3, 'N'},
      {14, 'N'},
      {3, 'X'},
      {6, 'N'},
      {6, 'N'},
      {8, 'N'},
      {8, 'N'},
      {8, 'X'},
      {15, 'X'}}},
    {"E02",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {14, 'N'},
      {14, 'X'},
      {40, 'X'},
      {120, 'X'},
      {8, 'N'},
      {6, 'N'},
      {6, 'N'},
      {18, 'N'},
      {2, 'N'}}},
    {"E04", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {14, 'N'}, {14, 'X'}, {6, 'N'},
             {18, 'N'}, {8, 'N'}, {6, 'N'}}},
    {"E05", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {10, 'X'}, {8, 'N'},
             {6, 'N'}}},
    {"E07", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {10, 'X'}, {8, 'N'}, {6, 'N'}}},
    {"E08", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {20, 'X'}, {8, 'N'}, {6, 'N'}}},
    {"E09", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {6, 'N'}, {8, 'N'}, {6, 'N'}, {1, 'X'}}},
    {"E10", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {6, 'N'}, {8, 'N'}, {6, 'N'}, {6, 'N'},
             {6, 'N'}}},
    {"E11", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {6, 'N'}, {6, 'N'}, {6, 'N'}, {6, 'N'},
             {6, 'N'}, {6, 'N'}, {6, 'N'}, {6, 'N'}, {6, 'N'}, {6, 'N'}, {4, 'N'}, {18, 'N'},
             {8, 'N'}, {6, 'N'}}},
    {"E12",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {8, 'N'},
      {8, 'N'},
      {6, 'N'},
      {14, 'N'},
      {1, 'X'}}},
    {"E13", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {7, 'X'}, {13, 'N'}}},
    {"E14",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {8, 'N'},
      {14, 'N'},
      {13, 'N'},
      {1, 'X'},
      {13, 'N'},
      {1, 'X'},
      {14, 'N'},
      {1, 'X'},
      {13, 'N'},
      {1, 'X'},
      {40, 'X'},
      {14, 'N'}}},
    {"E15", {{3, 'X'},  {20, 'X'},  {1, 'X'}, {20, 'X'}, {2, 'N'},  {6, 'N'}, {6, 'N'}, {3, 'N'},
             {14, 'X'}, {100, 'X'}, {7, 'N'}, {3, 'X'},  {8, 'N'},  {8, 'N'}, {8, 'N'}, {14, 'N'},
             {7, 'X'},  {1, 'X'},   {7, 'N'}, {13, 'N'}, {13, 'N'}, {1, 'X'}, {1, 'N'}, {1, 'N'}}},
    {"E16",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {4, 'N'},
      {6, 'N'},
      {2, 'X'},
      {8, 'N'},
      {6, 'N'}}},
    {"E17", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {15, 'X'}, {13, 'N'}}},
    {"E18", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {15, 'X'}, {13, 'N'}}},
    {"E19", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {6, 'N'}, {8, 'N'},
             {14, 'N'}, {13, 'N'}, {1, 'X'}, {13, 'N'}, {1, 'X'}, {14, 'N'}, {1, 'X'}, {13, 'N'},
             {1, 'X'}, {40, 'X'}, {14, 'N'}}},
    {"E20", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {6, 'N'}, {3, 'N'},
             {4, 'N'}, {15, 'X'}, {13, 'N'}, {13, 'N'}, {13, 'N'}, {13, 'N'}, {1, 'X'}, {13, 'N'}}},
    {"E21",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {15, 'X'},
      {13, 'N'},
      {1, 'X'},
      {13, 'N'}}},
    {"R01", {{3, 'X'},  {20, 'X'}, {1, 'X'},  {7, 'X'},  {20, 'X'}, {20, 'X'}, {10, 'X'},
             {8, 'N'},  {6, 'N'},  {3, 'N'},  {14, 'N'}, {14, 'N'}, {14, 'X'}, {14, 'X'},
             {40, 'X'}, {40, 'X'}, {10, 'X'}, {32, 'X'}, {8, 'N'},  {8, 'N'},  {4, 'X'}}},
    {"R02",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {8, 'N'},
      {8, 'N'},
      {6, 'N'},
      {14, 'N'},
      {1, 'X'}}},
    {"R03", {{3, 'X'}, {20, 'X'}, {1, 'X'}, {20, 'X'}, {2, 'N'}, {6, 'N'}, {7, 'X'}, {13, 'N'}}},
    {"R04",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {8, 'N'},
      {14, 'N'},
      {13, 'N'},
      {1, 'X'},
      {13, 'N'},
      {1, 'X'},
      {14, 'N'},
      {1, 'X'},
      {13, 'N'},
      {1, 'X'},
      {40, 'X'},
      {14, 'N'}}},
    {"R05", {{3, 'X'}, {20, 'X'}, {1, 'X'},   {20, 'X'}, {2, 'N'}, {6, 'N'},  {6, 'N'},
             {3, 'N'}, {14, 'X'}, {100, 'X'}, {7, 'N'},  {3, 'X'}, {8, 'N'},  {8, 'N'},
             {8, 'N'}, {14, 'N'}, {7, 'X'},   {1, 'X'},  {7, 'N'}, {13, 'N'}, {13, 'N'},
             {1, 'X'}, {1, 'X'},  {1, 'N'},   {1, 'N'}}},
    {"R06",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {4, 'N'},
      {2, 'X'},
      {8, 'N'},
      {6, 'N'}}},
    {"R07",
     {{3, 'X'},
      {20, 'X'},
      {1, 'X'},
      {20, 'X'},
      {2, 'N'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {15, 'X'},
      {13, 'N'},
      {1, 'X'},
      {13, 'N'}}},
    {"10",
     {{2, 'X'},
      {14, 'N'},
      {14, 'X'},
      {35, 'X'},
      {30, 'X'},
      {2, 'X'},
      {10, 'N'},
      {8, 'N'},
      {8, 'N'},
      {1, 'X'},
      {1, 'X'},
      {1, 'X'}}},
    {"11", {{2, 'X'}, {34, 'X'}, {5, 'N'}, {22, 'X'}, {15, 'X'}, {8, 'N'}, {28, 'X'}, {12, 'N'}}},
    {"60M",
     {{3, 'X'},
      {8, 'N'},
      {20, 'X'},
      {3, 'N'},
      {2, 'X'},
      {6, 'N'},
      {6, 'N'},
      {6, 'N'},
      {3, 'N'},
      {16, 'N'},
      {16, 'N'},
      {37, 'X'}}},
    {"60A", {{3, 'X'}, {8, 'N'}, {20, 'X'}, {4, 'X'}, {12, 'N'}, {79, 'X'}}},
    {"60D",
     {{3, 'X'},
      {8, 'N'},
      {20, 'X'},
      {14, 'X'},
      {13, 'N'},
      {16, 'N'},
      {16, 'N'},
      {4, 'X'},
      {13, 'N'},
      {19, 'X'}}},
    {"60I",
     {{3, 'X'},
      {8, 'N'},
      {20, 'X'},
      {2, 'X'},
      {6, 'N'},
      {3, 'N'},
      {14, 'X'},
      {13, 'N'},
      {13, 'N'},
      {12, 'N'},
      {4, 'X'},
      {12, 'N'},
      {16, 'X'}}},
    {"60R", {{3, 'X'}, {6, 'N'}, {14, 'X'}, {13, 'N'}, {16, 'N'}, {16, 'N'}, {4, 'X'}, {54, 'X'}}},
    {"75",
     {{2, 'X'},
      {8, 'N'},
      {8, 'N'},
      {14, 'X'},
      {8, 'X'},
      {53, 'X'},
      {6, 'X'},
      {5, 'N'},
      {4, 'N'},
      {5, 'N'},
      {13, 'N'}}},
    {"90", {{2, 'X'}, {14, 'N'}, {14, 'X'}, {95, 'X'}, {1, 'N'}}},
};

const std::vector<PublishedField>* PublishedFor(const std::string& line) {
    for (size_t size : {3, 2}) {
        const auto found = kPublished.find(line.substr(0, size));
        if (found != kPublished.end()) return &found->second;
    }
    return nullptr;
}

TEST_F(TirelSimulator, EveryRecordFollowsItsPublishedLayout) {
    SellRichDay();
    ASSERT_EQ(ReadAll(0, 11, 0x7F), 0);
    const Outputs files = ReadOutputs();
    std::map<std::string, int> seen;
    for (const std::string* file : {&files.cotepe, &files.paf, &files.sintegra}) {
        for (const std::string& line : tirelsim::SplitLines(*file)) {
            if (line.empty() || line.compare(0, 3, "EAD") == 0) continue;
            const std::vector<PublishedField>* fields = PublishedFor(line);
            ASSERT_NE(fields, nullptr) << line.substr(0, 20);
            ++seen[line.substr(0, line[0] == '6' ? 3 : line[0] >= 'A' ? 3 : 2)];
            size_t at = 0;
            for (size_t i = 0; i < fields->size(); ++i) {
                const PublishedField& field = (*fields)[i];
                const std::string value = line.substr(at, static_cast<size_t>(field.width));
                if (field.kind == 'N') {
                    EXPECT_TRUE(tirelsim::AllDigits(value))
                        << line.substr(0, 3) << " field " << i + 1 << " \"" << value << "\"";
                }
                at += static_cast<size_t>(field.width);
            }
            EXPECT_EQ(line.size(), at) << line.substr(0, 3);
        }
    }
    for (const char* type :
         {"E01", "E02", "E07", "E08", "E11", "E12", "E13", "E14", "E15", "E16", "E17", "E18",
          "E19", "E20", "E21", "R01", "R02", "R03", "R04",
          "R05", "R06", "R07", "10",  "11",  "60M", "60A", "60D", "60I", "60R", "75",  "90"})
        EXPECT_GT(seen[type], 0) << type << " never written";
}

TEST_F(TirelSimulator, ItemAndDocumentRecordsCarryTheirFieldsWhereTheyArePublished) {
    SellRichDay();
    ASSERT_EQ(ReadDays("15032024", "15032024", 0, 11, 0x7F), 0);
    const Outputs files = ReadOutputs();
    auto line = [](const std::string& file, const std::string& start) {
        const size_t at = file.find("\n" + start);
        return at == std::string::npos ? std::string()
                                       : file.substr(at + 1, file.find('\r', at) - at - 1);
    };
    // Serial, additional memory, model, user: the opening of every record.
    const std::string serial =
        std::string("TR081200000000001234") + " " + "ZQRVX-4000 FI" + std::string(7, ' ') + "01";
    // Coupon C (COO 32, CCF 17): its first item cancelled as a whole, its third in part.
    const std::string e15 = line(files.cotepe, "E15" + serial + "000032");
    ASSERT_EQ(e15.size(), 267u);
    EXPECT_EQ(e15.substr(58, 3), "001");  // positions 59-61: the item
    EXPECT_EQ(e15.substr(230, 1), "S");   // 231: cancelled as a whole
    EXPECT_EQ(e15.substr(231, 7) + e15.substr(238, 13), std::string(20, '0'));
    EXPECT_EQ(e15.substr(264, 3), "T32");  // 265-267: IAT, decimals
    const std::string third = line(files.cotepe, "E15" + serial + "000032000017003");
    ASSERT_EQ(third.size(), 267u);
    EXPECT_EQ(third.substr(230, 1), "P");
    EXPECT_EQ(third.substr(231, 7), "0001000");         // 232-238: the quantity cancelled
    EXPECT_EQ(third.substr(238, 13), "0000000000899");  // 239-251: and its value
    const std::string r05 = line(files.paf, "R05" + serial + "000032");
    ASSERT_EQ(r05.size(), 268u);
    EXPECT_EQ(r05.substr(264, 4), "TT32");  // 265-268: IAT, IPPT, decimals
    // The management report, COO 38: E16 with the CRZ, R06 without.
    const std::string e16 = line(files.cotepe, "E16" + serial + "000038");
    const std::string r06 = line(files.paf, "R06" + serial + "000038");
    ASSERT_EQ(e16.size(), 90u);
    ASSERT_EQ(r06.size(), 84u);
    EXPECT_EQ(e16.substr(68, 6) + e16.substr(74, 2), "000005RG");  // 69-74 CRZ, 75-76
    EXPECT_EQ(r06.substr(68, 2), "RG");                            // 69-70
    EXPECT_EQ(e16.substr(76, 14), r06.substr(70, 14));             // date and time
    // E12, position 101: the ISSQN discount parameter of the day.
    EXPECT_EQ(line(files.cotepe, "E12" + serial + "000005").substr(100, 1), "S");
    // SINTEGRA 60I of coupon E (COO 34): the item's value, not its price, and
    // no base outside the rates.
    const std::string service = line(files.sintegra,
                                     "60I20240315TR081200000000001234"
                                     "2D000034001");
    ASSERT_EQ(service.size(), 126u);
    EXPECT_EQ(service.substr(69, 13), "0000000001710");  // 70-82: 20,00 - 1,00 - 1,90
    EXPECT_EQ(service.substr(82, 12) + service.substr(94, 4), "000000000000ISS ");
    const size_t first60d = files.sintegra.find("\r\n60D");
    const size_t first60i = files.sintegra.find("\r\n60I");
    const size_t first60r = files.sintegra.find("\r\n60R");
    EXPECT_LT(files.sintegra.rfind("\r\n60A"), first60d);
    EXPECT_LT(first60d, first60i);
    EXPECT_LT(files.sintegra.rfind("\r\n60I"), first60r);
}

// ---------------------------------------------------------------- the signature

// The files are signed as the maker signs them: the key printer-api carries
// is the public half of the simulator's pair, and it verifies the reading's
// files and the pieces of a split, which no other maker's key does; with the
// signature switched off they carry no record.
TEST_F(TirelSimulator, TheFilesEadRecordsVerifyWithTheMakersKey) {
    const simcommon::PublicKey maker = tirelsim::TirelMakerEadKey();
    ASSERT_EQ(kEadModulus, maker.modulus) << "the halves:\n    \"" << maker.modulus.substr(0, 64)
                                         << "\"\n    \"" << maker.modulus.substr(64, 64) << "\"\n    \""
                                         << maker.modulus.substr(128, 64) << "\"\n    \""
                                         << maker.modulus.substr(192, 64) << "\"";
    ASSERT_EQ(std::string(kTirelEadExponent), maker.exponent);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadAll(0, 11, 0), 0);
    const Outputs files = ReadOutputs();
    const std::string quorvane = std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond;
    for (const std::string* file : {&files.cotepe, &files.paf}) {
        EXPECT_EQ(Joined(fiscal::CheckEad(*file, kEadModulus, kTirelEadExponent)), "");
        EXPECT_NE(Joined(fiscal::CheckEad(*file, quorvane, kQuorvaneEadExponent)), "");
    }
    // Each day's piece of the Ato COTEPE file.
    const std::string source = InFolder("Ato.txt");
    Write(source, files.cotepe);
    ASSERT_EQ(t_.TIREL_Obter_AtoCOTEPE_SeparadoEX(source.c_str(), 0), 0);
    for (const char* day : {"11032024", "12032024", "13032024", "14032024"})
        EXPECT_EQ(Joined(fiscal::CheckEad(Read(InFolder(std::string("Ato_") + day + ".txt")), kEadModulus,
                                          kTirelEadExponent)),
                  "")
            << day;
    ASSERT_EQ(t_.TIREL_Config_Habilita_EAD(0), 0);
    ASSERT_EQ(ReadAll(0, 11, 0), 0);
    EXPECT_EQ(ReadOutputs().cotepe.find("\r\nEAD"), std::string::npos);
}

// ---------------------------------------------------------------- the taxpayer

// A printer seeded with the sample history is its taxpayer's: the reading's
// files name that user, its CNPJ and IE, throughout, and the present user as
// it was registered.
TEST_F(TirelSimulator, ASampleSeededPrintersFilesNameOneTaxpayerThroughout) {
    sim_.Set("state", "history", "sample");
    const std::string cnpj = "11222333000181", ie = "220033449568";
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ReadDays("01032025", "31032025", 0xFFFF, 11, 0x47F), 0);
    const Outputs files = ReadOutputs();
    ExpectAddsUp(files, "the sample");
    auto records = [](const std::string& file, const std::string& type) {
        std::vector<std::string> found;
        for (const std::string& line : tirelsim::SplitLines(file))
            if (line.compare(0, type.size(), type) == 0) found.push_back(line);
        return found;
    };
    auto field = [](const fiscal::RecordLayout& layout, const std::string& line, const char* name) {
        return line.substr(layout.Offset(name), layout.Find(name)->width);
    };
    const std::string e02 = records(files.cotepe, "E02").at(0);
    EXPECT_EQ(field(fiscal::kE01, records(files.cotepe, "E01").at(0), "cnpj"), cnpj);
    EXPECT_EQ(field(fiscal::kE02, e02, "cnpj"), cnpj);
    EXPECT_EQ(field(fiscal::kE02, e02, "ie"), ie + "  ");
    EXPECT_EQ(field(fiscal::kE02, e02, "date") + field(fiscal::kE02, e02, "time") + field(fiscal::kE02, e02, "cro"),
              "20250105093000000001");
    EXPECT_EQ(field(fiscal::kE02, e02, "user"), "02");
    const std::vector<std::string> former = records(files.cotepe, "E04");
    ASSERT_EQ(former.size(), 1u);
    EXPECT_EQ(field(fiscal::kE04, former[0], "user"), "01");
    EXPECT_NE(field(fiscal::kE04, former[0], "cnpj"), cnpj);
    for (const char* type : {"E12", "E14", "E15", "E16", "E21"})
        for (const std::string& line : records(files.cotepe, type))
            EXPECT_EQ(field(fiscal::kE14, line, "user"), "02") << line;
    EXPECT_EQ(field(fiscal::kR01, records(files.paf, "R01").at(0), "cnpj"), cnpj);
    for (const char* type : {"10", "90"})
        EXPECT_EQ(records(files.sintegra, type).at(0).substr(2, 26), cnpj + ie) << type;
}

// ---------------------------------------------------------------- golden files

// The files of the day with every kind of document. Run with
// TIREL_GOLDEN_UPDATE=1 to write them anew after a deliberate change: only
// files the checkers accept are written.
TEST_F(TirelSimulator, TheRichDayGivesTheGoldenFiles) {
    SellRichDay();
    ASSERT_EQ(ReadDays("15032024", "15032024", 0xFFFF, 11, 0x47F), 0);
    const Outputs files = ReadOutputs();
    ExpectAddsUp(files, "golden day");
    const std::pair<const char*, const std::string*> golden[] = {{"mirror.txt", &files.mirror},
                                                                 {"cotepe.txt", &files.cotepe},
                                                                 {"paf.txt", &files.paf},
                                                                 {"sintegra.txt", &files.sintegra},
                                                                 {"sped.txt", &files.sped}};
    const bool update = std::getenv("TIREL_GOLDEN_UPDATE") != nullptr && !HasFailure();
    for (const auto& g : golden) {
        const std::string path = std::string(TIREL_GOLDEN_DIR) + "/" + g.first;
        if (update) Write(path, *g.second);
        const std::string expected = Read(path);
        ASSERT_FALSE(expected.empty()) << path;
        if (expected == *g.second) continue;
        // The first line that differs says more than the whole file.
        const std::vector<std::string> want = tirelsim::SplitLines(expected);
        const std::vector<std::string> got = tirelsim::SplitLines(*g.second);
        size_t i = 0;
        while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
        ADD_FAILURE() << g.first << " differs at line " << i + 1 << ":\n  expected "
                      << (i < want.size() ? want[i] : "(end)") << "\n  written  "
                      << (i < got.size() ? got[i] : "(end)");
    }
}

// ---------------------------------------------------------------- money

TEST_F(TirelSimulator, AmountsBeyondThePrinterFieldsAreRefusedAtTheInput) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), 0);
    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        const char* fault;  // parameter check and argument of the status text
    };
    const PrinterDllTable& t = t_;
    auto sell = [&t](const char* quantity, const char* price, int kind, const char* discount) {
        return t.TIREL_Fiscal_Vender_Item("1", "ITEM", "01", 3, quantity, price, kind, discount, 2);
    };
    const Case cases[] = {
        {"price of 9 digits", [&] { return sell("1", "1000000,00", 0, ""); }, 4, "0706"},
        {"negative price", [&] { return sell("1", "-1,00", 0, ""); }, 4, "0706"},
        {"quantity of 8 digits", [&] { return sell("10000", "1,00", 0, ""); }, 4, "0705"},
        {"discount over 99,99 %", [&] { return sell("1", "1,00", 1, "100,00"); }, 4, "0708"},
        {"discount of 9 digits", [&] { return sell("9999", "999999,99", 0, "1000000,00"); }, 4,
         "0708"},
        {"the largest item", [&] { return sell("9999,999", "999999,99", 0, ""); }, 0, "0000"},
        // 9.999.998.900,00 taken: 1.099,99 are left of the day's 12 digits.
        {"a day past 12 digits", [&] { return sell("1", "1100,00", 0, ""); }, 3, "0000"},
        {"surcharge past the day",
         [&] { return t.TIREL_Fiscal_Desconto_Acrescimo_Subtotal("1100,00", 0, 1, 0); }, 3, "0000"},
        {"payment of 13 digits",
         [&] { return t.TIREL_Fiscal_Pagamento("Dinheiro", "10000000000,00", 0, "", ""); }, 4,
         "0702"},
        {"negative payment",
         [&] { return t.TIREL_Fiscal_Pagamento("Dinheiro", "-1,00", 0, "", ""); }, 4, "0702"},
        {"negative cash out", [&] { return t.TIREL_NaoFiscal_Sangria("-5,00", 0); }, 4, "0701"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(Status().substr(0, 4), c.fault) << c.what;
    }
    // What was taken is whole in the files: the day's gross sale in its 12 digits.
    ASSERT_EQ(t_.TIREL_Fiscal_Pagamento("Dinheiro", "9999998900,00", 0, "", ""), 0);
    ASSERT_EQ(t_.TIREL_Fiscal_Fechar_Cupom(0, 0), 0);
    char reply[12] = {};
    ASSERT_EQ(t_.TIREL_RelatorioFiscal_RZ("", "", 0, reply), 0);
    ASSERT_EQ(ReadDays("15032024", "15032024", 0, 1, 0x7F), 0);
    const Outputs files = ReadOutputs();
    EXPECT_NE(files.sintegra.find("60A20240315TR081200000000001234"
                                  "1800"
                                  "999999890000"),
              std::string::npos);
    EXPECT_EQ(Joined(fiscal::CheckCotepe(files.cotepe)), "");
    EXPECT_EQ(Joined(fiscal::CheckSintegra(files.sintegra)), "");
}

TEST_F(TirelSimulator, NegativeAmountsKeepTheirSign) {
    EXPECT_EQ(tirelsim::Money(-150), "-1,50");
    EXPECT_EQ(tirelsim::Quantity(-1500), "-1,500");
    EXPECT_EQ(tirelsim::Digits(-5, 4), "-005");
    EXPECT_EQ(tirelsim::Digits(5, 4), "0005");
    const std::string e13 =
        tirelsim::BuildRecord(tirelsim::kE13, {{"totalizer", "DT"}, {"amount", "-1234"}});
    EXPECT_EQ(e13.substr(59, 13), "-000000001234");
    EXPECT_EQ(tirelsim::ReadNumber(tirelsim::kE13, e13, "amount"), -1234);
}

}  // namespace
