// The binary dumps of the printer's memories, over the simulated printer: the
// dialog driven as a user drives it, and the dump runs as the wizard starts them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BinaryDumpJob.h"
#include "BoundedText.h"
#include "CSaveFM.h"
#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TemporaryOutputs.h"
#include "TestFolders.h"

using orvixtest::PumpUntil;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Texts = std::vector<std::string>;

namespace {

// The scripts find the dialog by this exact caption, accented letters included, so it must match
// the dialog's title byte for byte.
const char kCaption[] = "Salvar arquivos binários das memorias";
const char kWaitBox[] = "";  // the wait box has no caption text
// The simulated printer journals calls under these export names; CallsTo counts them and Set
// addresses switches to them, so a misspelt name silently matches nothing.
const char kMfExport[] = "TIREL_Salvar_Binario_MF";
const char kMfdExport[] = "TIREL_Obter_Arquivo_Binario_MFD_Progresso";
// An earlier file of the user's, every byte telling.
const std::string kOldTarget("antigo\0\xFF\r\n", 10);

// Outer height from GetWindowRect, frame included; the tests only compare heights of the same
// window, so only differences matter.
int WindowHeight(HWND window) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// Keeps the order in which the boxes were shown, so comparing with a Texts list checks both the
// texts and their sequence.
Texts BoxTexts(const ScriptedMessageBoxes& boxes) {
    Texts texts;
    for (const auto& box : boxes.Calls()) texts.push_back(box.text);
    return texts;
}

// Each test gets a fresh simulated printer, with an empty journal and no switches, plus two
// temporary folders: data_ becomes the program's data folder in SetUp, and output_ receives the
// dump targets.
class BinaryDumps : public testing::Test {
protected:
    void SetUp() override {
        // CopyText returns false when the path had to be cut, so a data folder path too long for
        // g_szDataFolder stops the test here instead of pointing the program at another folder.
        ASSERT_TRUE(LoadPrinterDll());
        ASSERT_TRUE(CopyText(g_szDataFolder, data_.Path()));
    }
    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the DLL can go.
        printer_.Sim().ClearSwitches();
        ReleasePrinterDll();
    }

    // The dialog is idle: both dumps can start, no strip, and no box waits over it.
    static bool Idle(DialogHandle& d) {
        // Used as the condition of OnWindowWhen steps, so a step waits until a dump has wound up.
        // A disabled dialog window means a box or the wait box is up over it.
        return ::IsWindowEnabled(d.Hwnd()) && d.IsEnabled(IDC_SAVEFM_SAVE_MF) && d.IsEnabled(IDC_SAVEFM_SAVE_MFD) &&
               !d.IsVisible(IDC_SAVEFM_PROGRESS);
    }

    // The dump's call has entered the DLL (and, when blocked, stays there).
    bool Entered(const char* exportName) { return !printer_.Sim().CallsTo(exportName).empty(); }

    // Runs one dump through the dialog (button `button`, target chosen in the
    // chooser) and closes it with "Sair" once the dump is over.
    static void RunDump(int button) {
        CSaveFM dialog;
        UiScript script;
        // The click opens the chooser, so the caller must have queued a choice in a
        // ScriptedFileDialogs before calling.
        script.OnWindow(kCaption, [button](DialogHandle& d) { d.Click(button); });
        // While a dump runs this button reads "Cancelar" and would ask to cancel; waiting for Idle
        // makes the click a plain "Sair".
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
        // "Sair" on an idle dialog ends it with IDOK; closing the window ends it with IDCANCEL
        // instead (see ClosedDuringADumpGivesItUpAndOpensIdleAgain).
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }

    // Every worker has ended: whatever it had to tell is told.
    static void WaitWorkersEnded() { EXPECT_TRUE(WaitUntilPrinterDllFree(20000)); }

    // Only builds the path inside the output folder; nothing is created.
    std::string Out(const char* name) { return output_.File(name); }
    Texts OutputFiles() {
        Texts files = orvixtest::FilesIn(output_.Path());
        // Sorted so the comparison does not depend on the order the folder is listed in. The tests
        // use it to show that no temporary file was left beside the target.
        std::sort(files.begin(), files.end());
        return files;
    }

