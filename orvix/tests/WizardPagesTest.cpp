// The step-by-step wizard driven as a user drives it: its pages, Next and
// Back, the choices and what they become, the names, the parameter dialogs,
// the layout of every page, and the wizard at the program's start.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BoundedText.h"
#include "COrvix_WizardDlg.h"
#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ProgramDriver.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "WizardTestSupport.h"
#include "winui/WindowQuery.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using orvixtest::SetDate;
using Pages = std::vector<int>;

namespace {

const char* const kWizard = orvixtest::kWizardCaption;
const int kPageIds[] = {2018, 2026, 2036, 2042, 2045, 2050, 2054, 2059, 2061, 2072, 2077};
const UINT kSaveFlags = 0x80E;
const UINT kOpenFlags = 0x100E;

// The one page whose group box is visible.
int VisiblePage(DialogHandle& d) {
    int shown = 0;
    for (int page : kPageIds) {
        if (!::IsWindowVisible(d.Item(page))) continue;
        EXPECT_EQ(shown, 0) << "pages " << shown << " and " << page << " shown together";
        shown = page;
    }
    return shown;
}

bool Shown(DialogHandle& d, int id) { return d.IsVisible(id) && d.IsEnabled(id); }
bool Hidden(DialogHandle& d, int id) { return !d.IsVisible(id) && !d.IsEnabled(id); }

// Enter as the user presses it: to the control with the focus, else to the dialog.
void PressEnter(DialogHandle& d) {
    d.Activate();
    HWND focus = ::GetFocus();
    ::PostMessageA(focus ? focus : d.Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    winui::test::PumpMessages(100);
}

class WizardPages : public testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryA(sizeof(startFolder_), startFolder_);
        CopyText(g_szDataFolder, data_.Path());
        // The port page looks for the printer: the simulated one, on USB.
        ASSERT_TRUE(LoadPrinterDll());
    }
    void TearDown() override {
        // A reading a test started ends before the next test.
        printer_.Sim().ClearSwitches();
        EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
        ::SetCurrentDirectoryA(startFolder_);
    }

    // Runs the wizard with `act` on its first showing, then closes it if still open.
    static void Run(const std::function<void(COrvix_WizardDlg&, DialogHandle&)>& act) {
        COrvix_WizardDlg wizard;
        UiScript script;
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            act(wizard, d);
            if (::IsWindow(d.Hwnd())) d.Close();
        });
        wizard.DoModal();
    }

    std::string Out(const char* name) const { return output_.File(name); }

    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder data_{"wizard-data"};
    orvixtest::TempFolder output_{"wizard-out"};
    char startFolder_[MAX_PATH] = {};
};

