// The fiscal core both simulated makers share: a history written by its own
// rules, the files built from it, the checker that reads them back as a tax
// office's validator would, and the two forms the history is kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FiscalCheck.h"
#include "FiscalFiles.h"
#include "FiscalHistory.h"
#include "FiscalRecords.h"
#include "HistoryCodec.h"
#include "SampleHistory.h"
#include "SimProgress.h"
#include "SimSwitches.h"
#include "SpedFile.h"
#include "SpedFileCheck.h"
#include "FiscalTestData.h"

namespace {

using namespace fiscaltest;

// ---------------------------------------------------------------- the history

TEST(FiscalCore, TheRulesNumberTheDayAndItsReductionAddsItUp) {
    const fiscal::History h = OneDay();
    ASSERT_EQ(h.documents.size(), 4u);
    EXPECT_EQ(h.coo, 4);
    EXPECT_EQ(h.crz, 1);
    EXPECT_EQ(h.ccf, 2);
    EXPECT_EQ(h.gnf, 1);
    EXPECT_EQ(h.cfc, 1);
    ASSERT_EQ(h.reductions.size(), 1u);
    const fiscal::ZReduction& z = h.reductions[0];
    EXPECT_EQ(z.cooFirst, 1);
    EXPECT_EQ(z.coo, 4);
    EXPECT_EQ(z.movementDate, "02012025");
    EXPECT_EQ(z.openDate, "02012025");
    EXPECT_EQ(z.openTime, "080000");
    // 25,00 + 3,99 sold, 10,00 cancelled: the grand total grows by the gross sale.
    EXPECT_EQ(z.grossSales, 2500 + 399 + 1000);
    EXPECT_EQ(h.grandTotal, z.grossSales);
    EXPECT_EQ(fiscal::MemoryFault(h), std::nullopt);
}

TEST(FiscalCore, TheSampleHoldsEveryKindOfDocumentNumberedByTheRules) {
    const fiscal::History& h = Sample();
    std::map<fiscal::DocKind, int> kinds;
    for (const fiscal::Document& d : h.documents) ++kinds[d.kind];
    for (fiscal::DocKind kind :
         {fiscal::DocKind::CupomFiscal, fiscal::DocKind::ReducaoZ, fiscal::DocKind::LeituraMf,
          fiscal::DocKind::LeituraX, fiscal::DocKind::Gerencial, fiscal::DocKind::Ccd,
          fiscal::DocKind::EstornoCcd, fiscal::DocKind::NaoFiscal, fiscal::DocKind::NaoFiscalCancel,
          fiscal::DocKind::CupomCancelamento, fiscal::DocKind::EstornoPagamento,
          fiscal::DocKind::IntervencaoEntrada, fiscal::DocKind::IntervencaoSaida})
        EXPECT_GT(kinds[kind], 0) << static_cast<char>(kind);
    EXPECT_EQ(fiscal::MemoryFault(h), std::nullopt);
    EXPECT_EQ(h.crz, 2);
    EXPECT_EQ(h.cro, 2);
    EXPECT_EQ(h.restarts.size(), 1u);
    EXPECT_EQ(h.cfc, 2) << "the coupon cancelled once closed and the one cancelled open";
    EXPECT_EQ(h.nfc, 1);
    EXPECT_EQ(h.cfd, 1);
    EXPECT_EQ(h.cfe.size(), 6u);
    // The reports' own counters and the operations' counters of their totalizers.
    std::vector<int> cer, con;
    for (const fiscal::Document& d : h.documents) {
        if (d.kind == fiscal::DocKind::Gerencial) cer.push_back(d.cer);
        if (d.kind != fiscal::DocKind::NaoFiscal) continue;
        if (d.items.empty()) con.push_back(d.con);
        for (const fiscal::Item& item : d.items) con.push_back(item.con);
    }
    EXPECT_EQ(cer, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(con, (std::vector<int>{1, 1, 2, 3, 1})) << "Suprimento, Recebimento x3, Sangria";
    // Each day's gross sale is its grand total's growth; the second day is in summer time.
    ASSERT_EQ(h.reductions.size(), 2u);
    EXPECT_EQ(h.reductions[1].grandTotal - h.reductions[0].grandTotal, h.reductions[1].grossSales);
    EXPECT_EQ(h.reductions[0].grandTotal - 1234567, h.reductions[0].grossSales);
    EXPECT_FALSE(h.reductions[0].summerTime);
    EXPECT_TRUE(h.reductions[1].summerTime);
    // The means of payment of the first day: the reversal moved 10,00 from cash to debit.
    std::map<std::string, long long> paid;
    for (const fiscal::ZTotal& t : h.reductions[0].paymentTotals) paid[t.code] = t.amount;
    EXPECT_EQ(paid, (std::map<std::string, long long>{{"Dinheiro", 4000 - 1000 + 1200 + 6000},
                                                      {"Cartao Credito", 4473},
                                                      {"Cartao Debito", 1000},
                                                      {"Troco", 510 + 200 + 150}}));
}

TEST(FiscalCore, TheHistoryReadsBackFromBothOfItsForms) {
    const fiscal::History& h = Sample();
    const std::string text = fiscal::HistoryText(h);
    fiscal::History fromText;
    for (const std::string& line : simcommon::SplitLines(text)) {
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        ASSERT_EQ(
            fiscal::ApplyHistoryLine(fromText, line.substr(0, equals), line.substr(equals + 1)),
            std::optional<bool>(true))
            << line;
    }
    EXPECT_EQ(fiscal::HistoryText(fromText), text);

    fiscal::ByteWriter out;
    std::vector<const fiscal::ZReduction*> reductions;
    std::vector<const fiscal::Document*> documents;
    for (const fiscal::ZReduction& z : h.reductions) reductions.push_back(&z);
    for (const fiscal::Document& d : h.documents) documents.push_back(&d);
    fiscal::WriteHistory(out, h, reductions, documents);
    const std::string bytes = out.Bytes();
    fiscal::ByteReader in(bytes, 0, bytes.size());
    fiscal::History fromBytes;
    fiscal::ReadHistory(in, fromBytes);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(fiscal::HistoryText(fromBytes), text);

    // A line out of its shape is refused, never mended; another key is not the history's.
    fiscal::History strict;
    EXPECT_EQ(fiscal::ApplyHistoryLine(strict, "coo", "12a"), std::optional<bool>(false));
    EXPECT_EQ(fiscal::ApplyHistoryLine(strict, "doc", "F|1|2"), std::optional<bool>(false));
    EXPECT_EQ(fiscal::ApplyHistoryLine(strict, "item", fiscal::JoinFields({"1"})),
              std::optional<bool>(false))
        << "an item before any document";
    EXPECT_EQ(fiscal::ApplyHistoryLine(strict, "serial", "X"), std::nullopt);
    // A cut binary form reads as a fault.
    fiscal::ByteReader cut(bytes, 0, bytes.size() / 2);
    fiscal::History half;
    fiscal::ReadHistory(cut, half);
    EXPECT_FALSE(cut.Ok());
}

// ---------------------------------------------------------------- the files

struct FileKind {
    const char* golden;
    std::function<std::string(const fiscal::FileSource&)> build;
    std::function<fiscal::Faults(const std::string&)> check;
};

// The SPED profiles with the words each maker's window gives them, and the
// records each holds for the sample in Bahia (C495 is Bahia's alone).
struct SpedCase {
    fiscal::SpedProfile profile;
    const char* text;
    std::set<std::string> records;
};

const std::vector<SpedCase>& SpedCases() {
    static const std::vector<SpedCase> cases = {
        {fiscal::SpedProfile::TirelA,
         "Perfil A: C400, C405, C410, C420, C460, C470, C490, C495 (se UF for Bahia)",
         {"C001", "C400", "C405", "C410", "C420", "C460", "C470", "C490", "C495", "C990"}},
        {fiscal::SpedProfile::TirelB,
         "Perfil B: C400, C405, C410, C420, C425, C490 ",
         {"C001", "C400", "C405", "C410", "C420", "C425", "C490", "C990"}},
        {fiscal::SpedProfile::TirelC,
         "Prefil C: C400, C405, C420, C490",
         {"C001", "C400", "C405", "C420", "C490", "C990"}},
        {fiscal::SpedProfile::TirelAll,
         "Todos Registros",
         {"C001", "C400", "C405", "C410", "C420", "C425", "C460", "C470", "C490", "C495", "C990"}},
        {fiscal::SpedProfile::QuorvaneA,
         "Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
         {"C001", "C400", "C405", "C410", "C420", "C460", "C470", "C490", "C990"}},
        {fiscal::SpedProfile::QuorvaneB,
         "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)",
         {"C001", "C400", "C405", "C410", "C420", "C425", "C490", "C990"}},
        {fiscal::SpedProfile::QuorvaneAll,
         "Todos os registros (Inclui C495)",
         {"C001", "C400", "C405", "C410", "C420", "C425", "C460", "C470", "C490", "C495", "C990"}},
        {fiscal::SpedProfile::Quorvane3A,
         "Perfil \"A\" (C400, C405, C420, C460, C465 e C490)",
         {"C001", "C400", "C405", "C420", "C460", "C465", "C490", "C990"}},
        {fiscal::SpedProfile::Quorvane3B,
         "Perfil \"B\" (C400, C405, C420 e C490)",
         {"C001", "C400", "C405", "C420", "C490", "C990"}},
        {fiscal::SpedProfile::Quorvane3All,
         "Todos os registros",
         {"C001", "C400", "C405", "C410", "C420", "C425", "C460", "C465", "C470", "C490", "C990"}},
    };
    return cases;
}

const SpedCase& SpedCaseOf(fiscal::SpedProfile profile) {
    for (const SpedCase& c : SpedCases())
        if (c.profile == profile) return c;
    return SpedCases().front();
}

std::string Sped(const fiscal::FileSource& source, fiscal::SpedProfile profile,
                 const std::string& uf) {
    fiscal::SpedOptions options;
    options.profile = profile;
    options.parameters = kSpedParameters;
    options.parameters[4] = uf;
    return fiscal::BuildSped(source, options);
}

// A golden SPED file: a profile for a state, held to that profile's words.
FileKind SpedKind(const char* golden, fiscal::SpedProfile profile, const char* uf) {
    return {golden, [profile, uf](const fiscal::FileSource& s) { return Sped(s, profile, uf); },
            [profile, uf](const std::string& f) {
                return fiscal::CheckSped(f, {SpedCaseOf(profile).text, uf});
            }};
}

const std::vector<FileKind>& Kinds() {
    static const std::vector<FileKind> kinds = {
        {"cotepe_mf.txt",
         [](const fiscal::FileSource& s) {
             return fiscal::BuildCotepe(s, {fiscal::CotepeCommand::MF});
         },
         [](const std::string& f) { return fiscal::CheckCotepe(f, false, kUf); }},
        {"cotepe_mfd.txt",
         [](const fiscal::FileSource& s) {
             return fiscal::BuildCotepe(s, {fiscal::CotepeCommand::MFD});
         },
         [](const std::string& f) { return fiscal::CheckCotepe(f, false, kUf); }},
        {"cotepe_tdm.txt",
         [](const fiscal::FileSource& s) {
             return fiscal::BuildCotepe(s, {fiscal::CotepeCommand::TDM});
         },
         [](const std::string& f) { return fiscal::CheckCotepe(f, false, kUf); }},
        {"paf.txt", [](const fiscal::FileSource& s) { return fiscal::BuildPaf(s, {}); },
         [](const std::string& f) { return fiscal::CheckCotepe(f, true, kUf); }},
        {"sintegra.txt",
         [](const fiscal::FileSource& s) {
             return fiscal::BuildSintegra(s, {0x7F, kSintegraTaxpayer});
         },
         fiscal::CheckSintegra},
        SpedKind("sped_a.txt", fiscal::SpedProfile::TirelA, "BA"),
        SpedKind("sped_b.txt", fiscal::SpedProfile::TirelB, "SP"),
        SpedKind("sped_c.txt", fiscal::SpedProfile::TirelC, "SP"),
        SpedKind("sped_t.txt", fiscal::SpedProfile::TirelAll, "BA"),
        SpedKind("sped_3a.txt", fiscal::SpedProfile::Quorvane3A, "SP"),
    };
    return kinds;
}

TEST(FiscalCore, EveryFileOfBothMakersHoldsForEveryDocumentKind) {
    for (const fiscal::Identity* id : {&Tirel(), &Quorvane()}) {
        for (const fiscal::Range& range :
             {fiscal::Range(), fiscal::Range{0, "10032025", "10032025"}, fiscal::Range{1, "2", "2"},
              fiscal::Range{2, "3", "20"}}) {
            const fiscal::FileSource source{*id, Sample(), range};
            for (const FileKind& kind : Kinds())
                EXPECT_EQ(Joined(kind.check(kind.build(source))), "")
                    << id->brand << " " << kind.golden << " range " << range.type;
        }
    }
}

TEST(FiscalCore, EveryDayOfOneDayAddsUp) {
    const fiscal::History h = OneDay();
    const fiscal::Identity id = Printer("MARCA");
    const fiscal::FileSource all{id, h, fiscal::Range()};
    for (const FileKind& kind : Kinds())
        EXPECT_EQ(Joined(kind.check(kind.build(all))), "") << kind.golden;
}

// The files of the sample, one golden copy per kind. Run with
// FISCAL_GOLDEN_UPDATE=1 to write them anew after a deliberate change: only
// a file its checker accepts is written.
TEST(FiscalCore, TheSampleGivesTheGoldenFiles) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    const bool update = std::getenv("FISCAL_GOLDEN_UPDATE") != nullptr;
    for (const FileKind& kind : Kinds()) {
        const std::string written = kind.build(source);
        const std::string path = std::string(FISCAL_GOLDEN_DIR) + "/" + kind.golden;
        const std::string faults = Joined(kind.check(written));
        EXPECT_EQ(faults, "") << kind.golden;
        if (update && faults.empty()) {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr) << path;
            std::fwrite(written.data(), 1, written.size(), file);
            std::fclose(file);
        }
        std::string expected;
        simcommon::ReadWholeFile(path, expected);
        ASSERT_FALSE(expected.empty()) << path;
        if (expected == written) continue;
        const std::vector<std::string> want = simcommon::SplitLines(expected);
        const std::vector<std::string> got = simcommon::SplitLines(written);
        size_t i = 0;
        while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
        ADD_FAILURE() << kind.golden << " differs at line " << i + 1 << ":\n  expected "
                      << (i < want.size() ? want[i] : "(end)") << "\n  written  "
                      << (i < got.size() ? got[i] : "(end)");
    }
}

