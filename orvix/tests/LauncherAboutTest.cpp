// The launcher (the frame's command 257) and the About box (57664), opened
// from the frame over the simulated printer and driven as a user drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cat52.h"
#include "DialogDriver.h"
#include "LayoutChecks.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"
#include "WorkerInsideDll.h"
#include "resource.h"

using orvixtest::RectIn;
using winui::test::TextFits;
using orvixtest::TextOf;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kLauncher[] = "Assistente Orvin";
const char kAbout[] = "Sobre o Orvix";
// The captions by which each scripted step finds its window, and the commands that
// `frame_.Command` sends to open the launcher (257) and the About box (57664).
const UINT kLauncherCommand = 257;
const UINT kAboutCommand = 57664;

// State passed through `EnumChildWindows`: the text sought, and the child that matched it. The
// child stays null when no child has that text.
struct TextSearch {
    const std::string* text;
    HWND found;
};

// Returns TRUE on a mismatch so the enumeration goes on. Returns FALSE on the first match, so
// `found` holds the first matching child in enumeration order. `EnumChildWindows` also visits
// children of children.
BOOL CALLBACK MatchText(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<TextSearch*>(param);
    if (TextOf(child) != *search->text) return TRUE;
    search->found = child;
    return FALSE;
}

// The dialog's child with this text (a label has no id of its own).
HWND ChildWithText(HWND dialog, const std::string& text) {
    // `found` starts null, so a dialog without the text records a failed expectation and hands
    // null back to the caller, and the test goes on.
    TextSearch search{&text, nullptr};
    ::EnumChildWindows(dialog, MatchText, reinterpret_cast<LPARAM>(&search));
    EXPECT_NE(search.found, nullptr) << "no \"" << text << "\" in \"" << TextOf(dialog) << "\"";
    return search.found;
}

// Each test opens the frame before it runs. Afterwards the switches it set are cleared, and only
// then is the frame closed.
class LauncherAbout : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(frame_.Open(), nullptr); }
    void TearDown() override {
        printer_.Sim().ClearSwitches();
        frame_.Close();
    }

    // Declared before `frame_`, so the simulated printer is built first and destroyed after the
    // frame.
    orvixtest::SimulatedPrinter printer_;
    orvixtest::TestFrame frame_;
};

TEST_F(LauncherAbout, LauncherOffersEachReadingInARowWithItsLabel) {
    struct Row {
        int button;
        const char* text;
        const char* label;
    };
    // Top to bottom.
    const Row rows[] = {
        {IDC_LAUNCHER_CAT52, "CAT52", "Gerar Relatório CAT52."},
        {IDC_LAUNCHER_ATO_COTEPE, "Ato COTEPE 17/04", "Gerar Relatório Ato COTEPE 17/04."},
        {IDC_LAUNCHER_WIZARD, "Orvix Wizard", "Gerar relatórios passo-a-passo."},
        {IDC_LAUNCHER_ADVANCED, "Orvix Avançado", "Gerar relatórios modo avançado."},
        {IDC_LAUNCHER_DUMPS, "Leitura das Memórias", "Gerar arquivos binários."},
    };
    UiScript script;
    script.OnWindow(kLauncher, [&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_LAUNCHER_TITLE), "Assistende do Orvix");
        // Starts at -1 so that the first row, at or below the client's top, passes the
        // strictly-greater check. Each later row must then start lower than the one above it.
        LONG lastTop = -1;
        // Declared outside the loop so that, after it, it still holds the last row's rectangle,
        // which the exit button must lie below.
        RECT button = {};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            EXPECT_EQ(d.Text(row.button), row.text);
            button = RectIn(d.Hwnd(), d.Item(row.button));
            const RECT label = RectIn(d.Hwnd(), ChildWithText(d.Hwnd(), row.label));
            EXPECT_GT(button.top, lastTop);
            EXPECT_GE(label.left, button.right);
            // The two ranges overlap when each starts before the other ends. For example, a button
            // from 10 to 30 and a label from 12 to 28 share rows 12 to 28.
            EXPECT_TRUE(label.top < button.bottom && label.bottom > button.top) << "label beside its button";
            lastTop = button.top;
        }
        // The exit sits below the rows, at the right.
        const RECT exit = RectIn(d.Hwnd(), d.Item(IDCANCEL));
        RECT client = {};
        ::GetClientRect(d.Hwnd(), &client);
        EXPECT_EQ(d.Text(IDCANCEL), "Sair do Assistente Orvix");
        EXPECT_GE(exit.top, button.bottom);
        EXPECT_GT(exit.left, client.right / 2);
        d.Click(IDCANCEL);
    });
    // Runs the launcher with the scripted steps. `AllDone` then confirms every step ran, and
    // `FindThreadWindow` confirms the launcher is gone after the exit click.
    frame_.Command(kLauncherCommand);
    EXPECT_TRUE(script.AllDone());
    EXPECT_FALSE(winui::test::FindThreadWindow(kLauncher));
}

