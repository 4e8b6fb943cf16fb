/*
 * Asks the printer DLL for its state text, then turns that text and the query's return code into
 * the result's texts.
 */
#include "DecodePrinterStatus.h"

#include "PrinterDll.h"
#include "PrinterStatus.h"

bool DecodePrinterStatus(CommandResult& result) {
    PrinterStatusText status = {};
    const int queried = g_Printer.TIREL_Obter_Estado_Impressora(status);
    status[kPrinterStatusChars] = '\0';
    DecodeStatusText(queried, status, PrinterErrorMessage, result);
    return queried == 0;
}
