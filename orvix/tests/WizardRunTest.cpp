// The step-by-step wizard's runs over the simulated printer, opened as the
// program opens it at start (the frame's command 237) and driven as a user
// drives it: the port page, the reading and its outputs, the results page and
// its viewers, cancel and close, and the fiscal-memory dump of the files page.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BinaryDumpJob.h"
#include "BoundedText.h"
#include "COrvix_WizardDlg.h"
#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "FiscalParams.h"
#include "FrameOnPrinterData.h"
#include "PrinterDll.h"
#include "ProgramDriver.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "WizardTestSupport.h"
#include "TestFrame.h"
#include "resource.h"

using orvixtest::AsShown;
using orvixtest::PumpUntil;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using orvixtest::SetDate;
using Args = std::vector<std::string>;

namespace {

// The caption the script matches to find the wizard; every step on the wizard, and every
// `OnWindowWhen` condition on it, is found through this window title.
const char* const kWizard = orvixtest::kWizardCaption;
// The simulated printer's export the printer reading calls: the tests count its journal entries,
// read its arguments, and set its "block", "result" and "progress_ms" switches.
const char kReading[] = "TIREL_Obter_Dados_MF_MFD_Progresso";
// OpenWizard checks the script right after sending this command, so every scripted step must have
// run by the time `Command` returns.
const UINT kWizardCommand = 237;
// Page items `VisiblePage` probes in this order. As the tests use them: 2018 source, 2026 port,
// 2036 documents, 2059 range, 2077 names, 2061 running, 2072 results, 2050 files.
const int kPageIds[] = {2018, 2026, 2036, 2042, 2045, 2050, 2054, 2059, 2061, 2072, 2077};
const char kProbeFailure[] = "Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.";

// Returns the first page in `kPageIds` whose item is visible, or 0 when none is, for example once
// the wizard is gone.
int VisiblePage(DialogHandle& d) {
    for (int page : kPageIds)
        if (::IsWindowVisible(d.Item(page))) return page;
    return 0;
}

// A condition for `OnWindowWhen`: the step waits until the wizard shows that page, so it is not
// used up by the wizard's earlier appearance on another page.
auto OnPage(int page) {
    return [page](DialogHandle& d) { return VisiblePage(d) == page; };
}

// From the documents page to the running page: 11 to 14 March 2024, one output, its name.
void ReadMarch(DialogHandle& d, int output, int saveAs, int profile = 0) {
    // The output is ticked on the documents page. A nonzero profile is clicked on the page Next
    // leads to, before the range page is checked.
    d.Click(output);
    d.Click(IDC_WIZARD_NEXT);
    if (profile) d.Click(profile);
    // A failed ASSERT leaves only this helper, not the caller's lambda, so the caller's later
    // checks still run.
    ASSERT_EQ(VisiblePage(d), 2059);
    // Day, month, year: the same 11032024 to 14032024 range that `CommandLineFile` passes.
    SetDate(d, IDC_WIZARD_START_DATE, 11, 3, 2024);
    SetDate(d, IDC_WIZARD_END_DATE, 14, 3, 2024);
    d.Click(IDC_WIZARD_NEXT);
    ASSERT_EQ(VisiblePage(d), 2077);
    // The save-as button takes the next answer of the caller's `ScriptedFileDialogs`. The last
    // Next starts the reading, which leaves the wizard on the running page 2061.
    d.Click(saveAs);
    d.Click(IDC_WIZARD_NEXT);
}

// The box texts in the order shown, so a whole sequence can be compared in one expectation.
std::vector<std::string> Texts(const ScriptedMessageBoxes& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Calls()) texts.push_back(box.text);
    return texts;
}

// Reading the TDM/CAT52 file from files: from the source page to the files page.
void ToFilesPage(DialogHandle& d) {
    // On the source page this switches to files and picks the CAT52 output. Callers expect Next to
    // land on the files page 2050.
    d.Click(IDC_WIZARD_FROM_FILES);
    d.Click(IDC_WIZARD_CAT52);
    d.Click(IDC_WIZARD_NEXT);
}

// Reading from files (the choosers answer the MFD file, the MF file and the
// CAT52 name) with no data folder: the start is refused; the port page finds
// the printer, asks for the fiscal-memory dump and goes back to the source page.
void AskForTheDump(DialogHandle& d) {
    const std::string dataFolder = g_szDataFolder;
    ToFilesPage(d);
    // The two browse buttons take the first two chooser answers, the MFD file and then the MF
    // file. The save-as click below takes the third answer, the CAT52 name.
    d.Click(IDC_WIZARD_BROWSE_MFD);
    d.Click(IDC_WIZARD_BROWSE_MF);
    d.Click(IDC_WIZARD_NEXT);
    SetDate(d, IDC_WIZARD_START_DATE, 11, 3, 2024);
    SetDate(d, IDC_WIZARD_END_DATE, 14, 3, 2024);
    d.Click(IDC_WIZARD_NEXT);
    CopyText(g_szDataFolder, "??");
    d.Click(IDC_WIZARD_CAT52_SAVE_AS);
    d.Click(IDC_WIZARD_NEXT);
    CopyText(g_szDataFolder, dataFolder);
    // Callers go on with `ToFilesPage`, which expects to start from this source page.
    ASSERT_EQ(VisiblePage(d), 2018);
}

