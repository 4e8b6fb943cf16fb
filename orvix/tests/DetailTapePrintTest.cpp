// The detail-tape print dialog, opened by the frame's command 152 (which no
// menu or bar item sends) and driven as a user drives it, over the simulated
// printer. Its call runs on the interface thread, without a wait box.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "PrintTestSupport.h"
#include "resource.h"

using orvixtest::Args;
using orvixtest::RunCalls;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;

namespace {

// The frame command that opens this dialog; each test hands it to Drive with kCaption, and Drive
// scripts the window that has that title.
const UINT kCommand = 152;
const char kCaption[] = "Imprimir Memória de Fita Detalhe";
// The printer functions the dialog calls, one for each range kind: a COO range uses the first and
// a date range the second. The tests look calls up in the simulator's journal by these names.
const char kByCoo[] = "TIREL_EJ_Report";
const char kByDate[] = "TIREL_EJ_Report_By_Date";
const char kOutcomeCaption[] = "Leitura da Memória de Fita Detalhe";
// Both range kinds use this failure text and kOutcomeCaption. The success texts differ in case
// between the two kinds, so they are written out where they are checked.
const char kCallFailure[] = "Falha na impressão da Leitura da Memória de Fita Detalhe";
const UINT kError = orvixtest::kErrorBox;
const UINT kQuestion = orvixtest::kQuestionBox;

// Selects the range kind by clicking its radio button, types both ends and presses OK. Each call
// shows one box when a field check refuses the range, or the question and then the outcome when
// the checks pass, so callers script one answer for each box they expect.
void Print(DialogHandle& d, bool byDate, const char* start, const char* end) {
    d.Click(byDate ? IDC_EJ_DATA : IDC_EJ_COO);
    d.SetText(IDC_PRINT_START, start);
    d.SetText(IDC_PRINT_END, end);
    d.Click(IDOK);
}

// The report's arguments: the range, then always 0, 1, "Teste.txt", 0, 0, 0.
Args ReportArgs(const char* start, const char* end) {
    // The range ends go through tirelsim::JournalArgument, so they compare equal to the argument
    // form the simulator's journal records.
    return {tirelsim::JournalArgument(start), tirelsim::JournalArgument(end), "0", "1", "\"Teste.txt\"", "0", "0", "0"};
}

// Adds nothing of its own: Drive, Sim, Calls, StateOption and ExpectBox are inherited from
// orvixtest::PrintTest.
class DetailTapePrint : public orvixtest::PrintTest {};

// The question shows the dates exactly as typed, but the printer receives eight digits. "11/03/24"
// is sent as "11032024" and "14032024" is sent unchanged.
TEST_F(DetailTapePrint, DatesAreConfirmedAsTypedAndSentAsEightDigits) {
    ScriptedMessageBoxes boxes;
    // Yes to the confirmation question, then OK to the success box.
    boxes.Answer(IDYES).Answer(IDOK);
    bool dateAtStart = false;
    Drive(kCommand, kCaption, [&](DialogHandle& d) {
        // Read before any click, so this records the radio buttons as the dialog opens: by date,
        // not by COO.
        dateAtStart = d.IsChecked(IDC_EJ_DATA) && !d.IsChecked(IDC_EJ_COO);
        Print(d, true, "11/03/24", "14032024");
        d.Click(IDCANCEL);
    });

    EXPECT_TRUE(dateAtStart);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), 2u);
    ExpectBox(shown[0], "Você deseja efetuar a impressão do Dia 11/03/24 ao Dia 14032024?",
              "Confirmar intervalo de impressão", kQuestion);
    ExpectBox(shown[1], "Leitura da Memória de Fita Detalhe Impressa com sucesso", kOutcomeCaption,
              orvixtest::kInformationBox);
    // Exact equality with the full call sequence of a successful run, so the run made no other
    // printer call.
    EXPECT_EQ(Calls(), RunCalls(kByDate));
    EXPECT_EQ(Sim().CallsTo(kByDate)[0].args, ReportArgs("11032024", "14032024"));
    // The simulated printer's state records an actual print: its count, and for the last one the
    // kind, the range type and the eight-digit ends.
    EXPECT_EQ(StateOption("prints"), "1");
    EXPECT_EQ(StateOption("last_print"), "MFD|DATA|11032024|14032024");
}

TEST_F(DetailTapePrint, CooRangesAreConfirmedAndSentAsTyped) {
    struct Case {
        const char *start, *end;
        bool printed;  // the printer accepts the range
    };
    const Case cases[] = {
        {"5", "10", true},
        {"000010", "000005", false},  // an end below the start: the printer's to refuse
        {"", "", false},              // two empty fields pass the checks
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.start) + " - " + test.end);
        // Only the journal is cleared between cases, not the printer's state, so "prints" and
        // "last_print" still show the first case's print after the later cases.
        Sim().ClearJournal();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDYES).Answer(IDOK);
        Drive(kCommand, kCaption, [&](DialogHandle& d) {
            // COO ends are sent as typed: "000010" keeps its zeros, and an end below the start
            // still reaches the printer.
            Print(d, false, test.start, test.end);
            d.Click(IDCANCEL);
        });

        const auto shown = boxes.Calls();
        ASSERT_EQ(shown.size(), 2u);
        ExpectBox(shown[0],
                  std::string("Você deseja efetuar a impressão do COO ") + test.start + " ao COO " + test.end + "?",
                  "Confirmar Intervalo de Impressão", kQuestion);
        if (test.printed)
            ExpectBox(shown[1], "Leitura da Memória de Fita Detalhe impressa com sucesso", kOutcomeCaption,
                      orvixtest::kInformationBox);
        else
            ExpectBox(shown[1], kCallFailure, kOutcomeCaption, kError);
        const auto reports = Sim().CallsTo(kByCoo);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].args, ReportArgs(test.start, test.end));
        // Whether the printer accepted or refused the range, the run closes the port last.
        EXPECT_EQ(Calls().back(), "TIREL_Serial_Fechar_Porta");
        // Only the accepted range was printed.
        EXPECT_EQ(StateOption("prints"), "1");
        // The refused ranges "000010" to "000005" and "" to "" leave the record of the "5" to "10"
        // print in place.
        EXPECT_EQ(StateOption("last_print"), "MFD|COO|5|10");
    }
}

