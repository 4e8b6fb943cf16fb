// The fiscal-memory reading's dialog, opened by the frame's commands 151
// (print) and 197 (mirror) and driven as a user drives it, over the
// simulated printer.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LayoutChecks.h"
#include "PrintTestSupport.h"
#include "resource.h"

using orvixtest::Args;
using orvixtest::PumpUntil;
using orvixtest::RunCalls;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// Two commands open the same dialog in two modes: the print mode's OK button reads "Imprimir", and
// the mirror mode's reads "Iniciar Leitura" and shows a view button.
const UINT kPrintCommand = 151;
const UINT kMirrorCommand = 197;
const char kPrintCaption[] = "Imprimir Leitura da Memória Fiscal";
const char kMirrorCaption[] = "Gerar Espelho da Leitura da Memória Fiscal";
// The viewer's title as the window has it; scripts match it exactly.
const char kViewerCaption[] = "Visualiação dos Espelhos";
const char kReport[] = "TIREL_FM_Report";
const char kFailure[] = "Falha na impressão da Leitura da Memória Fiscal";
const char kSuccess[] = "Leitura da Memória Fiscal Impressa com sucesso";
const char kBoxCaption[] = "Leitura da Memória Fiscal";
const UINT kError = orvixtest::kErrorBox;
const UINT kInformation = orvixtest::kInformationBox;

// The mirror layout: lines of 56 characters and CR LF.
const size_t kLineChars = 56;
// Each line is 56 characters followed by CR LF, so 58 bytes.
const size_t kLineBytes = 58;

// Fills both edits without pressing OK, so callers choose when the checks run.
void TypeRange(DialogHandle& d, const char* start, const char* end) {
    d.SetText(IDC_PRINT_START, start);
    d.SetText(IDC_PRINT_END, end);
}

// A mirror of the four days of March the printer holds, by dates, simplified.
void StartMarchMirror(DialogHandle& d) {
    // Selects the date range, ticks the simplified box and presses OK. In print mode this prints
    // the range, so the fault tests use it in both modes.
    d.Click(IDC_FM_DATA);
    d.SetChecked(IDC_FM_SIMPLIFICADO, true);
    TypeRange(d, "11/03/24", "14032024");
    d.Click(IDOK);
}

// What the mirror viewer shows first: lines 1 to 50, 56 characters each.
std::string FirstPageShown(const std::string& file) {
    std::string page;
    for (size_t line = 1; line <= 50 && (line + 1) * kLineBytes <= file.size(); ++line)
        page += file.substr(line * kLineBytes, kLineChars) + "\r\n";
    return page;
}

bool InMirrorLayout(const std::string& file) {
    // An empty file, or one whose size is not a whole number of 58-byte lines, is rejected.
    if (file.empty() || file.size() % kLineBytes != 0) return false;
    for (size_t at = 0; at < file.size(); at += kLineBytes)
        if (file.compare(at + kLineChars, 2, "\r\n") != 0 || file.find('\n', at) != at + kLineChars + 1) return false;
    return true;
}

// Adds DllMirror, which calls g_Printer's open, report and close directly, without the dialog.
// This gives a reference mirror to compare the dialog's saved file with.
class FiscalMemoryPrint : public orvixtest::PrintTest {
protected:
    // What the DLL itself writes for a mirror request.
    std::string DllMirror(const char* start, const char* end, int type) {
        orvixtest::TempFolder folder("fm-dll");
        const std::string path = folder.File("espelho.txt");
        // The same 3072 that the dialog passes as the reply size.
        char reply[3072] = {};
        // A failed EXPECT does not stop the helper, so it still closes the port and returns
        // whatever the file holds.
        EXPECT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
        EXPECT_EQ(g_Printer.TIREL_FM_Report(start, end, type, 0, path.c_str(), reply, sizeof(reply)), 0);
        g_Printer.TIREL_Serial_Fechar_Porta();
        return orvixtest::ReadFileText(path);
    }
};

