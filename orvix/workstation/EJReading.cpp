/*
 * Prints the detail-tape memory for the range typed into CEJReading. Each range kind is one
 * TapeRange record: its field check, the DLL report it calls and its texts. OnImprimir picks a
 * record from the radio buttons, then checks the fields, opens the port, asks for confirmation and
 * runs the call through RunPrintCall, in that order. Declining the question closes the port again
 * without printing.
 */
#include "EJReading.h"

#include <cstdio>

#include "PrintRange.h"
#include "PrintRun.h"
#include "PrinterDll.h"

namespace {

// The confirmation shows the fields as typed: 15 characters each at most.
const size_t kConfirmationSize = 256;
const char kFileName[] = "Teste.txt";
const char kCaption[] = "Leitura da Memória de Fita Detalhe";
const char kCallFailure[] = "Falha na impressão da Leitura da Memória de Fita Detalhe";

// What differs between the two kinds of range.
struct TapeRange {
    // Gives null when the two fields form a valid range and fills the PrintRange with the text
    // sent to the DLL; otherwise gives the message to show.
    const char* (*check)(const std::string&, const std::string&, PrintRange&);
    // A pointer to a member of PrinterDllTable, so a single call line serves both kinds:
    // (g_Printer.*report)(...).
    PFN_TIREL_EJ_Report PrinterDllTable::*report;  // both reports take the same arguments
    const char* question;
    const char* questionCaption;
    const char* statusFailure;  // the call returned 0, the printer's state did not confirm it
    const char* success;
};

const TapeRange kByCoo = {&CheckCooRange,
                          &PrinterDllTable::TIREL_EJ_Report,
                          "Você deseja efetuar a impressão do COO %s ao COO %s?",
                          "Confirmar Intervalo de Impressão",
                          "Falha na Impressão da Leitura da Memória de Fita Detalhe",
                          "Leitura da Memória de Fita Detalhe impressa com sucesso"};
const TapeRange kByDate = {&CheckDateRange,
                           &PrinterDllTable::TIREL_EJ_Report_By_Date,
                           "Você deseja efetuar a impressão do Dia %s ao Dia %s?",
                           "Confirmar intervalo de impressão",
                           kCallFailure,
                           "Leitura da Memória de Fita Detalhe Impressa com sucesso"};

}  // namespace

void CEJReading::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_PRINT_START, m_strInicio);
    DDX_Text(dx, IDC_PRINT_END, m_strFim);
}

BOOL CEJReading::OnInitDialog() {
    CDialog::OnInitDialog();
    LimitPrintRangeEdits(*this);
    ::CheckRadioButton(m_hWnd, IDC_EJ_DATA, IDC_EJ_COO, IDC_EJ_DATA);
    return TRUE;
}

void CEJReading::OnImprimir() {
    UpdateData(TRUE);
    // Any state other than BST_CHECKED counts as a COO range.
    const TapeRange& kind = ::IsDlgButtonChecked(m_hWnd, IDC_EJ_DATA) == BST_CHECKED ? kByDate : kByCoo;
    PrintRange range;
    if (const char* problem = kind.check(m_strInicio, m_strFim, range)) {
        MessageBox(problem, "Erro de Campo", MB_OK | MB_ICONERROR);
        return;
    }
    // Comes after the field check, so a bad field never touches the port.
    if (!OpenPortForWork(*this)) return;
    char question[kConfirmationSize];
    std::snprintf(question, sizeof(question), kind.question, m_strInicio.c_str(), m_strFim.c_str());
    if (MessageBox(question, kind.questionCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        g_Printer.TIREL_Serial_Fechar_Porta();
        return;
    }
    PrintOutcome outcome;
    RunPrintCall(outcome, [&] {
        return (g_Printer.*kind.report)(range.start.c_str(), range.end.c_str(), 0, 1, kFileName, 0, 0, 0);
    });
    // A nonzero result from the call always shows the shared kCallFailure text. A result of 0 that
    // did not succeed shows the kind's statusFailure text, which for dates is that same text.
    if (outcome.Succeeded())
        MessageBox(kind.success, kCaption, MB_OK | MB_ICONINFORMATION);
    else
        MessageBox(outcome.nResult != 0 ? kCallFailure : kind.statusFailure, kCaption, MB_OK | MB_ICONERROR);
}
