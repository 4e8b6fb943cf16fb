// The printer's 20-character state text decoded into the console's five texts,
// as tables over the state words (the decoding over the simulated printer's
// state is StatusDecoder's).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PrinterStatus.h"

namespace {

// The DLL's message, as a fake that shows which return code it was asked for.
std::string FakeMessage(const char* code) { return std::string("mensagem de ") + code; }

// Decodes as if the status query had returned 0, with FakeMessage as the message lookup, so the
// execution text shows which return code was looked up.
CommandResult Decoded(const std::string& status) {
    CommandResult result = {};
    DecodeStatusText(0, status.c_str(), FakeMessage, result);
    return result;
}

// A state text from its six sub-fields.
std::string Status(const char* parameter, const char* field, const char* communication, const char* printer,
                   const char* fiscal, const char* returnCode) {
    // Joined as given; the sub-field widths are 2, 2, 4, 4, 4 and 4 (20 in all), the widths
    // SplitPrinterStatus reads back.
    return std::string(parameter) + field + communication + printer + fiscal + returnCode;
}

// The printer text when no printer step is met; it also appears inside many other cases.
const char kOnline[] = "Impressora Online - ";
// The fiscal text for word 0000: with no mode bits set, the steps give "Modo bloqueado" and the
// closed period and document.
const char kClosedDay[] =
    "Modo bloqueado - Modo de operação normal - Memória Fiscal em operação normal - Período de vendas fechado - "
    "Documento fechado - ";

}  // namespace

TEST(StatusText, AllZerosIsAnIdlePrinterWithoutError) {
    const CommandResult result = Decoded("00000000000000000000");
    EXPECT_EQ(result.nResult, 0);
    EXPECT_STREQ(result.szParametros, "Campos sem erro.");
    EXPECT_STREQ(result.szComunicacao, "Porta aberta com sucesso.");
    EXPECT_STREQ(result.szImpressora, kOnline);
    EXPECT_STREQ(result.szFiscal, kClosedDay);
    EXPECT_STREQ(result.szExecucao, "( 0000 ) - Resultado sem erro");
}

// Codes 01 to 06 have their own texts, and the rest fall to "Erro não mapeado". The field is
// copied as it stands, spaces and letters included, and any parameter fault reports 0004 in place
// of the text's own return code.
TEST(StatusText, AParameterFaultNamesItsFieldAndStandsForReturnCode0004) {
    struct Case {
        const char* code;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"01", "01", "Campo deve ser um ponteiro para string. - Campo com erro: 01"},
        {"02", "05", "String com data inválida. - Campo com erro: 05"},
        {"03", "12", "String com hora inválida. - Campo com erro: 12"},
        {"04", "16", "String não está vazia ou contém data inválida. - Campo com erro: 16"},
        {"05", "99", "String não está vazia ou contém hora inválida. - Campo com erro: 99"},
        {"06", "2a", "String não pode ser vazia. - Campo com erro: 2a"},
        {"07", "03", "Erro não mapeado. - Campo com erro: 03"},
        {"0a", "04", "Erro não mapeado. - Campo com erro: 04"},
        {"FF", "  ", "Erro não mapeado. - Campo com erro:   "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        // The return field says 0007, yet the execution text must show 0004.
        const CommandResult result = Decoded(Status(test.code, test.field, "0000", "0000", "0000", "0007"));
        EXPECT_STREQ(result.szParametros, test.text);
        EXPECT_STREQ(result.szExecucao, "( 0004 ) - mensagem de 0004");
    }
    // The longest parameter text is kept whole.
    EXPECT_EQ(std::strlen(Decoded(Status("05", "99", "0000", "0000", "0000", "0000")).szParametros), 67u);
}

TEST(StatusText, ReturnCodesOtherThan0000TakeTheDllsMessage) {
    // A nonzero code is shown exactly as it stands in the text, a trailing space included, beside
    // the lookup's message for that same text.
    EXPECT_STREQ(Decoded(Status("00", "00", "0000", "0000", "0000", "0003")).szExecucao, "( 0003 ) - mensagem de 0003");
    EXPECT_STREQ(Decoded(Status("00", "05", "0000", "0000", "0000", "000 ")).szExecucao, "( 000  ) - mensagem de 000 ");
    // A shorter state text gives shorter sub-fields.
    const CommandResult shortText = Decoded("00000000000000000");
    EXPECT_STREQ(shortText.szExecucao, "( 0 ) - mensagem de 0");
}

