// The Ato COTEPE / CAT 52 reading dialog, opened by the frame's commands 255
// and 256 and driven as a user drives it, over the simulated printer.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "FrameOnPrinterData.h"
#include "LayoutChecks.h"
#include "PrinterDll.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"
#include "resource.h"

using orvixtest::AsShown;
using orvixtest::PumpUntil;
using winui::test::TextFits;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Args = std::vector<std::string>;

namespace {

// The scripts find the dialog by this exact caption, spaces included; both frame commands open it
// under the same caption.
const char kCaption[] = "Gerar CAT52  /  Ato/COTEPE 17/04";
// Matched exactly as the viewer window spells its caption.
const char kViewer[] = "Visualização Retatório Ato COTEPE 17/04";
const char kWaitBox[] = "";  // the wait box has no caption text
// The one export that reads both memories; counting its calls tells whether a reading ever
// started.
const char kReading[] = "TIREL_Obter_Dados_MF_MFD_Progresso";
// Frame command IDs; each gives the dialog its own default name, filter and default extension.
const UINT kCat52Command = 255;
const UINT kAtoCotepeCommand = 256;

// StripCut and StripShown compare this rectangle with GetClientRect's, so both are taken in the
// dialog's client coordinates.
RECT ItemRect(DialogHandle& d, int id) { return orvixtest::RectIn(d.Hwnd(), d.Item(id)); }

RECT ClientRect(DialogHandle& d) {
    RECT client = {};
    ::GetClientRect(d.Hwnd(), &client);
    return client;
}

// The bottom strip lies wholly below the window's client area; the buttons above it stay in it.
bool StripCut(DialogHandle& d) {
    const RECT client = ClientRect(d);
    // The strip is hidden by the window's height, not by hiding its controls: the bar lies below
    // the client area while "Sair" is still fully inside it.
    return ItemRect(d, IDC_CAT52_PROGRESS).top >= client.bottom && ItemRect(d, IDC_CAT52_SAIR).bottom <= client.bottom;
}

// The bar and both texts of the strip lie wholly inside the client area.
bool StripShown(DialogHandle& d) {
    const RECT client = ClientRect(d);
    for (int id : {IDC_CAT52_PROGRESS, IDC_CAT52_CONNECTION, IDC_CAT52_STATUS})
        if (ItemRect(d, id).bottom > client.bottom) return false;
    return true;
}

int BarPosition(DialogHandle& d) {
    return static_cast<int>(::SendMessageA(d.Item(IDC_CAT52_PROGRESS), PBM_GETPOS, 0, 0));
}

// Idle again after a run, and usable: not under a box that waits for an earlier worker.
bool Idle(DialogHandle& d) {
    // "Sair" rather than "Cancelar" tells idle apart from a run; an enabled window rules out a box
    // open over it.
    return ::IsWindowEnabled(d.Hwnd()) && d.IsEnabled(IDC_CAT52_START) && d.Text(IDC_CAT52_SAIR) == "Sair";
}

// The mirror of Idle: a run disables both start and report and shows the whole strip.
bool Running(DialogHandle& d) {
    return d.Text(IDC_CAT52_SAIR) == "Cancelar" && !d.IsEnabled(IDC_CAT52_START) &&
           !d.IsEnabled(IDC_CAT52_OPEN_REPORT) && StripShown(d);
}

void TypeRange(DialogHandle& d, const char* start, const char* end) {
    // SetText puts the whole text in at once, as a paste does, not key by key.
    d.SetText(IDC_CAT52_START_DATE, start);
    d.SetText(IDC_CAT52_END_DATE, end);
}

void StartMarch(DialogHandle& d) {
    // The same range the reference file from DllCotepeFile is built for.
    TypeRange(d, "11032024", "14032024");
    d.Click(IDC_CAT52_START);
}

class Cat52Reading : public orvixtest::FrameOnPrinterData {
protected:
    // The name is passed to FrameOnPrinterData, which provides printer_, data_, output_, frame_,
    // startFolder_ and Out.
    Cat52Reading() : FrameOnPrinterData("cat52") {}