// Each test runs the frame on the simulated printer. It reaches the simulator through
// `printer_.Sim()`, the data folder through `data_` and output paths through `Out`.
class WizardRun : public orvixtest::FrameOnPrinterData {
protected:
    WizardRun() : FrameOnPrinterData("wizard-run") {}

    // The wizard as the program opens it, the script's steps run on it.
    void OpenWizard(UiScript& script) {
        // The script is checked only after the wizard's run. Steps left over mean the wizard never
        // reached a window or a page a step waited for.
        frame_.Command(kWizardCommand);
        EXPECT_TRUE(script.AllDone()) << "steps done: " << script.StepsDone();
    }

    // What the command-line extraction writes for the same request, from the same printer.
    std::string CommandLineFile(const char* flags, const char* suffix) const {
        // Runs the program in its own process with document 1, the March range, 0, the given flags
        // and a prefix in a fresh temporary folder. It expects exit code 0 within 60 s and returns
        // the text of the file named by the prefix plus the suffix.
        orvixtest::TempFolder folder("wizard-cmdline");
        const std::string prefix = folder.File("Leitura");
        testsupport::Program program("\"orvix.exe\" 1 11032024 14032024 0 " + std::string(flags) + " \"" + prefix +
                                     "\"");
        EXPECT_EQ(program.WaitForExit(60000), 0);
        return orvixtest::ReadFileText(prefix + suffix);
    }

    // An empty `Args` when the export was never called, so a comparison with the expected
    // arguments fails instead of indexing an empty list.
    Args LastCallTo(const char* exportName) {
        const auto calls = printer_.Sim().CallsTo(exportName);
        return calls.empty() ? Args{} : calls.back().args;
    }
};

// Each case gives the output's checkbox, an optional SPED profile, the save-as and results-page
// open buttons, the target name, the matching command-line flags, the suffix of the data folder's
// temporary file, and the viewer's caption and text control.
TEST_F(WizardRun, EachOutputIsReadIntoItsNameAndShownFromTheResultsPage) {
    struct Case {
        const char* name;
        int output, profile, saveAs, open;
        const char* file;
        const char* flags;  // the command line's document, memory and file flags
        const char* suffix;
        const char* viewer;
        int viewerText;
    };
    const Case cases[] = {
        {"mirrors", 2033, 0, 2083, 2089, "Espelho.txt", "65535 0 0", "_ESP.TXT", "Visualiação dos Espelhos",
         IDC_MIRROR_PAGE},
        {"MFD RJ", 2034, 0, 2098, 2092, "Arquivo_MFD.txt", "0 2 0", "_CTP.TXT", "Visualização Retatório",
         IDC_REPORT_TEXT},
        {"TDM/CAT52", 2035, 0, 2079, 2103, "CAT52.txt", "0 3 0", "_CTP.TXT", "Visualização Retatório",
         IDC_REPORT_TEXT},
        {"Sintegra", 2032, 0, 2085, 2090, "Sintegra.txt", "0 0 127", "_SIN.TXT", "Visualização Retatório",
         IDC_REPORT_TEXT},
        {"SPED profile C", 2053, 2200, 2104, 2101, "SPED.txt", "0 0 768", "_SPED.TXT", "Visualização Retatório",
         IDC_REPORT_TEXT},
    };
    // The taxpayer and SPED data the parameter dialogs offer.
    orvixtest::WriteParamFiles(data_);

    // The journal is cleared per case, so the single reading counted below and its arguments
    // belong to this case.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearJournal();
        const std::string target = Out(test.file);
        // Choosers and boxes are made per case, so each case answers exactly one save-as with its
        // own target.
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        std::string shown;
        std::vector<int> openable;
        UiScript script;
        // The steps run in order: the wizard up to the reading, an optional parameter dialog, the
        // results page, the viewer, then the wizard again to exit.
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            ASSERT_EQ(VisiblePage(d), 2018);
            // The port page finds the printer and moves on by itself.
            d.Click(IDC_WIZARD_FROM_PRINTER);
            ASSERT_EQ(VisiblePage(d), 2036);
            ReadMarch(d, test.output, test.saveAs, test.profile);
        });
        // Only the Sintegra and SPED cases add a parameter-dialog step, answered with Continue.
        // The other cases expect no such dialog.
        if (test.output == 2032)
            script.OnWindow("Configura Dados Sintegra", [](DialogHandle& d) { d.Click(IDC_PARAM_CONTINUAR); });
        if (test.output == 2053)
            script.OnWindow("Configura Dados SPED", [](DialogHandle& d) { d.Click(IDC_PARAM_CONTINUAR); });
        script.OnWindowWhen(kWizard, OnPage(2072), [&](DialogHandle& d) {
            // Each of the five open buttons that is enabled is recorded. Only the case's own
            // output was read, so only its button should be on.
            for (int open : {2089, 2092, 2103, 2090, 2101})
                if (d.IsEnabled(open)) openable.push_back(open);
            EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEW_READING));
            EXPECT_FALSE(d.IsVisible(IDC_WIZARD_BACK));
            d.Click(test.open);
        });
        // The viewer's text is taken before Close. After the close the wizard shows again and the
        // next step exits it.
        script.OnWindow(test.viewer, [&](DialogHandle& d) {
            shown = d.Text(test.viewerText);
            d.Close();
        });
        script.OnWindow(kWizard, [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
        OpenWizard(script);

        EXPECT_EQ(boxes.Count(), 0u) << "no box on the way of a good reading";
        EXPECT_EQ(openable, std::vector<int>{test.open});
        const std::string file = orvixtest::ReadFileText(target);
        EXPECT_FALSE(file.empty());
        // The reading writes into the data folder under the wizard's prefix, and the result is
        // moved to the target, so the temporary file must be gone.
        EXPECT_FALSE(FileExists((data_.File("TempDocs___") + test.suffix).c_str())) << "moved, not copied";
        // Report viewers show the file as `AsShown` renders it. The mirror viewer's page is only
        // checked to be non-empty.
        if (test.viewerText == IDC_REPORT_TEXT)
            EXPECT_EQ(shown, AsShown(file));
        else
            EXPECT_NE(shown, "");
        // One reading, with the wizard's prefix; the printer was found on USB and looked for again by the worker.
        const auto reads = printer_.Sim().CallsTo(kReading);
        ASSERT_EQ(reads.size(), 1u);
        // Argument 6 of the reading is the output prefix, the data folder's "TempDocs___".
        EXPECT_EQ(reads[0].args[6], tirelsim::JournalArgument(data_.File("TempDocs___").c_str()));
        // The wizard's file must match, byte for byte, what the command line writes for the same
        // flags and range.
        EXPECT_EQ(file, CommandLineFile(test.flags, test.suffix));
    }
}