// The type follows from the cases: by CRZ it is 4 (complete) or 6 (simplified), and by date 5 or
// 7. CRZ ends are quoted as typed ("0001" stays). Dates such as "11/03/2024", "140324" and
// "11/03/24" become eight digits.
TEST_F(FiscalMemoryPrint, PrintsByCrzOrByDatesWithTheTypeOfTheRange) {
    struct Case {
        bool byDate, simplified;
        const char *start, *end;
        Args sent;  // start, end, type
    };
    const Case cases[] = {
        {false, false, "0001", "4", {"\"0001\"", "\"4\"", "4"}},
        {false, true, "2", "3", {"\"2\"", "\"3\"", "6"}},
        {true, false, "11/03/2024", "140324", {"\"11032024\"", "\"14032024\"", "5"}},
        {true, true, "11/03/24", "14032024", {"\"11032024\"", "\"14032024\"", "7"}},
    };
    // Counts prints across the cases. The printer's state is not cleared between them, so "prints"
    // goes from 1 to 4.
    int printed = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.start);
        Sim().ClearJournal();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        bool atStart = false, hintShown = false;
        std::vector<std::string> typed;
        Drive(kPrintCommand, kPrintCaption, [&](DialogHandle& d) {
            // Taken before any click: the print mode opens by CRZ, not simplified, with the date
            // hint and the view button hidden.
            atStart = d.Text(IDOK) == "Imprimir" && d.IsChecked(IDC_FM_CRZ) && !d.IsChecked(IDC_FM_DATA) &&
                      !d.IsVisible(IDC_FM_HINT) && !d.IsVisible(IDC_FM_VISUALIZAR) && !d.IsChecked(IDC_FM_SIMPLIFICADO);
            if (test.byDate) d.Click(IDC_FM_DATA);
            hintShown = d.IsVisible(IDC_FM_HINT);
            d.SetChecked(IDC_FM_SIMPLIFICADO, test.simplified);
            TypeRange(d, test.start, test.end);
            d.Click(IDOK);
            // The edits keep what the user typed.
            typed = {d.Text(IDC_PRINT_START), d.Text(IDC_PRINT_END)};
            d.Click(IDCANCEL);
        });

        EXPECT_TRUE(atStart);
        EXPECT_EQ(hintShown, test.byDate);
        EXPECT_EQ(typed, (std::vector<std::string>{test.start, test.end}));
        EXPECT_EQ(Calls(), RunCalls(kReport));
        const auto reports = Sim().CallsTo(kReport);
        ASSERT_EQ(reports.size(), 1u);
        // A print passes an empty file name; the reply buffer is recorded as "OUT" with its size,
        // 3072.
        EXPECT_EQ(reports[0].args, (Args{test.sent[0], test.sent[1], test.sent[2], "0", "\"\"", "OUT", "3072"}));
        ASSERT_EQ(boxes.Count(), 1u);
        ExpectBox(boxes.Last(), kSuccess, kBoxCaption, kInformation);
        // The printer printed it, for that range.
        EXPECT_EQ(StateOption("prints"), std::to_string(++printed));
        // The record joins the type with the journal text of both quoted ends, so it holds the
        // same eight-digit or as-typed values that were sent.
        EXPECT_EQ(StateOption("last_print"), "LMF|" + test.sent[2] + "|" + tirelsim::JournalText(test.sent[0]).value() +
                                                 "|" + tirelsim::JournalText(test.sent[1]).value());
    }
}

