// The advanced reading dialog driven as a user drives it, over the simulated printer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "DialogDriver.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ReadingChoices.h"
#include "ReadingTestSupport.h"
#include "ScriptedUi.h"
#include "TemporaryOutputs.h"
#include "TestFolders.h"
#include "cReading_TDM.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using orvixtest::AsShown;
using orvixtest::PumpUntil;
using Texts = std::vector<std::string>;

namespace {

// The advanced reading dialog's caption; each script step that drives the dialog finds it by this
// text.
const char kCaption[] = "Leituras Seriais";

// Each test gets a fresh simulated printer, a data folder whose path goes into g_szDataFolder
// (where the tests look for the DLL's TempDocs files), and an output folder for the chosen
// targets.
class AdvancedReading : public testing::Test {
protected:
    // The working directory is saved because one test moves it into the data folder; TearDown puts
    // it back.
    void SetUp() override {
        ::GetCurrentDirectoryA(sizeof(startFolder_), startFolder_);
        ASSERT_TRUE(LoadPrinterDll());
        std::strcpy(g_szDataFolder, data_.Path().c_str());
    }
    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the DLL can go.
        printer_.Sim().ClearSwitches();
        // The switches are cleared before the release, so that a worker held by a block or delay
        // switch can leave the DLL first.
        ReleasePrinterDll();
        ::SetCurrentDirectoryA(startFolder_);
    }

    // Waits for the dialog to be idle again after a run (the viewer buttons back),
    // and usable: not under a box that waits for an earlier worker.
    static bool Idle(DialogHandle& d) {
        // All three must hold: the window is enabled (no modal box over it), a viewer button is
        // enabled again and the progress control is hidden. A step waiting on Idle therefore runs
        // only once a run and its outcome box are over.
        return ::IsWindowEnabled(d.Hwnd()) && d.IsEnabled(IDC_READING_VIEW_MIRROR) && !d.IsVisible(IDC_READING_PROGRESS);
    }

    static void TypeRange(DialogHandle& d, const char* start, const char* end) {
        d.SetText(IDC_READING_START_DATE, start);
        d.SetText(IDC_READING_END_DATE, end);
    }

    std::string Out(const char* name) { return output_.File(name); }

    // Once the run is over: presses a viewer button, lets `look` see the viewer
    // (captioned `viewer`) and closes it, then closes the dialog.
    static void ThenView(UiScript& script, int button, const char* viewer,
                         const std::function<void(DialogHandle&)>& look) {
        // Adds three steps after the start: click the viewer button once idle, look at and close
        // the viewer, then close the dialog when it is idle again. button and look are captured by
        // value, so a temporary function object may be passed.
        script.OnWindowWhen(kCaption, Idle, [button](DialogHandle& d) { d.Click(button); });
        script.OnWindow(viewer, [look](DialogHandle& d) {
            look(d);
            d.Close();
        });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
    }

    // The reading call has entered the DLL (and, when blocked, stays there).
    bool ReadingEntered() { return !printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty(); }

    // Ticks an output, picks `choice` in its list, types the March days and starts.
    static void StartWithChoice(DialogHandle& d, int output, int list, const char* choice) {
        // The output is ticked before its list is set, because a list such as the documents list
        // stays disabled until its output is ticked.
        d.Click(output);
        d.SelectComboText(list, choice);
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
    }

    // Ticks the Ato COTEPE output (all memories), types the March days and starts.
    static void StartAtoCotepe(DialogHandle& d) {
        // The box is checked first because a click toggles it: on a dialog where Ato COTEPE is
        // already ticked, a plain click would untick it.
        if (!d.IsChecked(IDC_READING_COTEPE)) d.Click(IDC_READING_COTEPE);
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
    }

    // Ticks the Ato COTEPE output, types the March days and starts; closes the
    // dialog once the run is over. `first` looks at the dialog as it opened.
    static void RunAtoCotepe(cReading_TDM& dialog, const std::function<void(DialogHandle&)>& first = nullptr) {
        UiScript script;
        // Unlike StartAtoCotepe, this clicks the Ato COTEPE box without checking its state, so it
        // expects a freshly opened dialog with nothing ticked.
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            if (first) first(d);
            d.Click(IDC_READING_COTEPE);
            TypeRange(d, "11032024", "14032024");
            d.Click(IDC_READING_START);
        });
        // Closing waits for Idle, so DoModal returns only after the run and its outcome box.
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
        dialog.DoModal();
    }

    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder data_{"advanced-data"};
    orvixtest::TempFolder output_{"advanced-out"};
    // MAX_PATH bytes, the size SetUp gives GetCurrentDirectoryA.
    char startFolder_[MAX_PATH] = {};
};