TEST_F(WizardRun, DetectionFindsThePrinterAndTheReadingOpensThatPort) {
    // The printer answers only at COM3 and 38400, so detection has to find this pair.
    printer_.Sim().Set("printer", "port", "3");
    printer_.Sim().Set("printer", "speed", "38400");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        ASSERT_EQ(VisiblePage(d), 2036);
        // Back on the port page: what was found, no second detection, Next at once.
        d.Click(IDC_WIZARD_BACK);
        ASSERT_EQ(VisiblePage(d), 2026);
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT), "COM3");
        EXPECT_EQ(d.Text(IDC_WIZARD_SPEED), "38400");
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT_STATUS), "Comunicação realizada com sucesso.");
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
        // After a detection, Test is off until the user changes a choice; auto-detect stays
        // available.
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_TEST_PORT));
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_AUTO_DETECT));
        // Checked before Next to show that the Back visit did not detect again.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
        d.Click(IDC_WIZARD_NEXT);
        ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
    });
    script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);
    // The probe and the reading open the port found, at its speed; only the port page detects.
    const auto opens = printer_.Sim().CallsTo("TIREL_Serial_Abrir_Porta");
    // Two opens: one by the port page's probe and one by the reading's worker, both at the
    // detected port and speed.
    ASSERT_EQ(opens.size(), 2u);
    for (const auto& open : opens) EXPECT_EQ(open.args, (Args{"38400", "3"}));
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").empty());
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_Impressora").size(), 1u);
    EXPECT_FALSE(orvixtest::ReadFileText(Out("Espelho.txt")).empty());
}

TEST_F(WizardRun, APortChosenByHandIsTestedBeforeNext) {
    // With the printer disconnected, detection fails and the wizard stays on the port page 2026,
    // with no port shown.
    printer_.Sim().Set("printer", "connected", "0");
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        ASSERT_EQ(VisiblePage(d), 2026);
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT_STATUS), "Impressora não encontrada.");
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_TEST_PORT));
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT), "");
        // The printer is attached to COM3 at 38400 now.
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set("printer", "port", "3");
        printer_.Sim().Set("printer", "speed", "38400");
        // Each combo choice is followed by whether Test becomes enabled. USB enables it alone; a
        // COM port disables it until a speed is chosen. Next stays off because nothing has been
        // tested yet.
        const struct {
            int combo;
            const char* entry;
            bool test;
        } choices[] = {
            {IDC_WIZARD_PORT, "USB", true},     // USB needs no speed
            {IDC_WIZARD_PORT, "COM8", false},   // a COM port does
            {IDC_WIZARD_SPEED, "9600", true},
        };
        for (const auto& choice : choices) {
            d.SelectComboText(choice.combo, choice.entry);
            EXPECT_EQ(d.IsEnabled(IDC_WIZARD_TEST_PORT), choice.test) << choice.entry;
            EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT)) << choice.entry;
        }
        // COM8 at 9600 does not reach the printer, so the test fails and Next stays off.
        d.Click(IDC_WIZARD_TEST_PORT);
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT_STATUS), "Erro na abertura da porta de comunicação!");
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        d.SelectComboText(IDC_WIZARD_PORT, "COM3");
        d.SelectComboText(IDC_WIZARD_SPEED, "38400");
        d.Click(IDC_WIZARD_TEST_PORT);
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT_STATUS), "Comunicação realizada com sucesso.");
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_NEXT));
        // Another choice asks for a new test.
        d.SelectComboText(IDC_WIZARD_SPEED, "19200");
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_NEXT));
        d.SelectComboText(IDC_WIZARD_SPEED, "38400");
        d.Click(IDC_WIZARD_TEST_PORT);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_EQ(VisiblePage(d), 2036);
        d.Click(IDC_WIZARD_EXIT);
    });
    OpenWizard(script);
    // The last open is the one from the last test, at 38400 on port 3, in the DLL's
    // speed-then-port order.
    EXPECT_EQ(LastCallTo("TIREL_Serial_Abrir_Porta"), (Args{"38400", "3"}));
}