TEST_F(LauncherAbout, LauncherHidesWhileADialogItOpenedIsUpAndComesBack) {
    struct Case {
        int button;
        const char* opens;
        int cat52Mode;  // -1: not the CAT 52 dialog
    };
    // Each case registers two steps: a launcher step that clicks the button, then a step for the
    // dialog it opens. The final CAT52 case comes after Ato COTEPE has left the mode at 0, so it
    // shows the mode is set again to 1.
    const Case cases[] = {
        {IDC_LAUNCHER_CAT52, "Gerar CAT52  /  Ato/COTEPE 17/04", 1},
        {IDC_LAUNCHER_ATO_COTEPE, "Gerar CAT52  /  Ato/COTEPE 17/04", 0},
        {IDC_LAUNCHER_ADVANCED, "Leituras Seriais", -1},
        {IDC_LAUNCHER_WIZARD, "Orvix passo-a-passo", -1},
        {IDC_LAUNCHER_DUMPS, "Salvar arquivos binários das memorias", -1},
        {IDC_LAUNCHER_CAT52, "Gerar CAT52  /  Ato/COTEPE 17/04", 1},
    };
    HWND launcher = nullptr;
    std::vector<bool> hidden;
    std::vector<int> modes;
    UiScript script;
    for (const Case& test : cases) {
        // The case is copied into each step, so every step keeps its own button and caption after
        // the loop moves on.
        script.OnWindow(kLauncher, [&, test](DialogHandle& d) {
            // Recorded each time the launcher comes back, so the next opened dialog checks the
            // launcher's current handle.
            launcher = d.Hwnd();
            d.Click(test.button);
        });
        script.OnWindow(test.opens, [&, test](DialogHandle& d) {
            hidden.push_back(!::IsWindowVisible(launcher));
            // `g_bCat52Mode` is read only while one of the CAT 52 dialogs is up. Other dialogs
            // record -1, which is what their cases expect.
            modes.push_back(test.cat52Mode < 0 ? -1 : g_bCat52Mode);
            d.Close();
        });
    }
    // Back once more, it stays until Esc.
    script.OnWindow(kLauncher, [](DialogHandle& d) {
        // Activates the launcher, then posts Esc to the focused control, so the launcher is left
        // as a user's key press would leave it rather than by a button.
        d.Activate();
        ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    frame_.Command(kLauncherCommand);
    EXPECT_TRUE(script.AllDone());

    // Six cases, so six true entries: the launcher was hidden under every dialog it opened.
    EXPECT_EQ(hidden, std::vector<bool>(std::size(cases), true));
    std::vector<int> expectedModes;
    for (const Case& test : cases) expectedModes.push_back(test.cat52Mode);
    EXPECT_EQ(modes, expectedModes);
    EXPECT_FALSE(winui::test::FindThreadWindow(kLauncher));
}

TEST_F(LauncherAbout, AboutShowsTheVersionTheDllReports) {
    char version[12] = {};
    // A result of 0 is taken as success. The buffer then holds the text the About box must show.
    ASSERT_EQ(g_Printer.TIREL_Obter_Versao_DLL(version), 0);
    ASSERT_NE(version[0], '\0');
    struct Case {
        const char* name;
        bool failing;
        std::string shown;
    };
    const Case cases[] = {
        {"working DLL", false, version},
        {"failing version call", true, "Erro de leitura"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts with no switches and an empty journal, so only this opening's version
        // call is counted.
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        // The result switch makes the version call return 1. The About box must then show "Erro de
        // leitura" instead of a version.
        if (test.failing) printer_.Sim().Set("TIREL_Obter_Versao_DLL", "result", "1");
        std::string shown;
        bool fits = false, besideLabel = false, picture = false;
        UiScript script;
        script.OnWindow(kAbout, [&](DialogHandle& d) {
            // Called only for its expectation: each fixed text must be present somewhere in the
            // box.
            for (const char* text : {"Orvix Versão 4.4.0", "Software Desenvolvido no Brasil"}) ChildWithText(d.Hwnd(), text);
            const RECT label = RectIn(d.Hwnd(), ChildWithText(d.Hwnd(), "Versão da DLL InterfaceTirel: "));
            const RECT value = RectIn(d.Hwnd(), d.Item(IDC_ABOUT_DLL_VERSION));
            shown = d.Text(IDC_ABOUT_DLL_VERSION);
            fits = TextFits(d.Item(IDC_ABOUT_DLL_VERSION));
            besideLabel = value.left >= label.right && value.top < label.bottom && value.bottom > label.top;
            const RECT image = RectIn(d.Hwnd(), d.Item(IDC_ABOUT_PICTURE));
            // True only when the static holds a bitmap and lies wholly left of the version label.
            picture = ::SendMessageA(d.Item(IDC_ABOUT_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0 &&
                      image.right <= label.left;
            EXPECT_EQ(d.Text(IDOK), "Sair");
            d.Click(IDOK);
        });
        frame_.Command(kAboutCommand);
        EXPECT_TRUE(script.AllDone());

        EXPECT_EQ(shown, test.shown);
        EXPECT_TRUE(fits) << shown;
        EXPECT_TRUE(besideLabel);
        EXPECT_TRUE(picture);
        const auto calls = printer_.Sim().CallsTo("TIREL_Obter_Versao_DLL");
        ASSERT_EQ(calls.size(), 1u);
        // The journal records the call's single output buffer as "OUT".
        EXPECT_EQ(calls[0].args, std::vector<std::string>{"OUT"});
        EXPECT_FALSE(winui::test::FindThreadWindow(kAbout));
    }
}

TEST_F(LauncherAbout, AboutAsksTheVersionOnlyOnceAWorkerStillInsideTheDllHasLeft) {
    char version[12] = {};
    ASSERT_EQ(g_Printer.TIREL_Obter_Versao_DLL(version), 0);
    struct Case {
        const char* name;
        bool givenUp;  // the user closes the wait instead
        std::string shown;
    };
    const Case cases[] = {
        {"waited", false, version},
        {"wait given up", true, "Erro de leitura"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        // A worker is held inside the DLL for the whole opening, so the About box meets a busy DLL
        // before it can ask for the version.
        orvixtest::WorkerInsideDll earlier(printer_.Sim());
        ScriptedMessageBoxes boxes;
        // IDYES confirms "Cancelar a Leitura?". IDOK closes the second box, whose text is checked
        // below.
        if (test.givenUp) boxes.Answer(IDYES).Answer(IDOK);  // "Cancelar a Leitura?", then why nothing is asked
        std::vector<std::string> callsWhileWaiting;
        std::string shown;
        UiScript script;
        // The step for the window with an empty caption. While it is up, the journal must hold
        // only the held worker's call, so the version has not yet been asked.
        script.OnWindow("", [&](DialogHandle& d) {
            for (const auto& call : printer_.Sim().Journal()) callsWhileWaiting.push_back(call.name);
            if (test.givenUp)
                d.Click(IDC_PROGRESS_CANCEL);
            else
                earlier.Release();
        });
        script.OnWindow(kAbout, [&](DialogHandle& d) {
            shown = d.Text(IDC_ABOUT_DLL_VERSION);
            d.Click(IDOK);
        });
        frame_.Command(kAboutCommand);
        EXPECT_TRUE(script.AllDone());

        EXPECT_EQ(callsWhileWaiting, std::vector<std::string>{orvixtest::WorkerInsideDll::kHeldExport});
        EXPECT_EQ(shown, test.shown);
        // Giving up the wait means the version is never asked. Waiting means it is asked once.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Obter_Versao_DLL").size(), test.givenUp ? 0u : 1u);
        if (test.givenUp) {
            ASSERT_EQ(boxes.Count(), 2u);
            EXPECT_EQ(boxes.Last().text, "A impressora ainda está atendendo uma operação anterior.\nAguarde o "
                                         "término dela e tente novamente.");
        }
        // Releases the worker, if it is still inside, and waits for it, so the next case starts
        // with no worker in the DLL.
        EXPECT_TRUE(earlier.ReleaseAndWait());
    }
}

}  // namespace
