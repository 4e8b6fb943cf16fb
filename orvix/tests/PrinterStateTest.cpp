// The printer state dialog: its text decoded from what the worker read, as
// tables, then the dialog driven as a user drives it over the simulated
// printer in several states, with its two actions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BoundedText.h"
#include "DialogDriver.h"
#include "PrinterDll.h"
#include "PrinterInfoDecoder.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "cPrinterInformationDlg.h"

using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;
using Lines = std::vector<std::string>;

namespace {

const char kCaption[] = "Estado da Impressora";
const char kWaitBox[] = "";  // the wait box has no caption text

const char kUsb[] = "Impressora na porta: USB \r\n";
const char kCom3[] = "Impressora na porta: COM3 a 9600 bps  \r\n";
// The simulated printer's clock.
const char kClock[] = "Data/hora da impressora: 15/03/2024  09:00:00 \r\n\r\n";
const char kOnline[] = "Impressora Online \r\n";
const char kIdleFiscal[] =
    "Modo bloqueado \r\nModo de operação normal \r\nMemória Fiscal em operação normal \r\n"
    "Período de vendas fechado \r\nNenhum documento aberto \r\n";
// The fiscalised printer's first lines, whatever its period and document.
const char kFiscalised[] =
    "Modo fiscalizado \r\nModo de operação normal \r\nMemória Fiscal em operação normal \r\n";

// A port found by detection.
DetectedPort Port(const char* port, const char* speed) {
    DetectedPort found = {};
    CopyText(found.szPort, port);
    CopyText(found.szSpeed, speed);
    return found;
}

// A worker's record after a state reading.
PrinterInfoJob Read(const std::string& status, const std::string& day = "", const std::string& clock = "15032024090000") {
    PrinterInfoJob job = {};
    job.bFinished = 1;
    CopyText(job.szStatus, status);
    CopyText(job.szJornada, day);
    CopyText(job.szClock, clock);
    return job;
}

// A state text with these two words, and distinct other sub-fields.
std::string Status(const char* printerWord, const char* fiscalWord) {
    return std::string("0012") + "0001" + printerWord + fiscalWord + "0003";
}

// The state lines, below the clock line (the simulated clock moves on with every document).
std::string BelowClock(const std::string& text) {
    const size_t end = text.find(" \r\n\r\n");
    return end == std::string::npos ? text : text.substr(end + 5);
}

// Day data of 66 characters whose last says whether a Z reduction pends.
std::string Day(char zPending) { return std::string(65, '7') + zPending; }

}  // namespace

class PrinterState : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPrinterDll()); }
    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the DLL can go.
        Sim().ClearSwitches();
        ReleasePrinterDll();
    }

    tirelsim::SimFolder& Sim() { return printer_.Sim(); }
    // The journal's calls, as the DLL wrote them.
    Lines Calls() { return Sim().JournalLines(); }

    // Opens the dialog, lets `act` use it and closes it with "Sair".
    void WithDialog(const std::function<void(DialogHandle&)>& act) {
        cPrinterInformationDlg dialog;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            act(d);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    orvixtest::SimulatedPrinter printer_;
};

// ---------------------------------------------------------------- the decoding, as tables