TEST(FiscalCore, EachCommandWritesTheRecordsOfItsMemories) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    auto types = [](const std::string& file) {
        std::set<std::string> seen;
        for (const std::string& line : simcommon::SplitLines(file))
            if (!line.empty()) seen.insert(line.substr(0, 3));
        return seen;
    };
    const std::set<std::string> mf = {"E01", "E02", "E04", "E05", "E07", "E08",
                                      "E09", "E10", "E11", "E12", "E13"};
    const std::set<std::string> mfd = {"E01", "E02", "E14", "E15", "E16",
                                       "E17", "E18", "E19", "E20", "E21"};
    std::set<std::string> tdm = mf;
    tdm.insert(mfd.begin(), mfd.end());
    EXPECT_EQ(types(fiscal::BuildCotepe(source, {fiscal::CotepeCommand::MF})), mf);
    EXPECT_EQ(types(fiscal::BuildCotepe(source, {fiscal::CotepeCommand::MFD})), mfd);
    EXPECT_EQ(types(fiscal::BuildCotepe(source, {fiscal::CotepeCommand::TDM})), tdm);
}

// ---------------------------------------------------------------- the checker's rules

TEST(FiscalCore, AnAdjustmentIsAValueOrAPercentageAndTheCheckerHoldsToIt) {
    const std::string cotepe =
        fiscal::BuildCotepe({Quorvane(), Sample(), fiscal::Range()}, {fiscal::CotepeCommand::MFD});
    // The card coupon (COO 4): a surcharge of 2,00 given first, then 5 % off its 44,97.
    const std::string card = RecordWhere(cotepe, fiscal::kE14, "coo", 4);
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(Field(fiscal::kE14, card, "discount") + Field(fiscal::kE14, card, "discountKind"),
              "0000000000500P");
    EXPECT_EQ(Field(fiscal::kE14, card, "surcharge") + Field(fiscal::kE14, card, "surchargeKind"),
              "0000000000200V");
    EXPECT_EQ(Field(fiscal::kE14, card, "order"), "A");
    EXPECT_EQ(Field(fiscal::kE14, card, "total"), "00000000004473");
    // The voucher (COO 10): 10 % off its 65,00.
    const std::string voucher = RecordWhere(cotepe, fiscal::kE19, "coo", 10);
    ASSERT_FALSE(voucher.empty());
    EXPECT_EQ(
        Field(fiscal::kE19, voucher, "discount") + Field(fiscal::kE19, voucher, "discountKind"),
        "0000000001000P");
    EXPECT_EQ(Field(fiscal::kE19, voucher, "total"), "00000000005850");

    struct Case {
        const char* what;
        const fiscal::RecordLayout* layout;
        long long coo;
        const char* field;
        const char* value;
    };
    const Case broken[] = {
        {"an indicator neither V nor P", &fiscal::kE14, 4, "discountKind", "X"},
        {"the value where the percentage goes", &fiscal::kE14, 4, "discount", "0000000000224"},
        {"a percentage read as a value", &fiscal::kE14, 4, "discountKind", "V"},
        {"a percentage over 100 %", &fiscal::kE19, 10, "discount", "0000000010001"},
        {"an order neither D nor A", &fiscal::kE14, 4, "order", "Z"},
    };
    EXPECT_EQ(Joined(fiscal::CheckCotepe(cotepe)), "");
    for (const Case& c : broken)
        EXPECT_FALSE(
            fiscal::CheckCotepe(Changed(cotepe, *c.layout, "coo", c.coo, c.field, c.value)).empty())
            << c.what;
}