    bool ReadingEntered() { return !printer_.Sim().CallsTo(kReading).empty(); }

    // What the DLL itself writes for the dialog's request: both memories by date, nothing else.
    std::string DllCotepeFile(const char* start, const char* end) const {
        // Calls the DLL directly in its own temporary folder, bypassing the dialog, to get the
        // file the dialog's output must equal.
        orvixtest::TempFolder folder("cat52-dll");
        // Detection writes the speed and port it found into these buffers.
        char speed[8] = {}, port[8] = {};
        EXPECT_EQ(g_Printer.TIREL_Serial_Abrir_PortaAD(speed, port), 0);
        const std::string prefix = folder.File("TempDocs___");
        char progress[11] = {};
        // The same arguments the dialog is checked to pass, so the two files are comparable.
        EXPECT_EQ(g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso(start, end, 0, 0, 3, 0, prefix.c_str(), progress), 0);
        // Closed so that the dialog's next run finds the port closed.
        g_Printer.TIREL_Serial_Fechar_Porta();
        // Read before the folder is removed as it goes out of scope.
        return orvixtest::ReadFileText(prefix + "_CTP.TXT");
    }

    std::vector<std::string> BoxTexts(const ScriptedMessageBoxes& boxes) const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Calls()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(Cat52Reading, ReadsBothMemoriesByDateIntoTheChosenFileAndShowsIt) {
    struct Case {
        UINT command;
        const char* name;
        const char* filter;
    };
    // Each command gives its own default name and filter in the save chooser.
    const Case cases[] = {
        {kCat52Command, "CAT52.txt", "CAT52(*.txt)|*.txt||"},
        {kAtoCotepeCommand, "Ato_COTEPE.txt", "Ato_COTEPE(*.txt)|*.txt||"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared for each command, so the counts below cover only this case.
        printer_.Sim().ClearJournal();
        const std::string target = Out(test.name);
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        std::string shown;
        bool idleAtFirst = false;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            // Both commands show "Gerar CAT52" on the connection line before any run.
            idleAtFirst = StripCut(d) && d.Text(IDC_CAT52_SAIR) == "Sair" && d.IsEnabled(IDC_CAT52_OPEN_REPORT) &&
                          d.Text(IDC_CAT52_CONNECTION) == "Gerar CAT52";
            StartMarch(d);
        });
        // After the run the strip is cut away again, and the report opens without asking for a
        // file.
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) {
            EXPECT_TRUE(StripCut(d));
            d.Click(IDC_CAT52_OPEN_REPORT);
        });
        script.OnWindow(kViewer, [&](DialogHandle& d) {
            shown = d.Text(IDC_REPORT_TEXT);
            d.Close();
        });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_CAT52_SAIR); });
        // Runs the command; the script's steps act on the dialog and the viewer while it is open.
        frame_.Command(test.command);
        // AllDone fails if any step was never reached.
        EXPECT_TRUE(script.AllDone());

        EXPECT_TRUE(idleAtFirst);
        const auto requests = choosers.Requests();
        ASSERT_EQ(requests.size(), 1u) << "the viewer opened the produced file without asking";
        EXPECT_FALSE(requests[0].open);
        EXPECT_EQ(requests[0].initialName, test.name);
        EXPECT_EQ(requests[0].filter, test.filter);
        EXPECT_EQ(requests[0].defaultExt, "");
        EXPECT_EQ(requests[0].flags, 0x80Eu);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
        EXPECT_EQ(boxes.Last().caption, "Leitura Finalizada");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

        // Both memories, by date, no mirror and no other file; the printer found by detection.
        const auto reads = printer_.Sim().CallsTo(kReading);
        ASSERT_EQ(reads.size(), 1u);
        // The dates go quoted, then the fixed numeric arguments, the prefix in the data folder,
        // and an output buffer journalled as "OUT".
        EXPECT_EQ(reads[0].args, (Args{"\"11032024\"", "\"14032024\"", "0", "0", "3", "0",
                                       tirelsim::JournalArgument(data_.File("TempDocs___").c_str()), "OUT"}));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
        EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_Porta").empty());
        // A reading for this dialog never configures the other file kinds.
        for (const char* config : {"TIREL_Config_Dados_Sintegra", "TIREL_Config_Dados_SPED", "TIREL_Config_Dados_PAFECF"})
            EXPECT_TRUE(printer_.Sim().CallsTo(config).empty()) << config;

        const std::string file = orvixtest::ReadFileText(target);
        EXPECT_FALSE(file.empty());
        // The target holds exactly what the DLL writes for this range.
        EXPECT_EQ(file, DllCotepeFile("11032024", "14032024"));
        // The viewer shows the file as AsShown renders it.
        EXPECT_EQ(shown, AsShown(file));
        // The DLL's own file does not stay behind in the data folder.
        EXPECT_FALSE(FileExists(data_.File("TempDocs____CTP.TXT").c_str()));
    }
}

