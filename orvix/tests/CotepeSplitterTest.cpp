// The Ato COTEPE splitter (the frame's command 261), driven as a user drives
// it over the simulated printer, which splits a small file of three fiscal
// days into one file per day beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"
#include "TirelRecords.h"
#include "resource.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using Names = std::vector<std::string>;

namespace {

// Caption of the splitter dialog, passed with the command to UseDialog; its trailing space is part
// of the text.
const char kCaption[] = "Separar Ato COTEPE 17/04 (CAT52) ";
const UINT kSplitCommand = 261;
// Export of the simulated printer whose calls SplitArguments reads back and whose result the
// failure cases can force through a switch.
const char kSplit[] = "TIREL_Obter_AtoCOTEPE_SeparadoEX";
// Text of the box shown after a successful split; each passing test compares it exactly.
const char kDone[] = "Processo concluído com sucesso";
// Text of the error box that every failure case in AFailedSplitIsSaid expects, and that a path of
// up to 1,024 characters naming no file also gets.
const char kFailed[] = "Erro no Processo, verifique o arquivo de origem";

// Twenty characters; its last five, 67890, are the part that appears in every CAT 52 name, as in
// TIR67890.B34.
const char kSerial[] = "TR081200000000067890";
// Builds one record of the given layout from the given values, adding the fixture's serial when
// the layout has a serial field.
std::string Record(const tirelsim::RecordLayout& layout, tirelsim::FieldValues values) {
    // The serial goes in front of the caller's values, so every record with a serial field carries
    // kSerial unless a test later overwrites it in the built string.
    if (layout.Find("serial")) values.insert(values.begin(), {"serial", kSerial});
    return tirelsim::BuildRecord(layout, values);
}

// The records of the fixture: two header records, then the records of three
// days (11 and 12 March, 5 October 2024), grouped by type as the printer
// writes them, so that the days are interleaved.
struct Fixture {
    // The first header record; its brand field feeds the CAT 52 names, as
    // NamesComeOnlyFromCheckedFields checks.
    std::string e01 = Record(tirelsim::kE01, {{"brand", "Tirel"}, {"model", "TX-81"}, {"dateFirst", "20240311"}});
    std::string e02 = Record(tirelsim::kE02, {{"name", "Padaria Estrela"}, {"cro", "2"}});
    // Each reduction record ties a counter (crz 31, 32, 33) to a movement date, and so to a day.
    std::string z11 = Record(tirelsim::kE12, {{"crz", "31"}, {"coo", "505"}, {"movement", "20240311"}});
    std::string z12 = Record(tirelsim::kE12, {{"crz", "32"}, {"coo", "509"}, {"movement", "20240312"}});
    std::string z05 = Record(tirelsim::kE12, {{"crz", "33"}, {"coo", "512"}, {"movement", "20241005"}});
    // Totalizer records carry no date; they follow a day through crz, so t11 with crz 31 goes with
    // z11 and 11 March. Day 05 has none.
    std::string t11 = Record(tirelsim::kE13, {{"crz", "31"}, {"totalizer", "01T1800"}, {"amount", "1150"}});
    std::string t12 = Record(tirelsim::kE13, {{"crz", "32"}, {"totalizer", "F1"}, {"amount", "2275"}});
    // Receipt records are dated directly; their coo is what links item and payment records to a
    // day.
    std::string c11 = Record(tirelsim::kE14, {{"coo", "501"}, {"ccf", "41"}, {"date", "20240311"}});
    std::string c12 = Record(tirelsim::kE14, {{"coo", "506"}, {"ccf", "42"}, {"date", "20240312"}});
    std::string c05 = Record(tirelsim::kE14, {{"coo", "510"}, {"ccf", "43"}, {"date", "20241005"}});
    // Items follow their receipt through coo: 501 belongs to 11 March, 506 to 12 March and 510 to
    // 5 October.
    std::string i11 = Record(tirelsim::kE15, {{"coo", "501"}, {"item", "1"}, {"description", "PAO FRANCES"}});
    std::string i12a = Record(tirelsim::kE15, {{"coo", "506"}, {"item", "1"}, {"description", "LEITE"}});
    std::string i12b = Record(tirelsim::kE15, {{"coo", "506"}, {"item", "2"}, {"description", "CAFE"}});
    std::string i05 = Record(tirelsim::kE15, {{"coo", "510"}, {"item", "1"}, {"description", "BOLO"}});
    // A dated record of another type, so 12 March has one more kind of record than the other days.
    std::string x12 = Record(tirelsim::kE16, {{"coo", "507"}, {"denomination", "LX"}, {"date", "20240312"}});
    // Payment is linked by coo 501, so it belongs only to 11 March.
    std::string p11 = Record(tirelsim::kE21, {{"coo", "501"}, {"payment", "Dinheiro"}, {"amount", "1150"}});

