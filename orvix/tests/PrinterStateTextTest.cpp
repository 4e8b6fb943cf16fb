// The printer state dialog's text decoded from what its worker read, as
// tables: the port and clock lines, the two state words in lines, the actions
// a state offers and a failed query said instead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "BoundedText.h"
#include "PrinterInfoDecoder.h"
#include "PrinterStateLines.h"

using orvixtest::kClock;
using orvixtest::kFiscalised;
using orvixtest::kOnline;
using orvixtest::kUsb;
using orvixtest::Status;

namespace {

// The state lines of a fiscal word 0000.
const char kIdleFiscal[] =
    "Modo bloqueado \r\nModo de operação normal \r\nMemória Fiscal em operação normal \r\n"
    "Período de vendas fechado \r\nNenhum documento aberto \r\n";

// A port found by detection.
DetectedPort Port(const char* port, const char* speed) {
    // Zeroed first so that anything not copied stays an empty string.
    DetectedPort found = {};
    CopyText(found.szPort, port);
    CopyText(found.szSpeed, speed);
    return found;
}

// A worker's record after a state reading.
PrinterInfoJob Read(const std::string& status, const std::string& day = "", const std::string& clock = "15032024090000") {
    // Zeroed, so the three query results are 0, which the tables treat as a read that succeeded.
    PrinterInfoJob job = {};
    job.bFinished = 1;
    CopyText(job.szStatus, status);
    // The default empty day data is shorter than 66 characters, so no reduction pends.
    CopyText(job.szJornada, day);
    // The default clock, laid out as day, month, year, hours, minutes, seconds, gives kClock's
    // 15/03/2024 09:00:00.
    CopyText(job.szClock, clock);
    return job;
}

// Day data of 66 characters whose last says whether a Z reduction pends.
std::string Day(char zPending) { return std::string(65, '7') + zPending; }

}  // namespace

// The port line is "USB" when the detected port starts with '0', else "COM" with the port and
// speed. The clock is cut into fields in order: "31122024235959" gives 31/12/2024 23:59:59.
TEST(PrinterStateText, PortAndClockLines) {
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
        // A short clock is copied with its terminator; one of kClockReplySize characters or more
        // fills the buffer exactly with no terminator, so the decoder must stop at the buffer's
        // end. The all-'2' clock shows only its first 14 characters used, and "3112202423" leaves
        // minutes and seconds empty.
        std::memcpy(job.szClock, test.clock.data(), test.clock.size() < kClockReplySize ? test.clock.size() + 1 : kClockReplySize);
        const PrinterInfoView view = DecodePrinterInfo(Port(test.port, test.speed), job);
        EXPECT_EQ(view.text, std::string(test.lines) + kOnline + kIdleFiscal);
    }
}

// Printer words with fiscal word 0000, so each case shows only the printer word's lines between
// the clock line and kIdleFiscal; `below` is the run of lines a word gives once every step under
// the selection steps is met, as the 0800 case shows.
TEST(PrinterStateText, PrinterWordLinesByThresholds) {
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
        // A printer word alone never offers an action; both flags come from the fiscal word and
        // day data.
        EXPECT_FALSE(view.bZPending);
        EXPECT_FALSE(view.bDocumentOpen);
    }
}

// The lines a fiscal word gives, and which actions they offer. A pending reduction needs an open
// period, no open document and the day flag '1': C080 with '1' offers it, C081 with '1' offers the
// cancel instead, and C000 with '1' offers nothing because the period is closed.
TEST(PrinterStateText, FiscalWordLinesAndTheActionsTheyOffer) {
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
        // Printer word 0000, so kOnline comes before the fiscal lines.
        const PrinterInfoView view = DecodePrinterInfo(Port("0", "115200"), Read(Status("0000", test.word), Day(test.zFlag)));
        EXPECT_EQ(view.text, kUsb + std::string(kClock) + kOnline + test.lines);
        EXPECT_EQ(view.bZPending, test.zPending);
        EXPECT_EQ(view.bDocumentOpen, test.documentOpen);
    }
    // Day data too short to hold character 65 tells no pending reduction.
    EXPECT_FALSE(DecodePrinterInfo(Port("0", "115200"), Read(Status("0000", "C080"), std::string(65, '1'))).bZPending);
}

// A failed query replaces everything after the port line with its failure line, with the code it
// returned. C080 with day flag '1' (a pending reduction) and C081 (an open coupon) both offer
// nothing once any query failed.
TEST(PrinterStateText, AFailedQueryIsSaidInsteadOfAStateAndOffersNothing) {
    struct Case {
        // A pointer to member picks which of the three results each case sets, so one loop covers
        // them all.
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
    // With all three failing, their lines come in query order: day data, clock, state; the empty
    // state text is not read.
    PrinterInfoJob all = Read("");
    all.nJornadaResult = 4;
    all.nClockResult = 3;
    all.nStatusResult = 2;
    EXPECT_EQ(DecodePrinterInfo(Port("0", "115200"), all).text,
              std::string(kUsb) + "Não foi possível ler os dados da jornada fiscal (erro 4).\r\n"
                                  "Não foi possível ler a data/hora da impressora (erro 3).\r\n"
                                  "Não foi possível ler o estado da impressora (erro 2).\r\n");
}

// The document to end is chosen by the fiscal word's last digit alone: C0A1 ends a coupon like
// C081, C082 and C083 both close a voucher, and 0, 5, A, F or a non-digit give None.
TEST(PrinterStateText, TheOpenDocumentIsEndedByTheFiscalWordsLastDigit) {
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

