#pragma once
// The printer DLL as the whole program sees it: its module and the table of
// its 198 functions, bound once by the main frame.
#include <windows.h>

#include <framework/Thread.h>

#include <string>

#include <InterfaceTirel.h>

#include <memory>

extern HMODULE g_hPrinterDll;
extern PrinterDllTable g_Printer;

// Loads "InterfaceTirel.dll" from the program's folder and binds every slot
// (a missing export binds to a stub that fails). FALSE when the DLL cannot be loaded.
BOOL LoadPrinterDll();
// Releases the DLL once no worker holds it any more (it waits for them: a
// caller on the interface thread waits first with WaitForPrinterDll, shown).
void ReleasePrinterDll();

// Held by a worker for as long as it may call into the DLL, so that the
// program never unloads the DLL under a running worker. Only
// StartPrinterWorker takes it.
class PrinterDllUse {
public:
    PrinterDllUse();
    ~PrinterDllUse();
    PrinterDllUse(const PrinterDllUse&) = delete;
    PrinterDllUse& operator=(const PrinterDllUse&) = delete;
    static int ActiveCount();
};

// Starts proc(param) on a new worker thread that holds the DLL until proc has
// returned. The hold is taken here, before the thread exists, and handed to
// it: the DLL cannot be released between the start and the worker's first
// call. False when no thread could be started (the hold then ends here).
bool StartPrinterWorker(AFX_THREADPROC proc, LPVOID param);
// The same for a worker that shares a record with its starter: proc gets a new
// std::shared_ptr<Run> to `run` and takes it over with TakeHandedRun.
template <class Run>
bool StartPrinterWorker(AFX_THREADPROC proc, const std::shared_ptr<Run>& run) {
    auto* handed = new std::shared_ptr<Run>(run);
    if (StartPrinterWorker(proc, handed)) return true;
    delete handed;
    return false;
}
template <class Run>
std::shared_ptr<Run> TakeHandedRun(LPVOID parameter) {
    auto* handed = static_cast<std::shared_ptr<Run>*>(parameter);
    std::shared_ptr<Run> run = std::move(*handed);
    delete handed;
    return run;
}
// Says that a worker could not be started, so the work was not done.
void ReportWorkerNotStarted(HWND owner);
// Whether a worker still holds the DLL.
bool IsPrinterDllInUse();
// Blocks until no worker holds the DLL; false when that takes longer than timeoutMs.
bool WaitUntilPrinterDllFree(DWORD timeoutMs);
// Closes the port opened around work whose wait was given up: at once when no
// worker holds the DLL, else by the last worker as it leaves the DLL (before
// anything else can start).
void ClosePortOnceDllFree();

// The DLL's message for a 4-character return code, as it leaves it ("" when it has none).
std::string PrinterErrorMessage(const char* returnCode);
// The DLL's own text for a result code, shown with the error icon.
void ShowPrinterError(HWND owner, int code);