    // Headers first, then all records of one type before the next, which interleaves the three
    // days.
    std::string File() const {
        return e01 + e02 + z11 + z12 + z05 + t11 + t12 + c11 + c12 + c05 + i11 + i12a + i12b + i05 + x12 + p11;
    }
    // Each day's piece without its signature line: the header, then the day's records in the file's order.
    std::string Day11() const { return e01 + e02 + z11 + t11 + c11 + i11 + p11; }
    // 12 March carries two items and x12; Day05 below has neither a totalizer nor a payment
    // record.
    std::string Day12() const { return e01 + e02 + z12 + t12 + c12 + i12a + i12b + x12; }
    std::string Day05() const { return e01 + e02 + z05 + c05 + i05; }
};

// A piece ends with its signature: "EAD", 256 hexadecimal digits and CR LF.
std::string WithoutSignature(const std::string& piece) {
    // The last CR LF before "EAD" ends the day's last record, so the piece is cut just after it;
    // last + 2 is the index of "EAD".
    const size_t last = piece.rfind("\r\nEAD");
    // The prefixes make a wrong piece fail the comparison and show in the message what was wrong.
    if (last == std::string::npos) return "(no signature) " + piece;
    const std::string ead = piece.substr(last + 2);
    // The tail must be 261 characters, and the first non-hex character at or after index 3 must be
    // the CR at index 259, so there are exactly 256 hex digits.
    if (ead.size() != 3 + 256 + 2 || ead.find_first_not_of("0123456789abcdefABCDEF", 3) != ead.size() - 2)
        return "(bad signature) " + piece;
    // The record CR LF before the signature is kept, so the result compares equal to a Day value.
    return piece.substr(0, last + 2);
}

// Pads with spaces or truncates to exactly width, so a replacement fills a fixed-width field
// without shifting later fields.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The splitter's order of writing files is not relied on, so name lists are compared sorted.
Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

class CotepeSplitter : public testing::Test {
protected:
    void SetUp() override {
        // The folder must not exist yet, and its parent must exist; the ASSERT stops the test
        // before the dialog opens if that fails.
        ASSERT_TRUE(::CreateDirectoryA(folder_.c_str(), nullptr));
        ASSERT_NE(frame_.Open(), nullptr);
    }
    void TearDown() override {
        // Clears forced results so that a switch set by one test does not reach the next.
        printer_.Sim().ClearSwitches();
        frame_.Close();
    }

    // Opens the dialog through command 261 and runs act against it.
    void UseSplitter(const std::function<void(DialogHandle&)>& act) { frame_.UseDialog(kSplitCommand, kCaption, act); }

    std::string Source(const std::string& name, const std::string& content) {
        const std::string path = In(name);
        // EXPECT rather than ASSERT: a failed write is reported, and the path is still returned.
        EXPECT_TRUE(orvixtest::WriteFileText(path, content));
        return path;
    }

    std::string In(const std::string& name) const { return folder_ + "\\" + name; }

    // One "path, flag" string per recorded call, in call order, built from the call's first two
    // arguments.
    std::vector<std::string> SplitArguments() {
        std::vector<std::string> arguments;
        for (const auto& call : printer_.Sim().CallsTo(kSplit)) arguments.push_back(call.args[0] + ", " + call.args[1]);
        return arguments;
    }