TEST_F(WizardPages, OpensOnTheSourcePageWithOnlyExit) {
    COrvix_WizardDlg wizard;
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        EXPECT_EQ(VisiblePage(d), 2018);
        EXPECT_EQ(wizard.History(), Pages{2018});
        EXPECT_EQ(d.Text(2000), "Assistente para extração de dados");
        EXPECT_EQ(d.Text(2018), "Selecione a oridem dos dados");
        EXPECT_EQ(d.Text(2037), "Extrair dados de uma impressora (ECF)");
        EXPECT_EQ(d.Text(2038), "Extrair dados de arquivos em disco");
        EXPECT_TRUE(Hidden(d, 2002));
        EXPECT_TRUE(Hidden(d, 2001));
        EXPECT_TRUE(Shown(d, 2023));
        EXPECT_EQ(d.Text(2002), "<< Voltar");
        EXPECT_EQ(d.Text(2001), "Avançar >>");
        EXPECT_EQ(d.Text(2023), "Sair do passo-a-passo");
        EXPECT_EQ(::SendMessageA(d.Hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(2001, DC_HASDEFID));
        EXPECT_EQ(::SendMessageA(d.Hwnd(), WM_GETICON, ICON_BIG, 0) != 0, true);
        d.Click(2023);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

// One way through the wizard to the names page, and back again to the start.
struct Flow {
    const char* name;
    bool fromFiles;
    std::vector<int> outputs;  // buttons pressed on the outputs page
    int profile;               // SPED profile button, 0 for none
    Pages seen;                // the pages shown, one per click, up to the names page
    Pages history;             // the history on the names page
    Pages backs;               // the pages Back shows from there, one per click
};

TEST_F(WizardPages, EveryPageFlowOfTheTablesThereAndBack) {
    const Flow flows[] = {
        {"printer, Sintegra", false, {IDC_WIZARD_SINTEGRA}, 0,
         {2018, 2036, 2059, 2077}, {2018, 2026, 2036, 2054, 2059, 2077}, {2059, 2036, 2026, 2018}},
        {"printer, SPED profile C", false, {IDC_WIZARD_SPED}, IDC_WIZARD_SPED_C,
         {2018, 2036, 2042, 2059, 2077}, {2018, 2026, 2036, 2042, 2054, 2059, 2077}, {2059, 2036, 2026, 2018}},
        {"files, mirrors", true, {IDC_WIZARD_MIRRORS}, 0,
         {2018, 2036, 2050, 2059, 2077}, {2018, 2036, 2050, 2054, 2059, 2077}, {2059, 2050, 2036, 2018}},
        {"files, TDM/CAT52 and SPED profile A", true, {IDC_WIZARD_CAT52, IDC_WIZARD_SPED}, IDC_WIZARD_SPED_A,
         {2018, 2036, 2042, 2050, 2059, 2077}, {2018, 2036, 2042, 2050, 2054, 2059, 2077}, {2059, 2050, 2036, 2018}},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        ScriptedFileDialogs choosers;
        if (flow.fromFiles) choosers.Choose(Out("fita.mfd"));
        if (flow.outputs.front() == IDC_WIZARD_CAT52) choosers.Choose(Out("memoria.mf"));
        Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
            Pages seen = {VisiblePage(d)};
            auto click = [&](int id) {
                d.Click(id);
                seen.push_back(VisiblePage(d));
            };
            // Reading from the printer, the port page finds it and moves on by itself.
            click(flow.fromFiles ? IDC_WIZARD_FROM_FILES : IDC_WIZARD_FROM_PRINTER);
            for (int output : flow.outputs) d.Click(output);
            click(IDC_WIZARD_NEXT);
            if (flow.profile) click(flow.profile);
            if (flow.fromFiles) {
                d.Click(IDC_WIZARD_BROWSE_MFD);
                if (d.IsVisible(IDC_WIZARD_BROWSE_MF)) d.Click(IDC_WIZARD_BROWSE_MF);
                click(IDC_WIZARD_NEXT);
            }
            EXPECT_EQ(d.Text(2067), "Data Inicial:");
            EXPECT_EQ(d.Text(2068), "Data Final:");
            EXPECT_EQ(wizard.m_nRangeType, 0);
            click(IDC_WIZARD_NEXT);
            EXPECT_EQ(seen, flow.seen);
            EXPECT_EQ(wizard.History(), flow.history);

            Pages backs;
            for (size_t i = 0; i < flow.backs.size(); ++i) {
                d.Click(IDC_WIZARD_BACK);
                backs.push_back(VisiblePage(d));
            }
            EXPECT_EQ(backs, flow.backs);
            EXPECT_EQ(wizard.History(), Pages{2018});
            EXPECT_TRUE(Hidden(d, IDC_WIZARD_BACK));
        });
    }
}