    // An Ato COTEPE 17/04 of the March days, from the printer or from its dumps.
    std::string AtoCotepe(const std::string& mf, const std::string& mfd) {
        // Zeroed first, so every field not set below, nResult included, starts at 0.
        ExtractionJob job = {};
        CopyText(job.szStart, "11032024");
        CopyText(job.szEnd, "14032024");
        job.nMemoryFlags = 3;
        // An empty MF name selects a direct reading from the printer, so AtoCotepe("", "") is the
        // reference that the reading of the dump files is compared with; the MFD name alone never
        // switches to files.
        job.bFromFiles = mf.empty() ? 0 : 1;
        CopyText(job.szMfFile, mf);
        CopyText(job.szMfdFile, mfd);
        // The prefix lies in the data folder; the reading's text is then picked up there under the
        // "_CTP.TXT" ending.
        EXPECT_TRUE(BuildOutputPrefix(data_.Path().c_str(), job.szOutputPrefix));
        auto run = ExtractionRun::Start(job, ExtractionRun::Kind::Extraction);
        EXPECT_NE(run, nullptr);
        // On a failed start the EXPECT has already failed the test; the empty text only lets the
        // caller carry on.
        if (!run) return "";
        // Pumps this thread's messages while waiting, and records a timeout as a failure instead
        // of hanging.
        EXPECT_TRUE(PumpUntil([&] { return run->IsDone(); }));
        EXPECT_EQ(run->Job().nResult, 0);
        // IsDone can be true before the worker thread has left the DLL; waiting here keeps the
        // next reading or TearDown from meeting it.
        WaitWorkersEnded();
        return orvixtest::ReadFileText(data_.File("TempDocs____CTP.TXT"));
    }

    // Starts a dump run directly, as the wizard does, and waits for its end.
    BinaryDumpJob RunToEnd(DumpMemory memory, int speed, int port, const std::string& target) {
        BinaryDumpJob job = {};
        CopyText(job.szPath, target);
        job.nSpeed = speed;
        // The job keeps the port as an unsigned short; the tests pass 0 to mean "no cached port".
        job.nPort = static_cast<unsigned short>(port);
        // The memory chooses which export runs; CachedPortIsOpenedAndAMissingOneDetected checks
        // this through the journal.
        auto run = BinaryDumpRun::Start(job, memory);
        EXPECT_NE(run, nullptr);
        if (!run) return job;
        EXPECT_TRUE(PumpUntil([&] { return run->IsDone(); }));
        WaitWorkersEnded();
        // Copies nResult, bDone, bPortOpened and the speed and port the run ended with back into
        // the caller's record, so a detected port shows up in the returned job.
        run->CopyResultsTo(job);
        return job;
    }

    orvixtest::SimulatedPrinter printer_;
    // SetUp copies this path into g_szDataFolder; the direct reading's files land here.
    orvixtest::TempFolder data_{"dumps-data"};
    orvixtest::TempFolder output_{"dumps-out"};
};

