/*
 * Turns what the printer state dialog's worker read into the dialog's lines and its two action
 * flags. DecodePrinterInfo first checks each query's result. Only when all three answered does it
 * split the state text, read the day data's Z flag and build the port, clock, printer-word and
 * fiscal-word lines; the fiscal-word lines also set the flags. DocumentEndFor reads the same state
 * text on its own to choose how the open document is ended.
 */
#include "PrinterInfoDecoder.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "PrinterStatus.h"

namespace {

// The texts of this dialog, which word the states otherwise than the console does.
const PrinterWordTexts kPrinterWordTexts = {
    {"Impressora(Offline) \r\n", "Erro de impressão \r\n", "Tampa superior aberta \r\n", "Estado da gaveta = 1 \r\n"},
    {
        {"Impressora Online \r\n", "Estação cheque selecionada \r\n"},
        {"Estação autenticação selecionada \r\n", "Leitura do MICR selecionada\r\n"},
    },
    {
        "Aguardando retirada do papel \r\n",
        "Aguardando inserção do papel \r\n",
        "Estado do sensor inferior da estação de cheque = 1 \r\n",
        "Estado do sensor superior da estação do cheque = 1 \r\n",
        "Estado do sensor de autenticação = 1 \r\n",
        "Sem papel \r\n",
        "Pouco papel \r\n",
        "Sem papel \r\n",
        "Pouco papel \r\n",
    },
};

// What a reply buffer holds, up to its terminator or its end.
template <size_t N>
std::string_view Reply(const char (&buffer)[N]) {
    // strnlen stops at N, so a reply that fills its whole buffer without a terminator is still
    // read within bounds.
    return std::string_view(buffer, ::strnlen(buffer, N));
}

std::string PortLine(const DetectedPort& port) {
    const std::string_view number = Reply(port.szPort);
    // A port text beginning with '0' is shown as USB. Otherwise, port "3" at speed "9600" gives
    // "Impressora na porta: COM3 a 9600 bps  \r\n".
    if (!number.empty() && number[0] == '0') return "Impressora na porta: USB \r\n";
    return "Impressora na porta: COM" + std::string(number) + " a " + std::string(Reply(port.szSpeed)) + " bps  \r\n";
}

std::string ClockLine(std::string_view clock) {
    auto part = [clock](size_t from, size_t count) {
        // from is clamped to the clock's size because substr would throw past the end. A short or
        // empty reply gives empty parts instead, and DDMMAAAAHHMMSS becomes "DD/MM/AAAA
        // HH:MM:SS".
        return std::string(clock.substr(from < clock.size() ? from : clock.size(), count));
    };
    return "Data/hora da impressora: " + part(0, 2) + "/" + part(2, 2) + "/" + part(4, 4) + "  " + part(8, 2) + ":" +
           part(10, 2) + ":" + part(12, 2) + " \r\n\r\n";
}

const char* OpenDocumentText(int rest) {
    switch (rest) {
        case 9:
            return "Impressão de cheque ou autenticação em andamento\r\n";
        case 8:
            return "Comprovante Não-Fiscal aberto\r\n";
        case 4:
            return "Relatório Gerencial aberto\r\n";
        case 3:
            return "Estorno de Comprovante de Crédito ou Débito aberto\r\n";
        case 2:
            return "Comprovante de Crédito ou Débito aberto\r\n";
        case 1:
            return "Cupom Fiscal aberto \r\n";
        case 0:
            return "Nenhum documento aberto \r\n";
        default:
            return "";
    }
}

// The fiscal word's lines; `zPending` is the day data's flag.
PrinterInfoView FiscalWordView(int word, bool zPending) {
    // By the steps 8000 and 4000, then by 800 and 400.
    static const char* const kMode[2][2] = {
        {"Modo bloqueado \r\n", ""},
        {"Modo manufatura (Não-Fiscalizado) \r\n", "Modo fiscalizado \r\n"},
    };
    static const char* const kMemory[2][2] = {
        {"Memória Fiscal em operação normal \r\n", "Memória Fiscal em esgotamento \r\n"},
        {"Memória Fiscal cheia \r\n", "Erro de leitura/escrita da Memória Fiscal \r\n"},
    };
    // Word 0xC081 reaches 8000 and 4000 ("Modo fiscalizado") but not 1000, 800 or 400. It then
    // reaches 80, leaving 1: the sales period is open, "Cupom Fiscal aberto" is named and
    // bDocumentOpen is true.
    const FiscalWordSteps steps = ReadFiscalWord(word);
    // bZPending starts false and is set only inside the open-period branch below.
    PrinterInfoView view = {kMode[steps.at8000][steps.at4000], false, steps.rest != 0};
    view.text += steps.at1000 ? "Modo de Intervenção Técnica \r\n" : "Modo de operação normal \r\n";
    view.text += kMemory[steps.at800][steps.at400];
    if (steps.at80) {
        view.text += "Período de vendas aberto ";
        // Only with no document open: the reduction cannot be printed over one.
        view.bZPending = zPending && steps.rest == 0;
        if (view.bZPending) view.text += "- Redução Z pendente ";
        view.text += "\r\n";
    } else {
        view.text += "Período de vendas fechado \r\n";
    }
    view.text += OpenDocumentText(steps.rest);
    return view;
}

// The queries' failures, one line each; empty when every query answered.
std::string FailedQueries(const PrinterInfoJob& job) {
    // The queries are listed in a fixed order, so their failures show as day data, then clock,
    // then state, each with its result number.
    const std::pair<int, const char*> queries[] = {
        {job.nJornadaResult, "os dados da jornada fiscal"},
        {job.nClockResult, "a data/hora da impressora"},
        {job.nStatusResult, "o estado da impressora"},
    };
    std::string text;
    for (const auto& [result, what] : queries)
        if (result != 0)
            text += std::string("Não foi possível ler ") + what + " (erro " + std::to_string(result) + ").\r\n";
    return text;
}

}  // namespace