    orvixtest::SimulatedPrinter printer_;
    // The source's folder, inside a folder where nothing may land.
    orvixtest::TempFolder outside_{"splitter"};
    // Built from outside_, which must stay declared above this member because members are
    // initialised in declaration order.
    const std::string folder_ = outside_.File("origem");
    orvixtest::TestFrame frame_;
    Fixture fixture_;
};

// The first Start runs with the box unticked and writes date-named files; afterFirst records them
// before the second Start, ticked, adds the CAT 52 names.
TEST_F(CotepeSplitter, SplitsAFileIntoOneFilePerDayBesideIt) {
    const std::string source = Source("Movimento.txt", fixture_.File());
    ScriptedFileDialogs choosers;
    // One queued choice for each Start click.
    choosers.Choose(source).Choose(source);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    Names afterFirst;
    UseSplitter([&](DialogHandle& d) {
        EXPECT_FALSE(d.IsChecked(IDC_COTEPE_BREAKER_CAT52));
        d.Click(IDC_COTEPE_BREAKER_START);
        afterFirst = orvixtest::FilesIn(folder_);
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        d.Click(IDC_COTEPE_BREAKER_START);
    });

    const std::string quoted = tirelsim::JournalArgument(source.c_str());
    // Flag 0 for the unticked run, then 1 for the ticked one.
    EXPECT_EQ(SplitArguments(), (Names{quoted + ", 0", quoted + ", 1"}));
    // No port is involved.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").empty());
    ASSERT_EQ(boxes.Count(), 2u);
    for (const auto& box : boxes.Calls()) {
        EXPECT_EQ(box.text, kDone);
        EXPECT_EQ(box.caption, "Orvix");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    }
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].defaultExt, "*.txt");
    EXPECT_EQ(requests[0].initialName, "");
    EXPECT_EQ(requests[0].filter, "Ato_COTEPE(*.txt)|*.txt||");
    // The chooser's flags are compared as a whole value.
    EXPECT_EQ(requests[0].flags, 0x100Eu);

    // Date names are the source's stem, an underscore and the day as DDMMYYYY: movement 20240311
    // gives Movimento_11032024.txt.
    EXPECT_EQ(Sorted(afterFirst), (Names{"Movimento.txt", "Movimento_05102024.txt", "Movimento_11032024.txt",
                                         "Movimento_12032024.txt"}));
    // CAT 52 names: maker, the serial's last five characters, then day, month and year as the extension.
    EXPECT_EQ(Sorted(orvixtest::FilesIn(folder_)),
              (Names{"Movimento.txt", "Movimento_05102024.txt", "Movimento_11032024.txt", "Movimento_12032024.txt",
                     "TIR67890.5A4", "TIR67890.B34", "TIR67890.C34"}));
    // Both naming schemes must give the same content for a day; only the names differ.
    const struct {
        const char* name;
        std::string content;
    } pieces[] = {
        {"Movimento_11032024.txt", fixture_.Day11()}, {"Movimento_12032024.txt", fixture_.Day12()},
        {"Movimento_05102024.txt", fixture_.Day05()}, {"TIR67890.B34", fixture_.Day11()},
        {"TIR67890.C34", fixture_.Day12()},           {"TIR67890.5A4", fixture_.Day05()},
    };
    for (const auto& piece : pieces)
        EXPECT_EQ(WithoutSignature(orvixtest::ReadFileText(In(piece.name))), piece.content) << piece.name;
    // The source is read back unchanged, and no file lands in the enclosing folder.
    EXPECT_EQ(orvixtest::ReadFileText(source), fixture_.File());
    EXPECT_TRUE(orvixtest::FilesIn(outside_.Path()).empty());
}

TEST_F(CotepeSplitter, TheNamingBoxIsReadAtEveryClickAndKeptBetweenSplits) {
    const std::string source = Source("Movimento.txt", fixture_.File());
    ScriptedFileDialogs choosers;
    ScriptedMessageBoxes boxes;
    // Four Start clicks, so four choices and four answers are queued.
    for (int i = 0; i < 4; ++i) {
        choosers.Choose(source);
        boxes.Answer(IDOK);
    }
    UseSplitter([&](DialogHandle& d) {
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        // Two clicks on the box cancel out; the splitter reads its state at Start, not how many
        // times it was clicked.
        d.Click(IDC_COTEPE_BREAKER_START);  // ticked and unticked: 0
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        d.Click(IDC_COTEPE_BREAKER_START);  // ticked: 1
        d.Click(IDC_COTEPE_BREAKER_START);  // still ticked: 1
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        d.Click(IDC_COTEPE_BREAKER_START);  // unticked: 0
    });
    const std::string quoted = tirelsim::JournalArgument(source.c_str());
    EXPECT_EQ(SplitArguments(), (Names{quoted + ", 0", quoted + ", 1", quoted + ", 1", quoted + ", 0"}));
    EXPECT_EQ(boxes.Count(), 4u);
}

// Cancelling ends the action at once: one chooser request, no box and no call to the DLL.
TEST_F(CotepeSplitter, CancellingTheChooserDoesNothing) {
    ScriptedFileDialogs choosers;
    choosers.Cancel();
    ScriptedMessageBoxes boxes;
    UseSplitter([](DialogHandle& d) { d.Click(IDC_COTEPE_BREAKER_START); });
    EXPECT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(printer_.Sim().CallsTo(kSplit).empty());
}