TEST_F(BinaryDumps, BothDumpsReadBackIntoTheAtoCotepeOfADirectReading) {
    const std::string mf = Out("Memoria_Fiscal.mf"), mfd = Out("Memoria_Fita_Detalhe.mfd");
    ScriptedFileDialogs choosers;
    // Choices are used in the order of the clicks: the MF dump gets the first, the MFD dump the
    // second.
    choosers.Choose(mf).Choose(mfd);
    ScriptedMessageBoxes boxes;
    // One OK for each success box; a box with no answer queued would leave the script stuck.
    boxes.Answer(IDOK).Answer(IDOK);
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAVE_MF); });
    // Waiting for Idle makes the MFD dump start only after the MF dump has ended, so the two never
    // overlap in the DLL.
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAVE_MFD); });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The journal and the files are read only after both workers are out of the DLL.
    WaitWorkersEnded();

    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const char* names[] = {"Memoria_Fiscal.mf", "Memoria_Fita_Detalhe.mfd"};
    const char* filters[] = {"Memoria_Fiscal(*.mf)|*.mf||", "Memoria_Fita_Detalhe(*.mfd)|*.mfd||"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(requests[i].open);
        EXPECT_EQ(requests[i].initialName, names[i]);
        EXPECT_EQ(requests[i].filter, filters[i]);
        EXPECT_EQ(requests[i].defaultExt, "");
        // The chooser flags are compared as a raw value; any change to how the chooser is opened
        // shows up here.
        EXPECT_EQ(requests[i].flags, 0x80Eu);
    }
    ASSERT_EQ(boxes.Count(), 2u);
    for (const auto& box : boxes.Calls()) {
        EXPECT_EQ(box.text, "Leitura concluída com sucesso.");
        EXPECT_EQ(box.caption, "Leitura Finalizada");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
    // The dialog always has the port detected; each dump ends with the port closed.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 2u);
    // The cached-port export is never used, since the dialog starts each dump without a cached
    // port.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_Porta").empty());
    EXPECT_EQ(printer_.Sim().CallsTo(kMfExport).size(), 1u);
    EXPECT_EQ(printer_.Sim().CallsTo(kMfdExport).size(), 1u);
    // The last call of all closes the port, after the second dump.
    EXPECT_EQ(printer_.Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");
    // Nothing but the two dumps is left beside them.
    EXPECT_EQ(OutputFiles(), (Texts{"Memoria_Fiscal.mf", "Memoria_Fita_Detalhe.mfd"}));

    const std::string direct = AtoCotepe("", "");
    // Makes sure the direct reading produced an Ato COTEPE text, so the equality below does not
    // pass on two empty texts.
    ASSERT_EQ(direct.substr(0, 3), "E01");
    // Clears the journal, so the count below covers only the reading made from the dump files.
    printer_.Sim().ClearJournal();
    EXPECT_EQ(AtoCotepe(mf, mfd), direct);
    // The reading from files goes through this single export, once.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_Arquivos_MF_MFD").size(), 1u);
}

TEST_F(BinaryDumps, StripShowsTheRunningDumpAndGoesWithIt) {
    // The detail tape's progress moves slowly enough to be seen.
    printer_.Sim().Set(kMfdExport, "progress_ms", "3000");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Memoria_Fita_Detalhe.mfd"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The sentinel -1 shows, if it stays, that the progress step never ran.
    int idleHeight = 0, runningHeight = 0, afterHeight = 0, bar = -1;
    std::string percent, sair, cancelar, connected, lastPercent;
    bool strip = false, buttonsOff = false, stripGone = false, buttonsBack = false;
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        idleHeight = WindowHeight(d.Hwnd());
        sair = d.Text(IDC_SAVEFM_SAIR);
        d.Click(IDC_SAVEFM_SAVE_MFD);
        // Read within the same step as the click: the test expects the dialog to be resized to its
        // running layout before Click returns.
        runningHeight = WindowHeight(d.Hwnd());
        cancelar = d.Text(IDC_SAVEFM_SAIR);
        strip = d.IsVisible(IDC_SAVEFM_PROGRESS) && d.IsVisible(IDC_SAVEFM_WAIT_TEXT);
        buttonsOff = !d.IsEnabled(IDC_SAVEFM_SAVE_MF) && !d.IsEnabled(IDC_SAVEFM_SAVE_MFD);
    });
    // Some progress is shown, and the port the worker opened.
    script.OnWindowWhen(
        kCaption,
        [](DialogHandle& d) {
            // Waits until a nonzero percentage and the port line are both shown, so the values
            // captured below come from a dump in progress.
            return d.IsVisible(IDC_SAVEFM_PORT_TEXT) && !d.Text(IDC_SAVEFM_PERCENT).empty() &&
                   d.Text(IDC_SAVEFM_PERCENT) != "0,00%";
        },
        [&](DialogHandle& d) {
            percent = d.Text(IDC_SAVEFM_PERCENT);
            // PBM_GETPOS gives the bar's current position, which is compared with the whole part
            // of the percentage.
            bar = static_cast<int>(::SendMessageA(d.Item(IDC_SAVEFM_PROGRESS), PBM_GETPOS, 0, 0));
            connected = d.Text(IDC_SAVEFM_PORT_TEXT);
        });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        afterHeight = WindowHeight(d.Hwnd());
        // The bar itself being hidden is already covered by Idle; this checks the two texts of the
        // strip.
        stripGone = !d.IsVisible(IDC_SAVEFM_WAIT_TEXT) && !d.IsVisible(IDC_SAVEFM_PORT_TEXT);
        buttonsBack = d.Text(IDC_SAVEFM_SAIR) == "Sair";
        lastPercent = d.Text(IDC_SAVEFM_PERCENT);
        d.Click(IDC_SAVEFM_SAIR);
    });
    dialog.DoModal();

    EXPECT_EQ(sair, "Sair");
    EXPECT_EQ(cancelar, "Cancelar");
    // While running, the strip adds exactly 70 pixels to the window's height, and the height
    // returns to its old value afterwards.
    EXPECT_EQ(runningHeight, idleHeight + 70);
    EXPECT_EQ(afterHeight, idleHeight);
    EXPECT_TRUE(strip);
    EXPECT_TRUE(buttonsOff);
    EXPECT_TRUE(stripGone);
    EXPECT_TRUE(buttonsBack);
    // "%d,%02.2d%%" of the DLL's hundredths; the bar stands at the whole percent.
    ASSERT_GE(percent.size(), 5u);
    // The simulated progress moves in whole percents, so the hundredths always read ",00"; for
    // example 4200 hundredths show as "42,00%".
    EXPECT_EQ(percent.substr(percent.size() - 4), ",00%") << percent;
    // stoi stops at the comma, so "42,00%" gives 42, which must be the bar's position.
    EXPECT_EQ(bar, std::stoi(percent)) << percent;
    EXPECT_EQ(connected, "Conectado na porta USB.");
    // The percentage keeps the last value it showed.
    EXPECT_FALSE(lastPercent.empty());
    EXPECT_EQ(BoxTexts(boxes), Texts{"Leitura concluída com sucesso."});
}