TEST_F(DetailTapePrint, OutcomeTextsFollowTheRangeAndWhatFailed) {
    // Every fault from PrintFaults is provoked under both range kinds; fault.stateAsked tells
    // whether the run gets as far as asking the printer's state.
    for (const bool byDate : {false, true}) {
        const char* report = byDate ? kByDate : kByCoo;
        for (const orvixtest::PrintFault& fault : orvixtest::PrintFaults(report, false)) {
            SCOPED_TRACE(std::string(byDate ? "dates, " : "COO, ") + fault.name);
            Provoke(fault);
            ScriptedMessageBoxes boxes;
            boxes.Answer(IDYES).Answer(IDOK);
            Drive(kCommand, kCaption, [&](DialogHandle& d) {
                Print(d, byDate, byDate ? "11032024" : "1", byDate ? "14032024" : "29");
                d.Click(IDCANCEL);
            });

            // Only by COO does a state that does not confirm the call read otherwise.
            ASSERT_EQ(boxes.Count(), 2u);
            // The other text differs from kCallFailure only in its capital "I" in "Impressão".
            ExpectBox(
                boxes.Last(),
                fault.stateAsked && !byDate ? "Falha na Impressão da Leitura da Memória de Fita Detalhe" : kCallFailure,
                kOutcomeCaption, kError);
            EXPECT_EQ(Calls(), RunCalls(report, fault.stateAsked));
        }
    }
}

// The port opens before the question is asked, so a No still costs an open and a close, but never
// a report call.
TEST_F(DetailTapePrint, AnsweringNoClosesThePortAndPrintsNothing) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    Drive(kCommand, kCaption, [](DialogHandle& d) {
        Print(d, false, "1", "29");
        d.Click(IDCANCEL);
    });

    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(Calls(), (Args{"TIREL_Serial_Abrir_PortaEX", "TIREL_Serial_Fechar_Porta"}));
    // An empty "prints" option means the printer never printed.
    EXPECT_EQ(StateOption("prints"), "");
}

// Refused here: 31 April, a date with '-' separators, 29 February of the non-leap 2023, "1o" with
// a letter and "2 9" with a space. The two date texts differ ("um Data Válida" and "uma Data
// válida") and are matched exactly.
TEST_F(DetailTapePrint, FieldsAreCheckedBeforeThePortOpens) {
    struct Case {
        bool byDate;
        const char *start, *end;
        const char* text;
    };
    const Case cases[] = {
        {true, "31042024", "01052024", "O campo INÍCIO não contém um Data Válida."},
        {true, "01-02-2024", "01052024", "O campo INÍCIO não contém um Data Válida."},
        {true, "01022024", "29022023", "O campo FIM não contém uma Data válida."},
        {false, "1o", "29", "O campo INÍCIO não contém um COO."},
        {false, "1", "2 9", "O campo FIM não contém um COO."},
    };
    ScriptedMessageBoxes boxes;
    // One OK for each case. A refused field leaves the dialog open, so all cases run one after
    // another in the same dialog.
    for (size_t i = 0; i < std::size(cases); ++i) boxes.Answer(IDOK);
    int limit = 0;
    Drive(kCommand, kCaption, [&](DialogHandle& d) {
        // Reads the character limit of the end edit.
        limit = static_cast<int>(::SendMessageA(d.Item(IDC_PRINT_END), EM_GETLIMITTEXT, 0, 0));
        for (const Case& test : cases) Print(d, test.byDate, test.start, test.end);
        d.Click(IDCANCEL);
    });

    EXPECT_EQ(limit, 15);
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) ExpectBox(shown[i], cases[i].text, "Erro de Campo", kError);
    // No printer call at all, not even opening the port, for any refused range.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DetailTapePrint, APortThatDoesNotOpenStopsBeforeTheQuestion) {
    // A result of "1" makes the port open fail. Only the port error box then appears, with no
    // question and no close, since no port was opened.
    Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "1");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Drive(kCommand, kCaption, [](DialogHandle& d) {
        Print(d, true, "11032024", "14032024");
        d.Click(IDCANCEL);
    });

    ASSERT_EQ(boxes.Count(), 1u);
    ExpectBox(boxes.Last(), orvixtest::kPortError, "Orvix", kError);
    EXPECT_EQ(Calls(), Args{"TIREL_Serial_Abrir_PortaEX"});
}

}  // namespace
