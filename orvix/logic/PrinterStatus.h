#pragma once
// The printer's state as TIREL_Obter_Estado_Impressora gives it, a text of 20
// characters in six sub-fields, and its decoding into the console's texts.
#include <cstddef>
#include <functional>
#include <string>

#include "CommandResult.h"

constexpr size_t kPrinterStatusChars = 20;
// The buffer the state text is queried into, zero-filled before the query.
using PrinterStatusText = char[kPrinterStatusChars + 1];
// TIREL_Obter_Mensagem_Erro's text buffer.
constexpr size_t kErrorMessageSize = 101;

// The six sub-fields, each cut out as a text of its own (shorter when the state text is).
struct PrinterStatusFields {
    char szParametro[3];    // characters 1-2: parameter-check code of the last command, hexadecimal
    char szCampo[3];        // 3-4: number of the field in error, shown as it is
    char szComunicacao[5];  // 5-8: communication status, hexadecimal
    char szImpressora[5];   // 9-12: printer status word, hexadecimal
    char szFiscal[5];       // 13-16: fiscal status word, hexadecimal
    char szRetorno[5];      // 17-20: return code of the last command; "0000" means no error
};

// Reads at most 20 characters, up to the first NUL.
PrinterStatusFields SplitPrinterStatus(const char* status);

// A hexadecimal text: an optional sign and "0x", then digits 0-9, A-F, a-f up to
// the first other character. No digits give 0.
int HexToInt(const char* text);

// Compares value with each threshold in turn, from the first, subtracting each
// one it reaches: these are comparisons, not bit tests, so a bit without a
// threshold of its own is met by the next lower one. Returns what is left.
template <size_t N>
int WalkThresholds(int value, const int (&thresholds)[N], bool (&reached)[N]) {
    for (size_t i = 0; i < N; ++i)
        if ((reached[i] = value >= thresholds[i])) value -= thresholds[i];
    return value;
}

// The texts of the printer word's steps, as a window words them.
struct PrinterWordTexts {
    const char* above[4];       // 8000, 4000, 2000, 1000
    const char* station[2][2];  // by the steps 400 (first index) and 200 together
    const char* below[9];       // 100, 80, 40, 20, 10, 8, 4, 2, 1
};
// The printer word read step by step: the text of each step it reaches, in order.
std::string PrinterWordText(int word, const PrinterWordTexts& texts);

// The fiscal word read step by step.
struct FiscalWordSteps {
    bool at8000, at4000;  // together: the mode
    bool at1000;          // technical intervention
    bool at800, at400;    // together: the fiscal memory
    bool at80;            // the sales period is open
    int rest;             // what is left names the open document
};
FiscalWordSteps ReadFiscalWord(int word);

// Whether the return code of a state text (characters 17-20, a decimal number)
// is 0. A return code that is short or not four decimal digits is not.
bool ReturnCodeIsZero(const char* status);

// The printer DLL's message for a 4-character return code ("" when it has none).
using ErrorMessageFn = std::function<std::string(const char* returnCode)>;

// Fills result from a state query. A query that failed (queryResult not 0)
// becomes the command's result with the offline text, the other texts left as
// they are; otherwise the five texts are decoded from the state text.
void DecodeStatusText(int queryResult, const char* status, const ErrorMessageFn& messageOf, CommandResult& result);
