/*
 * Clears the result, lets the DLL detect and open the port, then terminates both texts.
 */
#include "OpenDetectedPort.h"

#include "PrinterDll.h"

int OpenDetectedPort(DetectedPort& found) {
    found = {};
    const int opened = g_Printer.TIREL_Serial_Abrir_PortaAD(found.szSpeed, found.szPort);
    found.szSpeed[kDetectedSpeedSize - 1] = '\0';
    found.szPort[kDetectedPortSize - 1] = '\0';
    return opened;
}