TEST(FiscalCore, TheGrandTotalGrowsByEachDaysGrossSale) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    const std::string sintegra = fiscal::BuildSintegra(source, {});
    const std::string sped = Sped(source, fiscal::SpedProfile::TirelAll, "SP");
    ASSERT_EQ(Joined(fiscal::CheckSintegra(sintegra)), "");
    ASSERT_EQ(Joined(fiscal::CheckSped(sped)), "");
    // One cent more on the second day's grand total, and its growth is not its gross sale.
    const std::string gt = Changed(
        sintegra, fiscal::kS60M, "crz", 2, "gt",
        Field(fiscal::kS60M, RecordWhere(sintegra, fiscal::kS60M, "crz", 2), "gt").substr(0, 15) +
            "9");
    EXPECT_NE(Joined(fiscal::CheckSintegra(gt)).find("GT growth"), std::string::npos);
    std::string spedGt = sped;
    const size_t c405 = spedGt.rfind("|C405|");
    ASSERT_NE(c405, std::string::npos);
    const size_t gtEnd = spedGt.find('|', spedGt.find(',', c405)) - 1;
    spedGt[gtEnd] = spedGt[gtEnd] == '9' ? '8' : static_cast<char>(spedGt[gtEnd] + 1);
    EXPECT_NE(Joined(fiscal::CheckSped(spedGt)).find("GT growth"), std::string::npos);
}