TEST_F(WizardPages, OutputsSetTheirFlagsMarksAndNext) {
    struct Step {
        int click;
        std::vector<int> marks;  // the check marks shown afterwards
        bool next;
        int memory, documents, fileFlags;
    };
    const Step steps[] = {
        {0, {}, false, 0, 0, 0},
        {IDC_WIZARD_SINTEGRA, {2073}, true, 0, 0, 0x7F},
        {IDC_WIZARD_SINTEGRA, {}, false, 0, 0, 0},
        {IDC_WIZARD_CAT52, {2093}, true, 3, 0, 0},
        {IDC_WIZARD_MFD_RJ, {2075}, true, 2, 0, 0},
        {IDC_WIZARD_CAT52, {2093}, true, 3, 0, 0},
        {IDC_WIZARD_MIRRORS, {2074, 2093}, true, 3, 0xFFFF, 0},
        {IDC_WIZARD_SPED, {2074, 2093, 2100}, true, 3, 0xFFFF, 0},
        {IDC_WIZARD_CAT52, {2074, 2100}, true, 0, 0xFFFF, 0},
        {IDC_WIZARD_MIRRORS, {2100}, true, 0, 0, 0},
        {IDC_WIZARD_SPED, {}, false, 0, 0, 0},
    };
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_FILES);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.click);
            if (step.click) d.Click(step.click);
            std::vector<int> marks;
            for (int mark : {2073, 2074, 2075, 2093, 2100})
                if (d.IsVisible(mark)) marks.push_back(mark);
            EXPECT_EQ(marks, step.marks);
            EXPECT_TRUE(d.IsVisible(IDC_WIZARD_NEXT));
            EXPECT_EQ(d.IsEnabled(IDC_WIZARD_NEXT), step.next);
            EXPECT_EQ(wizard.m_nMemoryFlags, step.memory);
            EXPECT_EQ(wizard.m_nDocumentFlags, step.documents);
            EXPECT_EQ(wizard.m_nSintegraFlags | wizard.m_nSpedProfile, step.fileFlags);
        }
        // Shown again, the page starts with nothing chosen.
        d.Click(IDC_WIZARD_SINTEGRA);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_EQ(VisiblePage(d), 2050);
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(VisiblePage(d), 2036);
        EXPECT_FALSE(d.IsVisible(2073));
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        EXPECT_EQ(wizard.m_nSintegraFlags, 0);
    });
}

TEST_F(WizardPages, EnterOnTheSpedPageDoesNothingWithoutAProfile) {
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        d.Click(IDC_WIZARD_SPED);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(VisiblePage(d), 2042);
        EXPECT_TRUE(Hidden(d, IDC_WIZARD_NEXT));
        EXPECT_TRUE(Shown(d, IDC_WIZARD_BACK));
        PressEnter(d);
        EXPECT_EQ(VisiblePage(d), 2042);
        EXPECT_EQ(wizard.m_nSpedProfile, 0);
        d.Click(IDC_WIZARD_SPED_B);
        EXPECT_EQ(VisiblePage(d), 2059);
        EXPECT_EQ(wizard.m_nSpedProfile, 0x200);
        // Back skips the profile page; the outputs start afresh.
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(VisiblePage(d), 2036);
        EXPECT_EQ(wizard.m_nSpedProfile, 0);
        EXPECT_FALSE(d.IsVisible(2100));
    });
}