TEST_F(BinaryDumps, DumpThatFailsHalfWayKeepsTheOldTarget) {
    struct Case {
        int button;
        const char* exportName;
        const char* switchName;
        const char* value;
    };
    // Each case breaks one export in its own way through a switch; the last one has the MFD export
    // return the nonzero result 6.
    const Case cases[] = {
        {IDC_SAVEFM_SAVE_MF, kMfExport, "fail_at", "40"},   {IDC_SAVEFM_SAVE_MF, kMfExport, "partial", "50"},
        {IDC_SAVEFM_SAVE_MFD, kMfdExport, "fail_at", "40"}, {IDC_SAVEFM_SAVE_MFD, kMfdExport, "partial", "50"},
        {IDC_SAVEFM_SAVE_MFD, kMfdExport, "result", "6"},
    };
    // The same target is reused by every case.
    const std::string target = Out("memoria.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exportName) + " " + c.switchName);
        // Rewritten for each case, so every case starts from the same old contents, whatever the
        // previous case left.
        ASSERT_TRUE(orvixtest::WriteFileText(target, kOldTarget));
        // Drops the previous case's switch, so each case fails only in its own way.
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set(c.exportName, c.switchName, c.value);
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        RunDump(c.button);
        WaitWorkersEnded();
        // Exactly one box: the error, without a success box or a second report.
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro durante a leitura!");
        EXPECT_EQ(boxes.Last().caption, "Erro");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // This error box has no owner window, unlike the Cat52 dialog's port error, which is owned
        // by its dialog.
        EXPECT_EQ(boxes.Last().owner, nullptr);
        // kOldTarget holds a NUL, a 0xFF byte and CR LF, so any rewrite, truncation or text-mode
        // copy of the old file would show here.
        EXPECT_EQ(orvixtest::ReadFileText(target), kOldTarget);
        // No temporary file is left beside the target.
        EXPECT_EQ(OutputFiles(), Texts{"memoria.bin"});
    }
}