TEST(FiscalCore, EachReductionsNonFiscalTotalizersAndMeansOfPaymentAddUp) {
    const std::string cotepe =
        fiscal::BuildCotepe({Quorvane(), Sample(), fiscal::Range()}, {fiscal::CotepeCommand::TDM});
    ASSERT_EQ(Joined(fiscal::CheckCotepe(cotepe)), "");
    // The totalizer codes are the published ones: a rate with its number, F, I, N and the others.
    for (const std::string& line : RecordsOf(cotepe, "E13")) {
        const std::string code = *fiscal::ReadField(fiscal::kE13, line, "totalizer");
        const bool rate = code.size() == 7 && (code[2] == 'T' || code[2] == 'S');
        const std::set<std::string> others = {"F1", "I1", "N1", "Can-T", "Can-S",
                                              "DT", "DS", "AT", "AS",    "OPNF"};
        EXPECT_TRUE(rate || others.count(code)) << code;
    }
    struct Case {
        const char* what;
        const fiscal::RecordLayout* layout;
        const char* key;
        long long keyValue;
        const char* field;
        const char* value;
    };
    const Case broken[] = {
        {"a non-fiscal totalizer one cent off", &fiscal::kE17, "crz", 1, "amount", "0000000020001"},
        {"a means of payment one cent off", &fiscal::kE18, "crz", 1, "amount", "0000000010001"},
        {"a totalizer of no published shape", &fiscal::kE13, "crz", 1, "totalizer", "01X1800"},
        {"an operation's total", &fiscal::kE20, "coo", 10, "total", "0000000004501"},
    };
    for (const Case& c : broken)
        EXPECT_FALSE(
            fiscal::CheckCotepe(Changed(cotepe, *c.layout, c.key, c.keyValue, c.field, c.value))
                .empty())
            << c.what;
}

}  // namespace

