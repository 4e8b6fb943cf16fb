#pragma once
// The printer the program's prints go to: the one chosen in the printer
// set-up, with the settings chosen there, or the system's default printer
// while none was chosen. Interface thread only.
#include <windows.h>

#include <string>
#include <vector>

class TPrinter {
public:
    // The chosen printer and its settings as the set-up dialog gives them
    // (DEVNAMES and DEVMODE); empty ones go back to the default printer.
    void SetDevice(std::vector<BYTE> devNames, std::vector<BYTE> devMode);
    const std::vector<BYTE>& DevNames() const { return devNames_; }
    const std::vector<BYTE>& DevMode() const { return devMode_; }
    // The chosen printer's name, else the default printer's; "" when there is none.
    std::string PrinterName() const;
    // A device context to print on it, with its settings; the caller deletes
    // it. Raises Exception when there is no printer or it cannot be reached.
    HDC CreatePrinterDC() const;

private:
    std::vector<BYTE> devNames_;
    std::vector<BYTE> devMode_;
};

TPrinter& Printer();
