/*
 * Splits the printer's 20-character state text into its six sub-fields and decodes them into the
 * console's texts. In DecodeStatusText, SplitPrinterStatus cuts the fields and HexToInt reads each
 * as a number. The parameter and communication texts are looked up, and the printer-word and
 * fiscal-word texts are built by walking thresholds. The return code is paired with the DLL's own
 * message through the given callback. PrinterInfoDecoder also calls ReadFiscalWord and
 * PrinterWordText, with its own wording.
 */
#include "PrinterStatus.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string_view>

#include "BoundedText.h"

namespace {

const char kOffline[] = "ERRO - IMPRESSORA OFFLINE OU DESCONECTADA";
const char kNoError[] = "0000";
// A parameter fault stands for this return code, whatever the state text says.
const char kParameterFault[] = "0004";

// The table is indexed by the parameter-check code 0 to 6; any other code reads as "Erro não
// mapeado.".
const char* const kParameterTexts[] = {
    "Campos sem erro.",
    "Campo deve ser um ponteiro para string.",
    "String com data inválida.",
    "String com hora inválida.",
    "String não está vazia ou contém data inválida.",
    "String não está vazia ou contém hora inválida.",
    "String não pode ser vazia.",
};

const char* CommunicationText(int code) {
    switch (code) {
        case 0x0:
            return "Porta aberta com sucesso.";
        case 0x1:
            return "Porta já está aberta.";
        case 0x2:
            return "Porta usada por outra aplicação.";
        case 0x4:
            return "Número de porta inválido.";
        case 0x5:
            return "Velocidade inválida.";
        case 0x10:
            return "String não está vazia ou contém hora inválida.";
        default:
            return "Erro interno da biblioteca.";
    }
}

// The console's texts each end with " - ".
const PrinterWordTexts kPrinterWordTexts = {
    {"Impressora(Offline) - ", "Erro de impressão - ", "Tampa superior aberta - ", "Estado da gaveta = 1 - "},
    {
        {"Impressora Online - ", "Estação cheque - "},
        {"Estação Autenticação (LXH410 e LXU320) - ", "Leitura do MICR - "},
    },
    {
        "Aguardando retirada do papel - ",
        "Aguardando inserção do papel - ",
        "Estado do sensor inferior da estação de cheque = 1 - ",
        "Estado do sensor superior da estação do cheque = 1 - ",
        "Estado do sensor de autenticação = 1 - ",
        "Sem papel - ",
        "Pouco papel - ",
        "Sem papel - ",
        "Pouco papel - ",
    },
};

const char* OpenDocumentText(int rest) {
    switch (rest) {
        case 9:
            return "Cheque ou autenticação (LXH410 e LXU320) - ";
        case 8:
            return "Comprovante Não-Fiscal - ";
        case 4:
            return "Relatório Gerencial - ";
        case 3:
            return "Estorno de Comprovante de Crédito ou Débito - ";
        case 2:
            return "Comprovante de Crédito ou Débito - ";
        case 1:
            return "Cupom Fiscal aberto - ";
        case 0:
            return "Documento fechado - ";
        default:
            return "";
    }
}

std::string FiscalWordText(int word) {
    // By the steps 8000 and 4000, then by 800 and 400.
    static const char* const kMode[2][2] = {
        {"Modo bloqueado - ", ""},
        {"Modo manufatura (Não-Fiscalizado) - ", "Modo Fiscalizado - "},
    };
    static const char* const kMemory[2][2] = {
        {"Memória Fiscal em operação normal - ", "Memória Fiscal em esgotamento - "},
        {"Memória Fiscal cheia - ", "Erro de leitura/escrita da Memória Fiscal - "},
    };
    const FiscalWordSteps steps = ReadFiscalWord(word);
    // Reaching 4000 without 8000 picks the empty mode text.
    std::string text = kMode[steps.at8000][steps.at4000];
    text += steps.at1000 ? "Modo de Intervenção Técnica - " : "Modo de operação normal - ";
    text += kMemory[steps.at800][steps.at400];
    text += steps.at80 ? "Período de vendas aberto - " : "Período de vendas fechado - ";
    return text + OpenDocumentText(steps.rest);
}

// Returns -1 for any other character, which ends HexToInt's digit loop.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <size_t N>
void CutField(char (&field)[N], const char* status, size_t length, size_t from) {
    // A start past the state text's end gives an empty view, so a short state text yields empty
    // fields rather than a read beyond it. The view runs to the text's end, and CopyText, bounded
    // by the field's size, cuts it to 2 or 4 characters.
    CopyText(field, std::string_view(status + (from < length ? from : length), from < length ? length - from : 0));
}

}  // namespace