TEST_F(WizardRun, APrinterMovedToAnotherPortIsFoundForTheNextRun) {
    printer_.Sim().Set("printer", "port", "3");
    printer_.Sim().Set("printer", "speed", "38400");
    ScriptedFileDialogs choosers;
    // Two chooser answers, because the mirrors' save-as is clicked twice: once before the printer
    // moves and once in `ReadMarch`.
    choosers.Choose(Out("Espelho.txt")).Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        d.Click(IDC_WIZARD_MIRRORS);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_MIRROR_SAVE_AS);
        // Moved meanwhile: COM3 no longer answers, and the port page looks again.
        printer_.Sim().Set("printer", "port", "5");
        printer_.Sim().Set("printer", "speed", "19200");
        // Next on the names page probes COM3, which no longer answers. The one box is shown, then
        // the port page detects again, finds COM5 and moves on to the documents page.
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, kProbeFailure);
        EXPECT_EQ(boxes.Last().caption, "Orvix");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        ASSERT_EQ(VisiblePage(d), 2036) << "found on COM5, the port page moved on";
        d.Click(IDC_WIZARD_BACK);
        EXPECT_EQ(d.Text(IDC_WIZARD_PORT), "COM5");
        EXPECT_EQ(d.Text(IDC_WIZARD_SPEED), "19200");
        d.Click(IDC_WIZARD_NEXT);
        ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
    });
    script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);
    EXPECT_EQ(printer_.Sim().CallsTo(kReading).size(), 1u);
    EXPECT_EQ(LastCallTo("TIREL_Serial_Abrir_Porta"), (Args{"19200", "5"}));
    // Two detections: the first one and the one after the failed probe.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 2u);
    EXPECT_FALSE(orvixtest::ReadFileText(Out("Espelho.txt")).empty());
}

TEST_F(WizardRun, ProgressIsTheDllsForAMarkedPrinterAndCyclesOtherwise) {
    for (bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "ZQRVX" : "no marker");
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set("printer", "zqrvx", marked ? "1" : "0");
        // A 3 s reading keeps the running page up long enough for the sampling loop below.
        printer_.Sim().Set(kReading, "progress_ms", "3000");
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("Espelho.txt"));
        std::vector<int> bars;
        std::vector<std::string> percents;
        bool arrowBlinked = false;
        UiScript script;
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_PRINTER);
            ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
            ASSERT_EQ(VisiblePage(d), 2061);
            EXPECT_FALSE(d.IsVisible(IDC_WIZARD_RUN_GEARS_PICTURE));
            const bool arrow = d.IsVisible(IDC_WIZARD_RUN_ARROW_PICTURE);
            // Samples at about 100 ms steps, at most 15 times, while the running page is shown.
            // Each sample records the bar position, the percent text and whether the arrow's
            // visibility has changed.
            while (VisiblePage(d) == 2061 && bars.size() < 15) {
                winui::test::PumpMessages(100);
                bars.push_back(static_cast<int>(::SendMessageA(d.Item(IDC_WIZARD_PROGRESS), PBM_GETPOS, 0, 0)));
                percents.push_back(d.Text(IDC_WIZARD_PERCENT));
                if (d.IsVisible(IDC_WIZARD_RUN_ARROW_PICTURE) != arrow) arrowBlinked = true;
            }
        });
        script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
        OpenWizard(script);
        EXPECT_TRUE(arrowBlinked);
        // At least 10 samples means the running page lasted about a second of pumping.
        ASSERT_GE(bars.size(), 10u);
        bool percentShown = false;
        EXPECT_NE(bars.front(), bars.back()) << "the bar moves";
        for (size_t i = 0; i < bars.size(); ++i) {
            if (!percents[i].empty()) percentShown = true;
            // With the marker the bar follows the DLL's percent. For "12,34%", atoi stops at the
            // comma and gives 12, which must be the bar's position.
            if (marked && !percents[i].empty()) {
                // "12,34%": the bar at its whole percent.
                EXPECT_EQ(percents[i].back(), '%');
                EXPECT_EQ(bars[i], std::atoi(percents[i].c_str())) << percents[i];
            }
            // Without the marker the bar cycles in steps of 5.
            if (!marked) {
                // Without the marker no percent comes from the DLL, and the bar only takes
                // multiples of 5.
                EXPECT_EQ(bars[i] % 5, 0) << bars[i];
            }
        }
        // Percent text appears in some sample exactly when the printer is marked.
        EXPECT_EQ(percentShown, marked);
    }
}