TEST_F(PrinterState, PortAndClockLines) {
    struct Case {
        const char* port;
        const char* speed;
        std::string clock;
        const char* lines;
    };
    const Case cases[] = {
        {"0", "115200", "15032024090000", "Impressora na porta: USB \r\nData/hora da impressora: 15/03/2024  09:00:00 \r\n\r\n"},
        {"3", "9600", "31122024235959",
         "Impressora na porta: COM3 a 9600 bps  \r\nData/hora da impressora: 31/12/2024  23:59:59 \r\n\r\n"},
        {"10", "38400", "01022025134507",
         "Impressora na porta: COM10 a 38400 bps  \r\nData/hora da impressora: 01/02/2025  13:45:07 \r\n\r\n"},
        // Only the first character tells USB.
        {"07", "9600", "01022025134507", "Impressora na porta: USB \r\nData/hora da impressora: 01/02/2025  13:45:07 \r\n\r\n"},
        // A clock that fills its whole buffer is read no further; a short one gives short fields.
        {"0", "115200", std::string(kClockReplySize, '2'),
         "Impressora na porta: USB \r\nData/hora da impressora: 22/22/2222  22:22:22 \r\n\r\n"},
        {"0", "115200", "3112202423", "Impressora na porta: USB \r\nData/hora da impressora: 31/12/2024  23:: \r\n\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.clock);
        PrinterInfoJob job = Read(Status("0000", "0000"));
        std::memcpy(job.szClock, test.clock.data(), test.clock.size() < kClockReplySize ? test.clock.size() + 1 : kClockReplySize);
        const PrinterInfoView view = DecodePrinterInfo(Port(test.port, test.speed), job);
        EXPECT_EQ(view.text, std::string(test.lines) + kOnline + kIdleFiscal);
    }
}

TEST_F(PrinterState, PrinterWordLinesByThresholds) {
    const std::string below =
        "Aguardando retirada do papel \r\nAguardando inserção do papel \r\n"
        "Estado do sensor inferior da estação de cheque = 1 \r\nEstado do sensor superior da estação do cheque = 1 \r\n"
        "Estado do sensor de autenticação = 1 \r\nSem papel \r\nPouco papel \r\nSem papel \r\nPouco papel \r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"0000", "Impressora Online \r\n"},
        {"0600", "Leitura do MICR selecionada\r\n"},
        {"0400", "Estação autenticação selecionada \r\n"},
        {"0200", "Estação cheque selecionada \r\n"},
        {"8008", "Impressora(Offline) \r\nImpressora Online \r\nSem papel \r\n"},
        {"4000", "Erro de impressão \r\nImpressora Online \r\n"},
        {"2000", "Tampa superior aberta \r\nImpressora Online \r\n"},
        {"1000", "Estado da gaveta = 1 \r\nImpressora Online \r\n"},
        // Bit 800 has no step: the step for 400 meets it and passes the rest down.
        {"0800", "Leitura do MICR selecionada\r\n" + below},
        {"0100", "Impressora Online \r\nAguardando retirada do papel \r\n"},
        {"0015", "Impressora Online \r\nEstado do sensor de autenticação = 1 \r\nPouco papel \r\nPouco papel \r\n"},
        {"0003", "Impressora Online \r\nSem papel \r\nPouco papel \r\n"},
    };
    for (const auto& [word, lines] : cases) {
        SCOPED_TRACE(word);
        const PrinterInfoView view = DecodePrinterInfo(Port("0", "115200"), Read(Status(word, "0000")));
        EXPECT_EQ(view.text, kUsb + std::string(kClock) + lines + kIdleFiscal);
        EXPECT_FALSE(view.bZPending);
        EXPECT_FALSE(view.bDocumentOpen);
    }
}