TEST_F(BinaryDumps, DumpTheDllLeftOutOrThatCannotReplaceTheTargetIsReported) {
    const std::string target = Out("Memoria_Fiscal.mf");
    struct Case {
        const char* name;
        bool omitted;  // else the target is held open: nobody may replace it
        std::string text;
    };
    // Only the "target held" message names the target path; the case with no written file reports
    // a plain reading error.
    const Case cases[] = {{"left out", true, "Erro durante a leitura!"},
                          {"target held", false, "Não foi possível gravar o arquivo " + target + "."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(orvixtest::WriteFileText(target, kOldTarget));
        printer_.Sim().ClearSwitches();
        // With "omit" the export writes no file, which the dialog reports as a reading error.
        if (c.omitted) printer_.Sim().Set(kMfExport, "omit", "1");
        HANDLE held = c.omitted ? INVALID_HANDLE_VALUE
                                : ::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        RunDump(IDC_SAVEFM_SAVE_MF);
        WaitWorkersEnded();
        // Closed only after the worker has ended, so the file stays held for the whole dump.
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
        EXPECT_EQ(BoxTexts(boxes), Texts{c.text});
        EXPECT_EQ(boxes.Last().caption, "Erro");
        EXPECT_EQ(orvixtest::ReadFileText(target), kOldTarget);
        EXPECT_EQ(OutputFiles(), Texts{"Memoria_Fiscal.mf"});
    }
}

TEST_F(BinaryDumps, CancelWhileThePrinterIsBusyThenANewDumpWorks) {
    const std::string target = Out("Memoria_Fiscal.mf");
    ASSERT_TRUE(orvixtest::WriteFileText(target, kOldTarget));
    // Holds the MF export inside the DLL until the switches are cleared.
    printer_.Sim().Set(kMfExport, "block", "1");
    ScriptedFileDialogs choosers;
    choosers.Choose(target).Choose(target);
    ScriptedMessageBoxes boxes;
    // Yes to "Cancelar?", OK to "Leitura Cancelada", then OK to the second dump's success box.
    boxes.Answer(IDYES).Answer(IDOK).Answer(IDOK);
    std::string oldKept;
    bool waited = false;
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAVE_MF); });
    // Waiting until the export has been entered makes the cancel land while the worker is blocked
    // inside the DLL.
    script.OnWindowWhen(kCaption, [&](DialogHandle&) { return Entered(kMfExport); },
                        [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
    // The dialog is idle again at once, although the given-up worker is still blocked.
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        // Given up at once, while its worker is still inside the DLL.
        oldKept = orvixtest::ReadFileText(target);
        EXPECT_TRUE(IsPrinterDllInUse());
        // Starting a dump while the old worker holds the DLL brings up the wait box below.
        d.Click(IDC_SAVEFM_SAVE_MF);
    });
    script.OnWindow(kWaitBox, [&](DialogHandle& d) {
        // The new dump waits, shown, for the worker still inside the DLL.
        waited = ::IsWindowVisible(d.Hwnd()) && printer_.Sim().CallsTo(kMfExport).size() == 1;
        // Releases the blocked worker; once it leaves the DLL, the wait box goes and the new dump
        // runs to its end.
        printer_.Sim().ClearSwitches();
    });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    WaitWorkersEnded();

    EXPECT_EQ(oldKept, kOldTarget);
    EXPECT_TRUE(waited);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Tem certeza que deseja Cancelar?");
    EXPECT_EQ(shown[0].caption, "Orvix Wizard");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(shown[1].text, "Leitura Cancelada");
    EXPECT_EQ(shown[1].caption, "Orvix Wizard");
    EXPECT_EQ(shown[1].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(shown[2].text, "Leitura concluída com sucesso.");
    // Two calls: the given-up one and the new one.
    EXPECT_EQ(printer_.Sim().CallsTo(kMfExport).size(), 2u);
    // The new dump is in place; the given-up one left nothing behind.
    const std::string dump = orvixtest::ReadFileText(target);
    EXPECT_NE(dump, kOldTarget);
    // The dump's size is expected to be a whole multiple of 4096 bytes.
    EXPECT_EQ(dump.size() % 4096, 0u);
    EXPECT_EQ(OutputFiles(), Texts{"Memoria_Fiscal.mf"});
}