TEST_F(Cat52Reading, DatesAreCheckedOnlyAfterTheTargetIsChosen) {
    struct Case {
        const char* start;
        const char* end;
        bool asksTarget;
        const char* text;
        const char* caption;
        UINT type;
    };
    const UINT info = MB_OK | MB_ICONINFORMATION, error = MB_OK | MB_ICONERROR;
    // An empty or blank field is refused before the chooser; a wrong date, be it too short, all
    // zeros or with a letter, only after the target is chosen.
    const Case cases[] = {
        {"", "14032024", false, "Campo Início não preenchido.", "Orvix", info},
        {"11032024", "   ", false, "Campo Fim não preenchido.", "Orvix", info},
        {"1103202", "14032024", true, "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura", error},
        {"00000000", "14032024", true, "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura", error},
        {"11032024", "14o32024", true, "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura", error},
    };
    ScriptedFileDialogs choosers;
    ScriptedMessageBoxes boxes;
    for (const Case& test : cases) {
        // A choice is queued only for the cases that ask for one, so the queue stays in step with
        // the requests.
        if (test.asksTarget) choosers.Choose(Out("Ato_COTEPE.txt"));
        boxes.Answer(IDOK);
    }
    // Then a start of nine characters, of which the first eight are taken, between spaces.
    choosers.Choose(Out("Ato_COTEPE.txt"));
    boxes.Answer(IDOK);
    std::vector<std::string> shownDates;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        for (const Case& test : cases) {
            TypeRange(d, test.start, test.end);
            d.Click(IDC_CAT52_START);
        }
        EXPECT_FALSE(ReadingEntered());
        // Trimmed, the start reads "110320249" (nine characters); its first eight, "11032024",
        // reach the DLL.
        TypeRange(d, "  110320249 ", " 14032024");
        d.Click(IDC_CAT52_START);
        // Read after the click: the fields then show their trimmed texts.
        shownDates = {d.Text(IDC_CAT52_START_DATE), d.Text(IDC_CAT52_END_DATE)};
    });
    // Close once the run has ended, so the command returns.
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(script.AllDone());

    const auto shown = boxes.Calls();
    // One box per refused case, then the success box.
    ASSERT_EQ(shown.size(), std::size(cases) + 1);
    size_t asked = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].start);
        EXPECT_EQ(shown[i].text, cases[i].text);
        EXPECT_EQ(shown[i].caption, cases[i].caption);
        EXPECT_EQ(shown[i].type, cases[i].type);
        if (cases[i].asksTarget) ++asked;
    }
    // One request per case that asks for a target, plus the valid run's.
    EXPECT_EQ(choosers.Requests().size(), asked + 1);
    EXPECT_EQ(shown.back().text, "Leitura concluída com sucesso.");
    // The trimmed dates are shown; the DLL gets the first eight characters.
    EXPECT_EQ(shownDates, (std::vector<std::string>{"110320249", "14032024"}));
    const auto reads = printer_.Sim().CallsTo(kReading);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[0], "\"11032024\"");
    EXPECT_EQ(reads[0].args[1], "\"14032024\"");
}