TEST_F(WizardPages, SourceFilesPageAsksForTheFilesTheOutputsNeed) {
    struct Case {
        const char* name;
        std::vector<int> outputs;
        bool mfRow, mfdRow;
    };
    const Case cases[] = {
        {"TDM/CAT52", {IDC_WIZARD_CAT52}, true, true},
        {"MFD RJ", {IDC_WIZARD_MFD_RJ}, false, true},
        {"Sintegra", {IDC_WIZARD_SINTEGRA}, false, true},
        {"mirrors", {IDC_WIZARD_MIRRORS}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](COrvix_WizardDlg&, DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_FILES);
            for (int output : c.outputs) d.Click(output);
            d.Click(IDC_WIZARD_NEXT);
            ASSERT_EQ(VisiblePage(d), 2050);
            for (int id : {2065, 2057, 2058}) EXPECT_EQ(d.IsVisible(id), c.mfRow) << id;
            for (int id : {2066, 2055, 2056}) EXPECT_EQ(d.IsVisible(id), c.mfdRow) << id;
            EXPECT_FALSE(d.IsVisible(2094));
            EXPECT_FALSE(d.IsVisible(1165));
            EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        });
    }

    // Both files for TDM/CAT52, in either order; a cancelled chooser changes nothing.
    for (bool mfFirst : {true, false}) {
        SCOPED_TRACE(mfFirst ? "MF first" : "MFD first");
        ScriptedFileDialogs choosers;
        choosers.Cancel().Choose(Out(mfFirst ? "memoria.mf" : "fita.mfd")).Choose(Out(mfFirst ? "fita.mfd" : "memoria.mf"));
        Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_FILES);
            d.Click(IDC_WIZARD_CAT52);
            d.Click(IDC_WIZARD_NEXT);
            const int first = mfFirst ? IDC_WIZARD_BROWSE_MF : IDC_WIZARD_BROWSE_MFD;
            const int second = mfFirst ? IDC_WIZARD_BROWSE_MFD : IDC_WIZARD_BROWSE_MF;
            d.Click(first);
            EXPECT_EQ(d.Text(mfFirst ? 2057 : 2055), "");
            d.Click(first);
            EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
            d.Click(second);
            EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
            EXPECT_EQ(d.Text(2057), Out("memoria.mf"));
            EXPECT_EQ(d.Text(2055), Out("fita.mfd"));
            EXPECT_EQ(wizard.m_szMfFile, Out("memoria.mf"));
            EXPECT_EQ(wizard.m_szMfdFile, Out("fita.mfd"));
            // Shown again, the page asks for its files afresh.
            d.Click(IDC_WIZARD_NEXT);
            d.Click(IDC_WIZARD_BACK);
            ASSERT_EQ(VisiblePage(d), 2050);
            EXPECT_EQ(d.Text(2057), "");
            EXPECT_EQ(d.Text(2055), "");
            EXPECT_STREQ(wizard.m_szMfFile, "");
            EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        });
        const auto requests = choosers.Requests();
        ASSERT_EQ(requests.size(), 3u);
        for (const auto& request : requests) {
            EXPECT_TRUE(request.open);
            EXPECT_EQ(request.defaultExt, "*.bin");
            EXPECT_EQ(request.initialName, "");
            EXPECT_EQ(request.flags, kOpenFlags);
        }
        const char* mfFilter = "Arquivo Binário da MF (*.bin, *.mf)|*.bin; *.mf||";
        const char* mfdFilter = "Arquivo Binário da MFD (*.bin, *.mfd)|*.bin; *.mfd||";
        EXPECT_EQ(requests[0].filter, mfFirst ? mfFilter : mfdFilter);
        EXPECT_EQ(requests[2].filter, mfFirst ? mfdFilter : mfFilter);
    }
}

// Goes from the start to the names page with these outputs, reading from the printer.
void ToNamesPage(DialogHandle& d, const std::vector<int>& outputs, int profile = IDC_WIZARD_SPED_A) {
    d.Click(IDC_WIZARD_FROM_PRINTER);
    for (int output : outputs) d.Click(output);
    d.Click(IDC_WIZARD_NEXT);
    if (VisiblePage(d) == 2042) d.Click(profile);
    d.Click(IDC_WIZARD_NEXT);
    ASSERT_EQ(VisiblePage(d), 2077);
}