// Codes are read as hexadecimal, so 000A is 10; like FFFF, it falls outside 0 to 5 and gets the
// library-error text.
TEST(StatusText, CommunicationCodes) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0000", "Porta aberta com sucesso."},
        {"0001", "Porta já está aberta."},
        {"0002", "Porta usada por outra aplicação."},
        {"0003", "Erro interno da biblioteca."},
        {"0004", "Número de porta inválido."},
        {"0005", "Velocidade inválida."},
        {"0010", "String não está vazia ou contém hora inválida."},
        {"000A", "Erro interno da biblioteca."},
        {"FFFF", "Erro interno da biblioteca."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(Decoded(Status("00", "00", code, "0000", "0000", "0000")).szComunicacao, text) << code;
}

// The word is read as a hexadecimal number and run down steps from 8000; a step that is met adds
// its text and takes its value off. So 8008 gives the offline text and then "Impressora Online",
// and the 8 left gives "Sem papel". "zzzz" reads as 0.
TEST(StatusText, PrinterWordIsReadByThresholdsNotBits) {
    const std::string below = "Aguardando retirada do papel - Aguardando inserção do papel - "
                              "Estado do sensor inferior da estação de cheque = 1 - "
                              "Estado do sensor superior da estação do cheque = 1 - "
                              "Estado do sensor de autenticação = 1 - Sem papel - Pouco papel - Sem papel - Pouco papel - ";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"0000", kOnline},
        {"8008", "Impressora(Offline) - Impressora Online - Sem papel - "},
        {"4000", "Erro de impressão - Impressora Online - "},
        {"2000", "Tampa superior aberta - Impressora Online - "},
        {"1000", "Estado da gaveta = 1 - Impressora Online - "},
        {"0400", "Estação Autenticação (LXH410 e LXU320) - "},
        {"0200", "Estação cheque - "},
        {"0600", "Leitura do MICR - "},
        // Bit 800 has no step of its own: the step for 400 meets it and passes the rest down.
        {"0800", "Leitura do MICR - " + below},
        {"0100", "Impressora Online - Aguardando retirada do papel - "},
        {"0080", "Impressora Online - Aguardando inserção do papel - "},
        {"0040", "Impressora Online - Estado do sensor inferior da estação de cheque = 1 - "},
        {"0020", "Impressora Online - Estado do sensor superior da estação do cheque = 1 - "},
        {"0010", "Impressora Online - Estado do sensor de autenticação = 1 - "},
        {"0004", "Impressora Online - Pouco papel - "},
        {"0002", "Impressora Online - Sem papel - "},
        {"0001", "Impressora Online - Pouco papel - "},
        {"0003", "Impressora Online - Sem papel - Pouco papel - "},
        {"f00c", "Impressora(Offline) - Erro de impressão - Tampa superior aberta - Estado da gaveta = 1 - "
                 "Impressora Online - Sem papel - Pouco papel - "},
        {"zzzz", kOnline},
    };
    for (const auto& [word, text] : cases)
        EXPECT_STREQ(Decoded(Status("00", "00", "0000", word, "0000", "0000")).szImpressora, text.c_str()) << word;
}

