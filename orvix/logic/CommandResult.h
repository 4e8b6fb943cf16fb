#pragma once
// The outcome of one console command: the DLL function's result and the texts
// decoded from the printer's state after it (DecodePrinterStatus).
#include <cstddef>

// The parameter text holds its longest form: a 46-character text, " - Campo com erro: " and two characters.
constexpr size_t kParameterTextSize = 68;
constexpr size_t kCommunicationTextSize = 61;
constexpr size_t kStateTextSize = 571;  // printer, fiscal and execution texts

struct CommandResult {
    int nResult;  // 0: success; the status query's result when the printer does not answer
    char szParametros[kParameterTextSize];
    char szComunicacao[kCommunicationTextSize];
    char szImpressora[kStateTextSize];
    char szFiscal[kStateTextSize];
    char szExecucao[kStateTextSize];
};
