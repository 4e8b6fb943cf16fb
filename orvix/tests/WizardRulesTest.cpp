// The wizard's window-free rules, as tables: where Next leads, the Back
// history, the navigation buttons, the flags of the choices, the names and
// the range. Expected values are written as the pages, flags and texts read.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "BoundedText.h"
#include "WizardChoices.h"
#include "WizardPages.h"
#include "WizardPort.h"

namespace {

using Pages = std::vector<int>;

// Each row gives the page, whether the source is files rather than the printer, whether SPED is
// chosen, and the step and page that NextFrom must return. From 2036 SPED leads to 2042 whatever
// the source; without SPED, files lead to 2050 and the printer to 2054. Pages with no Next move
// return None with page 0, and DumpThenBack also carries page 0.
TEST(WizardPagesRules, NextFollowsItsTable) {
    struct Case {
        int page;
        bool fromFiles, sped;
        NextStep step;
        int to;
    };
    const Case cases[] = {
        {2026, false, false, NextStep::Show, 2036},       {2026, true, false, NextStep::DumpThenBack, 0},
        {2036, false, true, NextStep::Show, 2042},        {2036, true, true, NextStep::Show, 2042},
        {2036, true, false, NextStep::Show, 2050},        {2036, false, false, NextStep::Show, 2054},
        {2042, true, true, NextStep::Show, 2050},         {2042, false, true, NextStep::Show, 2054},
        {2050, true, false, NextStep::Show, 2054},        {2059, false, false, NextStep::CheckRange, 2077},
        {2077, true, true, NextStep::StartReading, 2061}, {2018, false, false, NextStep::None, 0},
        {2054, false, false, NextStep::None, 0},          {2061, false, false, NextStep::None, 0},
        {2072, false, false, NextStep::None, 0},          {2045, false, false, NextStep::None, 0},
    };
    for (const Case& c : cases) {
        // The trace names the row's page and flags, so a failure inside the loop points at its
        // row.
        SCOPED_TRACE(std::to_string(c.page) + (c.fromFiles ? " files" : " printer") + (c.sped ? " sped" : ""));
        const NextMove move = NextFrom(c.page, c.fromFiles, c.sped);
        EXPECT_EQ(move.step, c.step);
        EXPECT_EQ(move.page, c.to);
    }
}

// Records each page in order, the way the wizard records pages as it shows them; the Back and
// history tests build their starting state with it.
PageHistory HistoryOf(const Pages& pages) {
    PageHistory history;
    for (int page : pages) history.Record(page);
    return history;
}

// Back drops the current page and any 2054 or 2042 entries under it, then returns the entry
// beneath and removes that one too. For {2018, 2026, 2036, 2054, 2059}, Back passes 2059, 2054 and
// 2036 is returned, leaving {2018, 2026}; recording 2036 again gives the expected {2018, 2026,
// 2036}.
TEST(WizardPagesRules, BackSkipsTheFilterAndProfilePages) {
    struct Case {
        Pages shown;
        int back;
        Pages left;  // the history once the page returned to is shown again
    };
    const Case cases[] = {
        {{2018, 2026}, 2018, {2018}},
        {{2018, 2026, 2036}, 2026, {2018, 2026}},
        {{2018, 2036}, 2018, {2018}},
        {{2018, 2026, 2036, 2042}, 2036, {2018, 2026, 2036}},
        {{2018, 2026, 2036, 2054, 2059}, 2036, {2018, 2026, 2036}},
        {{2018, 2026, 2036, 2042, 2054, 2059}, 2036, {2018, 2026, 2036}},
        {{2018, 2036, 2050, 2054, 2059}, 2050, {2018, 2036, 2050}},
        {{2018, 2036, 2042, 2050}, 2036, {2018, 2036}},
        {{2018, 2036, 2042, 2050, 2054, 2059, 2077}, 2059, {2018, 2036, 2042, 2050, 2054, 2059}},
        // The running page is never recorded: Back from it leaves the names page too.
        {{2018, 2026, 2036, 2054, 2059, 2077, 2061}, 2059, {2018, 2026, 2036, 2054, 2059}},
        // At the first page Back shows that page again.
        {{2018}, 2018, {2018}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shown));
        PageHistory history = HistoryOf(c.shown);
        const int back = history.Back();
        EXPECT_EQ(back, c.back);
        // Back removes the page it returns, so the test records it again as the wizard does on
        // showing it; without this, every expected history would be one page short.
        history.Record(back);
        EXPECT_EQ(history.Pages(), c.left);
    }
    // An empty history gives 0 from Back and stays empty rather than failing.
    PageHistory empty;
    EXPECT_EQ(empty.Back(), 0);
    EXPECT_EQ(empty.Count(), 0);
}

