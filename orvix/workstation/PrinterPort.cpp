/*
 * Opens the printer's port with the job's cached speed and port, or by detection, writing what was
 * found back into both.
 */
#include "PrinterPort.h"

#include <cstdlib>

#include "OpenDetectedPort.h"
#include "PrinterDll.h"

int OpenPrinterPort(bool detect, int& speed, int& port) {
    if (!detect) return g_Printer.TIREL_Serial_Abrir_Porta(speed, static_cast<unsigned short>(port));
    DetectedPort found;
    const int opened = OpenDetectedPort(found);
    // On failure, speed and port keep their values.
    if (opened != 0) return opened;
    speed = std::atoi(found.szSpeed);
    port = std::atoi(found.szPort);
    return 0;
}
