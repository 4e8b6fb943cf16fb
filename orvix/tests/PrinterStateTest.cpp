// The printer state dialog driven as a user drives it over the simulated
// printer in several states, with its two actions. (Its text's decoding is
// tabled in PrinterStateTextTest.cpp.)
#include <framework/Thread.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "PrinterDll.h"
#include "PrinterStateLines.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "cPrinterInformationDlg.h"

using orvixtest::kClock;
using orvixtest::kCom3;
using orvixtest::kFiscalised;
using orvixtest::kOnline;
using orvixtest::kUsb;
using orvixtest::Status;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Lines = std::vector<std::string>;

namespace {

// The title UiScript waits for; WithDialog and the given-up tests find the state dialog by it.
const char kCaption[] = "Estado da Impressora";
// The progress box is matched by this empty caption, so the given-up tests use OnWindowWhen
// conditions to tell one appearance of it from the next.
const char kWaitBox[] = "";  // the wait box has no caption text

// The state lines, below the clock line (the simulated clock moves on with every document).
std::string BelowClock(const std::string& text) {
    // The clock line ends in " \r\n\r\n"; skipping those 5 characters leaves the state lines. For
    // kUsb + kClock + kOnline the result starts at "Impressora Online". With no clock line, as
    // after a failed query, the whole text comes back, so a comparison against the state lines
    // fails plainly instead of matching a fragment.
    const size_t end = text.find(" \r\n\r\n");
    return end == std::string::npos ? text : text.substr(end + 5);
}

}  // namespace

// Drives cPrinterInformationDlg over the simulated printer with the DLL loaded per test and no
// frame; each test seeds the simulator's state or switches before or while the dialog is open.
class PrinterState : public testing::Test {
protected:
    // ASSERT here ends the test before any dialog opens over a DLL that did not load.
    void SetUp() override { ASSERT_TRUE(LoadPrinterDll()); }
    void TearDown() override {
        // A test that fails between RefuseThreadStarts(true) and (false) would otherwise leave
        // thread starts refused for every later test.
        framework::RefuseThreadStarts(false);
        // A worker a failed test left blocked in the DLL goes on, so that the DLL can go.
        Sim().ClearSwitches();
        ReleasePrinterDll();
    }

    tirelsim::SimFolder& Sim() { return printer_.Sim(); }
    // The journal's calls, as the DLL wrote them.
    Lines Calls() { return Sim().JournalLines(); }