TEST_F(Cat52Reading, EighthDigitOfTheStartMovesOnToTheEnd) {
    std::vector<bool> onEnd;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        // Activated so the focus starts in the start date field.
        d.Activate();
        EXPECT_EQ(::GetFocus(), d.Item(IDC_CAT52_START_DATE));
        const std::string date = "11032024";
        for (size_t typed = 1; typed <= date.size(); ++typed) {
            ::SendMessageA(d.Item(IDC_CAT52_START_DATE), WM_CHAR, static_cast<WPARAM>(date[typed - 1]), 0);
            // Recorded after each character, so the list shows the exact keystroke where focus
            // leaves.
            onEnd.push_back(::GetFocus() == d.Item(IDC_CAT52_END_DATE));
        }
        EXPECT_EQ(d.Text(IDC_CAT52_START_DATE), date);
        d.Click(IDC_CAT52_SAIR);
    });
    frame_.Command(kCat52Command);
    EXPECT_TRUE(script.AllDone());
    // Focus moves only on the eighth character.
    EXPECT_EQ(onEnd, (std::vector<bool>{false, false, false, false, false, false, false, true}));
}

TEST_F(Cat52Reading, TargetIsReplacedOnlyByTheProducedFile) {
    struct Case {
        const char* name;
        bool locked;  // the old target is held open, unshared: nobody may replace it
        bool omitted;  // the DLL succeeds without writing the file
        std::string text;
    };
    const Case cases[] = {
        {"locked", true, false, "Não foi possível gravar os arquivos:\n"},
        {"omitted", false, true, "A impressora não gerou o arquivo da leitura. Nada foi gravado em:\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearSwitches();
        // The export succeeds without writing its "_CTP.TXT" file.
        if (test.omitted) printer_.Sim().Set(kReading, "omit", "_CTP.TXT");
        const std::string target = Out(std::string(test.name) + ".txt");
        ASSERT_TRUE(orvixtest::WriteFileText(target, "antigo"));
        // A share mode of 0 keeps the target from being replaced while the handle is held.
        HANDLE old = test.locked ? ::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                 : INVALID_HANDLE_VALUE;
        ScriptedFileDialogs choosers;
        // The second chooser is the report's; it is asked because the run produced nothing, and it
        // is cancelled.
        choosers.Choose(target).Cancel();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        UiScript script;
        script.OnWindow(kCaption, StartMarch);
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) {
            d.Click(IDC_CAT52_OPEN_REPORT);  // nothing was produced: it asks for a file
            d.Click(IDC_CAT52_SAIR);
        });
        frame_.Command(kAtoCotepeCommand);
        EXPECT_TRUE(script.AllDone());
        if (old != INVALID_HANDLE_VALUE) ::CloseHandle(old);

        ASSERT_EQ(boxes.Count(), 1u);
        // Each message ends with the target's path.
        EXPECT_EQ(boxes.Last().text, test.text + target);
        EXPECT_EQ(boxes.Last().caption, "Erro");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // The old contents survive both the held target and the missing file.
        EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
        const auto requests = choosers.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_TRUE(requests[1].open);
    }
}