TEST_F(PrinterState, FiscalWordLinesAndTheActionsTheyOffer) {
    struct Case {
        const char* word;
        char zFlag;  // the day data's character 65
        std::string lines;
        bool zPending, documentOpen;
    };
    const std::string open = std::string(kFiscalised) + "Período de vendas aberto \r\n";
    const Case cases[] = {
        {"C081", '0', open + "Cupom Fiscal aberto \r\n", false, true},
        // A pending Z reduction is offered only with no document open.
        {"C080", '1', std::string(kFiscalised) + "Período de vendas aberto - Redução Z pendente \r\nNenhum documento aberto \r\n",
         true, false},
        {"C081", '1', open + "Cupom Fiscal aberto \r\n", false, true},
        {"C080", '0', open + "Nenhum documento aberto \r\n", false, false},
        {"C000", '1', std::string(kFiscalised) + "Período de vendas fechado \r\nNenhum documento aberto \r\n", false, false},
        {"C089", '0', open + "Impressão de cheque ou autenticação em andamento\r\n", false, true},
        {"C088", '0', open + "Comprovante Não-Fiscal aberto\r\n", false, true},
        {"C084", '0', open + "Relatório Gerencial aberto\r\n", false, true},
        {"C083", '0', open + "Estorno de Comprovante de Crédito ou Débito aberto\r\n", false, true},
        {"C082", '0', open + "Comprovante de Crédito ou Débito aberto\r\n", false, true},
        // A rest that names no document has no line, but still offers the cancel.
        {"C085", '0', open, false, true},
        {"C0A1", '1', open, false, true},
        {"8000", '0',
         "Modo manufatura (Não-Fiscalizado) \r\nModo de operação normal \r\nMemória Fiscal em operação normal \r\n"
         "Período de vendas fechado \r\nNenhum documento aberto \r\n",
         false, false},
        // 4000 alone gives no mode line.
        {"4000", '0', std::string("Modo de operação normal \r\nMemória Fiscal em operação normal \r\n") +
                          "Período de vendas fechado \r\nNenhum documento aberto \r\n",
         false, false},
        {"0000", '1', kIdleFiscal, false, false},
        {"D000", '0',
         "Modo fiscalizado \r\nModo de Intervenção Técnica \r\nMemória Fiscal em operação normal \r\n"
         "Período de vendas fechado \r\nNenhum documento aberto \r\n",
         false, false},
        {"C880", '1',
         "Modo fiscalizado \r\nModo de operação normal \r\nMemória Fiscal cheia \r\nPeríodo de vendas aberto - Redução Z "
         "pendente \r\nNenhum documento aberto \r\n",
         true, false},
        {"C400", '0',
         "Modo fiscalizado \r\nModo de operação normal \r\nMemória Fiscal em esgotamento \r\n"
         "Período de vendas fechado \r\nNenhum documento aberto \r\n",
         false, false},
        {"CC00", '0',
         "Modo fiscalizado \r\nModo de operação normal \r\nErro de leitura/escrita da Memória Fiscal \r\n"
         "Período de vendas fechado \r\nNenhum documento aberto \r\n",
         false, false},
        // 2000 is met by the step for 1000, its rest by 800, 400 and 80.
        {"E000", '0',
         "Modo fiscalizado \r\nModo de Intervenção Técnica \r\nErro de leitura/escrita da Memória Fiscal \r\n"
         "Período de vendas aberto \r\n",
         false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.word) + " " + test.zFlag);
        const PrinterInfoView view = DecodePrinterInfo(Port("0", "115200"), Read(Status("0000", test.word), Day(test.zFlag)));
        EXPECT_EQ(view.text, kUsb + std::string(kClock) + kOnline + test.lines);
        EXPECT_EQ(view.bZPending, test.zPending);
        EXPECT_EQ(view.bDocumentOpen, test.documentOpen);
    }
    // Day data too short to hold character 65 tells no pending reduction.
    EXPECT_FALSE(DecodePrinterInfo(Port("0", "115200"), Read(Status("0000", "C080"), std::string(65, '1'))).bZPending);
}

TEST_F(PrinterState, AFailedQueryIsSaidInsteadOfAStateAndOffersNothing) {
    struct Case {
        int PrinterInfoJob::*result;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {&PrinterInfoJob::nJornadaResult, 8, "Não foi possível ler os dados da jornada fiscal (erro 8).\r\n"},
        {&PrinterInfoJob::nClockResult, 1, "Não foi possível ler a data/hora da impressora (erro 1).\r\n"},
        {&PrinterInfoJob::nStatusResult, 5, "Não foi possível ler o estado da impressora (erro 5).\r\n"},
    };
    for (const Case& test : cases)
        for (const char* word : {"C080", "C081"}) {
            SCOPED_TRACE(test.line + std::string(word));
            PrinterInfoJob job = Read(Status("0000", word), Day('1'));
            job.*test.result = test.code;
            const PrinterInfoView view = DecodePrinterInfo(Port("3", "9600"), job);
            EXPECT_EQ(view.text, std::string("Impressora na porta: COM3 a 9600 bps  \r\n") + test.line);
            EXPECT_FALSE(view.bZPending);
            EXPECT_FALSE(view.bDocumentOpen);
        }
    PrinterInfoJob all = Read("");
    all.nJornadaResult = 4;
    all.nClockResult = 3;
    all.nStatusResult = 2;
    EXPECT_EQ(DecodePrinterInfo(Port("0", "115200"), all).text,
              std::string(kUsb) + "Não foi possível ler os dados da jornada fiscal (erro 4).\r\n"
                                  "Não foi possível ler a data/hora da impressora (erro 3).\r\n"
                                  "Não foi possível ler o estado da impressora (erro 2).\r\n");
}