namespace {

// The progress a long export shows under its switches (ten steps): where it
// stops, where it waits, and how it ends; a failing one never shows 100%.
TEST(FiscalCore, TheProgressStopsAndWaitsWhereTheSwitchesSay) {
    using End = simcommon::ProgressPlan::End;
    struct Case {
        const char* switches;
        std::vector<int> shown;
        int blockAfter;
        End end;
        int partialPercent;
    };
    const std::vector<Case> cases = {
        {"", {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}, -1, End::Complete, 0},
        {"x.fail_at=40", {0, 1000, 2000, 3000, 4000}, -1, End::Fail, 0},
        {"x.fail_at=100",
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999},
         -1,
         End::Fail,
         0},
        {"x.partial=55", {0, 1000, 2000, 3000, 4000, 5000, 5500}, -1, End::Partial, 55},
        {"x.partial=70;x.fail_at=25", {0, 1000, 2000, 2500}, -1, End::Fail, 0},
        {"x.block_at=35",
         {0, 1000, 2000, 3000, 3500, 4000, 5000, 6000, 7000, 8000, 9000},
         4,
         End::Complete,
         0},
        {"x.block_at=100",
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999},
         10,
         End::Complete,
         0},
        {"x.block_at=20;x.fail_at=60", {0, 1000, 2000, 3000, 4000, 5000, 6000}, 2, End::Fail, 0},
        // A block past the stop is never reached.
        {"x.block_at=80;x.fail_at=30", {0, 1000, 2000, 3000}, -1, End::Fail, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        simcommon::Controls controls;
        controls.Add(std::string("x.progress_ms=1000;") + c.switches);
        const simcommon::ExportSwitches switches = controls.For("x");
        const simcommon::ProgressPlan plan = simcommon::PlanProgress(switches, 10);
        EXPECT_EQ(plan.shown, c.shown);
        EXPECT_EQ(plan.blockAfter, c.blockAfter);
        EXPECT_EQ(plan.end, c.end);
        EXPECT_EQ(plan.partialPercent, c.partialPercent);
        EXPECT_EQ(plan.pauseMs, 100);
    }
}

}  // namespace