TEST_F(Cat52Reading, ViewerAsksForAFileUnlessTheLastRunWroteOne) {
    struct Case {
        UINT command;
        const char* defaultExt;
        const char* filter;
    };
    // The default extension differs: the CAT52 chooser offers "CAT52.txt", the Ato COTEPE one
    // "*.txt".
    const Case cases[] = {
        {kCat52Command, "CAT52.txt", "CAT52(*.txt)|*.txt||"},
        {kAtoCotepeCommand, "*.txt", "Ato_COTEPE(*.txt)|*.txt||"},
    };
    const std::string earlier = Out("anterior.txt");
    ASSERT_TRUE(orvixtest::WriteFileText(earlier, "E01 ANTERIOR\r\nE02 LINHA\r\n"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.filter);
        // Drops the "result" failure the previous case left set.
        printer_.Sim().ClearSwitches();
        ::SetCurrentDirectoryA(startFolder_);
        // Before any run; after a run; after a run that failed.
        ScriptedFileDialogs choosers;
        // Used in this order: the report before any run, the run's target, the failing run's
        // target, and the report after the failure (cancelled).
        choosers.Choose(earlier).Choose(Out("lida.txt")).Choose(Out("falhou.txt")).Cancel();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK).Answer(IDOK);
        std::vector<std::string> shown;
        std::string folderAfterChoice;
        UiScript script;
        // Before any run there is no produced file, so the report asks for one.
        script.OnWindow(kCaption, [](DialogHandle& d) { d.Click(IDC_CAT52_OPEN_REPORT); });
        script.OnWindow(kViewer, [&](DialogHandle& d) {
            shown.push_back(d.Text(IDC_REPORT_TEXT));
            char folder[MAX_PATH] = {};
            ::GetCurrentDirectoryA(sizeof(folder), folder);
            // Read inside the viewer, after the chooser: the test expects the data folder, not
            // startFolder_ nor the chosen file's folder.
            folderAfterChoice = folder;
            d.Close();
        });
        script.OnWindowWhen(kCaption, Idle, StartMarch);
        // After a successful run the report opens lida.txt without asking.
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_CAT52_OPEN_REPORT); });
        script.OnWindow(kViewer, [&](DialogHandle& d) {
            shown.push_back(d.Text(IDC_REPORT_TEXT));
            d.Close();
        });
        script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
            // A nonzero result makes this run fail.
            printer_.Sim().Set(kReading, "result", "5");
            d.Click(IDC_CAT52_START);
        });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) {
            d.Click(IDC_CAT52_OPEN_REPORT);  // the failed run wrote nothing: it asks (cancelled)
            d.Click(IDC_CAT52_SAIR);
        });
        frame_.Command(test.command);
        EXPECT_TRUE(script.AllDone());

        const auto requests = choosers.Requests();
        ASSERT_EQ(requests.size(), 4u);
        // The first and last requests are the report's open choosers; the middle two are the runs'
        // save choosers.
        for (size_t i : {0u, 3u}) {
            EXPECT_TRUE(requests[i].open);
            EXPECT_EQ(requests[i].defaultExt, test.defaultExt);
            EXPECT_EQ(requests[i].filter, test.filter);
            EXPECT_EQ(requests[i].initialName, "");
            EXPECT_EQ(requests[i].flags, 0x100Eu);
        }
        EXPECT_EQ(folderAfterChoice, data_.Path());
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], AsShown(orvixtest::ReadFileText(earlier)));
        EXPECT_EQ(shown[1], AsShown(orvixtest::ReadFileText(Out("lida.txt"))));
        // The failing run reports a processing error instead of success.
        EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{"Leitura concluída com sucesso.",
                                                             "Erro de processamento dos arquivos. Verifique o período "
                                                             "solicitado!"}));
        // The failed run never creates its target.
        EXPECT_FALSE(FileExists(Out("falhou.txt").c_str()));
    }
}