TEST_F(WizardPages, NamesGetTxtAndNextWaitsForEveryChosenOutput) {
    struct Row {
        int saveAs, edit;
        const char* chosen;
        const char* name;
        const char* initialName;
        const char* filter;
    };
    const Row rows[] = {
        {2104, 2102, "C:\\saida\\SPED.TXT", "C:\\saida\\SPED.TXT", "SPED.txt", "SPED(*.txt)|*.txt||"},
        {2085, 2084, "C:\\saida\\Sintegra", "C:\\saida\\Sintegra.txt", "Sintegra.txt", "Sintegra(*.txt)|*.txt||"},
        {2083, 2081, "C:\\saida\\Espelho.Txt", "C:\\saida\\Espelho.Txt.txt", "Espelho", "Espelho(*.txt)|*.txt||"},
        {2098, 2097, "C:\\a.txt\\Arquivo_MFD", "C:\\a.txt\\Arquivo_MFD", "Arquivo_MFD", "Arquivo_MFD(*.txt)|*.txt||"},
        {2079, 2078, "C:\\saida\\CAT52", "C:\\saida\\CAT52.txt", "CAT52", "CAT52(*.txt)|*.txt||"},
    };
    ScriptedFileDialogs choosers;
    for (const Row& row : rows) choosers.Choose(row.chosen);
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        ToNamesPage(d, {IDC_WIZARD_SPED, IDC_WIZARD_SINTEGRA, IDC_WIZARD_MIRRORS, IDC_WIZARD_MFD_RJ});
        // Every row is there; the rows of outputs not chosen cannot be used.
        for (int id : {2080, 2078, 2079}) EXPECT_TRUE(d.IsVisible(id) && !d.IsEnabled(id)) << id;
        for (int id : {2105, 2102, 2104, 2086, 2084, 2085, 2082, 2081, 2083, 2099, 2097, 2098})
            EXPECT_TRUE(Shown(d, id)) << id;
        for (size_t i = 0; i + 1 < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].chosen);
            EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
            d.Click(rows[i].saveAs);
            EXPECT_EQ(d.Text(rows[i].edit), rows[i].name);
        }
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
        EXPECT_STREQ(wizard.m_szSpedName, "C:\\saida\\SPED.TXT");
        EXPECT_STREQ(wizard.m_szSintegraName, "C:\\saida\\Sintegra.txt");
        EXPECT_STREQ(wizard.m_szMirrorName, "C:\\saida\\Espelho.Txt.txt");
        EXPECT_STREQ(wizard.m_szMfdRjName, "C:\\a.txt\\Arquivo_MFD");
        // Back and forward again: the names are asked afresh.
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_EQ(d.Text(2102), "");
        EXPECT_STREQ(wizard.m_szSpedName, "");
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
    });
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        ToNamesPage(d, {IDC_WIZARD_CAT52});
        d.Click(2079);
        EXPECT_EQ(d.Text(2078), "C:\\saida\\CAT52.txt");
        EXPECT_STREQ(wizard.m_szCat52Name, "C:\\saida\\CAT52.txt");
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
    });
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), std::size(rows));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i].open);
        EXPECT_EQ(requests[i].defaultExt, "");
        EXPECT_EQ(requests[i].initialName, rows[i].initialName);
        EXPECT_EQ(requests[i].filter, rows[i].filter);
        EXPECT_EQ(requests[i].flags, kSaveFlags);
    }
}

TEST_F(WizardPages, NextStaysOffUntilTheCat52NameIsChosenToo) {
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Sintegra.txt")).Choose(Out("CAT52.txt"));
    Run([&](COrvix_WizardDlg&, DialogHandle& d) {
        ToNamesPage(d, {IDC_WIZARD_CAT52, IDC_WIZARD_SINTEGRA});
        d.Click(2085);
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT)) << "the CAT52 output would keep its temporary name";
        d.Click(2079);
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
    });
}