// Twelve pages are recorded, but only the latest ten are kept, so 2018 and 2026 fall off the
// front.
TEST(WizardPagesRules, HistoryKeepsItsTenLatestPagesAndCutsOnRequest) {
    const Pages path = {2018, 2026, 2036, 2042, 2054, 2059, 2077, 2050, 2036, 2042, 2054, 2059};
    PageHistory history = HistoryOf(path);
    EXPECT_EQ(history.Count(), 10);
    EXPECT_EQ(history.Pages(), Pages(path.begin() + 2, path.end()));
    // The last page is 2059, so Back skips 2054 and 2042 to reach 2036.
    EXPECT_EQ(history.Back(), 2036);
    // Back all the way, each page recorded again as it is shown: the oldest page kept stays.
    for (int i = 0; i < 12; ++i) history.Record(history.Back());
    // The oldest kept page is path[2], 2036. Back at the first page returns that page, and
    // recording it restores it, so the rounds left over change nothing.
    EXPECT_EQ(history.Pages(), Pages{2036});

    // KeepFirst cuts the history to its first n entries. A later KeepFirst(3) on a one-entry
    // history does not grow it, and Clear empties it.
    PageHistory failedStart = HistoryOf({2018, 2026, 2036, 2054, 2059, 2077});
    failedStart.KeepFirst(1);
    EXPECT_EQ(failedStart.Pages(), Pages{2018});
    failedStart.KeepFirst(3);
    EXPECT_EQ(failedStart.Pages(), Pages{2018});
    failedStart.Clear();
    EXPECT_EQ(failedStart.Count(), 0);
}

// Applies ToggleOutput once per listed output in order, so an output listed twice ends up off. A
// nonzero profile is written straight into m_nSpedProfile after the toggles, and 0 leaves the
// field as toggling set it.
WizardChoices Toggled(std::initializer_list<WizardOutput> toggles, int profile = 0) {
    WizardChoices choices;
    for (WizardOutput output : toggles) ToggleOutput(choices, output);
    if (profile) choices.m_nSpedProfile = profile;
    return choices;
}