TEST_F(WizardRun, ATargetThatCannotBeReplacedIsKeptAndNamed) {
    const std::string target = Out("Espelho.txt");
    // Share mode 0 keeps other opens of this file out while the handle stays open, so the wizard
    // cannot replace it.
    HANDLE old = ::CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(old, "antigo", 6, &written, nullptr);
    ::FlushFileBuffers(old);  // kept open, unshared: nobody may replace it now
    ScriptedFileDialogs choosers;
    // The second answer names the CAT52 target, which has no lock and must still be written.
    choosers.Choose(target).Choose(Out("CAT52.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        d.Click(IDC_WIZARD_MIRRORS);
        // Both outputs are read in one run, so one target fails while the other succeeds.
        d.Click(IDC_WIZARD_CAT52);
        d.Click(IDC_WIZARD_NEXT);
        SetDate(d, IDC_WIZARD_START_DATE, 11, 3, 2024);
        SetDate(d, IDC_WIZARD_END_DATE, 14, 3, 2024);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_MIRROR_SAVE_AS);
        d.Click(IDC_WIZARD_CAT52_SAVE_AS);
        d.Click(IDC_WIZARD_NEXT);
    });
    script.OnWindowWhen(kWizard, OnPage(2072), [&](DialogHandle& d) {
        EXPECT_FALSE(d.IsEnabled(IDC_WIZARD_OPEN_MIRROR)) << "the file at that name is not this reading's";
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_OPEN_CAT52));
        d.Click(IDC_WIZARD_EXIT);
    });
    OpenWizard(script);
    ::CloseHandle(old);
    ASSERT_EQ(boxes.Count(), 1u);
    // The box lists each target that could not be written after a newline; here that is only the
    // locked one.
    EXPECT_EQ(boxes.Last().text, "Não foi possível gravar os arquivos:\n" + target);
    EXPECT_EQ(boxes.Last().caption, "Erro");
    // The locked file keeps its old six bytes.
    EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
    EXPECT_FALSE(orvixtest::ReadFileText(Out("CAT52.txt")).empty());
}

TEST_F(WizardRun, CancelWhileTheReadingEndsTakesTheAnswer) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        printer_.Sim().ClearJournal();
        // "block" holds the reading inside the simulator until `Release`, so the cancel question
        // comes while it is still running.
        printer_.Sim().Set(kReading, "block", "1");
        const std::string target = Out(yes ? "cancelado.txt" : "lido.txt");
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        // The reading ends while the question is open.
        boxes.AnswerAfter(yes ? IDYES : IDNO, [&] {
            printer_.Sim().Release(kReading);
            PumpUntil([] { return !IsPrinterDllInUse(); });
        });
        // Yes also brings up the "Processo cancelado." box, answered with OK.
        if (yes) boxes.Answer(IDOK);
        UiScript script;
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_PRINTER);
            ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
            // Cancel is clicked only after the reading has entered the DLL.
            ASSERT_TRUE(PumpUntil([&] { return !printer_.Sim().CallsTo(kReading).empty(); }));
            EXPECT_TRUE(d.IsVisible(IDC_WIZARD_CANCEL_READING));
            EXPECT_FALSE(d.IsVisible(IDC_WIZARD_EXIT));
            d.Click(IDC_WIZARD_CANCEL_READING);
            // Yes: the range page, nothing renamed. No: the reading as it ended.
            EXPECT_TRUE(PumpUntil([&] { return VisiblePage(d) == (yes ? 2059 : 2072); }));
            d.Click(IDC_WIZARD_EXIT);
        });
        OpenWizard(script);
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), yes ? 2u : 1u);
        EXPECT_EQ(calls[0].text, "Tem certeza que deseja Cancelar?");
        EXPECT_EQ(calls[0].caption, "Orvix Wizard");
        EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
        if (yes) {
            EXPECT_EQ(calls[1].text, "Processo cancelado.");
            EXPECT_EQ(calls[1].caption, "Alerta!");
            EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK));
        }
        // The target exists only for No, because Yes renames nothing.
        EXPECT_EQ(FileExists(target.c_str()), !yes);
    }
}