TEST_F(WizardPages, TooLongAPathIsRefusedAndChangesNothing) {
    const std::string longPath = "C:\\" + std::string(1030, 'x');
    ScriptedFileDialogs choosers;
    choosers.Choose(longPath).Choose(longPath);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        ToNamesPage(d, {IDC_WIZARD_MIRRORS});
        d.Click(2083);
        EXPECT_EQ(d.Text(2081), "");
        EXPECT_STREQ(wizard.m_szMirrorName, "");
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_FROM_FILES);
        d.Click(IDC_WIZARD_MIRRORS);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_BROWSE_MFD);
        EXPECT_EQ(d.Text(2055), "");
        EXPECT_STREQ(wizard.m_szMfdFile, "");
    });
    ASSERT_EQ(boxes.Count(), 2u);
    for (const auto& box : boxes.Calls()) {
        EXPECT_EQ(box.text, "O caminho escolhido tem mais de 1024 caracteres. Escolha um caminho mais curto.");
        EXPECT_EQ(box.caption, "Orvix Wizard");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

TEST_F(WizardPages, EveryEditIsLimitedToItsBuffer) {
    Run([&](COrvix_WizardDlg&, DialogHandle& d) {
        for (int edit : {2081, 2078, 2084, 2102, 2097, 2055, 2057})
            EXPECT_EQ(::SendMessageA(d.Item(edit), EM_GETLIMITTEXT, 0, 0), 1024) << edit;
    });
}

TEST_F(WizardPages, ParameterDialogsComeInTurnAndTheChoicesBecomeTheJob) {
    const SintegraParams sintegra = orvixtest::SampleSintegraParams();
    const SpedParams sped = orvixtest::SampleSpedParams();
    orvixtest::WriteParamFiles(data_);

    ExtractionJob& job = g_ExtractionJob;
    std::memset(&job.sintegraParams, 0, sizeof(job.sintegraParams));
    std::memset(&job.spedParams, 0, sizeof(job.spedParams));
    job.nFileFlags = job.nMemoryFlags = job.nDocumentFlags = -1;
    job.nRangeType = -1;
    job.bDone = 1;

    ScriptedFileDialogs choosers;
    choosers.Choose(Out("SPED.txt")).Choose(Out("Sintegra.txt")).Choose(Out("Espelho.txt")).Choose(Out("CAT52.txt"));
    ScriptedMessageBoxes boxes;
    COrvix_WizardDlg wizard;
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        for (int output : {IDC_WIZARD_SPED, IDC_WIZARD_SINTEGRA, IDC_WIZARD_MIRRORS, IDC_WIZARD_CAT52}) d.Click(output);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_SPED_B);
        // A start after the end is accepted as it is.
        SetDate(d, IDC_WIZARD_START_DATE, 15, 3, 2024);
        SetDate(d, IDC_WIZARD_END_DATE, 11, 3, 2024);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(VisiblePage(d), 2077);
        EXPECT_STREQ(wizard.m_szStart, "15032024");
        EXPECT_STREQ(wizard.m_szEnd, "11032024");
        for (int saveAs : {2104, 2085, 2083, 2079}) d.Click(saveAs);
        // The reading does not start: the printer no longer answers.
        printer_.Sim().Set("printer", "connected", "0");
        d.Click(IDC_WIZARD_NEXT);
    });
    // Cancelled, the Sintegra data stops everything: no SPED data, no job.
    script.OnWindow("Configura Dados Sintegra", [&](DialogHandle& d) {
        char folder[MAX_PATH] = {};
        ::GetCurrentDirectoryA(sizeof(folder), folder);
        EXPECT_EQ(std::string(folder), data_.Path()) << "the parameter files lie in the data folder";
        d.Close();
    });
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        EXPECT_EQ(VisiblePage(d), 2077);
        EXPECT_EQ(job.nFileFlags, -1);
        EXPECT_EQ(job.sintegraParams.szRazaoSocial[0], '\0');
        d.Click(IDC_WIZARD_NEXT);
    });
    script.OnWindow("Configura Dados Sintegra", [](DialogHandle& d) { d.Click(IDC_PARAM_CONTINUAR); });
    script.OnWindow("Configura Dados SPED", [](DialogHandle& d) { d.Click(IDC_PARAM_CONTINUAR); });
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        EXPECT_EQ(job.nMemoryFlags, 3);
        EXPECT_EQ(job.nDocumentFlags, 0xFFFF);
        EXPECT_EQ(job.nFileFlags, 0x27F);
        EXPECT_EQ(job.nRangeType, 0);
        EXPECT_EQ(job.bFromFiles, 0);
        EXPECT_STREQ(job.szStart, "15032024");
        EXPECT_STREQ(job.szEnd, "11032024");
        EXPECT_EQ(std::string(job.szOutputPrefix), data_.Path() + "\\TempDocs___");
        EXPECT_EQ(std::memcmp(&job.sintegraParams, &sintegra, sizeof(sintegra)), 0);
        EXPECT_EQ(std::memcmp(&job.spedParams, &sped, sizeof(sped)), 0);
        EXPECT_EQ(job.bDone, 1) << "nothing runs";
        d.Close();
    });
    boxes.Answer(IDOK);
    wizard.DoModal();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.");
}

TEST_F(WizardPages, FilesAsTheSourceGoToTheJob) {
    ExtractionJob& job = g_ExtractionJob;
    job.bFromFiles = 0;
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("fita.mfd")).Choose(Out("MFD.txt"));
    // The reading itself fails: the job is what this test looks at.
    printer_.Sim().Set("TIREL_Obter_Dados_Arquivos_MF_MFD", "result", "8");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](COrvix_WizardDlg&, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_FILES);
        d.Click(IDC_WIZARD_CAT52);
        d.Click(IDC_WIZARD_MFD_RJ);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_BROWSE_MFD);
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_BROWSE_MF));
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(2098);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_TRUE(orvixtest::PumpUntil([&] { return d.IsVisible(2059); }));
    });
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro de leitura, verifique o range de leitura e o arquivo Binário!");
    EXPECT_EQ(job.bFromFiles, 1);
    EXPECT_EQ(job.nMemoryFlags, 2);
    EXPECT_EQ(job.nDocumentFlags, 0);
    EXPECT_EQ(job.nFileFlags, 0);
    EXPECT_EQ(std::string(job.szMfdFile), Out("fita.mfd"));
    EXPECT_EQ(std::string(job.szMfFile), "") << "no MF file is needed for the MFD RJ file";
}