    // Opens the dialog, lets `act` use it and closes it with "Sair".
    void WithDialog(const std::function<void(DialogHandle&)>& act) {
        // DoModal runs the modal loop in which UiScript finds the window and runs the handler; the
        // dialog's first reading happens on opening.
        cPrinterInformationDlg dialog;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            act(d);
            // Closing after `act` ends the modal loop; DoModal must then return IDCANCEL, which
            // fails the test if `act` closed the dialog some other way.
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    orvixtest::SimulatedPrinter printer_;
};

// ---------------------------------------------------------------- the dialog over the simulated printer

TEST_F(PrinterState, OpensWithTheStateReadOnTheWorkerAndRefreshesOnAtualizar) {
    ScriptedMessageBoxes boxes;  // none may appear
    // One full reading: the port opened by detection (the AD variant with two OUT values), then
    // the day data, clock and state, and the port closed again.
    const Lines reading = {"TIREL_Serial_Abrir_PortaAD(OUT, OUT)", "TIREL_Obter_Dados_Jornada(OUT)",
                           "TIREL_Obter_Hora_Relogio(OUT)", "TIREL_Obter_Estado_Impressora(OUT)",
                           "TIREL_Serial_Fechar_Porta()"};
    WithDialog([&](DialogHandle& d) {
        // No document has been printed yet, but the clock line is still cut off so the check does
        // not hang on it; with the period closed and no document, neither action is offered.
        EXPECT_EQ(BelowClock(d.Text(IDC_PRINTER_INFO_TEXT)),
                  std::string(kOnline) + kFiscalised + "Período de vendas fechado \r\nNenhum documento aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        EXPECT_EQ(Calls(), reading);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_ATUALIZAR), "Atualizar");

        // The printer found on COM3 at 9600 bit/s; "Atualizar" reads again and leaves the dialog open.
        Sim().ClearJournal();
        // Detection now reports COM3 at 9600, so a refresh shows in the first line whether the
        // dialog really read again.
        Sim().Set("printer", "port", "3");
        Sim().Set("printer", "speed", "9600");
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);
        // Only the port line is compared; the rest repeats the first reading.
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT).substr(0, std::strlen(kCom3)), kCom3);
        EXPECT_EQ(Calls(), reading);
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, AnOpenCouponIsCancelledAndTheStateReadAgain) {
    // Seeds an open fiscal coupon, as the expected "Cupom Fiscal aberto" line shows.
    Sim().Set("state", "open", "F");
    ScriptedMessageBoxes boxes;  // none
    WithDialog([&](DialogHandle& d) {
        const std::string text = d.Text(IDC_PRINTER_INFO_TEXT);
        EXPECT_EQ(text.substr(0, std::strlen(kUsb)), kUsb);
        EXPECT_EQ(BelowClock(text), std::string(kOnline) + kFiscalised + "Período de vendas aberto \r\nCupom Fiscal aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        Sim().ClearJournal();
        d.Click(IDC_PRINTER_INFO_CANCEL_DOCUMENT);
        // The cancel opens the configured port without detection (EX), asks the state to learn
        // which document is open, cancels it and closes; a full reading through detection follows,
        // which is what refreshes the text.
        EXPECT_EQ(Calls(), (Lines{"TIREL_Serial_Abrir_PortaEX()", "TIREL_Obter_Estado_Impressora(OUT)",
                                  "TIREL_Fiscal_Cancelar_Cupom()", "TIREL_Serial_Fechar_Porta()",
                                  "TIREL_Serial_Abrir_PortaAD(OUT, OUT)", "TIREL_Obter_Dados_Jornada(OUT)",
                                  "TIREL_Obter_Hora_Relogio(OUT)", "TIREL_Obter_Estado_Impressora(OUT)",
                                  "TIREL_Serial_Fechar_Porta()"}));
        EXPECT_EQ(BelowClock(d.Text(IDC_PRINTER_INFO_TEXT)),
                  std::string(kOnline) + kFiscalised + "Período de vendas aberto \r\nNenhum documento aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, CancelEndsTheDocumentTheFiscalWordNames) {
    // Each fiscal word's open document pairs with the call that ends it; C082 and C083 share one
    // call, and C085 has none, so the port is closed straight after the state query.
    const std::pair<const char*, const char*> cases[] = {
        {"C089", "TIREL_Cheque_Cancelar_Impressao()"},
        {"C088", "TIREL_NaoFiscal_Cancelar_Comprovante()"},
        {"C084", "TIREL_NaoFiscal_Fechar_Relatorio_Gerencial(1)"},
        {"C083", "TIREL_NaoFiscal_Fechar_CCD(1)"},
        {"C082", "TIREL_NaoFiscal_Fechar_CCD(1)"},
        {"C081", "TIREL_Fiscal_Cancelar_Cupom()"},
        {"C085", nullptr},
    };
    ScriptedMessageBoxes boxes;  // a failed cancellation shows only in the state read again
    WithDialog([&](DialogHandle& d) {
        for (const auto& [word, call] : cases) {
            SCOPED_TRACE(word);
            // Printer word 0000 with the word under test; the refresh makes the dialog read it, so
            // the cancel acts on this word and not the previous case's.
            Sim().Set("printer", "status", Status("0000", word));
            d.Click(IDC_PRINTER_INFO_ATUALIZAR);
            // Cleared after the refresh so that calls[0] is the cancel's own opening.
            Sim().ClearJournal();
            d.Click(IDC_PRINTER_INFO_CANCEL_DOCUMENT);
            const Lines calls = Calls();
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls[0], "TIREL_Serial_Abrir_PortaEX()");
            EXPECT_EQ(calls[1], "TIREL_Obter_Estado_Impressora(OUT)");
            EXPECT_EQ(calls[2], call ? call : "TIREL_Serial_Fechar_Porta()");
            // With the journal cleared just before, exactly one detected opening means one reading
            // after the cancel, including for C085 where nothing was cancelled.
            EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u) << "the state is read again";
        }
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, APendingZReductionIsPrintedAndTheStateReadAgain) {
    // Seeded so the printer reports an open period with a Z reduction pending, as the expected
    // text shows.
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    ScriptedMessageBoxes boxes;  // none
    WithDialog([&](DialogHandle& d) {
        // Compared whole, clock line included: no document has been printed yet, so the clock
        // still reads kClock.
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + kClock + kOnline + kFiscalised +
                                                     "Período de vendas aberto - Redução Z pendente \r\nNenhum documento aberto \r\n");
        // Its longest line, and the last, show without scrolling.
        EXPECT_EQ(winui::test::TextsCutOff(d.Hwnd()), Lines{});
        EXPECT_TRUE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        Sim().ClearJournal();
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        const Lines calls = Calls();
        // Three calls of the reduction's run and five of the reading after it; the first four pin
        // the order: the reduction's port is closed before the reading reopens it by detection.
        ASSERT_EQ(calls.size(), 8u);
        EXPECT_EQ(Lines(calls.begin(), calls.begin() + 4),
                  (Lines{"TIREL_Serial_Abrir_PortaEX()", "TIREL_RelatorioFiscal_RZ(\"\", \"\", 2, OUT)",
                         "TIREL_Serial_Fechar_Porta()", "TIREL_Serial_Abrir_PortaAD(OUT, OUT)"}));
        // After the reduction the period is closed, so Z is no longer offered.
        EXPECT_EQ(BelowClock(d.Text(IDC_PRINTER_INFO_TEXT)),
                  std::string(kOnline) + kFiscalised + "Período de vendas fechado \r\nNenhum documento aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, AFailedZReductionOrPortSaysSoAndKeepsTheText) {
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    ScriptedMessageBoxes boxes;
    // One OK for each of the two error boxes this test provokes.
    boxes.Answer(IDOK).Answer(IDOK);
    // Kept to check below that both boxes are owned by the state dialog.
    HWND dialog = nullptr;
    WithDialog([&](DialogHandle& d) {
        dialog = d.Hwnd();
        const std::string before = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
        // With RZ returning 8 no reading follows: the text stays as it was and Z stays offered.
        Sim().Set("TIREL_RelatorioFiscal_RZ", "result", "8");
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        EXPECT_EQ(Calls(), (Lines{"TIREL_Serial_Abrir_PortaEX()", "TIREL_RelatorioFiscal_RZ(\"\", \"\", 2, OUT)",
                                  "TIREL_Serial_Fechar_Porta()"}));
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), before);
        EXPECT_TRUE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));

        // The configured port does not open: nothing is asked of the printer.
        Sim().ClearJournal();
        // A failed opening is the only call: no state query and no closing follow.
        Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "2");
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        EXPECT_EQ(Calls(), Lines{"TIREL_Serial_Abrir_PortaEX()"});
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), before);
    });
    // Both boxes are checked after the dialog closed, in the order the two failures happened.
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Erro ao emitir RZ!");
    EXPECT_EQ(shown[1].text, "Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.");
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, "Orvix");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(box.owner, dialog);
    }
}