TEST_F(AdvancedReading, ByDateWithAtoCotepeWritesTheChosenFile) {
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    cReading_TDM dialog;
    RunAtoCotepe(dialog, [](DialogHandle& d) {
        // Before any output is ticked, Start is disabled and the progress bar is hidden.
        EXPECT_FALSE(d.IsEnabled(IDC_READING_START));
        EXPECT_FALSE(d.IsVisible(IDC_READING_PROGRESS));
    });

    // Exactly one box, the success message, with no other prompt on the way.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    EXPECT_EQ(boxes.Last().caption, "Leitura Finalizada");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The save-as request opens on the default name with a .txt filter; the answer is the output
    // folder's file.
    EXPECT_EQ(requests[0].initialName, "Ato_COTEPE.txt");
    EXPECT_EQ(requests[0].filter, "Ato_COTEPE(*.txt)|*.txt||");
    EXPECT_EQ(requests[0].flags, 0x80Eu);
    // The target begins with the DLL's first record, "E01".
    EXPECT_EQ(orvixtest::ReadFileText(Out("Ato_COTEPE.txt")).substr(0, 3), "E01");
    EXPECT_EQ(dialog.m_bAtoCotepeReady, 1);
    // The DLL's temporary Ato COTEPE file is gone from the data folder once the target holds the
    // output.
    EXPECT_FALSE(FileExists(data_.File("TempDocs____CTP.TXT").c_str()));
    // There is exactly one reading call. The journal keeps string arguments in quotes, so the
    // start date reads "11032024" with its quotes.
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[0], "\"11032024\"");
    // With no list choice made, the memory flags in argument 4 are 3, the value the next test gets
    // for "Todas as Memórias (CAT52)".
    EXPECT_EQ(reads[0].args[2], "0");
    EXPECT_EQ(reads[0].args[4], "3");
}

TEST_F(AdvancedReading, TheMemoriesTheDllIsAskedForFollowTheChoiceExactly) {
    struct Case {
        const char* choice;
        const char* memories;  // the reading's memory flags
    };
    // Each list text maps to one memory flag word, passed as argument 4: 1, 2 or 3.
    const Case cases[] = {
        {"Memória Fiscal", "1"},
        {"Memória Fita-Detalhe (MFD)", "2"},
        {"Todas as Memórias (CAT52)", "3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.choice);
        // The journal is cleared for each case so that CallsTo sees only this case's single
        // reading call; the chooser, boxes and dialog are new for each case too.
        printer_.Sim().ClearJournal();
        ScriptedFileDialogs choosers;
        choosers.Choose(Out("Ato_COTEPE.txt"));
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        cReading_TDM dialog;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            StartWithChoice(d, IDC_READING_COTEPE, IDC_READING_MEMORIES, test.choice);
        });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
        dialog.DoModal();

        EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
        const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].args[4], test.memories);
        // Nothing else asked for: no mirror, no Sintegra or SPED, no PAF-ECF data.
        EXPECT_EQ(reads[0].args[3], "0");
        EXPECT_EQ(reads[0].args[5], "0");
        EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").empty());
        EXPECT_EQ(orvixtest::ReadFileText(Out("Ato_COTEPE.txt")).substr(0, 3), "E01");
    }
}

TEST_F(AdvancedReading, RangesAreCheckedBeforeAnythingStarts) {
    struct Case {
        int radio;
        const char* start;
        const char* end;
        const char* text;
        const char* caption;
    };
    // Empty or blank fields give an information box captioned Iniciar Leitura. A malformed date
    // (leading blank, seven digits, all zeros, a letter), a CRZ range that is inverted or starts
    // at 0, or an inverted COO range gives an error box captioned Intervalo de Leitura.
    const Case cases[] = {
        {IDC_READING_BY_DATE, "", "14032024", "Campo Início não preenchido.", "Iniciar Leitura"},
        {IDC_READING_BY_DATE, "11032024", "   ", "Campo Fim não preenchido.", "Iniciar Leitura"},
        {IDC_READING_BY_DATE, " 1103202", "14032024", "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_DATE, "1103202", "14032024", "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_DATE, "00000000", "14032024", "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_DATE, "11o32024", "14032024", "Intervalo de Leitura por data incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_CRZ, "10", "5", "Intervalo de Leitura por CRZ Incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_CRZ, "0", "5", "Intervalo de Leitura por CRZ Incorreto!", "Intervalo de Leitura"},
        {IDC_READING_BY_COO, "40", "39", "Intervalo de Leitura Incorreto!", "Intervalo de Leitura"},
    };
    ScriptedMessageBoxes boxes;
    // One OK is queued per case, since each refused start shows exactly one box.
    for (size_t i = 0; i < std::size(cases); ++i) boxes.Answer(IDOK);
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_MIRROR);  // allows every kind of range
        for (const Case& test : cases) {
            // The radio is set and both fields are retyped for each case, so no earlier case's
            // text carries into the next.
            d.Click(test.radio);
            TypeRange(d, test.start, test.end);
            d.Click(IDC_READING_START);
        }
        d.Close();
    });
    dialog.DoModal();
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(cases[i].start);
        EXPECT_EQ(shown[i].text, cases[i].text);
        EXPECT_EQ(shown[i].caption, cases[i].caption);
        // Only the first two cases, the empty fields, use the information icon.
        EXPECT_EQ(shown[i].type, static_cast<UINT>(MB_OK | (i < 2 ? MB_ICONINFORMATION : MB_ICONERROR)));
    }
    // No case reached the DLL: each range was refused before the reading call.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
}