// Each row lists the toggles and the flag bytes and flag words they must produce. MFD RJ and
// TDM/CAT52 exclude each other: the one toggled last stays on and sets document flags 2 or 3.
// FileFlags joins the Sintegra flags with the SPED profile, for example 0x7F | 0x200 = 0x27F.
// AnyOutputChosen must hold exactly when one of the five output bytes is set.
TEST(WizardPagesRules, ChoicesSetTheFlagsOfTheirTable) {
    using O = WizardOutput;
    struct Case {
        const char* name;
        std::initializer_list<O> toggles;
        int profile;
        unsigned char sped, sintegra, mirrors, mfdRj, cat52;
        int memory, documents, sintegraFlags, fileFlags;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"Sintegra", {O::Sintegra}, 0, 0, 1, 0, 0, 0, 0, 0, 0x7F, 0x7F},
        {"mirrors", {O::Mirrors}, 0, 0, 0, 1, 0, 0, 0, 0xFFFF, 0, 0},
        {"MFD RJ", {O::MfdRj}, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0},
        {"TDM/CAT52", {O::Cat52}, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0},
        {"MFD RJ over TDM/CAT52", {O::Cat52, O::MfdRj}, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0},
        {"TDM/CAT52 over MFD RJ", {O::MfdRj, O::Cat52}, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0},
        {"TDM/CAT52 off again", {O::Cat52, O::Cat52}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"SPED profile A", {O::Sped}, 0x100, 1, 0, 0, 0, 0, 0, 0, 0, 0x100},
        {"SPED profile C alone", {O::Sped}, 0x300, 1, 0, 0, 0, 0, 0, 0, 0, 0x300},
        {"Sintegra and SPED profile B", {O::Sintegra, O::Sped}, 0x200, 1, 1, 0, 0, 0, 0, 0, 0x7F, 0x27F},
        {"everything", {O::Sped, O::Sintegra, O::Mirrors, O::MfdRj}, 0x100, 1, 1, 1, 1, 0, 2, 0xFFFF, 0x7F, 0x17F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is applied after the toggles, so rows with a SPED profile get it only if
        // SPED is on at that point.
        const WizardChoices choices = Toggled(c.toggles, c.profile);
        EXPECT_EQ(choices.m_bSped, c.sped);
        EXPECT_EQ(choices.m_bSintegra, c.sintegra);
        EXPECT_EQ(choices.m_bMirrors, c.mirrors);
        EXPECT_EQ(choices.m_bMfdRj, c.mfdRj);
        EXPECT_EQ(choices.m_bCat52, c.cat52);
        EXPECT_EQ(choices.m_nMemoryFlags, c.memory);
        EXPECT_EQ(choices.m_nDocumentFlags, c.documents);
        EXPECT_EQ(choices.m_nSintegraFlags, c.sintegraFlags);
        EXPECT_EQ(FileFlags(choices), c.fileFlags);
        EXPECT_EQ(AnyOutputChosen(choices), c.sped || c.sintegra || c.mirrors || c.mfdRj || c.cat52);
    }
    // Turning SPED off forgets its profile; clearing forgets everything.
    WizardChoices sped = Toggled({WizardOutput::Sped, WizardOutput::Mirrors}, 0x200);
    // SPED was on, so this toggle turns it off, which must reset the 0x200 profile.
    ToggleOutput(sped, WizardOutput::Sped);
    EXPECT_EQ(sped.m_nSpedProfile, 0);
    ClearOutputs(sped);
    EXPECT_FALSE(AnyOutputChosen(sped));
    EXPECT_EQ(sped.m_nDocumentFlags, 0);
}