TEST_F(Cat52Reading, PortAndProgressAreShownWhileItReads) {
    struct Case {
        const char* port;  // nullptr: the simulated printer's own, USB
        const char* connection;
        bool blocked;  // held at the start of the reading: nothing read yet
    };
    const Case cases[] = {
        {"3", "Conectado na COM3 a 115200bps.", true},
        {nullptr, "Conectado na porta USB.", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.connection);
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        // Only the COM case moves the printer; the other keeps the simulator's own USB port.
        if (test.port) {
            printer_.Sim().Set("printer", "port", test.port);
            printer_.Sim().Set("printer", "speed", "115200");
        }
        // A blocked reading shows its waiting text; a slowed one shows percentages.
        if (test.blocked)
            printer_.Sim().Set(kReading, "block", "1");
        else
            printer_.Sim().Set(kReading, "progress_ms", "1000");
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("Ato_COTEPE.txt"));
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        std::string connection, status;
        int bar = -1;
        bool running = false;
        UiScript script;
        script.OnWindow(kCaption, StartMarch);
        // Waits for the connection text, then for what the run shows of its progress.
        script.OnWindowWhen(
            kCaption,
            [&](DialogHandle& d) {
                const std::string shownStatus = d.Text(IDC_CAT52_STATUS);
                // Waits until the connection line has changed, the reading has started, and the
                // status shows either any text (blocked) or a percentage past "0,00%".
                return d.Text(IDC_CAT52_CONNECTION) != "Gerar CAT52" && ReadingEntered() &&
                       (test.blocked ? !shownStatus.empty() : shownStatus.find('%') != std::string::npos &&
                                                                   shownStatus != "0,00%");
            },
            [&](DialogHandle& d) {
                connection = d.Text(IDC_CAT52_CONNECTION);
                status = d.Text(IDC_CAT52_STATUS);
                // Both texts must fit their controls without being cut.
                EXPECT_TRUE(TextFits(d.Item(IDC_CAT52_CONNECTION)) && TextFits(d.Item(IDC_CAT52_STATUS)));
                bar = BarPosition(d);
                running = Running(d);
                // Releases the block or the delay, so the run ends with success.
                printer_.Sim().ClearSwitches();
            });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) {
            EXPECT_TRUE(StripCut(d));
            // The status line is emptied once the run is over.
            EXPECT_EQ(d.Text(IDC_CAT52_STATUS), "");
            d.Click(IDC_CAT52_SAIR);
        });
        frame_.Command(kCat52Command);
        EXPECT_TRUE(script.AllDone());

        EXPECT_EQ(connection, test.connection);
        EXPECT_TRUE(running);
        if (test.blocked) {
            // Nothing has been read yet, so the waiting text is shown with the bar at 0.
            EXPECT_EQ(status, "Procurando dados na impressora...");
            EXPECT_EQ(bar, 0);
        } else {
            // "12,34%" with the bar at 12.
            const size_t comma = status.find(',');
            ASSERT_NE(comma, std::string::npos) << status;
            // In "12,34%" the comma is at 2 and the size is 6, two digits and the percent sign
            // after it; atoi of "12" must equal the bar.
            EXPECT_EQ(status.size(), comma + 4) << status;
            EXPECT_EQ(bar, std::atoi(status.substr(0, comma).c_str())) << status;
        }
        EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{"Leitura concluída com sucesso."});
    }
}

TEST_F(Cat52Reading, CancelAskedTwiceGivesTheRunUpOnYes) {
    printer_.Sim().Set(kReading, "block", "1");
    const std::string target = Out("Ato_COTEPE.txt");
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    // No, then Yes to the two questions, then OK to "Leitura Cancelada".
    boxes.Answer(IDNO).Answer(IDYES).Answer(IDOK);
    bool runningAfterNo = false, idleAfterYes = false;
    UiScript script;
    script.OnWindow(kCaption, StartMarch);
    script.OnWindowWhen(kCaption, [&](DialogHandle&) { return ReadingEntered(); },
                        [&](DialogHandle& d) {
                            d.Click(IDC_CAT52_SAIR);  // "Cancelar", answered No: the run goes on
                            runningAfterNo = Running(d);
                            d.Click(IDC_CAT52_SAIR);  // answered Yes
                            // Idle at once after Yes, although the worker is still blocked in the
                            // DLL.
                            idleAfterYes = Idle(d) && StripCut(d) && d.IsEnabled(IDC_CAT52_OPEN_REPORT);
                        });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_CAT52_SAIR); });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_TRUE(runningAfterNo);
    EXPECT_TRUE(idleAfterYes);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(shown[i].text, "Tem certeza que deseja Cancelar?");
        EXPECT_EQ(shown[i].caption, "Orvix Wizard");
        EXPECT_EQ(shown[i].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    }
    EXPECT_EQ(shown[2].text, "Leitura Cancelada");
    EXPECT_EQ(shown[2].caption, "Orvix Wizard");
    EXPECT_EQ(shown[2].type, static_cast<UINT>(MB_OK));
    // The given-up worker finishes into its own record: nothing is renamed, nothing more is said.
    printer_.Sim().ClearSwitches();
    // The given-up worker ends once released.
    EXPECT_TRUE(PumpUntil([] { return !IsPrinterDllInUse(); }));
    EXPECT_EQ(boxes.Count(), 3u);
    // The target is never created for a given-up run.
    EXPECT_FALSE(FileExists(target.c_str()));
}