TEST_F(AdvancedReading, OutputsEnableWhatTheyNeedAndRefuseTheWrongRanges) {
    struct Step {
        int radioBefore;  // 0: leave the radio as it is
        int click;
        const char* alert;  // nullptr: no alert
        bool start, crz, coo;
        int checkedAfter;
    };
    // Trace: the mirror allows every range. With COO chosen, ticking Ato COTEPE alerts and falls
    // back to date. With CRZ chosen, ticking SPED alerts and disables CRZ and COO. Unticking SPED
    // brings CRZ back, but COO stays off for Ato COTEPE. Sintegra refuses CRZ. Unticking Ato
    // COTEPE, then Sintegra, frees both. Unticking the mirror leaves nothing ticked, so Start is
    // disabled.
    const Step steps[] = {
        {0, IDC_READING_MIRROR, nullptr, true, true, true, IDC_READING_BY_DATE},
        {IDC_READING_BY_COO, IDC_READING_COTEPE, "Leitura não permitida por intervalo de COO.", true, true, false,
         IDC_READING_BY_DATE},
        {IDC_READING_BY_CRZ, IDC_READING_SPED, "Leitura não permitida por intervalo de CRZ ou COO.", true, false, false,
         IDC_READING_BY_DATE},
        {0, IDC_READING_SPED, nullptr, true, true, false, IDC_READING_BY_DATE},       // COO stays off: COTEPE ticked
        {IDC_READING_BY_CRZ, IDC_READING_SINTEGRA, "Leitura permitida somente por intervalo de Data.", true, false,
         false, IDC_READING_BY_DATE},
        {0, IDC_READING_COTEPE, nullptr, true, false, false, IDC_READING_BY_DATE},    // Sintegra still holds both
        {0, IDC_READING_SINTEGRA, nullptr, true, true, true, IDC_READING_BY_DATE},
        {0, IDC_READING_MIRROR, nullptr, false, true, true, IDC_READING_BY_DATE},     // nothing ticked: no start
    };
    ScriptedMessageBoxes boxes;
    // Only three steps alert, so exactly three OKs are queued.
    for (const Step& step : steps)
        if (step.alert) boxes.Answer(IDOK);
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        size_t alerts = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.click);
            if (step.radioBefore) d.Click(step.radioBefore);
            d.Click(step.click);
            if (step.alert) {
                ASSERT_EQ(boxes.Count(), ++alerts);
                EXPECT_EQ(boxes.Last().text, step.alert);
                EXPECT_EQ(boxes.Last().caption, "Alerta");
                EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
            }
            // Checked on every step, alert or not: a step without an alert must leave the box
            // count where it was.
            EXPECT_EQ(boxes.Count(), alerts);
            EXPECT_EQ(d.IsEnabled(IDC_READING_START), step.start);
            EXPECT_EQ(d.IsEnabled(IDC_READING_BY_CRZ), step.crz);
            EXPECT_EQ(d.IsEnabled(IDC_READING_BY_COO), step.coo);
            // Each refused range falls back to the date radio, so date is the checked radio after
            // every step.
            EXPECT_TRUE(d.IsChecked(step.checkedAfter));
        }
        d.Close();
    });
    dialog.DoModal();
}

TEST_F(AdvancedReading, NenhumIsSelectedExactlyWhenNothingElseIs) {
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        // When the dialog opens, the documents list holds only Nenhum selected and is disabled
        // until the mirror is ticked.
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS), Texts{"Nenhum"});
        EXPECT_FALSE(d.IsEnabled(IDC_READING_DOCUMENTS));
        d.Click(IDC_READING_MIRROR);  // every document but "Nenhum"
        // Ticking the mirror selects the nine items other than Nenhum. Unselecting Leitura X also
        // unselects the all-documents item, leaving 7.
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS).size(), 9u);
        d.ClickListItem(IDC_READING_DOCUMENTS, "Leitura X");  // any other click drops "all"
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS).size(), 7u);
        d.ClickListItem(IDC_READING_DOCUMENTS, "Nenhum");
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS), Texts{"Nenhum"});
        EXPECT_EQ(dialog.m_nDocumentos, 0);
        d.ClickListItem(IDC_READING_DOCUMENTS, "Cupom Fiscal");
        d.ClickListItem(IDC_READING_DOCUMENTS, "Redução Z");
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS), (Texts{"Cupom Fiscal", "Redução Z"}));
        EXPECT_EQ(dialog.m_nDocumentos, 0x03);
        d.ClickListItem(IDC_READING_DOCUMENTS, "Cupom Fiscal");
        d.ClickListItem(IDC_READING_DOCUMENTS, "Redução Z");
        // Unselecting the last chosen document selects Nenhum again on its own.
        EXPECT_EQ(d.SelectedListItems(IDC_READING_DOCUMENTS), Texts{"Nenhum"});
        d.ClickListItem(IDC_READING_DOCUMENTS, "Todos os Documentos");
        EXPECT_EQ(dialog.m_nDocumentos, 0xFFFF);
        d.Close();
    });
    dialog.DoModal();
}