TEST_F(CotepeSplitter, AFailedSplitIsSaid) {
    struct Case {
        const char* name;
        std::string content;
        const char* fileName;
        bool cat52;
        const char* forced;  // a result the DLL is made to give, or null
    };
    Fixture forged;
    // The serial field is rewritten in place to a 20-character relative path, so any name built
    // from it would point outside the folder.
    forged.e01.replace(tirelsim::kE01.Offset("serial"), 20, Padded("..\\..\\fora\\x", 20));  // a path
    // The last case names the source like the 11 March CAT 52 piece, so writing that piece would
    // overwrite the source.
    const Case cases[] = {
        {"the DLL fails", fixture_.File(), "Movimento.txt", false, "5"},
        {"not an Ato COTEPE file", "Isto não é um arquivo fiscal.\r\n", "Movimento.txt", false, nullptr},
        {"a serial number that is a path", forged.File(), "Movimento.txt", true, nullptr},
        {"a serial number that is a path, own names", forged.File(), "Movimento.txt", false, nullptr},
        {"a piece named as its source", fixture_.File(), "TIR67890.B34", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switches are cleared for each case, so the forced result "5" applies to the first case
        // only.
        printer_.Sim().ClearSwitches();
        if (c.forced) printer_.Sim().Set(kSplit, "result", c.forced);
        const std::string source = Source(c.fileName, c.content);
        ScriptedFileDialogs choosers;
        choosers.Choose(source);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        UseSplitter([&](DialogHandle& d) {
            if (c.cat52) d.Click(IDC_COTEPE_BREAKER_CAT52);
            d.Click(IDC_COTEPE_BREAKER_START);
        });
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, kFailed);
        EXPECT_EQ(boxes.Last().caption, "Orvix");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Nothing written, the source as it was.
        EXPECT_EQ(orvixtest::FilesIn(folder_), Names{c.fileName});
        EXPECT_EQ(orvixtest::ReadFileText(source), c.content);
        EXPECT_TRUE(orvixtest::FilesIn(outside_.Path()).empty());
        ::DeleteFileA(source.c_str());
    }
}

TEST_F(CotepeSplitter, NamesComeOnlyFromCheckedFields) {
    // A maker with path characters, and a day whose date is a path: the maker
    // keeps its letters, the day's records are left out, the rest is split.
    Fixture crafted;
    // The brand field becomes a path of 20 characters; the CAT 52 names still begin with TIR, so
    // only its letters are used.
    crafted.e01.replace(tirelsim::kE01.Offset("brand"), 20, Padded("..\\..\\Tirel\\..", 20));
    const size_t date = tirelsim::kE12.Offset("movement");
    // The 5 October reduction and receipt dates become paths, so that day gets no file under
    // either scheme while the other two days are split.
    crafted.z05.replace(date, 8, "..\\..\\..");
    crafted.c05.replace(tirelsim::kE14.Offset("date"), 8, "..\\.\\..\\");
    const std::string source = Source("Movimento.txt", crafted.File());
    ScriptedFileDialogs choosers;
    choosers.Choose(source).Choose(source);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    UseSplitter([&](DialogHandle& d) {
        d.Click(IDC_COTEPE_BREAKER_START);
        d.Click(IDC_COTEPE_BREAKER_CAT52);
        d.Click(IDC_COTEPE_BREAKER_START);
    });
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, kDone);
    EXPECT_EQ(Sorted(orvixtest::FilesIn(folder_)),
              (Names{"Movimento.txt", "Movimento_11032024.txt", "Movimento_12032024.txt", "TIR67890.B34",
                     "TIR67890.C34"}));
    EXPECT_EQ(orvixtest::FilesIn(outside_.Path()), Names{});
    // The header keeps its odd brand byte for byte; only the file name is built from checked
    // fields.
    EXPECT_EQ(WithoutSignature(orvixtest::ReadFileText(In("TIR67890.B34"))),
              crafted.e01 + crafted.e02 + crafted.z11 + crafted.t11 + crafted.c11 + crafted.i11 + crafted.p11);
}

TEST_F(CotepeSplitter, ThePathGoesWholeOrNotAtAll) {
    // The DLL takes 1,024 characters; a longer path would be cut into another file's name.
    const std::string folder = "Z:\\" + std::string(1000, 'p') + "\\";
    const std::string fits = folder + std::string(1024 - folder.size(), 'a');
    const std::string tooLong = fits + "b";
    ScriptedFileDialogs choosers;
    choosers.Choose(fits).Choose(tooLong);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    UseSplitter([](DialogHandle& d) {
        d.Click(IDC_COTEPE_BREAKER_START);
        d.Click(IDC_COTEPE_BREAKER_START);
    });
    // Only the path that fits reaches the DLL; the longer one is refused before any call.
    EXPECT_EQ(SplitArguments(), Names{tirelsim::JournalArgument(fits.c_str()) + ", 0"});
    ASSERT_EQ(boxes.Count(), 2u);
    // The path that fits names no file on the scripted drive, so the DLL's failure gives the usual
    // error box.
    EXPECT_EQ(boxes.Calls()[0].text, kFailed);  // no such file
    EXPECT_EQ(boxes.Calls()[1].text, "Nome de arquivo muito longo.");
    EXPECT_EQ(boxes.Calls()[1].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

}  // namespace