TEST_F(FiscalMemoryPrint, MirrorIsWrittenToTheChosenFileAndOpensInTheMirrorViewer) {
    const std::string target = Out("LMF_ESP.txt");
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool atStart = false;
    std::string page;
    Args runCalls;
    UiScript script;
    script.OnWindow(kMirrorCaption, [&](DialogHandle& d) {
        atStart = d.Text(IDOK) == "Iniciar Leitura" && d.IsVisible(IDC_FM_VISUALIZAR) && d.IsChecked(IDC_FM_CRZ) &&
                  winui::test::TextFits(d.Item(IDC_FM_VISUALIZAR)) && winui::test::TextFits(d.Item(IDC_FM_HINT));
        StartMarchMirror(d);
        // Taken right after the run and before viewing, so the view click is shown to make no
        // printer call.
        runCalls = Calls();
        d.Click(IDC_FM_VISUALIZAR);  // the file just written, without asking
    });
    script.OnWindow(kViewerCaption, [&](DialogHandle& d) {
        page = d.Text(IDC_MIRROR_PAGE);
        d.Close();
    });
    script.OnWindow(kMirrorCaption, [](DialogHandle& d) { d.Click(IDCANCEL); });
    // The command runs the whole script: handlers fire in order as their windows appear, and the
    // second mirror-dialog handler runs once the viewer is closed. AllDone confirms each handler
    // ran.
    frame_.Command(kMirrorCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_TRUE(atStart);
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A save chooser, not an open chooser, that offers the default name "LMF_ESP.txt".
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].initialName, "LMF_ESP.txt");
    EXPECT_EQ(requests[0].filter, "LeituraMF_ESP(*.txt)|*.txt||");
    EXPECT_EQ(requests[0].defaultExt, "");
    EXPECT_EQ(requests[0].flags, 0x80Eu);
    // The DLL writes under a temporary name beside the chosen file, which is then moved over it.
    EXPECT_EQ(runCalls, RunCalls(kReport));
    const auto reports = Sim().CallsTo(kReport);
    ASSERT_EQ(reports.size(), 1u);
    // The same dates and simplified choice that print as type 7 are sent here as 19, and the file
    // name is the temporary one beside the target.
    EXPECT_EQ(reports[0].args, (Args{"\"11032024\"", "\"14032024\"", "19", "0",
                                     tirelsim::JournalArgument(Temporary(target).c_str()), "OUT", "3072"}));
    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), kSuccess, kBoxCaption, kInformation);
    const std::string file = orvixtest::ReadFileText(target);
    EXPECT_TRUE(InMirrorLayout(file));
    // The saved file must match byte for byte what the DLL writes for the same request.
    EXPECT_EQ(file, DllMirror("11032024", "14032024", 19));
    // After the move, no temporary file remains beside the target.
    EXPECT_FALSE(FileExists(Temporary(target).c_str()));
    EXPECT_EQ(page, FirstPageShown(file));
    EXPECT_FALSE(page.empty());
    // A mirror is no print.
    EXPECT_EQ(StateOption("prints"), "");
}

// Each fault, in both modes, ends with the same failure box. A file already at the target keeps
// its old contents "antigo"; in print mode no chooser is scripted at all.
TEST_F(FiscalMemoryPrint, AFailedCallOrStateGivesTheFailureAndKeepsTheOldFile) {
    for (const bool mirror : {false, true}) {
        for (const orvixtest::PrintFault& fault : orvixtest::PrintFaults(kReport, true)) {
            SCOPED_TRACE(std::string(fault.name) + (mirror ? " (mirror)" : " (print)"));
            Provoke(fault);
            const std::string target = Out("anterior.txt");
            ASSERT_TRUE(orvixtest::WriteFileText(target, "antigo"));
            ScriptedFileDialogs choosers;
            if (mirror) choosers.Choose(target);
            ScriptedMessageBoxes boxes;
            boxes.Answer(IDOK);
            // StartMarchMirror presses OK in either mode, so the same lambda starts a print or a
            // mirror.
            Drive(mirror ? kMirrorCommand : kPrintCommand, mirror ? kMirrorCaption : kPrintCaption,
                  [](DialogHandle& d) {
                      StartMarchMirror(d);
                      d.Click(IDCANCEL);
                  });

            ASSERT_EQ(boxes.Count(), 1u);
            ExpectBox(boxes.Last(), kFailure, kBoxCaption, kError);
            EXPECT_EQ(Calls(), RunCalls(kReport, fault.stateAsked));
            EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
        }
    }
}

// The CRZ checks go further than the COO ones. A zero at either end is refused: with "0001" to
// "0000" it is the end that is zero, and an empty start counts as zero. An end below the start is
// refused too. The date cases include 29 February 2023 and single-digit "1/2/2024".
TEST_F(FiscalMemoryPrint, FieldsAreCheckedBeforeThePortOpens) {
    struct Case {
        bool byDate;
        const char *start, *end;
        const char* text;
    };
    const Case cases[] = {
        {true, "29022023", "01032023", "O campo INÍCIO não contém um Data Válida."},
        {true, "1/2/2024", "01022024", "O campo INÍCIO não contém um Data Válida."},
        {true, "01022024", "31042024", "O campo FIM não contém uma Data válida."},
        {false, "3a", "5", "O campo INÍCIO não contém um CRZ."},
        {false, "3", "5a", "O campo FIM não contém um CRZ."},
        {false, "0001", "0000", "O valor do CRZ tem que ser diferente de zero."},
        {false, "", "5", "O valor do CRZ tem que ser diferente de zero."},
        {false, "5", "3", "O CRZ do campo FIM não pode ser menor que o do campo INÍCIO."},
    };
    ScriptedMessageBoxes boxes;
    for (size_t i = 0; i < std::size(cases); ++i) boxes.Answer(IDOK);
    int limit = 0;
    Drive(kPrintCommand, kPrintCaption, [&](DialogHandle& d) {
        // Reads the character limit of the start edit.
        limit = static_cast<int>(::SendMessageA(d.Item(IDC_PRINT_START), EM_GETLIMITTEXT, 0, 0));
        for (const Case& test : cases) {
            d.Click(test.byDate ? IDC_FM_DATA : IDC_FM_CRZ);
            TypeRange(d, test.start, test.end);
            d.Click(IDOK);
        }
        d.Click(IDCANCEL);
    });

    EXPECT_EQ(limit, 15) << "the edits hold what their 16-byte texts take";
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) ExpectBox(shown[i], cases[i].text, "Erro de Campo", kError);
    EXPECT_TRUE(Calls().empty());
}