TEST_F(AdvancedReading, TargetThatCannotBeReplacedIsReportedAndKept) {
    const std::string target = Out("Ato_COTEPE.txt");
    // Share mode 0, with the handle held open until after the run, so the dialog cannot replace
    // this file.
    HANDLE old = ::CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(old, "antigo", 6, &written, nullptr);
    ::FlushFileBuffers(old);  // kept open, unshared: nobody may replace it now

    ScriptedFileDialogs choosers;
    choosers.Choose(target);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    cReading_TDM dialog;
    RunAtoCotepe(dialog);
    ::CloseHandle(old);

    ASSERT_EQ(boxes.Count(), 1u);
    // The failure names the target it could not write, the old content stays, and the Ato COTEPE
    // viewer is not marked ready.
    EXPECT_EQ(boxes.Last().text, "Não foi possível gravar os arquivos:\n" + target);
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
    EXPECT_EQ(dialog.m_bAtoCotepeReady, 0);
}

TEST_F(AdvancedReading, CancelledReadingLeavesTheDialogReadyForTheNext) {
    // The delay switch keeps the first run inside the DLL long enough for the Cancel click to land
    // during it.
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "delay", "4000");
    ScriptedFileDialogs choosers;
    // Two runs take the save-as answers in order: primeiro for the cancelled run, segundo for the
    // second.
    choosers.Choose(Out("primeiro.txt")).Choose(Out("segundo.txt"));
    ScriptedMessageBoxes boxes;
    // Yes confirms the cancel question; then OK answers the cancelled notice and the second run's
    // success.
    boxes.Answer(IDYES).Answer(IDOK).Answer(IDOK);
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_COTEPE);
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
        // Right after Start, the progress is shown and Start is disabled, so the run is under way
        // when Cancel is clicked.
        EXPECT_TRUE(d.IsVisible(IDC_READING_PROGRESS));
        EXPECT_FALSE(d.IsEnabled(IDC_READING_START));
        d.Click(IDC_READING_CANCELAR);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        // The delay is removed before the second Start, so the second run ends without waiting.
        printer_.Sim().ClearSwitches();
        d.Click(IDC_READING_START);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) { d.Close(); });
    dialog.DoModal();

    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Tem certeza que deseja Cancelar?");
    EXPECT_EQ(shown[0].caption, "Orvix Wizard");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(shown[1].text, "Processo cancelado.");
    EXPECT_EQ(shown[1].caption, "Alerta!");
    EXPECT_EQ(shown[2].text, "Leitura concluída com sucesso.");
    // The cancelled run never produced its target; the second run did.
    EXPECT_FALSE(FileExists(Out("primeiro.txt").c_str()));
    EXPECT_EQ(orvixtest::ReadFileText(Out("segundo.txt")).substr(0, 3), "E01");
}

TEST_F(AdvancedReading, NoDataFolderRefusesToStart) {
    // A data folder that cannot exist: the start is refused with the write-permission box before
    // any reading call.
    std::strcpy(g_szDataFolder, "??");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    cReading_TDM dialog;
    RunAtoCotepe(dialog);  // refused: the dialog stays idle
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, "Erro de permissão de escrita");
    EXPECT_EQ(boxes.Last().text, orvixtest::kNoDataFolderText);
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
}

TEST_F(AdvancedReading, SintegraTypesDecideWhetherTheTaxpayerDataIsAsked) {
    // Only "Tipo 60M": no parameter dialog, one target name, range by date.
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Sintegra.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_SINTEGRA);
        // Clicking Nenhum clears the list's other selections, and Tipo 60M then replaces Nenhum as
        // the only item.
        d.ClickListItem(IDC_READING_SINTEGRA_TYPES, "Nenhum");
        d.ClickListItem(IDC_READING_SINTEGRA_TYPES, "Tipo 60M");
        EXPECT_EQ(d.SelectedListItems(IDC_READING_SINTEGRA_TYPES), Texts{"Tipo 60M"});
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) { d.Close(); });
    dialog.DoModal();
    ASSERT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(choosers.Requests()[0].initialName, "Sintegra.txt");
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    // No taxpayer data call is made, and the record flags in argument 5 are 1.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Config_Dados_Sintegra").empty());
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").at(0).args[5], "1");
    EXPECT_TRUE(FileExists(Out("Sintegra.txt").c_str()));
}

}  // namespace

namespace {

// Choosing the memories-and-PAF-ECF-records item makes one run ask for two names: Ato COTEPE
// before the developer data dialog and DOCPAF after it. The working folder is the data folder,
// with PAFECF.dat deleted from it beforehand.
TEST_F(AdvancedReading, PafEcfRecordsAskTwoNamesAroundTheDeveloperData) {
    ::SetCurrentDirectoryA(data_.Path().c_str());
    ::DeleteFileA("PAFECF.dat");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt")).Choose(Out("DOCPAF.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_COTEPE);
        d.SelectComboText(IDC_READING_MEMORIES, "Todas as Memórias e Registros PAFECF");
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
    });
    script.OnWindow("Configura Dados PAF-ECF", [&](DialogHandle& d) {
        EXPECT_EQ(choosers.Requests().size(), 1u);  // the Ato COTEPE name came first
        d.SetText(IDC_PAF_CNPJ, "12345678000195");
        d.Click(IDC_PARAM_CONTINUAR);
    });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
    dialog.DoModal();

    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].initialName, "DOCPAF.txt");
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    // The CNPJ typed in the dialog becomes the first, quoted argument of the PAF-ECF configuration
    // call.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_PAFECF").at(0).args[0], "\"12345678000195\"");
    EXPECT_EQ(orvixtest::ReadFileText(Out("Ato_COTEPE.txt")).substr(0, 3), "E01");
    EXPECT_TRUE(FileExists(Out("DOCPAF.txt").c_str()));
    // The records' viewer opens the produced file; the Ato COTEPE one asks for a file.
    EXPECT_EQ(dialog.m_bDocPafReady, 1);
    EXPECT_EQ(dialog.m_bAtoCotepeReady, 0);
}

}  // namespace