TEST_F(WizardRun, ClosingTheWizardDuringAReadingGivesItUp) {
    // However the given-up reading then ends, it says nothing and closes its port.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "then fails" : "then succeeds");
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        printer_.Sim().Set(kReading, "block", "1");
        // A result of 5 makes the released reading fail, to show that a failure after the close is
        // also silent.
        if (fails) printer_.Sim().Set(kReading, "result", "5");
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("Espelho.txt"));
        ScriptedMessageBoxes boxes;
        // The one OK answers the "Processo cancelado." box that the close brings up.
        boxes.Answer(IDOK);
        UiScript script;
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_PRINTER);
            ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
            ASSERT_TRUE(PumpUntil([&] { return !printer_.Sim().CallsTo(kReading).empty(); }));
            // `Close`, not Exit, while the worker is still blocked in the DLL.
            d.Close();
        });
        OpenWizard(script);
        ASSERT_EQ(Texts(boxes), std::vector<std::string>{"Processo cancelado."});
        // The worker is still inside the DLL: the next reading waits for it to leave.
        EXPECT_TRUE(IsPrinterDllInUse());
        printer_.Sim().Release(kReading);
        // Waits up to 20 s for the released worker to leave the DLL.
        EXPECT_TRUE(WaitUntilPrinterDllFree(20000));
        EXPECT_FALSE(FileExists(Out("Espelho.txt").c_str()));
        EXPECT_EQ(boxes.Count(), 1u) << "the abandoned reading says nothing";
        const auto journal = printer_.Sim().Journal();
        ASSERT_FALSE(journal.empty());
        // The given-up worker's last DLL call is closing its port, so the next run can open the
        // port again.
        EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta") << "its port is closed for the next run";
    }
}

TEST_F(WizardRun, FilesAsTheSourceDumpTheFiscalMemoryOnThePortFound) {
    printer_.Sim().Set("printer", "port", "2");
    printer_.Sim().Set("printer", "speed", "9600");
    // The binary detail tape to read from, as the DLL writes it.
    const std::string mfd = Out("fita.mfd");
    // The MFD file is made through the DLL directly on the port the printer answers. The journal
    // is then cleared, so counts start with the wizard.
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_Porta(9600, 2), 0);
    ASSERT_EQ(g_Printer.TIREL_Obter_Arquivo_Binario_MFD(mfd.c_str()), 0);
    g_Printer.TIREL_Serial_Fechar_Porta();
    printer_.Sim().ClearJournal();
    const std::string dump = Out("Memoria_Fiscal.bin");
    const std::string cat52 = Out("CAT52.txt");

    ScriptedFileDialogs choosers;
    // The chooser answers in order: MFD, MF and CAT52 name (used in `AskForTheDump`), Cancel for
    // the dump name, the dump name, then the CAT52 name for the reading.
    choosers.Choose(mfd).Choose(Out("velho.mf")).Choose(cat52).Cancel().Choose(dump).Choose(cat52);
    ScriptedMessageBoxes boxes;
    // Two OKs: one for the no-data-folder box and one for the dump's success box.
    boxes.Answer(IDOK).Answer(IDOK);
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        // No data folder: the start is refused, and the dump is asked for.
        AskForTheDump(d);
        // The files page asks where the dump goes; cancelled, nothing runs.
        ToFilesPage(d);
        ASSERT_EQ(VisiblePage(d), 2050);
        EXPECT_EQ(d.Text(IDC_WIZARD_MFD_FILE), mfd) << "the files chosen stay";
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_DUMP_TEXT));
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_DUMP_PROGRESS));
        EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Salvar_Binario_MF").empty());
        // Shown again, it asks again, and this time the dump runs.
        printer_.Sim().Set("TIREL_Salvar_Binario_MF", "block", "1");
        // Going back to the source page and forward again shows the files page anew, which asks
        // for the dump name again.
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_CAT52);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_TRUE(PumpUntil([&] { return !printer_.Sim().CallsTo("TIREL_Salvar_Binario_MF").empty(); }));
        EXPECT_EQ(d.Text(IDC_WIZARD_DUMP_TEXT), "Extraindo dados da Memoria Fiscal. Aguarde.");
        EXPECT_TRUE(d.IsVisible(IDC_WIZARD_DUMP_PROGRESS));
        // While the dump runs, browsing and every way off the page are disabled.
        for (int id : {IDC_WIZARD_BROWSE_MF, IDC_WIZARD_BROWSE_MFD, IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_EXIT})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        printer_.Sim().Release("TIREL_Salvar_Binario_MF");
        // Unblocked here so the direct dump at the end of the test does not wait on the simulator.
        printer_.Sim().Set("TIREL_Salvar_Binario_MF", "block", "0");
        // The second box is the dump's success message; waits up to 20 s.
        ASSERT_TRUE(boxes.WaitForCount(2, 20000));
        EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
        EXPECT_EQ(boxes.Last().caption, "Leitura Finalizada");
        // The finished dump becomes the MF file the reading will use.
        EXPECT_EQ(d.Text(IDC_WIZARD_MF_FILE), dump);
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_DUMP_TEXT));
        for (int id : {IDC_WIZARD_BROWSE_MF, IDC_WIZARD_BROWSE_MFD, IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_EXIT})
            EXPECT_TRUE(d.IsEnabled(id)) << id;
        // Read from the two files.
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_NEXT);
        d.Click(IDC_WIZARD_CAT52_SAVE_AS);
        d.Click(IDC_WIZARD_NEXT);
        EXPECT_TRUE(d.IsVisible(IDC_WIZARD_RUN_GEARS_PICTURE));
        EXPECT_FALSE(d.IsVisible(IDC_WIZARD_RUN_PRINTER_PICTURE));
    });
    script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);

    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, orvixtest::kNoDataFolderText);
    // The dump opened the port the port page found, and its file is the fiscal memory.
    EXPECT_EQ(LastCallTo("TIREL_Serial_Abrir_Porta"), (Args{"9600", "2"}));
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u) << "only the port page detects";
    // A second dump, taken directly from the same printer, is the reference the wizard's dump must
    // equal.
    const std::string own = Out("own.mf");
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_Porta(9600, 2), 0);
    ASSERT_EQ(g_Printer.TIREL_Salvar_Binario_MF(own.c_str()), 0);
    g_Printer.TIREL_Serial_Fechar_Porta();
    EXPECT_EQ(orvixtest::ReadFileText(dump), orvixtest::ReadFileText(own));
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_Arquivos_MF_MFD");
    ASSERT_EQ(reads.size(), 1u);
    // Arguments 7 and 8 of the file reading are the MF and MFD paths.
    EXPECT_EQ(reads[0].args[7], tirelsim::JournalArgument(dump.c_str()));
    EXPECT_EQ(reads[0].args[8], tirelsim::JournalArgument(mfd.c_str()));
    EXPECT_FALSE(orvixtest::ReadFileText(cat52).empty());

    const auto requests = choosers.Requests();
    // Request 4, the fifth, is the dump name's save dialog; its name, filter, extension and flags
    // are checked as passed.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_FALSE(requests[4].open);
    EXPECT_EQ(requests[4].initialName, "Memoria_Fiscal.bin");
    EXPECT_EQ(requests[4].filter, "Memoria_Fiscal(*.bin)|*.bin||");
    EXPECT_EQ(requests[4].defaultExt, "");
    EXPECT_EQ(requests[4].flags, 0x80Eu);
}