// The port opens before the chooser appears. When the port fails, no chooser is shown and no close
// is made. When the chooser is cancelled, or its name is refused, the port already opened is
// closed.
TEST_F(FiscalMemoryPrint, RunsThatStopBeforeTheReportCloseThePortTheyOpened) {
    struct Case {
        const char* name;
        bool portFails;
        const char* chosen;  // nullptr: the chooser is cancelled, or not shown
        const char* text;    // nullptr: nothing is said
        const char* caption;
        Args calls;
    };
    const Args openAndClose = {"TIREL_Serial_Abrir_PortaEX", "TIREL_Serial_Fechar_Porta"};
    // 1,012 characters: with ".orvix-parcial" the temporary name passes the job's 1,025.
    const std::string overlong = Out("") + std::string(1012 - Out("").size(), 'x');
    const Case cases[] = {
        {"port", true, nullptr, orvixtest::kPortError, "Orvix", {"TIREL_Serial_Abrir_PortaEX"}},
        {"name too long", false, overlong.c_str(), "Nome de arquivo muito longo.", "Orvix", openAndClose},
        {"chooser", false, nullptr, nullptr, nullptr, openAndClose},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the previous case's switches, so the port failure does not carry over.
        Sim().ClearSwitches();
        Sim().ClearJournal();
        if (test.portFails) Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "1");
        ScriptedFileDialogs choosers;
        if (test.chosen)
            choosers.Choose(test.chosen);
        else if (!test.portFails)
            choosers.Cancel();
        ScriptedMessageBoxes boxes;
        if (test.text) boxes.Answer(IDOK);
        Drive(kMirrorCommand, kMirrorCaption, [](DialogHandle& d) {
            StartMarchMirror(d);
            d.Click(IDCANCEL);
        });

        EXPECT_EQ(choosers.Requests().size(), test.portFails ? 0u : 1u);
        ASSERT_EQ(boxes.Count(), test.text ? 1u : 0u);
        if (test.text) ExpectBox(boxes.Last(), test.text, test.caption, kError);
        EXPECT_EQ(Calls(), test.calls);
    }
}

TEST_F(FiscalMemoryPrint, AMirrorNeedsNoDataFolderAndKeepsTheOldFileUntilItIsComplete) {
    // No data folder: the mirror goes beside the file the user chose all the same.
    std::strcpy(g_szDataFolder, "??");
    const std::string target = Out("LMF_ESP.txt");
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "half written" : "complete");
        Sim().ClearSwitches();
        Sim().ClearJournal();
        // The half-written case: the report writes only partly and fails.
        if (fails) Sim().Set(kReport, "partial", "50");
        ASSERT_TRUE(orvixtest::WriteFileText(target, "antigo"));
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Drive(kMirrorCommand, kMirrorCaption, [](DialogHandle& d) {
            StartMarchMirror(d);
            d.Click(IDCANCEL);
        });

        ASSERT_EQ(boxes.Count(), 1u);
        if (fails)
            ExpectBox(boxes.Last(), kFailure, kBoxCaption, kError);
        else
            ExpectBox(boxes.Last(), kSuccess, kBoxCaption, kInformation);
        // The state is asked only after a report that succeeded.
        EXPECT_EQ(Calls(), RunCalls(kReport, !fails));
        ASSERT_EQ(Sim().CallsTo(kReport).size(), 1u);
        // The file argument is the temporary name beside the target, even without a data folder.
        EXPECT_EQ(Sim().CallsTo(kReport)[0].args[4], tirelsim::JournalArgument(Temporary(target).c_str()));
        // A failed run leaves "antigo"; a complete run replaces it with the DLL's own mirror.
        EXPECT_EQ(orvixtest::ReadFileText(target), fails ? "antigo" : DllMirror("11032024", "14032024", 19));
        EXPECT_FALSE(FileExists(Temporary(target).c_str())) << "neither a half nor a moved file stays beside it";
    }
    std::strcpy(g_szDataFolder, data_.Path().c_str());
}

TEST_F(FiscalMemoryPrint, AGivenUpWaitFailsAtOnceAndTheWorkerClosesItsPortLater) {
    // However the worker then ends, it says nothing more and closes its port.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "then fails" : "then succeeds");
        Sim().ClearSwitches();
        Sim().ClearJournal();
        // The simulated report blocks inside the DLL until Release, so the wait box stays up.
        Sim().Set(kReport, "block", "1");
        // A result of "8" makes the report fail once it is released.
        if (fails) Sim().Set(kReport, "result", "8");
        const std::string target = Out("LMF_ESP.txt");
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        // In box order: No to the first cancel question, Yes to the second, then OK to the
        // failure.
        boxes.Answer(IDNO).Answer(IDYES).Answer(IDOK);
        Args callsWhenGivenUp;
        UiScript script;
        script.OnWindow(kMirrorCaption, StartMarchMirror);
        // Waits until the report has been called, so cancelling happens while the worker is inside
        // the DLL.
        script.OnWindowWhen(
            orvixtest::kWaitBoxCaption, [&](DialogHandle&) { return !Sim().CallsTo(kReport).empty(); },
            [](DialogHandle& d) {
                d.Click(IDC_PROGRESS_CANCEL);  // "Cancelar a Leitura?" No: it goes on waiting
                d.Click(IDC_PROGRESS_CANCEL);  // Yes
            });
        script.OnWindow(kMirrorCaption, [&](DialogHandle& d) {
            callsWhenGivenUp = Calls();
            d.Click(IDCANCEL);
        });
        frame_.Command(kMirrorCommand);
        EXPECT_TRUE(script.AllDone());

        const auto shown = boxes.Calls();
        ASSERT_EQ(shown.size(), 3u);
        // Both cancel questions have the same text and caption.
        for (size_t i : {0u, 1u}) ExpectBox(shown[i], "Cancelar a Leitura?", "Orvix", MB_YESNO | MB_ICONQUESTION);
        ExpectBox(shown[2], kFailure, kBoxCaption, kError);
        // The port stays with the worker still inside the DLL.
        EXPECT_EQ(callsWhenGivenUp, (Args{"TIREL_Serial_Abrir_PortaEX", kReport}));
        EXPECT_TRUE(IsPrinterDllInUse());
        // Releasing the report lets the worker finish; WorkersGone waits for it before the calls
        // are compared.
        Sim().Release(kReport);
        ASSERT_TRUE(WorkersGone());
        EXPECT_EQ(Calls(), RunCalls(kReport, !fails));
        EXPECT_EQ(boxes.Count(), 3u) << "the worker says nothing when it ends";
        // Nothing is created at the target, even when the released report succeeds.
        EXPECT_FALSE(FileExists(target.c_str())) << "a run given up saves nothing";
    }
}

TEST_F(FiscalMemoryPrint, AWorkerThatCannotStartIsSaidAtOnce) {
    // Makes the worker thread fail to start. The port opened before the attempt is closed, and the
    // thread error is shown.
    framework::RefuseThreadStarts(true);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Drive(kPrintCommand, kPrintCaption, [](DialogHandle& d) {
        // Typed in CRZ mode, which the dialog starts in.
        TypeRange(d, "1", "4");
        d.Click(IDOK);
        d.Click(IDCANCEL);
    });

    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), "Erro de inicialização da thread!", "Erro!", kError);
    EXPECT_EQ(Calls(), (Args{"TIREL_Serial_Abrir_PortaEX", "TIREL_Serial_Fechar_Porta"}));
}

TEST_F(FiscalMemoryPrint, ViewerAsksForAFileUntilAMirrorWasWrittenOrChosen) {
    const std::string earlier = Out("anterior.txt");
    // A reference mirror of "1" to "4", type 16, written through DllMirror. The journal is then
    // cleared so that its calls do not count.
    ASSERT_TRUE(orvixtest::WriteFileText(earlier, DllMirror("1", "4", 16)));
    Sim().ClearJournal();
    ScriptedFileDialogs choosers;
    // The first view click is cancelled, and the second picks the earlier file.
    choosers.Cancel().Choose(earlier);
    ScriptedMessageBoxes boxes;  // none may appear
    std::vector<std::string> pages;
    UiScript script;
    script.OnWindow(kMirrorCaption, [](DialogHandle& d) {
        d.Click(IDC_FM_VISUALIZAR);  // asks; cancelled: nothing is shown
        d.Click(IDC_FM_VISUALIZAR);  // asks; the earlier file is shown
    });
    // Queues the viewer twice, with a mirror-dialog handler between them that clicks view again.
    // Only two chooser requests follow, so the third click reuses the chosen file.
    for (int shown = 0; shown < 2; ++shown) {
        script.OnWindow(kViewerCaption, [&](DialogHandle& d) {
            pages.push_back(d.Text(IDC_MIRROR_PAGE));
            d.Close();
        });
        // The second time the file chosen before is shown without asking.
        if (shown == 0) script.OnWindow(kMirrorCaption, [](DialogHandle& d) { d.Click(IDC_FM_VISUALIZAR); });
    }
    script.OnWindow(kMirrorCaption, [](DialogHandle& d) { d.Click(IDCANCEL); });
    frame_.Command(kMirrorCommand);
    EXPECT_TRUE(script.AllDone());

    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.defaultExt, "*.txt");
        EXPECT_EQ(request.initialName, "");
        EXPECT_EQ(request.filter, "Espelho(*.txt)|*.txt||");
        // Each request is an open chooser with "*.txt" as default extension, no initial name and
        // the same filter and flags.
        EXPECT_EQ(request.flags, 0x100Eu);
    }
    const std::string page = FirstPageShown(orvixtest::ReadFileText(earlier));
    EXPECT_EQ(pages, (std::vector<std::string>{page, page}));
    EXPECT_EQ(boxes.Count(), 0u);
    // Viewing never opens the port.
    EXPECT_TRUE(Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").empty());
}

TEST_F(FiscalMemoryPrint, AfterAFailedRunTheViewerAsksAndItsChooserKeepsTheCurrentFolder) {
    // A mirror written long ago under the name this run is given.
    const std::string earlier = Out("anterior.txt");
    ASSERT_TRUE(orvixtest::WriteFileText(earlier, DllMirror("1", "4", 16)));
    Sim().ClearJournal();
    // A result of "8" makes the report fail, so the run writes no mirror.
    Sim().Set(kReport, "result", "8");
    ::SetCurrentDirectoryA(output_.Path().c_str());
    ScriptedFileDialogs choosers;
    // The save chooser is given the old file's name. The first view request is cancelled, and the
    // second picks the same file.
    choosers.Choose(earlier).Cancel().Choose(earlier);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    int viewers = 0;
    UiScript script;
    script.OnWindow(kMirrorCaption, [](DialogHandle& d) {
        StartMarchMirror(d);          // fails
        d.Click(IDC_FM_VISUALIZAR);  // not this run's file: it asks, cancelled, nothing shown
        d.Click(IDC_FM_VISUALIZAR);  // the user picks the old file himself
    });
    script.OnWindow(kViewerCaption, [&](DialogHandle& d) {
        ++viewers;
        d.Close();
    });
    script.OnWindow(kMirrorCaption, [](DialogHandle& d) { d.Click(IDCANCEL); });
    frame_.Command(kMirrorCommand);
    EXPECT_TRUE(script.AllDone());

    // The only box is the run's failure: viewing shows no box of its own.
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{kFailure});
    // Only the file picked on the second view click is shown; the cancelled request shows nothing.
    EXPECT_EQ(viewers, 1);
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The run's chooser is a save chooser, and both view choosers are open choosers with the same
    // flags.
    EXPECT_FALSE(requests[0].open);
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(requests[i].open);
        EXPECT_EQ(requests[i].flags, 0x100Eu);
    }
    // The chooser keeps the current folder: the data folder does not become it.
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(current), current);
    EXPECT_STREQ(current, output_.Path().c_str());
}

}  // namespace