namespace {

const char kWaitBox[] = "";  // the wait box has no caption text
// Matched exactly against the mirror viewer's caption as the dialog sets it.
const char kMirrorViewer[] = "Visualiação dos Espelhos";

TEST_F(AdvancedReading, MirrorOfTheChosenDocumentsEndsInItsFileAndItsViewer) {
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Espelho.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    std::string page;
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_MIRROR);
        // Nenhum is clicked first to leave the mirror's all-documents selection; then the two
        // documents wanted are clicked.
        d.ClickListItem(IDC_READING_DOCUMENTS, "Nenhum");
        d.ClickListItem(IDC_READING_DOCUMENTS, "Cupom Fiscal");
        d.ClickListItem(IDC_READING_DOCUMENTS, "Redução Z");
        TypeRange(d, "11032024", "14032024");
        d.Click(IDC_READING_START);
    });
    ThenView(script, IDC_READING_VIEW_MIRROR, kMirrorViewer, [&](DialogHandle& d) { page = d.Text(IDC_MIRROR_PAGE); });
    dialog.DoModal();

    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    EXPECT_EQ(choosers.Requests().at(0).initialName, "Espelho.txt");
    EXPECT_EQ(choosers.Requests().at(0).filter, "Espelho(*.txt)|*.txt||");
    EXPECT_EQ(choosers.Requests().size(), 1u) << "the viewer opened the produced file without asking";
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[3], "3");  // "Cupom Fiscal" 0x01 and "Redução Z" 0x02
    EXPECT_EQ(reads[0].args[4], "0");
    EXPECT_EQ(reads[0].args[5], "0");
    const std::string file = orvixtest::ReadFileText(Out("Espelho.txt"));
    ASSERT_GE(file.size(), 2u * 58);
    EXPECT_NE(file.find("COO:"), std::string::npos);
    // The viewer opens on the file's second line.
    EXPECT_EQ(page.substr(0, 58), file.substr(58, 58));
    // A produced mirror marks its viewer ready, which is why the viewer opened without a second
    // chooser request.
    EXPECT_EQ(dialog.m_bEspelhoReady, 1);
}

TEST_F(AdvancedReading, SpedProfilesEndInTheirFileAndItsViewer) {
    struct Case {
        const char* profile;
        const char* flags;
    };
    // Each profile text maps to the SPED flags in argument 5: 256, 512 and 1024.
    const Case cases[] = {{"Perfil A", "256"}, {"Perfil B", "512"}, {"Todos Registros", "1024"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.profile);
        printer_.Sim().ClearJournal();
        // The target's name differs for each profile, yet the save-as request always opens on
        // SPED.txt.
        const std::string target = Out((std::string("SPED ") + test.profile + ".txt").c_str());
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        std::string caption, shown;
        cReading_TDM dialog;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            StartWithChoice(d, IDC_READING_SPED, IDC_READING_SPED_PROFILE, test.profile);
        });
        script.OnWindow("Configura Dados SPED", [](DialogHandle& d) {
            d.SetText(IDC_SPED_CFOP, "5405");
            d.SetText(IDC_SPED_PIS, "0,65");
            d.SetText(IDC_SPED_COFINS, "3,00");
            d.SetText(IDC_SPED_CODIGO_OBS, "OBS123");
            d.SetText(IDC_SPED_UF, "PR");
            d.Click(IDC_PARAM_CONTINUAR);
        });
        ThenView(script, IDC_READING_VIEW_SPED, "Visualização Retatório SPED", [&](DialogHandle& d) {
            caption = d.Caption();
            shown = d.Text(IDC_REPORT_TEXT);
        });
        dialog.DoModal();

        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
        ASSERT_EQ(choosers.Requests().size(), 1u);
        EXPECT_EQ(choosers.Requests()[0].initialName, "SPED.txt");
        EXPECT_EQ(choosers.Requests()[0].filter, "SPED(*.txt)|*.txt||");
        // The SPED dialog's five fields reach the configuration call in the order CFOP, PIS,
        // COFINS, observation code, UF, each quoted in the journal.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Config_Dados_SPED").at(0).args,
                  (std::vector<std::string>{"\"5405\"", "\"0,65\"", "\"3,00\"", "\"OBS123\"", "\"PR\""}));
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").at(0).args[5], test.flags);
        const std::string file = orvixtest::ReadFileText(target);
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(caption, "Visualização Retatório SPED");
        EXPECT_EQ(shown, AsShown(file));
        EXPECT_EQ(dialog.m_bSpedReady, 1);
    }
}

