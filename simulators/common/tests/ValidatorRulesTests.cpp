// What a tax office's validator holds the files to beyond their sums: the
// check digits of every number, one taxpayer named throughout, the records
// the layouts make mandatory and their indicators. Each rule on the files the
// fiscal core writes, and the checker finding it broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FiscalCheck.h"
#include "FiscalFiles.h"
#include "FiscalRecords.h"
#include "FiscalTestData.h"
#include "SampleHistory.h"
#include "SimSwitches.h"
#include "SimText.h"
#include "SpedFile.h"
#include "SpedFileCheck.h"
#include "TaxNumbers.h"

namespace {

using namespace fiscaltest;

// The fields of a SPED line ("|A|B|"), the register first.
std::vector<std::string> Pipes(const std::string& line) {
    return simcommon::Split(line.substr(1, line.size() - 2), '|');
}

// The first SPED line of a register, without its CR LF; "" when there is none.
std::string Line(const std::string& file, const std::string& reg) {
    const std::vector<std::string> lines = RecordsOf(file, "|" + reg + "|");
    return lines.empty() ? std::string() : lines.front();
}

// The file without the first line of a register.
std::string Without(const std::string& file, const std::string& reg) {
    const std::string line = Line(file, reg);
    EXPECT_FALSE(line.empty()) << reg;
    std::string out = file;
    if (!line.empty()) out.erase(out.find(line), line.size() + 2);
    return out;
}

// The file with one field of the first line of a register replaced.
std::string WithField(const std::string& file, const std::string& reg, size_t index,
                      const std::string& value) {
    const std::string line = Line(file, reg);
    EXPECT_FALSE(line.empty()) << reg;
    std::vector<std::string> f = Pipes(line);
    if (index >= f.size()) return file;
    f[index] = value;
    std::string changed = "|";
    for (const std::string& field : f) changed += field + "|";
    std::string out = file;
    out.replace(out.find(line), line.size(), changed);
    return out;
}

// The same digits with the last one moved on by one.
std::string LastDigitOff(const std::string& digits) {
    std::string off = digits;
    off.back() = off.back() == '9' ? '0' : static_cast<char>(off.back() + 1);
    return off;
}

// ---------------------------------------------------------------- check digits

TEST(FiscalCore, EachNumberIsHeldToItsCheckDigits) {
    using fiscal::ValidAccessKey;
    using fiscal::ValidCnpj;
    using fiscal::ValidCpf;
    using fiscal::ValidGtin;
    auto spIe = [](const std::string& ie) { return fiscal::ValidIe(ie, "SP"); };
    struct Case {
        const char* what;
        bool (*valid)(const std::string&);
        const char* number;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"CNPJ", ValidCnpj, "11222333000181", true},
        {"CNPJ, the first check digit off", ValidCnpj, "11222333000191", false},
        {"CNPJ, the second check digit off", ValidCnpj, "11222333000182", false},
        {"CNPJ, a remainder below 2 gives 0", ValidCnpj, "99888777000100", true},
        {"CNPJ of 13 digits", ValidCnpj, "1122233300018", false},
        {"CNPJ with a letter", ValidCnpj, "1122233300018A", false},
        {"CPF", ValidCpf, "12345678909", true},
        {"CPF, another", ValidCpf, "52998224725", true},
        {"CPF, the first check digit off", ValidCpf, "12345678919", false},
        {"CPF, the second check digit off", ValidCpf, "12345678908", false},
        {"IE of São Paulo", spIe, "110042490114", true},
        {"IE of São Paulo, the 9th digit off", spIe, "110042491114", false},
        {"IE of São Paulo, the 12th digit off", spIe, "110042490115", false},
        {"IE of São Paulo of 11 digits", spIe, "11004249011", false},
        {"GTIN-8", ValidGtin, "96385074", true},
        {"GTIN-12", ValidGtin, "036000291452", true},
        {"GTIN-13", ValidGtin, "7891000100103", true},
        {"GTIN-13, the check digit off", ValidGtin, "7896004000012", false},
        {"GTIN-14", ValidGtin, "17891000100100", true},
        {"a shop's own code", ValidGtin, "2000000000019", false},
        {"a code of 10 digits", ValidGtin, "7891000100", false},
        {"CF-e key", ValidAccessKey, "35250311222333000181590001234560000010079196", true},
        {"CF-e key, its check digit off", ValidAccessKey,
         "35250311222333000181590001234560000010079197", false},
        {"CF-e key, a remainder of 0 gives 0", ValidAccessKey,
         "35250311222333000181590001234560000090712710", true},
        {"CF-e key, a remainder of 1 gives 0", ValidAccessKey,
         "35250311222333000181590001234560000393088410", true},
        {"CF-e key of an issuer without its check digits", ValidAccessKey,
         "35250311222333000182590001234560000010079198", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid(c.number), c.expected) << c.what << " " << c.number;
    // Another state's IE is not held to São Paulo's rule.
    EXPECT_TRUE(fiscal::ValidIe("0623079040081", "MG"));
    EXPECT_FALSE(fiscal::ValidIe("0623079040081", "SP"));
}

// The sample brings its taxpayer, and every number it holds passes its check digits.
TEST(FiscalCore, EveryNumberOfTheSamplePassesItsCheckDigits) {
    const fiscal::History& h = Sample();
    ASSERT_EQ(h.users.size(), 2u);
    for (const fiscal::UserRecord& user : h.users) {
        EXPECT_TRUE(fiscal::ValidCnpj(user.cnpj)) << user.cnpj;
        EXPECT_TRUE(fiscal::ValidIe(user.ie, user.uf)) << user.ie;
    }
    for (const fiscal::Document& d : h.documents)
        EXPECT_TRUE(d.consumerId.empty() || fiscal::ValidCpfOrCnpj(d.consumerId)) << d.consumerId;
    ASSERT_FALSE(h.cfe.empty());
    for (const fiscal::CfeReceipt& receipt : h.cfe) {
        EXPECT_TRUE(fiscal::ValidAccessKey(receipt.key)) << receipt.key;
        EXPECT_EQ(receipt.key.substr(6, 14), "11222333000181") << "issued by the present user";
    }
    // The present user, registered on 5 January 2025 at 09:30 at CRO 1.
    const fiscal::Taxpayer& t = fiscal::SampleTaxpayer();
    EXPECT_EQ(t.user.number, 2);
    EXPECT_EQ(t.user.cnpj, "11222333000181");
    EXPECT_EQ(t.user.date + t.user.time, "05012025093000");
    EXPECT_EQ(t.user.cro, 1);
    EXPECT_EQ(h.users.back().cnpj, t.user.cnpj);
}

// ---------------------------------------------------------------- the EAD record

// The checker verifies an EAD record with its own arithmetic: the fixture is
// a text signed, outside this code, with two keys of the tests' own (RSA of
// 1,024 bits, exponents 3 and 65537).
TEST(FiscalCore, AnEadRecordVerifiesWithItsMakersKeyAlone) {
    const std::string content = "E01TESTE\r\nE02MERCADO DO BAIRRO LTDA\r\n";
    const std::string modulus3 =
        "FD122C5101EA14FA8B37F29DA373CB48656407B3B2155201C63BF42BC6A03604D5627E4D465481A24AA829CE2E"
        "86F1C9"
        "5835B62841DF0BB2B35523109293C6E1F31C7DB062EC79C46D3643F6083A433D0106845483351473FB28AEB699"
        "906F8E"
        "A8CF3E991A020826D2F38CC1F60E56485D5AF09922A118FE24A909731C74CEF9";
    const std::string signature3 =
        "74A308B2ED527221096F2B7201A5676E6D5EE0F9F5ACF71EE60B2816D378D04B523B9DD1CEBA48899322B3D56C"
        "69FA01"
        "3ADD356B49812BE1908AB35A612ED77B615487852409647046055C5BDA56AFA3E473BE5BB989529EE73F8100A9"
        "86D0E1"
        "13F4389EF32435F1B5B043AD8549C4AE35D7B60FB36971A0516BFF22A0154BCB";
    const std::string modulus65537 =
        "D612F4D971DF852B063153D90154BB4B0E45E69F9F3CE5EF0EB3E0CFD1115A3661D1B616BF0180EEE6DEF478D3"
        "26CAF0"
        "FB15B55327D135DC8A43D05FD816E5E79B165638B7C671DB2918BCE06F99E208864D50B53514639777B10400F3"
        "97C52A"
        "6AFE29F8ECCF011779DA70120765AF2A40B10D15E3376598157DBE3D7B53A94F";
    const std::string signature65537 =
        "0808B52B52BC10A539BD4016ED9B04FBA90D55B6FE5D5BEBFB6190C794C8AEFC069479567AF3ACC6915293865F"
        "579993"
        "BF73B63779539F59F17542652A90802E977FCDF9B7E68A697AA58761BD74B10443EDCF776CB4800AF43B93B61F"
        "BD0629"
        "115CB7F7CB87E64FA965F8D63589EE400FEDF6B5CF70CB9CEB22476B407AB349";
    const std::string signed3 = content + "EAD" + signature3 + "\r\n";
    EXPECT_EQ(Joined(fiscal::CheckEad(signed3, modulus3, "03")), "");
    EXPECT_EQ(
        Joined(fiscal::CheckEad(content + "EAD" + signature65537 + "\r\n", modulus65537, "10001")),
        "");
    std::string otherContent = signed3;
    otherContent[5] = 'X';
    std::string otherSignature = signed3;
    otherSignature[content.size() + 10] = otherSignature[content.size() + 10] == '1' ? '2' : '1';
    const struct {
        const char* what;
        std::string file, modulus, exponent;
        const char* fault;
    } cases[] = {
        {"a byte of the content changed", otherContent, modulus3, "03", "does not verify"},
        {"a digit of the signature changed", otherSignature, modulus3, "03", "does not verify"},
        {"another maker's key", signed3, modulus65537, "10001", "does not verify"},
        {"another exponent", signed3, modulus3, "05", "does not verify"},
        {"a line after the record", signed3 + "E03\r\n", modulus3, "03",
         "does not end with an EAD record"},
        {"no record", content, modulus3, "03", "does not end with an EAD record"},
        {"a modulus of 1,020 bits", signed3, modulus3.substr(1), "03", "not one of 1,024 bits"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(HasFault(fiscal::CheckEad(c.file, c.modulus, c.exponent), c.fault))
            << c.what << Joined(fiscal::CheckEad(c.file, c.modulus, c.exponent));
}

// ---------------------------------------------------------------- Ato COTEPE

// The present user as the fiscal memory registered it, the users before it,
// a reversal in part, a coupon cancelled while open, the period the file
// records, and ASCII throughout.
TEST(FiscalCore, TheAtoCotepeFileNamesThePresentUserAsItWasRegistered) {
    const fiscal::FileSource all{Quorvane(), Sample(), fiscal::Range()};
    const std::string tdm = fiscal::BuildCotepe(all, {fiscal::CotepeCommand::TDM});
    ASSERT_EQ(Joined(fiscal::CheckCotepe(tdm, false, kUf)), "");
    const std::string e02 = RecordsOf(tdm, "E02").at(0);
    EXPECT_EQ(Field(fiscal::kE02, e02, "cnpj"), "11222333000181");
    EXPECT_EQ(Field(fiscal::kE02, e02, "user"), "02");
    EXPECT_EQ(Field(fiscal::kE02, e02, "date") + Field(fiscal::kE02, e02, "time"),
              "20250105093000");
    EXPECT_EQ(Field(fiscal::kE02, e02, "cro"), "000001");
    EXPECT_EQ(Field(fiscal::kE02, e02, "gt"), "000000000001234567");
    const std::vector<std::string> former = RecordsOf(tdm, "E04");
    ASSERT_EQ(former.size(), 1u);
    EXPECT_EQ(Field(fiscal::kE04, former[0], "user") + Field(fiscal::kE04, former[0], "cnpj"),
              "0199888777000100");
    for (const char* type : {"E12", "E14", "E15", "E16", "E21"})
        for (const std::string& line : RecordsOf(tdm, type))
            EXPECT_EQ(line.substr(fiscal::kE14.Offset("user"), 2), "02") << line;
    // COO 3 paid 40,00 in cash, of which 10,00 went to a debit card later.
    const std::string reversed = RecordWhere(tdm, fiscal::kE21, "coo", 3);
    EXPECT_EQ(
        Field(fiscal::kE21, reversed, "reversed") + Field(fiscal::kE21, reversed, "reversedAmount"),
        "P0000000001000");
    // COO 9 was cancelled while open: its items stay, it has no subtotal and no total.
    const std::string open = RecordWhere(tdm, fiscal::kE14, "coo", 9);
    EXPECT_EQ(Field(fiscal::kE14, open, "cancelled"), "S");
    EXPECT_EQ(Field(fiscal::kE14, open, "subtotal") + Field(fiscal::kE14, open, "total"),
              std::string(28, '0'));
    EXPECT_FALSE(RecordWhere(tdm, fiscal::kE15, "coo", 9).empty());

    // E01: the first and last days recorded within the period asked, of the memories the file
    // holds.
    struct Period {
        fiscal::Range range;
        fiscal::CotepeCommand command;
        const char* first;
        const char* last;
    };
    const Period periods[] = {
        {{0, "01032025", "31032025"}, fiscal::CotepeCommand::MFD, "20250310", "20250311"},
        {{0, "11032025", "30042025"}, fiscal::CotepeCommand::MF, "20250311", "20250311"},
        {{0, "01012025", "10032025"}, fiscal::CotepeCommand::TDM, "20250310", "20250310"},
        {{1, "2", "2"}, fiscal::CotepeCommand::TDM, "20250311", "20250311"},
    };
    for (const Period& p : periods) {
        const std::string file = fiscal::BuildCotepe({Quorvane(), Sample(), p.range}, {p.command});
        const std::string e01 = RecordsOf(file, "E01").at(0);
        EXPECT_EQ(Field(fiscal::kE01, e01, "dateFirst") + Field(fiscal::kE01, e01, "dateLast"),
                  std::string(p.first) + p.last)
            << p.range.start << " to " << p.range.end;
        EXPECT_EQ(Joined(fiscal::CheckCotepe(file, false, kUf)), "") << p.range.start;
    }

    // A means of payment named with accents is written without them.
    fiscal::History accented = Sample();
    for (fiscal::Document& d : accented.documents)
        for (fiscal::Payment& payment : d.payments)
            if (payment.name == "Dinheiro") payment.name = "Cartão Crédito";
    const std::string ascii =
        fiscal::BuildCotepe({Quorvane(), accented, fiscal::Range()}, {fiscal::CotepeCommand::MFD});
    EXPECT_EQ(Field(fiscal::kE21, RecordWhere(ascii, fiscal::kE21, "coo", 3), "payment"),
              "Cartao Credito ");
}

// One field changed in the sample's file as a careless writer would, and the checker says what.
TEST(FiscalCore, TheAtoCotepeCheckerFindsWhatAValidatorRejects) {
    const std::string tdm =
        fiscal::BuildCotepe({Quorvane(), Sample(), fiscal::Range()}, {fiscal::CotepeCommand::TDM});
    ASSERT_EQ(Joined(fiscal::CheckCotepe(tdm, false, kUf)), "");
    const std::string e02 = RecordsOf(tdm, "E02").at(0);
    const std::string e04 = RecordsOf(tdm, "E04").at(0);
    const std::string e01 = RecordsOf(tdm, "E01").at(0);
    auto onE02 = [&](const char* field, const std::string& value) {
        std::string changed = tdm;
        changed.replace(changed.find(e02) + fiscal::kE02.Offset(field), value.size(), value);
        return changed;
    };
    std::string e04Ie = tdm;
    e04Ie.replace(e04Ie.find(e04) + fiscal::kE04.Offset("ie"), 12, LastDigitOff("110022337458"));
    std::string e01Period = tdm;
    e01Period.replace(e01Period.find(e01) + fiscal::kE01.Offset("dateFirst"), 8, "20250301");
    std::string accent = tdm;
    accent[accent.find("Dinheiro", accent.find("E21"))] = '\xC9';
    struct Case {
        const char* what;
        std::string file;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"the present user's CNPJ", onE02("cnpj", "11222333000182"),
         "E02 cnpj fails its check digits"},
        {"the present user's IE", onE02("ie", "220033449567"),
         "E02 IE 220033449567 is no IE of SP"},
        {"a former user's IE", e04Ie, "E04 IE 110022337459 is no IE of SP"},
        {"a voucher's buyer", Changed(tdm, fiscal::kE19, "coo", 10, "buyerId", "98765432000199"),
         "E19 COO 000010 buyer's CPF/CNPJ fails its check digits"},
        {"a coupon's buyer (a CPF)",
         Changed(tdm, fiscal::kE14, "coo", 3, "buyerId", "00012345678908"),
         "E14 COO 000003 buyer's CPF/CNPJ fails its check digits"},
        {"a part reversed said whole", Changed(tdm, fiscal::kE21, "coo", 3, "reversed", "S"),
         "E21 COO 3 reversal S 1000 of 4000"},
        {"nothing reversed said part", Changed(tdm, fiscal::kE21, "coo", 4, "reversed", "P"),
         "E21 COO 4 reversal P 0"},
        {"a coupon cancelled while open with its subtotal",
         Changed(tdm, fiscal::kE14, "coo", 9, "subtotal", "00000000000398"),
         "E14 COO 9 cancelled before its payment keeps a subtotal or a total"},
        {"the present user registered at today's CRO", onE02("cro", "000002"),
         "E05 coding of the present E02 user 2 made before its registration"},
        {"the present user numbered as a former one", onE02("user", "01"),
         "E04 user 1 is not before the present E02 user 1"},
        {"the documents credited to another user", onE02("user", "01"),
         "a document credited to user 2"},
        {"a registration after today's grand total", onE02("gt", "999999999999999999"),
         "registered at a CRO or grand total past the present ones"},
        {"the period asked instead of the one recorded", e01Period,
         "E01 period 20250301 to 20250311"},
        {"an accented byte", accent, "holds a byte outside ASCII"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(HasFault(fiscal::CheckCotepe(c.file, false, kUf), c.fault))
            << c.what << Joined(fiscal::CheckCotepe(c.file, false, kUf));
    // The IE is held to its state's rule: São Paulo's for SP only.
    EXPECT_FALSE(HasFault(fiscal::CheckCotepe(onE02("ie", "220033449567"), false, "MG"), "IE"));
}

// ---------------------------------------------------------------- SINTEGRA

TEST(FiscalCore, TheSintegraCheckerHoldsTheTaxpayerAndAMonth) {
    const std::string file = fiscal::BuildSintegra(
        {Quorvane(), Sample(), {0, "01032025", "31032025"}}, {0x7F, kSintegraTaxpayer});
    ASSERT_EQ(Joined(fiscal::CheckSintegra(file)), "");
    const std::string head = RecordsOf(file, "10").at(0);
    EXPECT_EQ(Field(fiscal::kS10, head, "dateFirst") + Field(fiscal::kS10, head, "dateLast"),
              "2025030120250331");
    auto replaced = [&](const std::string& from, const std::string& to, size_t after) {
        std::string changed = file;
        changed.replace(changed.find(from, after), from.size(), to);
        return changed;
    };
    const size_t totals = file.find("\n90") + 1;
    const struct {
        const char* what;
        std::string file;
        const char* fault;
    } cases[] = {
        {"10's CNPJ", replaced("11222333000181", "11222333000182", 0),
         "10 CNPJ fails its check digits"},
        {"10's IE", replaced("220033449568", "220033449569", 0),
         "10 IE 220033449569 is no IE of SP"},
        {"90's CNPJ", replaced("11222333000181", "99888777000100", totals),
         "90 names another taxpayer"},
        {"a period over two months", replaced("2025030120250331", "2025030120250401", 0),
         "10 period 20250301 to 20250401 is not within one month"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(HasFault(fiscal::CheckSintegra(c.file), c.fault))
            << c.what << Joined(fiscal::CheckSintegra(c.file));
}

// ---------------------------------------------------------------- SPED

// The whole SPED file holds every record the guide makes mandatory, in the
// guide's order of blocks, each block's indicator saying whether it has data.
TEST(FiscalCore, TheWholeSpedFileHasEveryMandatoryRecordInItsPlace) {
    const std::string file = WholeSped({Quorvane(), Sample(), {0, "01032025", "31032025"}},
                                       fiscal::SpedProfile::Quorvane3All, kUf);
    ASSERT_EQ(Joined(fiscal::CheckSpedFile(file, "Todos os registros")), "");
    std::string blocks;
    for (const std::string& line : simcommon::SplitLines(file))
        if (line.size() > 2 && blocks.find(line[1]) == std::string::npos) blocks += line[1];
    EXPECT_EQ(blocks, "0BCDEGHK19");
    EXPECT_EQ(Line(file, "0000").substr(0, 24), "|0000|019|0|01032025|310");
    EXPECT_EQ(Line(file, "0005"),
              "|0005|LOJA DO TESTE|04012000|AVENIDA TRES, 300|||VILA MARIANA||||");
    EXPECT_EQ(
        Line(file, "0100"),
        "|0100|JOANA CONTADORA|52998224725|1SP234567O8||01311000|AVENIDA PAULISTA|1000||BELA VISTA|"
        "1133224455||joana@contabil.com.br|3550308|");
    EXPECT_EQ(Line(file, "0460"), "|0460|OBS01|OBSERVACAO DO LANCAMENTO FISCAL OBS01|");
    EXPECT_EQ(Line(file, "B001"), "|B001|1|");
    EXPECT_EQ(Line(file, "B990"), "|B990|2|");
    EXPECT_EQ(Line(file, "1001"), "|1001|0|");
    EXPECT_EQ(Line(file, "1010"), "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|");
    // The ICMS to pay of E110 is the obligation of E116, due on the 20th of the next month.
    const std::vector<std::string> e110 = Pipes(Line(file, "E110"));
    EXPECT_EQ(Line(file, "E116"), "|E116|000|" + e110.at(12) + "|20042025|046-2|||||032025|");
    // Only a GTIN is a bar code.
    EXPECT_EQ(Pipes(Line(file, "0200|7891000100103")).at(3), "7891000100103");
    EXPECT_EQ(Pipes(Line(file, "0200|2000000000019")).at(3), "");
    // The CF-e are the taxpayer's own.
    for (const std::string& key : RecordsOf(file, "|C465|"))
        EXPECT_EQ(Pipes(key).at(1).substr(6, 14), "11222333000181");
}

TEST(FiscalCore, TheWholeSpedCheckerFindsWhatAValidatorRejects) {
    const std::string file = WholeSped({Quorvane(), Sample(), {0, "01032025", "31032025"}},
                                       fiscal::SpedProfile::Quorvane3All, kUf);
    ASSERT_EQ(Joined(fiscal::CheckSpedFile(file, "Todos os registros")), "");
    std::string blockBAfterC = Without(Without(file, "B001"), "B990");
    blockBAfterC.insert(blockBAfterC.find("|D001|"), "|B001|1|\r\n|B990|2|\r\n");
    const std::string otherKey = "35250399888777000100590001234560000010079196";
    struct Case {
        const char* what;
        std::string file;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"no 0005", Without(file, "0005"), "0005 appears 0 times"},
        {"no 0100", Without(file, "0100"), "0100 appears 0 times"},
        {"an accountant's CPF", WithField(file, "0100", 2, "52998224726"),
         "0100 CPF fails its check digits"},
        {"no block B", Without(Without(file, "B001"), "B990"), "the blocks are 0CDEGHK19"},
        {"block B after block C", blockBAfterC, "the blocks are 0CBDEGHK19"},
        {"block B said to have data", WithField(file, "B001", 1, "0"),
         "B001 says 0, the block has none (1)"},
        {"no E116", Without(file, "E116"), "E110 has ICMS to pay without its E116"},
        {"E116 a cent off", WithField(file, "E116", 2, "0,01"), "E116 VL_OR"},
        {"E116 of another month", WithField(file, "E116", 9, "042025"), "E116 MES_REF 042025"},
        {"no 1010", Without(file, "1010"), "1010 appears 0 times"},
        {"block 1 said to be without data", WithField(file, "1001", 1, "1"),
         "1001 says 1, the block has data (0)"},
        {"a shop's code as a bar code", WithField(file, "0200|2000000000019", 3, "2000000000019"),
         "COD_BARRA \"2000000000019\" is no GTIN"},
        {"no 0460", Without(file, "0460"), "remark OBS01 without its 0460"},
        {"the taxpayer's CNPJ", WithField(file, "0000", 6, "11222333000182"),
         "0000 CNPJ fails its check digits"},
        {"the taxpayer's IE", WithField(file, "0000", 9, "220033449567"),
         "0000 IE 220033449567 is no IE of SP"},
        {"a CF-e of another taxpayer", WithField(file, "C465", 1, otherKey),
         "issued by another CNPJ than 0000's"},
        {"a buyer's CPF", WithField(file, "C460|2D|00|3", 8, "12345678908"),
         "buyer's CPF/CNPJ fails its check digits"},
    };
    for (const Case& c : cases) {
        const fiscal::Faults faults = fiscal::CheckSpedFile(c.file, "Todos os registros");
        EXPECT_TRUE(HasFault(faults, c.fault)) << c.what << Joined(faults);
    }
}

// The layout's version is the one of the year the period begins in; a file
// that says the version of the year before or after is refused.
TEST(FiscalCore, TheSpedLayoutVersionIsTheOneOfItsYear) {
    const struct {
        const char* year;
        const char* version;
        const char* before;
        const char* after;
    } years[] = {
        {"2019", "013", "012", "014"}, {"2020", "014", "013", "015"}, {"2021", "015", "014", "016"},
        {"2022", "016", "015", "017"}, {"2023", "017", "016", "018"}, {"2024", "018", "017", "019"},
        {"2025", "019", "018", "020"}, {"2026", "020", "019", "021"},
    };
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        const fiscal::History day = OneDay(std::string("0201") + y.year);
        const std::string file =
            WholeSped({Quorvane(), day, fiscal::Range()}, fiscal::SpedProfile::TirelAll, kUf);
        EXPECT_EQ(Pipes(Line(file, "0000")).at(1), y.version);
        EXPECT_EQ(Joined(fiscal::CheckSpedFile(file)), "");
        for (const char* off : {y.before, y.after})
            EXPECT_TRUE(
                HasFault(fiscal::CheckSpedFile(WithField(file, "0000", 1, off)), "0000 COD_VER"))
                << off;
    }
}

}  // namespace