namespace {

std::set<std::string> SpedRecords(const std::string& file) {
    std::set<std::string> seen;
    for (const std::string& line : simcommon::SplitLines(file))
        if (line.size() > 5) seen.insert(line.substr(1, 4));
    return seen;
}

// Each profile writes exactly the records its words name (C495 only in
// Bahia), and the checker holds it to them.
TEST(FiscalCore, EachSpedProfileWritesExactlyTheRecordsItsWordsName) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    for (const SpedCase& c : SpedCases()) {
        SCOPED_TRACE(c.text);
        for (const char* uf : {"BA", "SP"}) {
            const std::string file = Sped(source, c.profile, uf);
            std::set<std::string> expected = c.records;
            if (std::string(uf) != "BA") expected.erase("C495");
            EXPECT_EQ(SpedRecords(file), expected) << uf;
            EXPECT_EQ(Joined(fiscal::CheckSped(file, {c.text, uf})), "") << uf;
            // C990 counts every line, C001 and itself included.
            const auto lines = std::count(file.begin(), file.end(), '\n');
            EXPECT_NE(file.find("|C990|" + std::to_string(lines) + "|"), std::string::npos);
        }
    }
}

// C420 names its totalizers as the EFD guide's table does; the checker
// finds a record outside the profile, a C495 outside Bahia, and a totalizer
// named the Ato COTEPE's way.
TEST(FiscalCore, TheSpedCheckerHoldsProfilesTotalizersAndTheSummaryOfItems) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    const std::string all = Sped(source, fiscal::SpedProfile::TirelAll, "BA");
    const std::vector<std::string> c420 = RecordsOf(all, "|C420|");
    ASSERT_FALSE(c420.empty());
    std::set<std::string> named;
    for (const std::string& line : c420) {
        const std::vector<std::string> f = simcommon::Split(line.substr(1, line.size() - 2), '|');
        named.insert(f[1] + "/" + f[3]);
    }
    EXPECT_TRUE(named.count("T1800/01")) << "the ICMS rate with its number";
    EXPECT_TRUE(named.count("S0500/04")) << "the ISSQN rate with its number";
    EXPECT_TRUE(named.count("F1/")) << "the others without one";
    for (const std::string& code : named) EXPECT_EQ(code.find("01T"), std::string::npos) << code;

    const std::string allText = SpedCaseOf(fiscal::SpedProfile::TirelAll).text;
    ASSERT_EQ(Joined(fiscal::CheckSped(all, {allText, "BA"})), "");
    auto faultOf = [](const fiscal::Faults& faults, const std::string& part) {
        for (const std::string& fault : faults)
            if (fault.find(part) != std::string::npos) return true;
        return false;
    };
    struct Case {
        const char* what;
        std::string file;
        fiscal::SpedProfileRule rule;
        const char* fault;
    };
    std::string oldName = all;
    oldName.replace(oldName.find("|C420|T1800|"), 12, "|C420|01T1800|");
    std::string noNumber = all;
    noNumber.replace(noNumber.find("|01||", noNumber.find("|C420|T1800|")), 5, "|||");
    std::string summary = all;
    const size_t c495 = summary.find("|C495|");
    ASSERT_NE(c495, std::string::npos);
    std::string cheaper = summary;
    // One cent off the first summary's base: its own sum and the C490's both fail.
    const size_t baseField = [&] {
        size_t at = c495;
        for (int i = 0; i < 11; ++i) at = cheaper.find('|', at + 1);
        return at - 1;
    }();
    cheaper[baseField] =
        cheaper[baseField] == '0' ? '1' : static_cast<char>(cheaper[baseField] - 1);
    std::string moved = all;
    const std::string c495Line = moved.substr(c495, moved.find("\r\n", c495) + 2 - c495);
    moved.erase(c495, c495Line.size());
    moved.insert(moved.find("|C405|"), c495Line);
    const Case cases[] = {
        {"profile C holds no C410",
         all,
         {SpedCaseOf(fiscal::SpedProfile::TirelC).text, "BA"},
         "C410 is not in the profile"},
        {"profile B holds no C470",
         all,
         {SpedCaseOf(fiscal::SpedProfile::TirelB).text, "BA"},
         "C470 is not in the profile"},
        {"C495 outside Bahia", all, {allText, "SP"}, "a record of Bahia's"},
        {"the Ato COTEPE's name", oldName, {allText, "BA"}, "no totalizer of the table"},
        {"a rate without its number", noNumber, {allText, "BA"}, "no totalizer of the table"},
        {"a summary that does not add up", cheaper, {allText, "BA"}, "its destinations"},
        {"the summaries' base against C490", cheaper, {allText, "BA"}, "C495 VL_BC_ICMS"},
        {"a summary among the days", moved, {allText, "BA"}, "after the C495"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(faultOf(fiscal::CheckSped(c.file, c.rule), c.fault))
            << c.what << Joined(fiscal::CheckSped(c.file, c.rule));
}

// The whole SPED file around block C of every profile holds to its own
// checker; the checker finds a unit left undeclared, debits that are not the
// C490's ICMS and a count of lines that is wrong.
TEST(FiscalCore, TheWholeSpedFileDeclaresWhatBlockCNamesAndCountsItsRecords) {
    const fiscal::FileSource source{Quorvane(), Sample(), fiscal::Range()};
    auto whole = [&source](fiscal::SpedProfile profile, const char* uf) {
        return WholeSped(source, profile, uf);
    };
    for (const SpedCase& c : SpedCases()) {
        SCOPED_TRACE(c.text);
        for (const char* uf : {"BA", "SP"}) {
            const std::string file = whole(c.profile, uf);
            EXPECT_EQ(Joined(fiscal::CheckSpedFile(file, c.text)), "") << uf;
            EXPECT_EQ(file.rfind("|0000|", 0), 0u) << uf;
            EXPECT_NE(file.find("|LOJA DO TESTE|"), std::string::npos) << uf;
            const auto lines = std::count(file.begin(), file.end(), '\n');
            EXPECT_NE(file.find("|9999|" + std::to_string(lines) + "|"), std::string::npos) << uf;
        }
    }
    const std::string all = whole(fiscal::SpedProfile::TirelAll, "BA");
    const size_t unit = all.find("|0190|");
    ASSERT_NE(unit, std::string::npos);
    std::string undeclared = all;
    undeclared.erase(unit, undeclared.find("\r\n", unit) + 2 - unit);
    std::string debits = all;
    const size_t e110 = debits.find("|E110|") + 6;
    debits.insert(e110, "1");
    std::string count = all;
    const size_t last = count.find("|9999|") + 6;
    count.insert(last, "1");
    const struct {
        const char* what;
        const std::string& file;
        const char* fault;
    } cases[] = {
        {"a unit without its 0190", undeclared, "without its 0190"},
        {"debits that are not the C490's", debits, "E110 VL_TOT_DEBITOS"},
        {"a wrong count of lines", count, "9999"},
    };
    for (const auto& c : cases) {
        const fiscal::Faults faults = fiscal::CheckSpedFile(c.file, SpedCaseOf(fiscal::SpedProfile::TirelAll).text);
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&c](const std::string& f) { return f.find(c.fault) != std::string::npos; }))
            << c.what << Joined(faults);
    }
}

}  // namespace