TEST_F(WizardRun, AFailedReadingIsToldOnceByTheWizardWhenTheRunIsOver) {
    // A result of 5 makes the reading fail.
    printer_.Sim().Set(kReading, "result", "5");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;
    bool runOver = false;
    int pageWhenTold = 0;
    HWND wizard = nullptr;
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        wizard = d.Hwnd();
        // Registered inside the step, once the wizard's window is known. When the box comes up, it
        // records whether the extraction job is done and which page is visible.
        boxes.AnswerAfter(IDOK, [&] {
            runOver = g_ExtractionJob.bDone == 1;
            DialogHandle shown(wizard);
            pageWhenTold = VisiblePage(shown);
        });
        d.Click(IDC_WIZARD_FROM_PRINTER);
        ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
    });
    // The run ends on the range page, so this exit waits for page 2059.
    script.OnWindowWhen(kWizard, OnPage(2059), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);

    // One box, the wizard's own, once the run is over and the range page is back: no cancel can follow it.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro de processamento dos arquivos. Verifique o período solicitado!");
    EXPECT_EQ(boxes.Last().caption, "Erro");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The box is owned by the wizard's window.
    EXPECT_EQ(boxes.Last().owner, wizard);
    EXPECT_TRUE(runOver);
    EXPECT_EQ(pageWhenTold, 2059);
    EXPECT_FALSE(FileExists(Out("Espelho.txt").c_str()));
}

TEST_F(WizardRun, EachSpedProfileSendsItsOwnValue) {
    struct Case {
        int profile;
        const char* files;  // the reading's file flags
    };
    // Each profile's button and the file flags the reading must receive as argument 5.
    const Case cases[] = {{IDC_WIZARD_SPED_A, "256"}, {IDC_WIZARD_SPED_B, "512"}, {IDC_WIZARD_SPED_C, "768"}};
    orvixtest::WriteParamFiles(data_);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.files);
        printer_.Sim().ClearJournal();
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("SPED.txt"));
        UiScript script;
        script.OnWindow(kWizard, [&](DialogHandle& d) {
            d.Click(IDC_WIZARD_FROM_PRINTER);
            ReadMarch(d, IDC_WIZARD_SPED, IDC_WIZARD_SPED_SAVE_AS, test.profile);
        });
        // SPED needs its parameter dialog answered before the reading starts.
        script.OnWindow("Configura Dados SPED", [](DialogHandle& d) { d.Click(IDC_PARAM_CONTINUAR); });
        script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
        OpenWizard(script);

        const auto reads = printer_.Sim().CallsTo(kReading);
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].args[5], test.files);
        // Each reading configures the SPED data exactly once.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").size(), 1u);
        EXPECT_FALSE(orvixtest::ReadFileText(Out("SPED.txt")).empty());
    }
}