TEST_F(Cat52Reading, EscDuringARunGivesItUpAndTheNextRunWaitsForIt) {
    printer_.Sim().Set(kReading, "block", "1");
    ScriptedFileDialogs choosers;
    // Each run writes its own target, so the first one's absence can be checked.
    choosers.Choose(Out("primeiro.txt")).Choose(Out("segundo.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    UiScript first;
    first.OnWindow(kCaption, StartMarch);
    first.OnWindowWhen(kCaption, [&](DialogHandle&) { return ReadingEntered(); },
                       [](DialogHandle& d) {
                           d.Activate();
                           ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
                       });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(first.AllDone());
    EXPECT_FALSE(winui::test::FindThreadWindow(kCaption));
    // Escape gives the run up without the question: only "Leitura Cancelada" is shown, and the
    // dialog is gone.
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{"Leitura Cancelada"});
    EXPECT_TRUE(IsPrinterDllInUse()) << "the given-up worker is still inside the DLL";

    bool waited = false;
    UiScript second;
    second.OnWindow(kCaption, StartMarch);
    // The wait box appears because the first worker still holds the DLL.
    second.OnWindow(kWaitBox, [&](DialogHandle& d) {
        // The new run waits, shown, for the worker still inside the DLL.
        waited = ::IsWindowVisible(d.Hwnd()) && printer_.Sim().CallsTo(kReading).size() == 1;
        // Releases the first worker; the second run then goes ahead.
        printer_.Sim().ClearSwitches();
    });
    second.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_CAT52_SAIR); });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(second.AllDone());

    EXPECT_TRUE(waited);
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{"Leitura Cancelada", "Leitura concluída com sucesso."}));
    // Two calls: the given-up one and the second run's.
    EXPECT_EQ(printer_.Sim().CallsTo(kReading).size(), 2u);
    EXPECT_FALSE(FileExists(Out("primeiro.txt").c_str()));
    // The second target equals the DLL's own file for the range.
    EXPECT_EQ(orvixtest::ReadFileText(Out("segundo.txt")), DllCotepeFile("11032024", "14032024"));
}

TEST_F(Cat52Reading, NoDataFolderRefusesAfterTheTargetIsAsked) {
    // A data folder that cannot be written to.
    std::strcpy(g_szDataFolder, "??");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool idle = false;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        StartMarch(d);
        // The refusal happens inside the click: the dialog is idle with the strip cut away at
        // once.
        idle = Idle(d) && StripCut(d);
        d.Click(IDC_CAT52_SAIR);
    });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(script.AllDone());

    EXPECT_TRUE(idle);
    // The target is asked for once, before the data folder is checked.
    EXPECT_EQ(choosers.Requests().size(), 1u);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, orvixtest::kNoDataFolderText);
    EXPECT_EQ(boxes.Last().caption, "Erro de permissão de escrita");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(ReadingEntered());
}

TEST_F(Cat52Reading, TargetNameTooLongToKeepIsRefused) {
    // One character more than the target's 1,024: cut, it would name another file.
    const std::string folder = output_.Path() + "\\";
    // With f characters of folder, 1025 - f - 4 letters plus ".txt" always make 1025 characters,
    // as checked below.
    const std::string tooLong = folder + std::string(1025 - folder.size() - 4, 'a') + ".txt";
    ScriptedFileDialogs choosers;
    choosers.Choose(tooLong);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool idle = false;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        StartMarch(d);
        idle = Idle(d) && StripCut(d);
        d.Click(IDC_CAT52_SAIR);
    });
    frame_.Command(kCat52Command);
    EXPECT_TRUE(script.AllDone());

    EXPECT_EQ(tooLong.size(), 1025u);
    EXPECT_TRUE(idle);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Nome de arquivo muito longo.");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The refusal comes before any reading starts.
    EXPECT_FALSE(ReadingEntered());
}