TEST_F(WizardPages, FailedStartShowsThePortPageWithOnlyTheSourceToGoBackTo) {
    CopyText(g_szDataFolder, "??");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        ToNamesPage(d, {IDC_WIZARD_MIRRORS});
        d.Click(2083);
        // The port page looks for the printer again, and now finds none: it stays.
        printer_.Sim().Set("printer", "connected", "0");
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, orvixtest::kNoDataFolderText);
        EXPECT_EQ(boxes.Last().caption, "Erro de permissão de escrita");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(VisiblePage(d), 2026);
        EXPECT_EQ(wizard.History(), (Pages{2018, 2026}));
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(VisiblePage(d), 2018);
        EXPECT_EQ(wizard.History(), Pages{2018});
    });
}

TEST_F(WizardPages, NextOnThePortPageWithFilesAsTheSourceGoesBackToTheStart) {
    CopyText(g_szDataFolder, "??");
    ScriptedFileDialogs choosers;
    // The fiscal-memory dump asked for by the port page is not wanted: its chooser is cancelled.
    choosers.Choose(Out("fita.mfd")).Choose(Out("Espelho.txt")).Cancel();
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_FILES);
        d.Click(IDC_WIZARD_MIRRORS);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_BROWSE_MFD);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(2083);
        // With no printer the port page stays, and Next waits for a port that answers.
        printer_.Sim().Set("printer", "connected", "0");
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(VisiblePage(d), 2026);
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        printer_.Sim().ClearSwitches();
        d.SelectComboText(IDC_WIZARD_PORT, "USB");
        d.Click(IDC_WIZARD_TEST_PORT);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_EQ(VisiblePage(d), 2018);
        EXPECT_EQ(wizard.History(), Pages{2018});
        // The files chosen stay for the fiscal-memory dump asked for.
        d.Click(IDC_WIZARD_FROM_FILES);
        d.Click(IDC_WIZARD_MIRRORS);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(VisiblePage(d), 2050);
        EXPECT_EQ(d.Text(2055), Out("fita.mfd"));
    });
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(WizardPages, NovaLeituraStartsAgainFromTheSourceWithAnEmptyHistory) {
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;  // none on the way of a good reading
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        d.Click(IDC_WIZARD_MIRRORS);
        d.Click(IDC_WIZARD_NEXT);
        orvixtest::SetDate(d, IDC_WIZARD_START_DATE, 11, 3, 2024);
        orvixtest::SetDate(d, IDC_WIZARD_END_DATE, 14, 3, 2024);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(2083);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_TRUE(winui::test::PumpUntil([&] { return VisiblePage(d) == 2072; }));
        EXPECT_TRUE(Shown(d, IDC_WIZARD_NEW_READING));
        EXPECT_EQ(d.Text(IDC_WIZARD_NEW_READING), "Nova Leitura");

        d.Click(IDC_WIZARD_NEW_READING);
        EXPECT_EQ(VisiblePage(d), 2018);
        EXPECT_EQ(wizard.History(), Pages{2018});
        EXPECT_TRUE(Hidden(d, IDC_WIZARD_BACK));
        EXPECT_TRUE(Hidden(d, IDC_WIZARD_NEXT));
        EXPECT_TRUE(Shown(d, IDC_WIZARD_EXIT));
        // The port page looks for the printer afresh and moves on; Back goes to it, then to the source.
        d.Click(IDC_WIZARD_FROM_PRINTER);
        EXPECT_EQ(VisiblePage(d), 2036);
        EXPECT_EQ(wizard.History(), (Pages{2018, 2026, 2036}));
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_MIRRORS_MARK)) << "the choices start empty";
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(VisiblePage(d), 2026);
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(VisiblePage(d), 2018);
        EXPECT_EQ(wizard.History(), Pages{2018});
    });
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 3u) << "detected at each showing from the source";
}