TEST_F(WizardRun, TheArrowBlinksAgainAfterNoToTheCancelQuestion) {
    // The reading is blocked, so the running page stays up through both blink checks and the
    // cancel question.
    printer_.Sim().Set(kReading, "block", "1");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    bool blinkedBefore = false, blinkedAfter = false;
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        d.Click(IDC_WIZARD_FROM_PRINTER);
        ReadMarch(d, IDC_WIZARD_MIRRORS, IDC_WIZARD_MIRROR_SAVE_AS);
        ASSERT_EQ(VisiblePage(d), 2061);
        // The arrow shows and hides, and shows again: its timer runs.
        auto blinks = [&] {
            const bool first = d.IsVisible(IDC_WIZARD_RUN_ARROW_PICTURE);
            return PumpUntil([&] { return d.IsVisible(IDC_WIZARD_RUN_ARROW_PICTURE) != first; }) &&
                   PumpUntil([&] { return d.IsVisible(IDC_WIZARD_RUN_ARROW_PICTURE) == first; });
        };
        blinkedBefore = blinks();
        // The one scripted answer, No, lets the reading go on.
        d.Click(IDC_WIZARD_CANCEL_READING);  // answered No: the reading goes on
        EXPECT_EQ(VisiblePage(d), 2061);
        blinkedAfter = blinks();
        // Released so the reading ends, the results page comes up and the exit step runs.
        printer_.Sim().Release(kReading);
    });
    script.OnWindowWhen(kWizard, OnPage(2072), [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);

    EXPECT_TRUE(blinkedBefore);
    EXPECT_TRUE(blinkedAfter);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Tem certeza que deseja Cancelar?"});
    EXPECT_FALSE(orvixtest::ReadFileText(Out("Espelho.txt")).empty());
}

TEST_F(WizardRun, TheFilesPagesDumpRefusesANameTooLongAndStepsItsBarByFive) {
    printer_.Sim().Set("printer", "port", "2");
    printer_.Sim().Set("printer", "speed", "9600");
    // 1,015 characters: the name fits its 1,024, its temporary name (".orvix-parcial" added) does not.
    const std::string folder = Out("");
    // This relies on the output folder's path being shorter than 1,015 characters.
    const std::string tooLong = folder + std::string(1015 - folder.size(), 'm');
    const std::string dump = Out("Memoria_Fiscal.bin");
    ScriptedFileDialogs choosers;
    // The chooser answers: MFD, MF and CAT52 name for `AskForTheDump`, then the too-long dump
    // name, then the dump name.
    choosers.Choose(Out("fita.mfd")).Choose(Out("velho.mf")).Choose(Out("CAT52.txt")).Choose(tooLong).Choose(dump);
    ScriptedMessageBoxes boxes;
    // Three OKs: the no-data-folder box, the too-long name box and the dump's success box.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::vector<int> bar;
    bool dumped = false;
    UiScript script;
    script.OnWindow(kWizard, [&](DialogHandle& d) {
        AskForTheDump(d);
        // A target too long to keep: said, and no dump.
        ToFilesPage(d);
        ASSERT_EQ(VisiblePage(d), 2050);
        EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Salvar_Binario_MF").empty());
        EXPECT_TRUE(d.IsEnabled(IDC_WIZARD_BACK));
        // Asked again, the dump runs; held by the printer, its bar moves one step a tick.
        printer_.Sim().Set("TIREL_Salvar_Binario_MF", "block", "1");
        d.Click(IDC_WIZARD_BACK);
        d.Click(IDC_WIZARD_CAT52);
        d.Click(IDC_WIZARD_NEXT);
        ASSERT_TRUE(PumpUntil([&] { return !printer_.Sim().CallsTo("TIREL_Salvar_Binario_MF").empty(); }));
        // The timer is driven directly: 22 messages with timer id 3, reading the bar after each.
        // 22 steps of 5 must pass 100 at least once.
        for (int tick = 0; tick < 22; ++tick) {
            ::SendMessageA(d.Hwnd(), WM_TIMER, 3, 0);
            bar.push_back(static_cast<int>(::SendMessageA(d.Item(IDC_WIZARD_DUMP_PROGRESS), PBM_GETPOS, 0, 0)));
        }
        printer_.Sim().Release("TIREL_Salvar_Binario_MF");
        ASSERT_TRUE(boxes.WaitForCount(3, 20000));
        EXPECT_EQ(d.Text(IDC_WIZARD_MF_FILE), dump);
        dumped = true;
    });
    // The files page stays up after the dump, so this exit waits on `dumped` instead of a page.
    script.OnWindowWhen(kWizard, [&](DialogHandle&) { return dumped; },
                        [](DialogHandle& d) { d.Click(IDC_WIZARD_EXIT); });
    OpenWizard(script);

    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{orvixtest::kNoDataFolderText, "Nome de arquivo muito longo.",
                                                      "Leitura concluída com sucesso."}));
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Salvar_Binario_MF").size(), 1u);
    // 5, 10 ... 100, then 0, wherever the last dump left it.
    ASSERT_EQ(bar.size(), 22u);
    // Each step adds 5, and 100 wraps to 0: for example 95, 100, 0, 5.
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_EQ(bar[i], bar[i - 1] == 100 ? 0 : bar[i - 1] + 5) << i;
    EXPECT_NE(std::find(bar.begin(), bar.end(), 100), bar.end());
    // Any multiple of 5 is a valid start, since the bar keeps what an earlier dump left.
    EXPECT_EQ(bar[0] % 5, 0);
}

}  // namespace