TEST_F(PrinterState, AnOfflinePrinterIsSaidAndNothingIsRead) {
    // Detection fails, so the error box shows during the dialog's first reading, before the
    // handler runs.
    Sim().Set("printer", "connected", "0");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    WithDialog([&](DialogHandle& d) {
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.");
        EXPECT_EQ(boxes.Last().caption, "Orvix");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Nothing read: empty text and no action offered.
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), "");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        EXPECT_EQ(Calls(), Lines{"TIREL_Serial_Abrir_PortaAD(OUT, OUT)"});

        // Attached again, but the printer reports itself offline in its state word.
        Sim().Set("printer", "connected", "1");
        // Printer word 8000 with a closed fiscal period.
        Sim().Set("printer", "status", Status("8000", "C000"));
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + kClock + "Impressora(Offline) \r\n" + kOnline +
                                                     kFiscalised + "Período de vendas fechado \r\nNenhum documento aberto \r\n");
        // The text fits the control without any line cut off.
        EXPECT_EQ(winui::test::TextsCutOff(d.Hwnd()), Lines{});

        // Offline with its cover open and no paper: the last line shows too.
        Sim().Set("printer", "status", Status("A008", "C000"));
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + kClock +
                                                     "Impressora(Offline) \r\nTampa superior aberta \r\n" + kOnline +
                                                     "Sem papel \r\n" + kFiscalised +
                                                     "Período de vendas fechado \r\nNenhum documento aberto \r\n");
        EXPECT_EQ(winui::test::TextsCutOff(d.Hwnd()), Lines{});
    });
    // Still the one box of the first reading: a printer reporting itself offline in its state word
    // shows no box.
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(PrinterState, AFailingQueryIsSaidAndOffersNoAction) {
    // A pending reduction that a failed clock query must not offer, then an
    // open coupon that a failed state query must not offer to cancel.
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    // The clock query returns 8 while a reduction is pending.
    Sim().Set("TIREL_Obter_Hora_Relogio", "result", "8");
    ScriptedMessageBoxes boxes;  // none
    WithDialog([&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT),
                  std::string(kUsb) + "Não foi possível ler a data/hora da impressora (erro 8).\r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        // The port is closed after a failed query too.
        EXPECT_EQ(Calls().back(), "TIREL_Serial_Fechar_Porta()");
    });
    // Starts over before the second dialog, which seeds an open coupon and a state query that
    // returns 1.
    Sim().Reset();
    Sim().Set("state", "open", "F");
    Sim().Set("TIREL_Obter_Estado_Impressora", "result", "1");
    WithDialog([&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + "Não foi possível ler o estado da impressora (erro 1).\r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

// Gives up a blocked refresh from the progress box, then refreshes again while the first worker is
// still inside the DLL. Expected: the given-up refresh leaves the old text, the second refresh
// waits without opening the port, and once unblocked the two readings run one after the other.
TEST_F(PrinterState, AGivenUpWaitShowsNothingHalfReadAndTheNextRefreshWaitsForTheWorker) {
    ScriptedMessageBoxes boxes;
    // The single answer confirms giving up; no other box may appear.
    boxes.Answer(IDYES);  // "Cancelar a Leitura?"
    std::string first, afterGivingUp;
    cPrinterInformationDlg dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        first = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
        Sim().Set("printer", "port", "3");
        Sim().Set("printer", "speed", "9600");
        // Holds the worker inside the state query until "block" is set back to 0.
        Sim().Set("TIREL_Obter_Estado_Impressora", "block", "1");
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);  // given up below
        afterGivingUp = d.Text(IDC_PRINTER_INFO_TEXT);
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);  // waits below for the worker still in the DLL
        d.Click(IDCANCEL);
    });
    // The worker is inside the state query: the user gives the wait up.
    script.OnWindowWhen(
        kWaitBox, [&](DialogHandle&) { return !Sim().CallsTo("TIREL_Obter_Estado_Impressora").empty(); },
        [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    // The next refresh waits, shown, without opening the port; then the worker leaves.
    script.OnWindowWhen(kWaitBox, [&](DialogHandle&) { return !afterGivingUp.empty(); }, [&](DialogHandle&) {
        // Only the first worker's opening so far: the second refresh is waiting and has not opened
        // the port.
        EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
        // Lets the first worker finish and close the port; the second reading runs after it.
        Sim().Set("TIREL_Obter_Estado_Impressora", "block", "0");
    });
    dialog.DoModal();

    EXPECT_EQ(afterGivingUp, first);
    EXPECT_EQ(first.substr(0, std::strlen(kUsb)), kUsb);
    // Read after DoModal returned: the second reading's text, taken on COM3.
    EXPECT_EQ(dialog.m_strStatus.substr(0, std::strlen(kCom3)), kCom3);
    const Lines reading = {"TIREL_Serial_Abrir_PortaAD(OUT, OUT)", "TIREL_Obter_Dados_Jornada(OUT)",
                           "TIREL_Obter_Hora_Relogio(OUT)", "TIREL_Obter_Estado_Impressora(OUT)",
                           "TIREL_Serial_Fechar_Porta()"};
    // Two whole readings back to back, none of the second's calls among the first's.
    Lines twice = reading;
    twice.insert(twice.end(), reading.begin(), reading.end());
    EXPECT_EQ(Calls(), twice) << "the second reading began only once the first worker had closed the port";
    // The question is the only box: a given-up refresh reports no error.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Cancelar a Leitura?");
}

TEST_F(PrinterState, AZReductionWaitGivenUpCountsAsFailedAndReadsNothing) {
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    ScriptedMessageBoxes boxes;
    // Yes gives up the wait, then OK for the failure box.
    boxes.Answer(IDYES).Answer(IDOK);  // "Cancelar a Leitura?", then the outcome
    std::string before, after;
    cPrinterInformationDlg dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        before = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
        // Holds the worker inside RZ until the wait is given up.
        Sim().Set("TIREL_RelatorioFiscal_RZ", "block", "1");
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        after = d.Text(IDC_PRINTER_INFO_TEXT);
        d.Click(IDCANCEL);
    });
    script.OnWindowWhen(
        kWaitBox, [&](DialogHandle&) { return !Sim().CallsTo("TIREL_RelatorioFiscal_RZ").empty(); },
        [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    dialog.DoModal();
    EXPECT_EQ(after, before);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    // The given-up reduction is reported as the failed one, after the question box.
    EXPECT_EQ(shown[1].text, "Erro ao emitir RZ!");
    // While the worker may still hold the port, no reading is started after giving up.
    EXPECT_TRUE(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").empty()) << "no state is read over the worker";
}

// With thread starts refused, each action's click opens a port for its worker, fails to start it,
// and must close that port again before returning.
TEST_F(PrinterState, AWorkerThatCannotStartLeavesThePortItsDialogOpenedClosed) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> state;  // seeds of the printer's state
        int button;
        // The opening the click makes: detection for a refresh, the configured port for the two
        // actions.
        const char* opened;
        // The boxes expected, in order; only the reduction adds its own failure box.
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"refresh", {}, IDC_PRINTER_INFO_ATUALIZAR, "TIREL_Serial_Abrir_PortaAD(OUT, OUT)",
         {"Erro de inicialização da thread!"}},
        {"pending Z reduction", {{"period_open", "1"}, {"period_date", "14032024"}}, IDC_PRINTER_INFO_PRINT_Z,
         "TIREL_Serial_Abrir_PortaEX()", {"Erro de inicialização da thread!", "Erro ao emitir RZ!"}},
        {"open coupon", {{"open", "F"}}, IDC_PRINTER_INFO_CANCEL_DOCUMENT, "TIREL_Serial_Abrir_PortaEX()",
         {"Erro de inicialização da thread!"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts over and seeds only its own state.
        Sim().Reset();
        for (const auto& [key, value] : test.state) Sim().Set("state", key, value);
        ScriptedMessageBoxes boxes;
        // One OK per expected box.
        for (size_t i = 0; i < test.texts.size(); ++i) boxes.Answer(IDOK);
        Lines calls;
        WithDialog([&](DialogHandle& d) {
            Sim().ClearJournal();
            // Refused only around the click, so the dialog's own opening reading starts its worker
            // normally.
            framework::RefuseThreadStarts(true);
            d.Click(test.button);
            framework::RefuseThreadStarts(false);
            calls = Calls();
        });
        // The port the dialog opened for the worker is closed again.
        EXPECT_EQ(calls, (Lines{test.opened, "TIREL_Serial_Fechar_Porta()"}));
        std::vector<std::string> texts;
        for (const auto& box : boxes.Calls()) texts.push_back(box.text);
        EXPECT_EQ(texts, test.texts);
    }
}