TEST_F(BinaryDumps, CancelQuestionHoldsADumpThatEndsWhileItIsOpen) {
    // "Cancelar" answered No, or Yes once the dump has ended meanwhile: the dump and its outcome stand.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // Each pass starts with an empty journal; the switches are set again because the callback
        // clears them.
        printer_.Sim().ClearJournal();
        printer_.Sim().Set(kMfdExport, "block", "1");
        // Separate targets, so the second pass cannot pass on the file the first pass wrote.
        const std::string target = Out(answer == IDYES ? "sim.mfd" : "nao.mfd");
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        // The callback runs while the question is still open, before the answer is returned: it
        // releases the worker and waits until it has left the DLL, so the dump ends under the
        // question.
        boxes.AnswerAfter(answer, [&] {
            printer_.Sim().ClearSwitches();
            EXPECT_TRUE(PumpUntil([] { return !IsPrinterDllInUse(); }));
            // The dialog's polling goes on meanwhile: nothing may be told over the question.
            winui::test::PumpMessages(300);
            // Only the question has been shown so far; the success box must wait until it is
            // answered.
            EXPECT_EQ(boxes.Count(), 1u);
        });
        boxes.Answer(IDOK);
        CSaveFM dialog;
        UiScript script;
        script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAVE_MFD); });
        script.OnWindowWhen(kCaption, [&](DialogHandle&) { return Entered(kMfdExport); },
                            [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
        dialog.DoModal();
        // With either answer the success box follows and no "Leitura Cancelada" appears: a Yes
        // given after the dump has ended does not undo it.
        EXPECT_EQ(BoxTexts(boxes), (Texts{"Tem certeza que deseja Cancelar?", "Leitura concluída com sucesso."}));
        EXPECT_EQ(orvixtest::ReadFileText(target).size() % 4096, 0u);
        EXPECT_FALSE(orvixtest::ReadFileText(target).empty());
    }
}

TEST_F(BinaryDumps, ClosedDuringADumpGivesItUpAndOpensIdleAgain) {
    const std::string target = Out("Memoria_Fita_Detalhe.mfd");
    ASSERT_TRUE(orvixtest::WriteFileText(target, kOldTarget));
    // Blocked, so the window is closed while the worker is inside the DLL.
    printer_.Sim().Set(kMfdExport, "block", "1");
    {
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        CSaveFM dialog;
        UiScript script;
        script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAVE_MFD); });
        script.OnWindowWhen(kCaption, [&](DialogHandle&) { return Entered(kMfdExport); },
                            [](DialogHandle& d) { d.Close(); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(BoxTexts(boxes), Texts{"Leitura Cancelada"});
        EXPECT_TRUE(IsPrinterDllInUse()) << "the given-up worker is still inside the DLL";
        // The printer answers at last: the worker ends on its own and tells nothing.
        printer_.Sim().ClearSwitches();
        // The given-up worker now finishes on its own.
        WaitWorkersEnded();
        // Still one box: the given-up worker's success reaches no one.
        EXPECT_EQ(boxes.Count(), 1u);
    }
    EXPECT_EQ(orvixtest::ReadFileText(target), kOldTarget);
    EXPECT_EQ(OutputFiles(), Texts{"Memoria_Fita_Detalhe.mfd"});
    // The given-up worker still closes the port it opened.
    EXPECT_EQ(printer_.Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");

    // Whatever the records held (a run another window left), the dialog opens idle and "Sair" just closes it.
    g_MfDumpJob.bDone = g_MfdDumpJob.bDone = 0;
    bool idle = false;
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        // Checked in the first step, before any click: no strip, no port text, and "Sair" rather
        // than "Cancelar".
        idle = Idle(d) && d.Text(IDC_SAVEFM_SAIR) == "Sair" && !d.IsVisible(IDC_SAVEFM_PORT_TEXT);
        d.Click(IDC_SAVEFM_SAIR);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(idle);
    // The records the test cleared read done again once the dialog has run.
    EXPECT_EQ(g_MfDumpJob.bDone, 1);
    EXPECT_EQ(g_MfdDumpJob.bDone, 1);
}

TEST_F(BinaryDumps, LeftoverOfAnEarlierDumpIsRemovedFirstOrTheDumpRefused) {
    const std::string target = Out("Memoria_Fiscal.mf");
    // The temporary name a dump of this target would use; a half-written file is planted there.
    const std::string leftover = TemporaryBesideTarget(target);
    ASSERT_TRUE(orvixtest::WriteFileText(leftover, "TIRELMEM pela metade"));
    ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_READONLY);
    ScriptedFileDialogs choosers;
    choosers.Choose(target).Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    bool idle = false;
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_SAVEFM_SAVE_MF);  // refused: the leftover cannot go
        // Checked in the same step: the refusal happens inside the click, and the dialog never
        // leaves its idle state.
        idle = Idle(d) && d.Text(IDC_SAVEFM_SAIR) == "Sair";
        // The refusal comes before any DLL call, the port opening included.
        EXPECT_TRUE(printer_.Sim().Journal().empty()) << "the DLL was called";
        ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        // With the read-only attribute gone, the leftover can be deleted and this dump runs.
        d.Click(IDC_SAVEFM_SAVE_MF);
    });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
    dialog.DoModal();
    WaitWorkersEnded();

    EXPECT_TRUE(idle);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    // The message names the leftover's full path between line breaks.
    EXPECT_EQ(shown[0].text, "Não foi possível apagar o arquivo temporário de uma leitura anterior:\n" + leftover +
                                 "\nA leitura não foi iniciada.");
    EXPECT_EQ(shown[0].caption, "Erro");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(shown[1].text, "Leitura concluída com sucesso.");
    // The leftover was removed; only the new dump remains.
    EXPECT_EQ(OutputFiles(), Texts{"Memoria_Fiscal.mf"});
}