TEST_F(AdvancedReading, FromFilesAsksForBothDumpsAndReadsThemWithoutAPort) {
    const std::string mf = Out("Memoria_Fiscal.mf"), mfd = Out("Memoria_Fita_Detalhe.mfd");
    // Both binary dumps are first made through the DLL on the simulated port; the journal is then
    // cleared so that only the dialog's own calls are checked.
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
    ASSERT_EQ(g_Printer.TIREL_Obter_Arquivo_Binario_MF(mf.c_str()), 0);
    ASSERT_EQ(g_Printer.TIREL_Obter_Arquivo_Binario_MFD(mfd.c_str()), 0);
    g_Printer.TIREL_Serial_Fechar_Porta();
    printer_.Sim().ClearJournal();
    ScriptedFileDialogs choosers;
    // The answers follow the order of the requests: the MFD dump, then the MF dump, then the Ato
    // COTEPE target.
    choosers.Choose(mfd).Choose(mf).Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    std::string shown;
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_READING_FROM_FILES);
        StartAtoCotepe(d);
    });
    ThenView(script, IDC_READING_VIEW_COTEPE, "Visualização Retatório Ato COTEPE 17/04",
             [&](DialogHandle& d) { shown = d.Text(IDC_REPORT_TEXT); });
    dialog.DoModal();

    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const char* filters[] = {"Arquivo Binário da MFD (*.bin, *.mfd)|*.bin; *.mfd||",
                             "Arquivo Binário da MF (*.bin, *.mf)|*.bin; *.mf||"};
    for (size_t i = 0; i < 2; ++i) {
        // Both dump requests are open dialogs with *.bin as the default extension and no initial
        // name.
        EXPECT_TRUE(requests[i].open);
        EXPECT_EQ(requests[i].filter, filters[i]);
        EXPECT_EQ(requests[i].defaultExt, "*.bin");
        EXPECT_EQ(requests[i].initialName, "");
        EXPECT_EQ(requests[i].flags, 0x100Eu);
    }
    EXPECT_EQ(requests[2].initialName, "Ato_COTEPE.txt");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    const auto reads = printer_.Sim().CallsTo("TIREL_Obter_Dados_Arquivos_MF_MFD");
    ASSERT_EQ(reads.size(), 1u);
    // The reading from files passes the MF path as argument 7 and the MFD path as argument 8. No
    // port is opened, and the printer's progress reading is never called.
    EXPECT_EQ(reads[0].args[7], tirelsim::JournalArgument(mf.c_str()));
    EXPECT_EQ(reads[0].args[8], tirelsim::JournalArgument(mfd.c_str()));
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").empty());
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
    const std::string file = orvixtest::ReadFileText(Out("Ato_COTEPE.txt"));
    EXPECT_EQ(file.substr(0, 3), "E01");
    EXPECT_EQ(shown, AsShown(file));
}

TEST_F(AdvancedReading, WorkerFailureRenamesNothingAndGivesTheControlsBack) {
    // A result of 5 from the reading call makes the run fail.
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "result", "5");
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool controlsBack = false;
    HWND window = nullptr;
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        window = d.Hwnd();
        StartAtoCotepe(d);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        // Start, the dates, the output box and its viewer button are all enabled again after the
        // failure.
        controlsBack = d.IsEnabled(IDC_READING_START) && d.IsEnabled(IDC_READING_START_DATE) &&
                       d.IsEnabled(IDC_READING_COTEPE) && d.IsEnabled(IDC_READING_VIEW_COTEPE);
        d.Close();
    });
    dialog.DoModal();
    EXPECT_TRUE(controlsBack);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro de leitura, verifique o range de leitura e o estado da impressora!");
    EXPECT_EQ(boxes.Last().caption, "Erro");
    // The one outcome, said by the dialog once the run is over.
    EXPECT_EQ(boxes.Last().owner, window);
    // No target is written, and the Ato COTEPE viewer is not marked ready.
    EXPECT_FALSE(FileExists(Out("Ato_COTEPE.txt").c_str()));
    EXPECT_EQ(dialog.m_bAtoCotepeReady, 0);
}