TEST_F(PrinterState, TheOpenDocumentIsEndedByTheFiscalWordsLastDigit) {
    const std::pair<const char*, DocumentEnd> cases[] = {
        {"C089", DocumentEnd::CancelCheque},  {"C088", DocumentEnd::CancelNonFiscal}, {"C084", DocumentEnd::CloseReport},
        {"C083", DocumentEnd::CloseVoucher},  {"C082", DocumentEnd::CloseVoucher},    {"C081", DocumentEnd::CancelCoupon},
        {"C0A1", DocumentEnd::CancelCoupon},  {"C085", DocumentEnd::None},            {"C080", DocumentEnd::None},
        {"C08A", DocumentEnd::None},          {"C08F", DocumentEnd::None},            {"C08x", DocumentEnd::None},
    };
    for (const auto& [word, end] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(DocumentEndFor(Status("0000", word).c_str()), end);
    }
    // Only the fiscal word's own digit counts, not the return code after it.
    EXPECT_EQ(DocumentEndFor("000000000000C0800001"), DocumentEnd::None);
    EXPECT_EQ(DocumentEndFor("000000000000C08"), DocumentEnd::None);
}

// ---------------------------------------------------------------- the dialog over the simulated printer

TEST_F(PrinterState, OpensWithTheStateReadOnTheWorkerAndRefreshesOnAtualizar) {
    ScriptedMessageBoxes boxes;  // none may appear
    const Lines reading = {"TIREL_Serial_Abrir_PortaAD(OUT, OUT)", "TIREL_Obter_Dados_Jornada(OUT)",
                           "TIREL_Obter_Hora_Relogio(OUT)", "TIREL_Obter_Estado_Impressora(OUT)",
                           "TIREL_Serial_Fechar_Porta()"};
    WithDialog([&](DialogHandle& d) {
        EXPECT_EQ(BelowClock(d.Text(IDC_PRINTER_INFO_TEXT)),
                  std::string(kOnline) + kFiscalised + "Período de vendas fechado \r\nNenhum documento aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        EXPECT_EQ(Calls(), reading);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_ATUALIZAR), "Atualizar");

        // The printer found on COM3 at 9600 bit/s; "Atualizar" reads again and leaves the dialog open.
        Sim().ClearJournal();
        Sim().Set("printer", "port", "3");
        Sim().Set("printer", "speed", "9600");
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT).substr(0, std::strlen(kCom3)), kCom3);
        EXPECT_EQ(Calls(), reading);
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, AnOpenCouponIsCancelledAndTheStateReadAgain) {
    Sim().Set("state", "open", "F");
    ScriptedMessageBoxes boxes;  // none
    WithDialog([&](DialogHandle& d) {
        const std::string text = d.Text(IDC_PRINTER_INFO_TEXT);
        EXPECT_EQ(text.substr(0, std::strlen(kUsb)), kUsb);
        EXPECT_EQ(BelowClock(text), std::string(kOnline) + kFiscalised + "Período de vendas aberto \r\nCupom Fiscal aberto \r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        Sim().ClearJournal();
        d.Click(IDC_PRINTER_INFO_CANCEL_DOCUMENT);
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
            Sim().Set("printer", "status", Status("0000", word));
            d.Click(IDC_PRINTER_INFO_ATUALIZAR);
            Sim().ClearJournal();
            d.Click(IDC_PRINTER_INFO_CANCEL_DOCUMENT);
            const Lines calls = Calls();
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls[0], "TIREL_Serial_Abrir_PortaEX()");
            EXPECT_EQ(calls[1], "TIREL_Obter_Estado_Impressora(OUT)");
            EXPECT_EQ(calls[2], call ? call : "TIREL_Serial_Fechar_Porta()");
            EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u) << "the state is read again";
        }
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, APendingZReductionIsPrintedAndTheStateReadAgain) {
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    ScriptedMessageBoxes boxes;  // none
    WithDialog([&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + kClock + kOnline + kFiscalised +
                                                     "Período de vendas aberto - Redução Z pendente \r\nNenhum documento aberto \r\n");
        EXPECT_TRUE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        Sim().ClearJournal();
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        const Lines calls = Calls();
        ASSERT_EQ(calls.size(), 8u);
        EXPECT_EQ(Lines(calls.begin(), calls.begin() + 4),
                  (Lines{"TIREL_Serial_Abrir_PortaEX()", "TIREL_RelatorioFiscal_RZ(\"\", \"\", 2, OUT)",
                         "TIREL_Serial_Fechar_Porta()", "TIREL_Serial_Abrir_PortaAD(OUT, OUT)"}));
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
    boxes.Answer(IDOK).Answer(IDOK);
    HWND dialog = nullptr;
    WithDialog([&](DialogHandle& d) {
        dialog = d.Hwnd();
        const std::string before = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
        Sim().Set("TIREL_RelatorioFiscal_RZ", "result", "8");
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        EXPECT_EQ(Calls(), (Lines{"TIREL_Serial_Abrir_PortaEX()", "TIREL_RelatorioFiscal_RZ(\"\", \"\", 2, OUT)",
                                  "TIREL_Serial_Fechar_Porta()"}));
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), before);
        EXPECT_TRUE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));

        // The configured port does not open: nothing is asked of the printer.
        Sim().ClearJournal();
        Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "2");
        d.Click(IDC_PRINTER_INFO_PRINT_Z);
        EXPECT_EQ(Calls(), Lines{"TIREL_Serial_Abrir_PortaEX()"});
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), before);
    });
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
    Sim().Set("printer", "connected", "0");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    WithDialog([&](DialogHandle& d) {
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.");
        EXPECT_EQ(boxes.Last().caption, "Orvix");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), "");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_PRINT_Z));
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
        EXPECT_EQ(Calls(), Lines{"TIREL_Serial_Abrir_PortaAD(OUT, OUT)"});

        // Attached again, but the printer reports itself offline in its state word.
        Sim().Set("printer", "connected", "1");
        Sim().Set("printer", "status", Status("8000", "C000"));
        d.Click(IDC_PRINTER_INFO_ATUALIZAR);
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + kClock + "Impressora(Offline) \r\n" + kOnline +
                                                     kFiscalised + "Período de vendas fechado \r\nNenhum documento aberto \r\n");
    });
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(PrinterState, AFailingQueryIsSaidAndOffersNoAction) {
    // A pending reduction that a failed clock query must not offer, then an
    // open coupon that a failed state query must not offer to cancel.
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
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
    Sim().Reset();
    Sim().Set("state", "open", "F");
    Sim().Set("TIREL_Obter_Estado_Impressora", "result", "1");
    WithDialog([&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_PRINTER_INFO_TEXT), std::string(kUsb) + "Não foi possível ler o estado da impressora (erro 1).\r\n");
        EXPECT_FALSE(d.IsEnabled(IDC_PRINTER_INFO_CANCEL_DOCUMENT));
    });
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrinterState, AGivenUpWaitShowsNothingHalfReadAndTheNextRefreshWaitsForTheWorker) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);  // "Cancelar a Leitura?"
    std::string first, afterGivingUp;
    cPrinterInformationDlg dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        first = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
        Sim().Set("printer", "port", "3");
        Sim().Set("printer", "speed", "9600");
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
        EXPECT_EQ(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
        Sim().Set("TIREL_Obter_Estado_Impressora", "block", "0");
    });
    dialog.DoModal();

    EXPECT_EQ(afterGivingUp, first);
    EXPECT_EQ(first.substr(0, std::strlen(kUsb)), kUsb);
    EXPECT_EQ(dialog.m_strStatus.substr(0, std::strlen(kCom3)), kCom3);
    const Lines reading = {"TIREL_Serial_Abrir_PortaAD(OUT, OUT)", "TIREL_Obter_Dados_Jornada(OUT)",
                           "TIREL_Obter_Hora_Relogio(OUT)", "TIREL_Obter_Estado_Impressora(OUT)",
                           "TIREL_Serial_Fechar_Porta()"};
    Lines twice = reading;
    twice.insert(twice.end(), reading.begin(), reading.end());
    EXPECT_EQ(Calls(), twice) << "the second reading began only once the first worker had closed the port";
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Cancelar a Leitura?");
}

TEST_F(PrinterState, AZReductionWaitGivenUpCountsAsFailedAndReadsNothing) {
    Sim().Set("state", "period_open", "1");
    Sim().Set("state", "period_date", "14032024");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES).Answer(IDOK);  // "Cancelar a Leitura?", then the outcome
    std::string before, after;
    cPrinterInformationDlg dialog;
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        before = d.Text(IDC_PRINTER_INFO_TEXT);
        Sim().ClearJournal();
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
    EXPECT_EQ(shown[1].text, "Erro ao emitir RZ!");
    EXPECT_TRUE(Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").empty()) << "no state is read over the worker";
}