TEST_F(Cat52Reading, EightCharactersInTheStartMoveOnAndNineDoNot) {
    std::vector<bool> onEnd;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Activate();
        const HWND start = d.Item(IDC_CAT52_START_DATE);
        EXPECT_EQ(::GetFocus(), start);
        // Nine characters at once (pasted): the focus stays.
        d.SetText(IDC_CAT52_START_DATE, "110320249");
        onEnd.push_back(::GetFocus() == d.Item(IDC_CAT52_END_DATE));
        // The last one taken back: eight, and the focus moves on.
        ::SendMessageA(start, EM_SETSEL, 9, 9);
        ::SendMessageA(start, WM_CHAR, VK_BACK, 0);
        EXPECT_EQ(d.Text(IDC_CAT52_START_DATE), "11032024");
        onEnd.push_back(::GetFocus() == d.Item(IDC_CAT52_END_DATE));
        d.Click(IDC_CAT52_SAIR);
    });
    frame_.Command(kCat52Command);
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(onEnd, (std::vector<bool>{false, true}));
}

TEST_F(Cat52Reading, APortThatDoesNotOpenIsToldOnceAndTheStripNeverSaysConnected) {
    // Detection fails, so no port opens.
    printer_.Sim().Set("TIREL_Serial_Abrir_PortaAD", "result", "2");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    HWND dialog = nullptr;
    std::string connection;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        dialog = d.Hwnd();
        StartMarch(d);
    });
    // Waits until the run is over and its one error box has been shown.
    script.OnWindowWhen(kCaption, [&](DialogHandle& d) { return Idle(d) && boxes.Count() == 1; },
                        [&](DialogHandle& d) {
                            // The connection line's timer has had time to look again.
                            winui::test::PumpMessages(300);
                            connection = d.Text(IDC_CAT52_CONNECTION);
                            d.Click(IDC_CAT52_SAIR);
                        });
    frame_.Command(kCat52Command);
    EXPECT_TRUE(script.AllDone());

    // The connection line never leaves the command's caption.
    EXPECT_EQ(connection, "Gerar CAT52");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro na abertura da porta de comunicação!");
    EXPECT_EQ(boxes.Last().caption, "Orvix");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // This box is owned by the dialog, unlike the dump dialog's error boxes, whose owner is
    // nullptr.
    EXPECT_EQ(boxes.Last().owner, dialog);
    // No reading starts without a port.
    EXPECT_FALSE(ReadingEntered());
    EXPECT_FALSE(FileExists(Out("Ato_COTEPE.txt").c_str()));
}

TEST_F(Cat52Reading, AGivenUpRunWhoseWorkerThenFailsSaysNothingMoreAndClosesItsPort) {
    printer_.Sim().Set(kReading, "block", "1");
    // Once released, the reading fails.
    printer_.Sim().Set(kReading, "result", "5");
    const std::string target = Out("Ato_COTEPE.txt");
    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    // Yes to "Cancelar?", then OK to "Leitura Cancelada".
    boxes.Answer(IDYES).Answer(IDOK);
    UiScript script;
    script.OnWindow(kCaption, StartMarch);
    script.OnWindowWhen(kCaption, [&](DialogHandle&) { return ReadingEntered(); },
                        [](DialogHandle& d) { d.Click(IDC_CAT52_SAIR); });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Click(IDC_CAT52_SAIR); });
    frame_.Command(kAtoCotepeCommand);
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{"Tem certeza que deseja Cancelar?", "Leitura Cancelada"}));

    // The printer answers, with a failure.
    printer_.Sim().Release(kReading);
    // The worker must leave the DLL before the journal is read.
    ASSERT_TRUE(PumpUntil([] { return !IsPrinterDllInUse(); }));
    EXPECT_EQ(boxes.Count(), 2u) << "the run was given up: its failure is told nowhere";
    // It closed the port it opened, so the next run finds it closed.
    const auto journal = printer_.Sim().Journal();
    ASSERT_FALSE(journal.empty());
    // The worker closed its port, even though its run was given up and failed.
    EXPECT_EQ(journal.back().name, "TIREL_Serial_Fechar_Porta");
    // A given-up, failed run creates no target.
    EXPECT_FALSE(FileExists(target.c_str()));
}

}  // namespace