TEST_F(WizardPages, HistoryStaysInItsPlacesOverManyRoundTrips) {
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        for (int round = 0; round < 15; ++round) {
            d.Click(IDC_WIZARD_SPED);
            d.Click(IDC_WIZARD_NEXT);
            d.Click(IDC_WIZARD_SPED_C);
            d.Click(IDC_WIZARD_NEXT);
            d.Click(IDC_WIZARD_BACK);
            d.Click(IDC_WIZARD_BACK);
        }
        EXPECT_EQ(VisiblePage(d), 2036);
        EXPECT_EQ(wizard.History(), (Pages{2018, 2026, 2036}));
    });
}

// What a control shows must fit in it with the font the dialog got.
void ExpectTextFits(HWND control, const std::string& where) {
    EXPECT_TRUE(winui::test::TextFits(control)) << where << " \"" << winui::WindowText(control) << "\"";
}

RECT ScreenRect(HWND control) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    return rect;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(WizardPages, EveryPageReadsWellWithTheDialogFont) {
    // No printer: the port page stays as it is shown.
    printer_.Sim().Set("printer", "connected", "0");
    Run([&](COrvix_WizardDlg& wizard, DialogHandle& d) {
        RECT client;
        ::GetClientRect(d.Hwnd(), &client);
        ::MapWindowPoints(d.Hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        const RECT exit = ScreenRect(d.Item(2023));
        EXPECT_TRUE(Inside(exit, client)) << "the navigation buttons lie in the window";
        for (int id : {2000, 2001, 2002, 2023}) ExpectTextFits(d.Item(id), "dialog");
        for (const WizardPage& page : kWizardPages) {
            if (page.id == 2045 || page.id == 2054) continue;  // never shown
            SCOPED_TRACE(page.id);
            // Every control shown, whatever the choices: the page as it can look at most.
            wizard.ShowPage(page.id);
            wizard.ShowPageControls(page.id, SW_SHOW);
            const RECT box = ScreenRect(d.Item(page.id));
            EXPECT_TRUE(Inside(box, client));
            EXPECT_LE(box.bottom, exit.top) << "the page ends above the navigation buttons";
            ExpectTextFits(d.Item(page.id), std::to_string(page.id));
            std::vector<RECT> taken;
            for (int id : page.controls) {
                HWND control = d.Item(id);
                const RECT rect = ScreenRect(control);
                EXPECT_TRUE(Inside(rect, box)) << id << " lies outside its page";
                ExpectTextFits(control, std::to_string(id));
                // The gears stand in the place of the arrow: they are never shown together.
                if (id == 2140) continue;
                for (const RECT& other : taken) {
                    RECT common;
                    EXPECT_FALSE(::IntersectRect(&common, &rect, &other)) << id << " covers another control";
                }
                taken.push_back(rect);
            }
        }
    });
}

// The program shows the wizard when it starts and again for command 237.
TEST_F(WizardPages, ProgramOpensTheWizardAtStartAndOnItsCommand) {
    orvixtest::SimulatedPrinter printer;
    testsupport::Program program("orvix.exe");
    HWND frame = program.WaitForWindow("Orvix");
    ASSERT_NE(frame, nullptr);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "at start" : "command 237");
        if (opening == 1) ::PostMessageA(frame, WM_COMMAND, 237, 0);
        HWND wizard = program.WaitForWindow(kWizard);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(::GetWindow(wizard, GW_OWNER), frame);
        EXPECT_FALSE(::IsWindowEnabled(frame)) << "the wizard is modal";
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wizard, 2018)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wizard, 2037)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wizard, 2002)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wizard, 2001)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wizard, 2023)));
        testsupport::PressButton(wizard, 2023);
        for (int wait = 0; wait < 400 && ::IsWindow(wizard); ++wait) ::Sleep(50);
        EXPECT_FALSE(::IsWindow(wizard));
        for (int wait = 0; wait < 400 && !::IsWindowEnabled(frame); ++wait) ::Sleep(50);
        EXPECT_TRUE(::IsWindowEnabled(frame));
    }
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace
