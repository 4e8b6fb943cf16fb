// The Leitura X mirror dialog, opened by the frame's command 159 and driven as
// a user drives it, over the simulated printer.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LayoutChecks.h"
#include "PrintTestSupport.h"
#include "resource.h"

using orvixtest::Args;
using orvixtest::AsShown;
using orvixtest::RunCalls;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The frame's command that opens the mirror dialog; every test enters through it, by
// frame_.Command or by Drive.
const UINT kCommand = 159;
const char kCaption[] = "Gravação da Leitura X";
const char kViewerCaption[] = "Visualização Leitura X";
// Name of the simulated printer's save call: the tests count it in Calls(), read its arguments,
// and set faults and blocking on it through Sim().
const char kSave[] = "TIREL_RelatorioFiscal_Salvar_LeituraX";
// Failure box text, shown under the dialog's caption both for a failed save or state and after a
// given-up wait.
const char kFailure[] = "Falha na gravação da Leitura X";
const UINT kError = orvixtest::kErrorBox;

// Clicks the start button, which asks for the target file and runs the save, so each test queues
// its chooser answer before this runs.
void Start(DialogHandle& d) { d.Click(IDC_LX_INICIAR); }
// One run followed by the exit button; Drive gets this as the whole visit to the dialog.
void StartAndLeave(DialogHandle& d) {
    Start(d);
    d.Click(IDC_LX_SAIR);
}

class ReadingXMirror : public orvixtest::PrintTest {
protected:
    // Then the text viewer: its text into `shown`; it is closed, and so is the dialog.
    static void ReadTheViewerAndLeave(UiScript& script, std::string& shown) {
        // Script steps run in the order they are registered: after the caller's dialog step the
        // viewer comes up, then the dialog is met a second time and left. `shown` is captured by
        // reference, so the caller's string must outlive the command.
        script.OnWindow(kViewerCaption, [&shown](DialogHandle& d) {
            shown = d.Text(IDC_REPORT_TEXT);
            d.Close();
        });
        script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_LX_SAIR); });
    }

    // The mirror of one document, by its COO, as the DLL's reading writes it.
    std::string DocumentMirror(const std::string& coo) {
        // Each call gets a folder of its own, so the DLL's files from one call never meet those of
        // another.
        orvixtest::TempFolder folder("lx-dll");
        // The DLL writes its files under this prefix; the mirror is the one ending in _ESP.TXT,
        // read below.
        const std::string prefix = folder.File("TempDocs___");
        char progress[11] = {};
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT;
        // the port is closed below either way.
        EXPECT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
        // The same COO goes in as both the first and the second argument; 0 is the success result
        // here, as it is for the port.
        EXPECT_EQ(g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso(coo.c_str(), coo.c_str(), 2, 0x08, 0, 0, prefix.c_str(),
                                                               progress),
                  0);
        // Closed whether or not the calls above succeeded, so the next use of the simulated
        // printer finds the port closed.
        g_Printer.TIREL_Serial_Fechar_Porta();
        return orvixtest::ReadFileText(prefix + "_ESP.TXT");
    }
};

// A full run: a save chooser with the suggested name, the save aimed at the temporary name, no
// temporary file left afterwards, and the viewer showing the saved file without asking again.
TEST_F(ReadingXMirror, TheLeituraXIsSavedToTheChosenFileAndShownInTheTextViewer) {
    const std::string target = Out("LeituraX_ESP.txt");
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // Worked out inside the step while the dialog still exists, and checked only after the command
    // returns.
    bool fits = false;
    std::string shown;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        fits = winui::test::TextFits(d.Item(IDC_LX_INICIAR)) && winui::test::TextFits(d.Item(IDC_LX_VISUALIZAR)) &&
               winui::test::TextFits(d.Item(IDC_LX_SAIR));
        Start(d);
        d.Click(IDC_LX_VISUALIZAR);  // the file just written, without asking
    });
    ReadTheViewerAndLeave(script, shown);
    frame_.Command(kCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_TRUE(fits);
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].initialName, "LeituraX_ESP.txt");
    EXPECT_EQ(requests[0].filter, "LeituraX_ESP(*.txt)|*.txt||");
    EXPECT_EQ(requests[0].defaultExt, "");
    EXPECT_EQ(requests[0].flags, 0x80Eu);
    EXPECT_EQ(Calls(), RunCalls(kSave));
    const auto saves = Sim().CallsTo(kSave);
    ASSERT_EQ(saves.size(), 1u);
    // The printer writes to the temporary name, not to the target; the target gets its content
    // only afterwards, and the temporary file is gone after success.
    EXPECT_EQ(saves[0].args, Args{tirelsim::JournalArgument(Temporary(target).c_str())});
    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), "Gravação da Leitura X realizada com sucesso", "Orvix", orvixtest::kInformationBox);

    // The file is the mirror of the Leitura X the printer has just made.
    const std::string file = orvixtest::ReadFileText(target);
    // The COO is taken from the file itself as the six characters after "COO:"; for example
    // "COO:001234" gives "001234".
    const size_t coo = file.find("COO:");
    ASSERT_NE(coo, std::string::npos);
    EXPECT_NE(file.find("LEITURA X"), std::string::npos);
    // The saved file must equal, byte for byte, the mirror the DLL writes for that COO on its own.
    EXPECT_EQ(file, DocumentMirror(file.substr(coo + 4, 6)));
    EXPECT_FALSE(FileExists(Temporary(target).c_str()));
    EXPECT_EQ(shown, AsShown(file));
}

// Each save fault from PrintFaults, plus a save that writes nothing, must leave a target that
// already exists untouched.
TEST_F(ReadingXMirror, AFailedSaveOrStateGivesTheFailureAndKeepsTheOldFile) {
    std::vector<orvixtest::PrintFault> faults = orvixtest::PrintFaults(kSave, true);
    // The "omit" switch makes the save call produce no file; that case has its own message, which
    // names the target.
    faults.push_back({"nothing written", kSave, "omit", "1", true});
    for (const orvixtest::PrintFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Provoke(fault);
        const std::string target = Out("anterior.txt");
        // Rewritten on every pass, so a change made by any one fault would show.
        ASSERT_TRUE(orvixtest::WriteFileText(target, "antigo"));
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Drive(kCommand, kCaption, StartAndLeave);

        ASSERT_EQ(boxes.Count(), 1u);
        // The omit case gets the "nothing was written" box with the target's path and the caption
        // "Erro"; the others get the generic failure under the dialog's caption.
        if (std::string(fault.key) == "omit")
            ExpectBox(boxes.Last(), "A impressora não gerou o arquivo da leitura. Nada foi gravado em:\n" + target,
                      "Erro", kError);
        else
            ExpectBox(boxes.Last(), kFailure, kCaption, kError);
        // RunCalls is given the fault's stateAsked, so the expected call list differs by whether
        // the state was queried.
        EXPECT_EQ(Calls(), RunCalls(kSave, fault.stateAsked));
        EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
    }
}

// Cancelling the chooser after the port is open: the port is only opened and closed, and no box
// appears.
TEST_F(ReadingXMirror, ACancelledChooserClosesThePortAndSaysNothing) {
    ScriptedFileDialogs choosers;
    choosers.Cancel();
    ScriptedMessageBoxes boxes;  // none may appear
    Drive(kCommand, kCaption, StartAndLeave);

    EXPECT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(Calls(), (Args{"TIREL_Serial_Abrir_PortaEX", "TIREL_Serial_Fechar_Porta"}));
}

// A port open that returns 1 shows the port error; the chooser is never reached and no close call
// follows.
TEST_F(ReadingXMirror, APortThatDoesNotOpenStopsBeforeTheChooser) {
    Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "1");
    ScriptedFileDialogs choosers;  // none may appear
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Drive(kCommand, kCaption, StartAndLeave);

    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), orvixtest::kPortError, "Orvix", kError);
    EXPECT_TRUE(choosers.Requests().empty());
    EXPECT_EQ(Calls(), Args{"TIREL_Serial_Abrir_PortaEX"});
}

TEST_F(ReadingXMirror, ViewerAsksBeforeAnyRunAndOnceTheFileIsGone) {
    const std::string target = Out("LeituraX_ESP.txt");
    ScriptedFileDialogs choosers;
    // Answers are used in order: the first viewer click cancels, the run's save chooser takes the
    // target, and the view after the deletion cancels.
    choosers.Cancel().Choose(target).Cancel();
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    int viewers = 0;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_LX_VISUALIZAR);  // nothing yet: it asks, cancelled, nothing shown
        Start(d);
        d.Click(IDC_LX_VISUALIZAR);  // the file just written
    });
    script.OnWindow(kViewerCaption, [&](DialogHandle& d) {
        ++viewers;
        d.Close();
    });
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        ::DeleteFileA(target.c_str());
        d.Click(IDC_LX_VISUALIZAR);  // gone: it asks again, cancelled
        d.Click(IDC_LX_SAIR);
    });
    frame_.Command(kCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_EQ(viewers, 1);
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Requests 0 and 2 are the viewer's open choosers; request 1 is the save chooser.
    for (size_t i : {0u, 2u}) {
        EXPECT_TRUE(requests[i].open);
        EXPECT_EQ(requests[i].defaultExt, "*.txt");
        EXPECT_EQ(requests[i].initialName, "");
        EXPECT_EQ(requests[i].filter, "LeituraX(*.txt)|*.txt||");
        EXPECT_EQ(requests[i].flags, 0x100Eu);
    }
    EXPECT_FALSE(requests[1].open);
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{"Gravação da Leitura X realizada com sucesso"});
}

// The save blocks; the user cancels the wait box and confirms, and the dialog fails at once while
// the worker is still inside the save. The port is closed only after the block is lifted.
TEST_F(ReadingXMirror, AGivenUpWaitFailsAtOnceAndTheWorkerClosesItsPortLater) {
    Sim().Set(kSave, "block", "1");
    const std::string target = Out("LeituraX_ESP.txt");
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    // IDYES answers "Cancelar a Leitura?", and IDOK the failure box that follows.
    boxes.Answer(IDYES).Answer(IDOK);
    Args callsWhenGivenUp;
    UiScript script;
    script.OnWindow(kCaption, Start);
    // The wait box is acted on only once the save call has been recorded, so the cancel lands
    // while the worker is blocked inside it.
    script.OnWindowWhen(
        orvixtest::kWaitBoxCaption, [&](DialogHandle&) { return !Sim().CallsTo(kSave).empty(); },
        [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        // A snapshot taken while the worker is still blocked: the open and the save, with no close
        // yet.
        callsWhenGivenUp = Calls();
        d.Click(IDC_LX_SAIR);
    });
    frame_.Command(kCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{"Cancelar a Leitura?", kFailure}));
    EXPECT_EQ(callsWhenGivenUp, (Args{"TIREL_Serial_Abrir_PortaEX", kSave}));
    // Lifting the block lets the worker finish; WorkersGone then waits for it.
    Sim().ClearSwitches();
    ASSERT_TRUE(WorkersGone());
    // Once the worker is done, the full call list, close included, matches a normal run, and no
    // further box appears.
    EXPECT_EQ(Calls(), RunCalls(kSave));
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_FALSE(FileExists(target.c_str()));
}

TEST_F(ReadingXMirror, ALeftoverThatCannotBeRemovedRefusesTheRun) {
    // A file an earlier run left under the temporary name, held open: it would be taken for this run's.
    const std::string target = Out("LeituraX_ESP.txt");
    const std::string leftover = Temporary(target);
    ASSERT_TRUE(orvixtest::WriteFileText(leftover, "anterior"));
    // Shared for reading only, so deleting the file fails for as long as this handle is held.
    HANDLE held = ::CreateFileA(leftover.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Drive(kCommand, kCaption, StartAndLeave);
    ::CloseHandle(held);

    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(),
              "Não foi possível apagar o arquivo temporário de uma leitura anterior:\n" + leftover +
                  "\nA leitura não foi iniciada.",
              "Erro", kError);
    // The port was opened and closed, but the save call was never made.
    EXPECT_EQ(Calls(), (Args{"TIREL_Serial_Abrir_PortaEX", "TIREL_Serial_Fechar_Porta"}));
    EXPECT_FALSE(FileExists(target.c_str()));
}

TEST_F(ReadingXMirror, TheViewersChooserKeepsTheCurrentFolder) {
    const std::string earlier = Out("LeituraX_anterior.txt");
    ASSERT_TRUE(orvixtest::WriteFileText(earlier, "LEITURA X\r\n"));
    ::SetCurrentDirectoryA(output_.Path().c_str());
    ScriptedFileDialogs choosers;
    choosers.Choose(earlier);
    ScriptedMessageBoxes boxes;  // none may appear
    std::string shown;
    UiScript script;
    script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_LX_VISUALIZAR); });
    ReadTheViewerAndLeave(script, shown);
    frame_.Command(kCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_EQ(shown, "LEITURA X\r\n");
    ASSERT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(choosers.Requests()[0].flags, 0x100Eu);
    // The data folder does not become the current one: the frame's pictures are still found.
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(current), current);
    EXPECT_STREQ(current, output_.Path().c_str());
    EXPECT_EQ(boxes.Count(), 0u);
}

// With an unusable data folder the save still succeeds, because the temporary file sits beside the
// target.
TEST_F(ReadingXMirror, TheMirrorNeedsNoDataFolder) {
    // "?" is not allowed in Windows paths, so this folder can never be used.
    std::strcpy(g_szDataFolder, "??");
    const std::string target = Out("LeituraX_ESP.txt");
    ASSERT_TRUE(orvixtest::WriteFileText(target, "antigo"));
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Drive(kCommand, kCaption, StartAndLeave);
    // Restored straight after the run and before any ASSERT, so a failure cannot leave the global
    // broken for later tests.
    std::strcpy(g_szDataFolder, data_.Path().c_str());

    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), "Gravação da Leitura X realizada com sucesso", "Orvix", orvixtest::kInformationBox);
    EXPECT_EQ(Calls(), RunCalls(kSave));
    EXPECT_EQ(Sim().CallsTo(kSave).at(0).args, Args{tirelsim::JournalArgument(Temporary(target).c_str())});
    EXPECT_NE(orvixtest::ReadFileText(target).find("LEITURA X"), std::string::npos);
    EXPECT_FALSE(FileExists(Temporary(target).c_str()));
}

}  // namespace