TEST_F(AdvancedReading, CancelQuestionHoldsARunThatEndsWhileItIsOpen) {
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> texts;
        bool renamed;
    };
    // With Yes, the run is given up and no file is kept, even though the run ended while the
    // question was up. With No, the run ends in success and the target is kept.
    const Case cases[] = {
        {"Yes gives the run up", IDYES, {"Tem certeza que deseja Cancelar?", "Processo cancelado."}, false},
        {"No lets it end", IDNO, {"Tem certeza que deseja Cancelar?", "Leitura concluída com sucesso."}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearJournal();
        // The block switch holds the reading inside the DLL until the switches are cleared.
        printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "block", "1");
        const std::string target = Out((std::string(test.name) + ".txt").c_str());
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        // The run ends while the question is still up, and the user takes a while more to answer.
        boxes.AnswerAfter(test.answer, [&] {
            // Before the answer is given, the block is lifted, messages are pumped until the DLL
            // is free and then a while more, so the run's end arrives while the question is still
            // open.
            printer_.Sim().ClearSwitches();
            EXPECT_TRUE(PumpUntil([] { return !IsPrinterDllInUse(); }));
            winui::test::PumpMessages(500);
        });
        // The second box, the outcome, gets OK.
        boxes.Answer(IDOK);
        cReading_TDM dialog;
        UiScript script;
        script.OnWindow(kCaption, StartAtoCotepe);
        // Cancel is clicked only once the reading call has entered the DLL, so the question opens
        // while the run is held.
        script.OnWindowWhen(kCaption, [&](DialogHandle&) { return ReadingEntered(); },
                            [](DialogHandle& d) { d.Click(IDC_READING_CANCELAR); });
        script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
        dialog.DoModal();

        std::vector<std::string> texts;
        for (const auto& box : boxes.Calls()) texts.push_back(box.text);
        EXPECT_EQ(texts, test.texts);
        EXPECT_EQ(FileExists(target.c_str()), test.renamed);
        // The ready flag follows whether the target was kept.
        EXPECT_EQ(dialog.m_bAtoCotepeReady, test.renamed ? 1 : 0);
    }
}

TEST_F(AdvancedReading, ClosedDuringARunGivesItUpAndTheNextReadingWaitsForIt) {
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "block", "1");
    ScriptedFileDialogs choosers;
    // Three names: the first dialog ticks both the mirror and Ato COTEPE, so it asks for two, the
    // mirror's first; the second dialog asks for one.
    choosers.Choose(Out("primeiro_ESP.txt")).Choose(Out("primeiro.txt")).Choose(Out("segundo.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    {
        cReading_TDM dialog;
        UiScript script;
        script.OnWindow(kCaption, [](DialogHandle& d) {
            d.Click(IDC_READING_MIRROR);
            StartAtoCotepe(d);
        });
        // The dialog is closed while the reading is held in the DLL, and DoModal reports IDCANCEL.
        script.OnWindowWhen(kCaption, [&](DialogHandle&) { return ReadingEntered(); },
                            [](DialogHandle& d) { d.Close(); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Processo cancelado.");
    EXPECT_EQ(boxes.Last().caption, "Alerta!");
    EXPECT_TRUE(IsPrinterDllInUse()) << "the given-up worker is still inside the DLL";

    bool waited = false;
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, StartAtoCotepe);
    script.OnWindow(kWaitBox, [&](DialogHandle& d) {
        // The new run waits, shown, for the worker still inside the DLL.
        waited = ::IsWindowVisible(d.Hwnd()) && !::IsWindowEnabled(::GetWindow(d.Hwnd(), GW_OWNER)) &&
                 printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").size() == 1;
        // Clearing the switches here releases the worker the wait box is waiting for.
        printer_.Sim().ClearSwitches();
    });
    script.OnWindowWhen(kCaption, Idle, [](DialogHandle& d) { d.Close(); });
    dialog.DoModal();

    EXPECT_TRUE(waited);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, "Leitura concluída com sucesso.");
    // Two reading calls in all, the given-up one and the new one; neither of the first dialog's
    // targets exists.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").size(), 2u);
    EXPECT_FALSE(FileExists(Out("primeiro.txt").c_str()));
    EXPECT_FALSE(FileExists(Out("primeiro_ESP.txt").c_str()));
    EXPECT_EQ(orvixtest::ReadFileText(Out("segundo.txt")).substr(0, 3), "E01");
    // The given-up run's late mirror went with the leftovers before the new run began.
    EXPECT_FALSE(FileExists(data_.File("TempDocs____ESP.TXT").c_str()));
}

TEST_F(AdvancedReading, ViewerOpensWithoutAskingOnlyWhatTheLastRunProduced) {
    const std::string first = Out("primeiro.txt");
    ScriptedFileDialogs choosers;
    // A run, a refused start, a failed run (its viewer then asks), a run whose DLL left the file out.
    choosers.Choose(first).Choose(Out("recusado.txt")).Choose(Out("falhou.txt")).Cancel().Choose(Out("omitido.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::string shown;
    std::vector<int> ready;
    cReading_TDM dialog;
    // note records the Ato COTEPE ready flag at four points: after the first run, after the
    // refused start, after the failed run and after the run whose file was left out.
    auto note = [&] { ready.push_back(dialog.m_bAtoCotepeReady); };
    UiScript script;
    script.OnWindow(kCaption, StartAtoCotepe);
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        note();
        std::strcpy(g_szDataFolder, "??");
        // The refused start still takes a save-as answer, recusado.txt, before the data-folder
        // check refuses it.
        d.Click(IDC_READING_START);  // refused: no data folder
        std::strcpy(g_szDataFolder, data_.Path().c_str());
        note();
        // The viewer is still ready from the first run, so it opens primeiro without a chooser.
        d.Click(IDC_READING_VIEW_COTEPE);  // the first run's file, without asking
    });
    script.OnWindow("Visualização Retatório Ato COTEPE 17/04", [&](DialogHandle& d) {
        shown = d.Text(IDC_REPORT_TEXT);
        d.Close();
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "result", "5");
        d.Click(IDC_READING_START);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        note();
        d.Click(IDC_READING_VIEW_COTEPE);  // asks for a file (cancelled)
        printer_.Sim().ClearSwitches();
        // The omit switch makes the DLL leave the Ato COTEPE temporary out. The run still reports
        // success, but nothing is written to omitido.txt and the ready flag stays 0.
        printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "omit", "_CTP.TXT");
        d.Click(IDC_READING_START);
    });
    script.OnWindowWhen(kCaption, Idle, [&](DialogHandle& d) {
        note();
        d.Close();
    });
    dialog.DoModal();

    EXPECT_EQ(ready, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(shown, AsShown(orvixtest::ReadFileText(first)));
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 5u);
    // The fourth request is the viewer's open dialog, answered by the scripted Cancel.
    EXPECT_TRUE(requests[3].open);
    EXPECT_EQ(requests[3].filter, "COTEPE(*.txt)|*.txt||");
    std::vector<std::string> texts;
    for (const auto& box : boxes.Calls()) texts.push_back(box.text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Leitura concluída com sucesso.");
    EXPECT_EQ(boxes.Calls()[1].caption, "Erro de permissão de escrita");
    EXPECT_EQ(texts[2], "Erro de leitura, verifique o range de leitura e o estado da impressora!");
    EXPECT_EQ(texts[3], "Leitura concluída com sucesso.");
    EXPECT_FALSE(FileExists(Out("falhou.txt").c_str()));
    EXPECT_FALSE(FileExists(Out("omitido.txt").c_str()));
}