// Only TDM/CAT52 needs the MF file, while every chosen output needs the MFD file, and with nothing
// chosen neither file is needed. SourceFilesChosen holds once each needed file has a name. The
// loop names the MFD file first and then the MF file, checking after each step, so the "nothing"
// row is true throughout.
TEST(WizardPagesRules, SourceFilesFollowTheOutputs) {
    using O = WizardOutput;
    struct Case {
        const char* name;
        std::initializer_list<O> toggles;
        bool mf, mfd;
    };
    const Case cases[] = {
        {"TDM/CAT52", {O::Cat52}, true, true},   {"MFD RJ", {O::MfdRj}, false, true},
        {"Sintegra", {O::Sintegra}, false, true}, {"SPED", {O::Sped}, false, true},
        {"mirrors", {O::Mirrors}, false, true},  {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardChoices choices = Toggled(c.toggles);
        EXPECT_EQ(NeedsMfFile(choices), c.mf);
        EXPECT_EQ(NeedsMfdFile(choices), c.mfd);
        EXPECT_EQ(SourceFilesChosen(choices), !c.mf && !c.mfd);
        CopyText(choices.m_szMfdFile, "Z:\\mfd.bin");
        EXPECT_EQ(SourceFilesChosen(choices), !c.mf);
        CopyText(choices.m_szMfFile, "Z:\\mf.bin");
        EXPECT_TRUE(SourceFilesChosen(choices));
    }
}

// AllChosenOutputsNamed looks only at outputs that are on, so naming Mirrors, which is off here,
// does not satisfy it. OutputName returns the name buffer of the given output, which lets CopyText
// write into that output's own member.
TEST(WizardPagesRules, NextWaitsForANameOfEveryChosenOutput) {
    using O = WizardOutput;
    WizardChoices choices = Toggled({O::Cat52, O::Sintegra});
    EXPECT_FALSE(AllChosenOutputsNamed(choices));
    CopyText(OutputName(choices, O::Sintegra), "Z:\\s.txt");
    EXPECT_FALSE(AllChosenOutputsNamed(choices)) << "the CAT52 file has no name yet";
    CopyText(OutputName(choices, O::Mirrors), "Z:\\e.txt");
    EXPECT_FALSE(AllChosenOutputsNamed(choices)) << "a name of an output not chosen counts for nothing";
    CopyText(OutputName(choices, O::Cat52), "Z:\\c.txt");
    EXPECT_TRUE(AllChosenOutputsNamed(choices));
    EXPECT_STREQ(choices.m_szCat52Name, "Z:\\c.txt");
    EXPECT_STREQ(choices.m_szSintegraName, "Z:\\s.txt");
    EXPECT_STREQ(choices.m_szMirrorName, "Z:\\e.txt");
    // ClearOutputNames empties all five name members, including those of outputs not chosen.
    ClearOutputNames(choices);
    for (const char* name : {choices.m_szCat52Name, choices.m_szSintegraName, choices.m_szMirrorName,
                             choices.m_szSpedName, choices.m_szMfdRjName})
        EXPECT_STREQ(name, "");

    // Each output gets a distinct text, so an output mapped to the wrong member shows up as a
    // mismatched string below.
    const struct {
        O output;
        const char* field;
    } fields[] = {{O::Sped, "sped"}, {O::Sintegra, "sintegra"}, {O::Mirrors, "mirror"}, {O::MfdRj, "mfdrj"},
                  {O::Cat52, "cat52"}};
    for (const auto& f : fields) CopyText(OutputName(choices, f.output), f.field);
    EXPECT_STREQ(choices.m_szSpedName, "sped");
    EXPECT_STREQ(choices.m_szSintegraName, "sintegra");
    EXPECT_STREQ(choices.m_szMirrorName, "mirror");
    EXPECT_STREQ(choices.m_szMfdRjName, "mfdrj");
    EXPECT_STREQ(choices.m_szCat52Name, "cat52");
}

// NavigationOn reports, for a page and the current choices, which buttons are shown and whether
// Next is enabled. The table uses choices with only Mirrors on and nothing named. Page 2061 shows
// no button at all, Exit included, while 2018 and 2072 show only Exit.
TEST(WizardPagesRules, NavigationButtonsOfEachPage) {
    struct Case {
        int page;
        bool back, next, nextEnabled, exit;
    };
    // The mirrors chosen, no file and no name yet.
    const WizardChoices mirrors = Toggled({WizardOutput::Mirrors});
    const Case cases[] = {
        {2018, false, false, false, true}, {2026, true, true, false, true},    {2036, true, true, true, true},
        {2042, true, false, false, true},  {2050, true, true, false, true},    {2054, true, false, false, true},
        {2059, true, true, true, true},    {2061, false, false, false, false}, {2072, false, false, false, true},
        {2077, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const NavigationButtons buttons = NavigationOn(c.page, mirrors);
        EXPECT_EQ(buttons.back, c.back);
        EXPECT_EQ(buttons.next, c.next);
        EXPECT_EQ(buttons.nextEnabled, c.nextEnabled);
        EXPECT_EQ(buttons.exit, c.exit);
    }
    // Next on the pages whose choices it waits for.
    WizardChoices found = mirrors;
    // On 2026 Next waits for a found port; setting m_foundPort as found enables it.
    found.m_foundPort = FoundPort{true, 38400, 3};
    EXPECT_TRUE(NavigationOn(2026, found).nextEnabled);
    // On 2036 Next waits for at least one output to be chosen.
    EXPECT_FALSE(NavigationOn(2036, WizardChoices{}).nextEnabled);
    WizardChoices cat52 = Toggled({WizardOutput::Cat52});
    EXPECT_TRUE(NavigationOn(2036, cat52).nextEnabled);
    CopyText(cat52.m_szMfdFile, "Z:\\mfd.bin");
    // On 2050 Next waits for every source file the outputs need, and TDM/CAT52 needs both, so the
    // MFD file alone is not enough.
    EXPECT_FALSE(NavigationOn(2050, cat52).nextEnabled);
    CopyText(cat52.m_szMfFile, "Z:\\mf.bin");
    EXPECT_TRUE(NavigationOn(2050, cat52).nextEnabled);
    // On 2077 Next waits until every chosen output has a name.
    EXPECT_FALSE(NavigationOn(2077, cat52).nextEnabled);
    CopyText(cat52.m_szCat52Name, "Z:\\c.txt");
    EXPECT_TRUE(NavigationOn(2077, cat52).nextEnabled);
}

// ".txt" is appended only when neither ".txt" nor ".TXT" appears anywhere in the path, directories
// included. So a mixed-case ".Txt" or a short ".tx" still gets the extension.
TEST(WizardPagesRules, TxtIsAppendedUnlessPresentAnywhere) {
    const struct {
        const char* chosen;
        const char* name;
    } cases[] = {
        {"C:\\saida\\Espelho", "C:\\saida\\Espelho.txt"},
        {"C:\\saida\\SPED.TXT", "C:\\saida\\SPED.TXT"},
        {"C:\\saida\\sped.txt", "C:\\saida\\sped.txt"},
        {"C:\\saida\\CAT52.Txt", "C:\\saida\\CAT52.Txt.txt"},
        {"C:\\a.txt\\Sintegra", "C:\\a.txt\\Sintegra"},
        {"C:\\b.TXT\\saida.dat", "C:\\b.TXT\\saida.dat"},
        {"C:\\saida\\x.tx", "C:\\saida\\x.tx.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithTextExtension(c.chosen), c.name) << c.chosen;
    // FitsPathField accepts 1024 characters and rejects 1025.
    EXPECT_TRUE(FitsPathField(std::string(1024, 'a')));
    EXPECT_FALSE(FitsPathField(std::string(1025, 'a')));
}

TEST(WizardPagesRules, RangeChecksOfTheDatePickers) {
    // DateText writes the day and month as two digits and the year as given, so a five-digit year
    // gives nine characters.
    EXPECT_EQ(DateText(5, 3, 2024), "05032024");
    EXPECT_EQ(DateText(31, 12, 1999), "31121999");
    EXPECT_EQ(DateText(1, 1, 10000), "010110000");
    // CheckDateRange reports an empty start first, even when the end is empty too, and then an
    // empty end. A date that is not eight digits, contains a non-digit, or is all zeros gives
    // BadDates, while a start later than its end passes.
    const struct {
        const char* start;
        const char* end;
        RangeProblem problem;
    } cases[] = {
        {"11032024", "14032024", RangeProblem::None},
        {"15032024", "11032024", RangeProblem::None},  // the order is not checked
        {"", "14032024", RangeProblem::NoStart},
        {"", "", RangeProblem::NoStart},
        {"11032024", "", RangeProblem::NoEnd},
        {"1103202", "14032024", RangeProblem::BadDates},
        {"11032024", "140320241", RangeProblem::BadDates},
        {"010110000", "14032024", RangeProblem::BadDates},
        {"00000000", "14032024", RangeProblem::BadDates},
        {"11032024", "00000000", RangeProblem::BadDates},
        {"11o32024", "14032024", RangeProblem::BadDates},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDateRange(c.start, c.end), c.problem) << c.start << " " << c.end;
}

// Page 2050 with Mirrors on and the MFD file named enables every button when idle. Passing true as
// the third argument keeps the three buttons shown but disables all of them.
TEST(WizardPagesRules, ADumpRunningHoldsTheNavigationButtons) {
    WizardChoices files = Toggled({WizardOutput::Mirrors});
    CopyText(files.m_szMfdFile, "Z:\\mfd.bin");
    const NavigationButtons idle = NavigationOn(2050, files);
    EXPECT_TRUE(idle.backEnabled && idle.nextEnabled && idle.exitEnabled);
    const NavigationButtons busy = NavigationOn(2050, files, true);
    EXPECT_TRUE(busy.back && busy.next && busy.exit) << "still shown";
    EXPECT_FALSE(busy.backEnabled || busy.nextEnabled || busy.exitEnabled);
}

TEST(WizardPagesRules, PortListsAndWhenAPortCanBeTested) {
    // Entry 0 of the port list is USB, followed by COM1 to COM8, and the speed list has four
    // entries.
    const std::vector<std::string> ports(std::begin(kWizardPortNames), std::end(kWizardPortNames));
    EXPECT_EQ(ports, (std::vector<std::string>{"USB", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    const std::vector<std::string> speeds(std::begin(kWizardSpeedNames), std::end(kWizardSpeedNames));
    EXPECT_EQ(speeds, (std::vector<std::string>{"9600", "19200", "38400", "115200"}));
    const struct {
        int index, speed;
    } entries[] = {{-1, 0}, {0, 9600}, {1, 19200}, {2, 38400}, {3, 115200}, {4, 0}};
    // SpeedOfEntry gives 0 for any index outside 0 to 3.
    for (const auto& e : entries) EXPECT_EQ(SpeedOfEntry(e.index), e.speed) << e.index;
    const struct {
        int speed, entry;
    } speedEntries[] = {{9600, 0}, {19200, 1}, {38400, 2}, {115200, 3}, {57600, -1}, {1920, -1}, {0, -1}};
    // EntryOfSpeed gives -1 for any speed missing from the list, even a real rate such as 57600.
    for (const auto& e : speedEntries) EXPECT_EQ(EntryOfSpeed(e.speed), e.entry) << e.speed;
    const struct {
        int port, entry;
    } portEntries[] = {{0, 0}, {1, 1}, {8, 8}, {9, -1}, {-1, -1}};
    // EntryOfPort maps port n to entry n for 0 to 8, and to -1 otherwise.
    for (const auto& e : portEntries) EXPECT_EQ(EntryOfPort(e.port), e.entry) << e.port;
    const struct {
        int port, speed;
        bool testable;
    } tests[] = {{0, 0, true}, {0, 9600, true}, {8, 115200, true}, {8, 0, false}, {-1, 9600, false}, {9, 9600, false}};
    // A port is testable only inside 0 to 8 and with a speed, except port 0, which is testable
    // with speed 0.
    for (const auto& t : tests) EXPECT_EQ(CanTestPort(t.port, t.speed), t.testable) << t.port << " " << t.speed;
}

// Only the exact uppercase marker within the given length counts; lowercase text, a shortened
// marker or an empty buffer do not.
TEST(WizardPagesRules, RealProgressOnlyWithTheMarkerInsideTheBuffer) {
    const struct {
        const char* text;
        bool real;
    } cases[] = {{"TIREL ZQRVX-1 FAB:1", true}, {"ZQRVX", true}, {"TIREL TR-1 FAB:1", false}, {"ZQRV", false},
                 {"zqrvx", false}, {"", false}};
    for (const auto& c : cases) {
        // The buffer is zero-filled, so each text ends well inside its 116 bytes.
        char buffer[116] = {};
        CopyText(buffer, c.text);
        EXPECT_EQ(ReportsRealProgress(buffer, sizeof(buffer)), c.real) << c.text;
    }
    // A text that fills its buffer is read within it: the marker cut by the end does not count.
    char full[8];
    // The eight bytes carry no terminator, so the search must stop at the length passed. With 8
    // the marker ends on the last byte; with 7 its final letter lies outside.
    std::memcpy(full, "abcZQRVX", 8);
    EXPECT_TRUE(ReportsRealProgress(full, sizeof(full)));
    EXPECT_FALSE(ReportsRealProgress(full, 7));
}

}  // namespace