TEST_F(BinaryDumps, CancelledChooserOrOverlongPathStartsNothing) {
    // The second long path fits the DLL's 1,024 characters itself, but not once
    // ".orvix-parcial" is added for the dump's temporary name.
    const std::string folder = Out("");
    // The result is 1019 characters long whatever the folder's length; adding ".orvix-parcial" (14
    // characters) makes 1033, over 1024, while 1100 characters is over the limit even without it.
    const std::string fitsAloneOnly = folder + std::string(1024 - 5 - folder.size(), 'y');
    ScriptedFileDialogs choosers;
    // The clicks below go MF, MFD, MFD, MF: both chooser cancels say nothing, and each overlong
    // path gets its own box.
    choosers.Cancel().Cancel().Choose(Out(std::string(1100, 'x').c_str())).Choose(fitsAloneOnly);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    bool unchanged = false;
    CSaveFM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        const int height = WindowHeight(d.Hwnd());
        d.Click(IDC_SAVEFM_SAVE_MF);
        d.Click(IDC_SAVEFM_SAVE_MFD);
        d.Click(IDC_SAVEFM_SAVE_MFD);
        d.Click(IDC_SAVEFM_SAVE_MF);
        // An unchanged height shows that the strip never opened for any of the four clicks.
        unchanged = Idle(d) && WindowHeight(d.Hwnd()) == height;
        d.Click(IDC_SAVEFM_SAIR);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(unchanged);
    // The chooser is asked on every click; a cancel does not stop the next click from asking.
    EXPECT_EQ(choosers.Requests().size(), 4u);
    EXPECT_EQ(BoxTexts(boxes), (Texts{"Nome de arquivo muito longo.", "Nome de arquivo muito longo."}));
    EXPECT_EQ(boxes.Last().caption, "Orvix");
    EXPECT_TRUE(printer_.Sim().Journal().empty()) << "the DLL was called";
}

TEST_F(BinaryDumps, EachDumpSaysWhichPortItOpened) {
    struct Case {
        int button;
        const char* exportName;
        const char* port;
        const char* speed;
        const char* text;
    };
    // The two dumps word a serial port differently ("em COM3" and "na COM4"); port 0 is shown as
    // USB.
    const Case cases[] = {
        {IDC_SAVEFM_SAVE_MF, kMfExport, "3", "9600", "Conectado em COM3 a 9600bps."},
        {IDC_SAVEFM_SAVE_MFD, kMfdExport, "4", "38400", "Conectado na COM4 a 38400bps."},
        {IDC_SAVEFM_SAVE_MF, kMfExport, "0", "115200", "Conectado na porta USB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set("printer", "port", c.port);
        printer_.Sim().Set("printer", "speed", c.speed);
        // Blocked so the port line can be read while the dump is still running.
        printer_.Sim().Set(c.exportName, "block", "1");
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("dump.bin"));
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        std::string shown;
        CSaveFM dialog;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) { d.Click(c.button); });
        script.OnWindowWhen(kCaption, [](DialogHandle& d) { return d.IsVisible(IDC_SAVEFM_PORT_TEXT); },
                            [&](DialogHandle& d) {
                                shown = d.Text(IDC_SAVEFM_PORT_TEXT);
                                // Releases the export, so the dump ends with success and its box.
                                printer_.Sim().Release(c.exportName);
                            });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_SAVEFM_SAIR); });
        dialog.DoModal();
        // The next case's switches are set only after this case's worker has left the DLL.
        WaitWorkersEnded();
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(BoxTexts(boxes), Texts{"Leitura concluída com sucesso."});
    }
}