PrinterStatusFields SplitPrinterStatus(const char* status) {
    size_t length = 0;
    while (length < kPrinterStatusChars && status[length] != '\0') ++length;
    // Zero-filled, so every field starts as an empty text.
    PrinterStatusFields fields = {};
    CutField(fields.szParametro, status, length, 0);
    CutField(fields.szCampo, status, length, 2);
    CutField(fields.szComunicacao, status, length, 4);
    CutField(fields.szImpressora, status, length, 8);
    CutField(fields.szFiscal, status, length, 12);
    CutField(fields.szRetorno, status, length, 16);
    return fields;
}

int HexToInt(const char* text) {
    bool negative = false;
    // The sign is consumed before the "0x" check, so "-0x1A" reads as -26.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    long long value = 0;
    for (int digit; (digit = HexDigit(*text)) >= 0; ++text)
        if ((value = value * 16 + digit) > INT_MAX) value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

std::string PrinterWordText(int word, const PrinterWordTexts& texts) {
    static const int kSteps[] = {0x8000, 0x4000, 0x2000, 0x1000, 0x400, 0x200, 0x100,
                                 0x80,   0x40,   0x20,   0x10,   0x8,   0x4,   0x2,   0x1};
    // There is one flag per step. Indices 0 to 3 match the above texts, 4 and 5 the station pair
    // (400, 200), and 6 to 14 the nine below texts.
    bool reached[std::size(kSteps)];
    WalkThresholds(word, kSteps, reached);
    std::string text;
    for (size_t i = 0; i < std::size(texts.above); ++i)
        if (reached[i]) text += texts.above[i];
    // Word 0x0600 reaches 400 and then 200, giving station[1][1]. A word reaching neither gives
    // station[0][0].
    text += texts.station[reached[4]][reached[5]];
    for (size_t i = 0; i < std::size(texts.below); ++i)
        if (reached[6 + i]) text += texts.below[i];
    return text;
}

FiscalWordSteps ReadFiscalWord(int word) {
    static const int kSteps[] = {0x8000, 0x4000, 0x1000, 0x800, 0x400, 0x80};
    bool reached[std::size(kSteps)];
    const int rest = WalkThresholds(word, kSteps, reached);
    return {reached[0], reached[1], reached[2], reached[3], reached[4], reached[5], rest};
}

// This is a string comparison, so "00" from a short state text, or "000 ", is not zero.
bool ReturnCodeIsZero(const char* status) { return std::strcmp(SplitPrinterStatus(status).szRetorno, kNoError) == 0; }

void DecodeStatusText(int queryResult, const char* status, const ErrorMessageFn& messageOf, CommandResult& result) {
    if (queryResult != 0) {
        result.nResult = queryResult;
        CopyText(result.szExecucao, kOffline);
        return;
    }
    const PrinterStatusFields fields = SplitPrinterStatus(status);

    // A leading '-' would make the code negative, and the lower bound sends such a code to the
    // unmapped text.
    const int parameter = HexToInt(fields.szParametro);
    std::string text = parameter >= 0 && parameter < static_cast<int>(std::size(kParameterTexts))
                           ? kParameterTexts[parameter]
                           : "Erro não mapeado.";
    const char* returnCode = fields.szRetorno;
    // With a parameter fault, "0004" replaces the state text's return code for the message below.
    // Code 02 with field 03 gives "String com data inválida. - Campo com erro: 03", and the result
    // is "( 0004 ) - " plus the DLL's text for 0004.
    if (parameter != 0) {
        text += std::string(" - Campo com erro: ") + fields.szCampo;
        returnCode = kParameterFault;
    }
    CopyText(result.szParametros, text);
    CopyText(result.szComunicacao, CommunicationText(HexToInt(fields.szComunicacao)));
    CopyText(result.szImpressora, PrinterWordText(HexToInt(fields.szImpressora), kPrinterWordTexts));
    CopyText(result.szFiscal, FiscalWordText(HexToInt(fields.szFiscal)));

    // Only "0000" skips the callback; every other code, including the substituted 0004, goes to
    // messageOf.
    const bool noError = std::strcmp(returnCode, kNoError) == 0;
    CopyText(result.szExecucao,
             std::string("( ") + returnCode + " ) - " + (noError ? "Resultado sem erro" : messageOf(returnCode)));
}