// For example, C081 is C000 for "Modo Fiscalizado", 80 for the open period and 1 for "Cupom Fiscal
// aberto"; 4000 alone adds no mode text at all.
TEST(StatusText, FiscalWordIsReadByThresholdsNotBits) {
    const std::string open = "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em operação normal - "
                             "Período de vendas aberto - ";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"C081", open + "Cupom Fiscal aberto - "},
        {"C082", open + "Comprovante de Crédito ou Débito - "},
        {"C083", open + "Estorno de Comprovante de Crédito ou Débito - "},
        {"C084", open + "Relatório Gerencial - "},
        {"C088", open + "Comprovante Não-Fiscal - "},
        {"C089", open + "Cheque ou autenticação (LXH410 e LXU320) - "},
        {"C080", open + "Documento fechado - "},
        // Rests with bits 200, 100, 40, 20 or 10 still set name no document.
        {"C0A1", open},
        {"C085", open},
        {"4000", "Modo de operação normal - Memória Fiscal em operação normal - Período de vendas fechado - "
                 "Documento fechado - "},
        {"8000", "Modo manufatura (Não-Fiscalizado) - Modo de operação normal - Memória Fiscal em operação normal - "
                 "Período de vendas fechado - Documento fechado - "},
        {"1000", "Modo bloqueado - Modo de Intervenção Técnica - Memória Fiscal em operação normal - "
                 "Período de vendas fechado - Documento fechado - "},
        // Bit 2000 is met by the step for 1000, and what is left runs down through the rest.
        {"2000", "Modo bloqueado - Modo de Intervenção Técnica - Erro de leitura/escrita da Memória Fiscal - "
                 "Período de vendas aberto - "},
        {"0800", "Modo bloqueado - Modo de operação normal - Memória Fiscal cheia - Período de vendas fechado - "
                 "Documento fechado - "},
        {"0400", "Modo bloqueado - Modo de operação normal - Memória Fiscal em esgotamento - "
                 "Período de vendas fechado - Documento fechado - "},
        {"0C01", "Modo bloqueado - Modo de operação normal - Erro de leitura/escrita da Memória Fiscal - "
                 "Período de vendas fechado - Cupom Fiscal aberto - "},
    };
    // Only szFiscal is checked; every other sub-field is held at zero.
    for (const auto& [word, text] : cases)
        EXPECT_STREQ(Decoded(Status("00", "00", "0000", "0000", word, "0000")).szFiscal, text.c_str()) << word;
}

// Sign and 0x prefix are taken in either case, and reading stops at the first non-hex character
// ("7G" is 7). A leading space, no digits or a bare "0x" gives 0.
TEST(StatusText, HexadecimalSubFields) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"0", 0},     {"1F", 31},      {"1f", 31},    {"0x1F", 31}, {"0X10", 16}, {"-10", -16}, {"+a", 10},
        {"-0x10", -16}, {"7G", 7},     {"G7", 0},     {"", 0},      {"0x", 0},    {" 5", 0},    {"FFFF", 65535},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(HexToInt(text), value) << text;
}

TEST(StatusText, SplitsTheStateTextIntoItsSixSubFields) {
    // Fixed widths from the start of the text; anything after the twentieth character is ignored.
    const PrinterStatusFields fields = SplitPrinterStatus("0A07000180C2C0810004extra");
    EXPECT_STREQ(fields.szParametro, "0A");
    EXPECT_STREQ(fields.szCampo, "07");
    EXPECT_STREQ(fields.szComunicacao, "0001");
    EXPECT_STREQ(fields.szImpressora, "80C2");
    EXPECT_STREQ(fields.szFiscal, "C081");
    EXPECT_STREQ(fields.szRetorno, "0004");
    // A short text fills the leading fields as far as it reaches: "0A070" gives 0A, 07 and "0",
    // and every later field is empty.
    const PrinterStatusFields cut = SplitPrinterStatus("0A070");
    EXPECT_STREQ(cut.szCampo, "07");
    EXPECT_STREQ(cut.szComunicacao, "0");
    EXPECT_STREQ(cut.szImpressora, "");
    EXPECT_STREQ(cut.szRetorno, "");
}

TEST(StatusText, APrinterThatDoesNotAnswerFailsTheCommand) {
    CommandResult result = {};
    std::strcpy(result.szParametros, "antes");
    // A nonzero query result is copied into nResult. The communication, printer and fiscal texts
    // are cleared, while the parameter text is left as it was.
    DecodeStatusText(2, "00000000000000000000", FakeMessage, result);
    EXPECT_EQ(result.nResult, 2);
    EXPECT_STREQ(result.szExecucao, "ERRO - IMPRESSORA OFFLINE OU DESCONECTADA");
    EXPECT_STREQ(result.szParametros, "antes");
    EXPECT_STREQ(result.szComunicacao, "");
    EXPECT_STREQ(result.szImpressora, "");
    EXPECT_STREQ(result.szFiscal, "");
}

// Only the four characters after the first sixteen count, and they must be exactly "0000": a space
// or a 19-character text fails, while extra characters after them do not.
TEST(StatusText, OnlyReturnCode0000ConfirmsACall) {
    struct Case {
        const char* status;
        bool zero;
    };
    const Case cases[] = {
        {"00000000000000000000", true},  {"0203000000000C810000", true},  {"00000000000000000001", false},
        {"00000000000000001000", false}, {"0000000000000000000A", false}, {"0000000000000000 000", false},
        {"0000000000000000000", false},  {"", false},                      {"000000000000000000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(ReturnCodeIsZero(c.status), c.zero);
    }
}