PrinterInfoView DecodePrinterInfo(const DetectedPort& port, const PrinterInfoJob& job) {
    const std::string failed = FailedQueries(job);
    // Any failure replaces the whole state with the port line and the failure lines. Both flags
    // are false, so no action is offered.
    if (!failed.empty()) return {PortLine(port) + failed, false, false};
    const PrinterStatusFields fields = SplitPrinterStatus(job.szStatus);
    const std::string_view day = Reply(job.szJornada);
    // This is the 66th character of the day data. It is read only when the reply is longer than 65
    // characters; a shorter reply reads as no Z pending.
    const bool zPending = day.size() > 65 && day[65] == '1';
    PrinterInfoView view = FiscalWordView(HexToInt(fields.szFiscal), zPending);
    // The fiscal lines were built first, for the flags, and are placed last, after the port, clock
    // and printer-word lines.
    view.text = PortLine(port) + ClockLine(Reply(job.szClock)) +
                PrinterWordText(HexToInt(fields.szImpressora), kPrinterWordTexts) + view.text;
    return view;
}

DocumentEnd DocumentEndFor(const char* status) {
    const PrinterStatusFields fields = SplitPrinterStatus(status);
    // For example, the fiscal word "C081" gives '1', so CancelCoupon. A character that is not a
    // hexadecimal digit reads as 0, which gives None.
    const char digit[] = {fields.szFiscal[3], '\0'};
    switch (HexToInt(digit)) {
        case 9:
            return DocumentEnd::CancelCheque;
        case 8:
            return DocumentEnd::CancelNonFiscal;
        case 4:
            return DocumentEnd::CloseReport;
        case 3:
        case 2:
            return DocumentEnd::CloseVoucher;
        case 1:
            return DocumentEnd::CancelCoupon;
        default:
            return DocumentEnd::None;
    }
}
