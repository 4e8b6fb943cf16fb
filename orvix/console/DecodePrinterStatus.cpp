#include "DecodePrinterStatus.h"

#include "PrinterDll.h"
#include "PrinterStatus.h"

bool DecodePrinterStatus(CommandResult& result) {
    PrinterStatusText status = {};
    const int queried = g_Printer.TIREL_Obter_Estado_Impressora(status);
    status[kPrinterStatusChars] = '\0';
    DecodeStatusText(queried, status,
                     [](const char* returnCode) {
                         char message[kErrorMessageSize] = {};
                         g_Printer.TIREL_Obter_Mensagem_Erro(returnCode, message);
                         message[kErrorMessageSize - 1] = '\0';
                         return std::string(message);
                     },
                     result);
    return queried == 0;
}