TEST_F(AdvancedReading, LeftoverThatCannotBeRemovedRefusesTheRun) {
    // The DLL will leave the Ato COTEPE file out: a stale one must not stand in for it.
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "omit", "_CTP.TXT");
    const std::string stale = data_.File("TempDocs____CTP.TXT");
    // Marked read-only, this stale temporary cannot be deleted, so the dialog must refuse the run
    // before it calls the DLL.
    orvixtest::WriteFileText(stale, "E01 ANTIGO");
    ::SetFileAttributesA(stale.c_str(), FILE_ATTRIBUTE_READONLY);
    ScriptedFileDialogs choosers;
    choosers.Choose(Out("Ato_COTEPE.txt"));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool idle = false;
    cReading_TDM dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        StartAtoCotepe(d);
        // Checked in the same step as the Start click: once the refusal box is answered, the
        // dialog is idle with Start enabled.
        idle = Idle(d) && d.IsEnabled(IDC_READING_START);
        d.Close();
    });
    dialog.DoModal();
    ::SetFileAttributesA(stale.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(idle);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Não foi possível apagar o arquivo temporário de uma leitura anterior:\n" + stale +
                                     "\nA leitura não foi iniciada.");
    EXPECT_EQ(boxes.Last().caption, "Erro");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty());
    EXPECT_FALSE(FileExists(Out("Ato_COTEPE.txt").c_str()));
    EXPECT_EQ(dialog.m_bAtoCotepeReady, 0);
}

}  // namespace

namespace {

// A reading that fails half-way, through the simulated printer's switches: the
// failure is told, nothing is renamed and the old target stays. fail_at shows
// the progress up to 40 % and writes nothing; partial leaves half of the file
// under the DLL's own temporary name.
TEST_F(AdvancedReading, AReadingThatFailsHalfWayKeepsTheOldTarget) {
    struct Case {
        const char* switchName;
        const char* value;
        const char* progress;  // the last progress the DLL wrote; null: not looked at
        bool temporaryLeft;
    };
    const std::string target = Out("Ato_COTEPE.txt");
    const std::string temporary = data_.File("TempDocs___") + kSuffixCotepe;
    // fail_at 40 leaves the last progress text checked below and no temporary. partial 50 leaves a
    // temporary that begins with the first record.
    for (const Case& c : {Case{"fail_at", "40", "4000", false}, Case{"partial", "50", nullptr, true}}) {
        SCOPED_TRACE(c.switchName);
        // The old target is rewritten before each case, so each case checks its own preservation.
        FILE* old = std::fopen(target.c_str(), "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("antigo", old);
        std::fclose(old);
        // The previous case's switch is cleared before this case's switch is set.
        printer_.Sim().ClearSwitches();
        printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", c.switchName, c.value);
        ScriptedFileDialogs choosers;
        choosers.Choose(target);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        cReading_TDM dialog;
        RunAtoCotepe(dialog);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro de leitura, verifique o range de leitura e o estado da impressora!");
        EXPECT_EQ(boxes.Last().caption, "Erro");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(orvixtest::ReadFileText(target), "antigo");
        EXPECT_EQ(dialog.m_bAtoCotepeReady, 0);
        if (c.progress) {
            // The progress text is read from g_AdvancedJob after the run has ended.
            EXPECT_STREQ(g_AdvancedJob.szProgress, c.progress);
        }
        EXPECT_EQ(FileExists(temporary.c_str()), c.temporaryLeft);
        if (c.temporaryLeft) {
            EXPECT_EQ(orvixtest::ReadFileText(temporary).substr(0, 3), "E01");
        }
    }
}

}  // namespace
