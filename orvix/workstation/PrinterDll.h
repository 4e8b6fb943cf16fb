#pragma once
// The printer DLL as the whole program sees it: its module and the table of
// its 198 functions, bound once by the main frame.
#include <windows.h>

#include <InterfaceTirel.h>

extern HMODULE g_hPrinterDll;
extern PrinterDllTable g_Printer;

// Loads "InterfaceTirel.dll" from the program's folder and binds every slot
// (a missing export binds to a stub that fails). FALSE when the DLL cannot be loaded.
BOOL LoadPrinterDll();
// Releases the DLL once no worker is inside it any more.
void ReleasePrinterDll();

// Held by a worker thread for as long as it may call into the DLL, so that the
// program never unloads the DLL under a running worker.
class PrinterDllUse {
public:
    PrinterDllUse();
    ~PrinterDllUse();
    PrinterDllUse(const PrinterDllUse&) = delete;
    PrinterDllUse& operator=(const PrinterDllUse&) = delete;
    static int ActiveCount();
};

// The DLL's own text for a result code, shown with the error icon.
void ShowPrinterError(HWND owner, int code);