TEST_F(BinaryDumps, CachedPortIsOpenedAndAMissingOneDetected) {
    struct Case {
        const char* name;
        DumpMemory memory;
        int speed, port;  // what the job has cached
        const char* opens;
        int foundSpeed, foundPort;
    };
    // The printer sits on COM3 at 38400 in every case, which is what detection finds.
    printer_.Sim().Set("printer", "port", "3");
    printer_.Sim().Set("printer", "speed", "38400");
    // A cached speed and port, both nonzero, are opened directly; if either is 0 the port is
    // detected, and the found values (38400, 3) replace what was cached.
    const Case cases[] = {
        {"fiscal, cached", DumpMemory::Fiscal, 38400, 3, "TIREL_Serial_Abrir_Porta", 38400, 3},
        {"detail tape, cached", DumpMemory::DetailTape, 38400, 3, "TIREL_Serial_Abrir_Porta", 38400, 3},
        {"no speed", DumpMemory::Fiscal, 0, 3, "TIREL_Serial_Abrir_PortaAD", 38400, 3},
        {"no port", DumpMemory::DetailTape, 9600, 0, "TIREL_Serial_Abrir_PortaAD", 38400, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer_.Sim().ClearJournal();
        const BinaryDumpJob done = RunToEnd(c.memory, c.speed, c.port, Out("dump.bin"));
        EXPECT_EQ(done.nResult, 0);
        EXPECT_EQ(done.bDone, 1);
        EXPECT_EQ(done.bPortOpened, 1);
        EXPECT_EQ(done.nSpeed, c.foundSpeed);
        EXPECT_EQ(done.nPort, c.foundPort);
        const auto journal = printer_.Sim().Journal();
        // Four calls: a close before opening anything, the opening, the dump's export, and the
        // closing.
        ASSERT_EQ(journal.size(), 4u);
        EXPECT_EQ(journal[0].name, "TIREL_Serial_Fechar_Porta");
        EXPECT_EQ(journal[1].name, c.opens);
        EXPECT_EQ(journal[2].name, c.memory == DumpMemory::Fiscal ? kMfExport : kMfdExport);
        EXPECT_EQ(journal[3].name, "TIREL_Serial_Fechar_Porta");
        if (std::string(c.opens) == "TIREL_Serial_Abrir_Porta") {
            // The cached opening gets the speed first, then the port, as texts.
            EXPECT_EQ(journal[1].args, (Texts{"38400", "3"}));
        }
    }
}

TEST_F(BinaryDumps, PortThatCannotBeOpenedIsToldAndNotClosedAgain) {
    struct Case {
        const char* name;
        DumpMemory memory;
        int speed, port;
        int result;
        const char* text;
    };
    // The result and the text depend on the memory and on how the port was sought, as each row
    // gives.
    const Case cases[] = {
        {"fiscal, detection", DumpMemory::Fiscal, 0, 0, -1, "Erro na abertura da porta de comunicação!"},
        {"fiscal, cached", DumpMemory::Fiscal, 9600, 5, -1, "Erro na abertura da porta de comunicação!"},
        {"detail tape, detection", DumpMemory::DetailTape, 0, 0, 1, "Erro na abertura da porta de comunicação!"},
        {"detail tape, cached", DumpMemory::DetailTape, 9600, 5, 1, "Erro na Abertura da Porta Serial"},
    };
    printer_.Sim().Set("TIREL_Serial_Abrir_PortaAD", "result", "2");  // no printer found; none on COM5 either
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer_.Sim().ClearJournal();
        // One box per case, queued before the run, since RunToEnd's jobs report the failure
        // themselves.
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        const BinaryDumpJob done = RunToEnd(c.memory, c.speed, c.port, Out("dump.bin"));
        EXPECT_EQ(done.nResult, c.result);
        // bPortOpened stays 0, which is why the port is not closed again.
        EXPECT_EQ(done.bPortOpened, 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().caption, "Orvix");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(boxes.Last().owner, nullptr);
        const auto journal = printer_.Sim().Journal();
        // Only the initial close and the failed opening are journalled: no export runs and no
        // second close follows.
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[0].name, "TIREL_Serial_Fechar_Porta");
        EXPECT_NE(journal[1].name, "TIREL_Serial_Fechar_Porta");
    }
    // A failed opening leaves no file at all.
    EXPECT_TRUE(OutputFiles().empty());
}

}  // namespace
