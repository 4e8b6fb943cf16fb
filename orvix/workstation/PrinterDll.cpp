#include "PrinterDll.h"

#include <TirelBinding.h>
#include <winui/MessageBoxSeam.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "PrinterStatus.h"

HMODULE g_hPrinterDll = nullptr;

namespace {
// Until the DLL is bound, and after it is released, every slot fails instead of jumping to nothing.
PrinterDllTable UnboundTable() {
    PrinterDllTable table;
    BindPrinterDllTable(nullptr, &table);
    return table;
}
}  // namespace

PrinterDllTable g_Printer = UnboundTable();

namespace {

// A result code as TIREL_Obter_Mensagem_Erro takes it: four digits (or a sign and more).
const size_t kResultCodeSize = 12;
std::mutex g_useLock;
std::condition_variable g_useEnded;
int g_activeUses = 0;
bool g_closePortPending = false;  // ClosePortOnceDllFree: the last worker to leave closes the port

// What a worker thread is handed: its procedure, its parameter and the hold on the DLL.
struct HoldingStart {
    AFX_THREADPROC proc;
    LPVOID param;
    PrinterDllUse use;
};

UINT __cdecl HoldingWorker(LPVOID raw) {
    const std::unique_ptr<HoldingStart> start(static_cast<HoldingStart*>(raw));
    // The hold ends with `start`, after the procedure has returned.
    return start->proc(start->param);
}

}  // namespace

BOOL LoadPrinterDll() {
    g_hPrinterDll = LoadPrinterDllFromProgramFolder("InterfaceTirel.dll");
    if (!g_hPrinterDll) return FALSE;
    BindPrinterDllTable(g_hPrinterDll, &g_Printer);
    return TRUE;
}

void ReleasePrinterDll() {
    WaitUntilPrinterDllFree(INFINITE);
    BindPrinterDllTable(nullptr, &g_Printer);
    if (g_hPrinterDll) ::FreeLibrary(g_hPrinterDll);
    g_hPrinterDll = nullptr;
}

PrinterDllUse::PrinterDllUse() {
    std::lock_guard<std::mutex> guard(g_useLock);
    ++g_activeUses;
}

PrinterDllUse::~PrinterDllUse() {
    std::unique_lock<std::mutex> guard(g_useLock);
    // The last worker closes a port left to it, still holding the DLL: nothing
    // new starts, and the DLL stays, until the port is closed.
    while (g_activeUses == 1 && g_closePortPending) {
        g_closePortPending = false;
        guard.unlock();
        g_Printer.TIREL_Serial_Fechar_Porta();
        guard.lock();
    }
    --g_activeUses;
    guard.unlock();
    g_useEnded.notify_all();
}

int PrinterDllUse::ActiveCount() {
    std::lock_guard<std::mutex> guard(g_useLock);
    return g_activeUses;
}

bool StartPrinterWorker(AFX_THREADPROC proc, LPVOID param) {
    auto* start = new HoldingStart{proc, param, {}};
    if (AfxBeginThread(&HoldingWorker, start)) return true;
    delete start;
    return false;
}

void ReportWorkerNotStarted(HWND owner) {
    winui::ShowMessageBox(owner, "Erro de inicialização da thread!", "Erro!", MB_OK | MB_ICONERROR);
}

bool IsPrinterDllInUse() { return PrinterDllUse::ActiveCount() > 0; }

bool WaitUntilPrinterDllFree(DWORD timeoutMs) {
    std::unique_lock<std::mutex> guard(g_useLock);
    auto free = [] { return g_activeUses == 0; };
    if (timeoutMs == INFINITE) {
        g_useEnded.wait(guard, free);
        return true;
    }
    return g_useEnded.wait_for(guard, std::chrono::milliseconds(timeoutMs), free);
}

void ClosePortOnceDllFree() {
    {
        std::lock_guard<std::mutex> guard(g_useLock);
        g_closePortPending = g_activeUses > 0;
        if (g_closePortPending) return;
    }
    g_Printer.TIREL_Serial_Fechar_Porta();
}

std::string PrinterErrorMessage(const char* returnCode) {
    char message[kErrorMessageSize] = {};
    g_Printer.TIREL_Obter_Mensagem_Erro(returnCode, message);
    message[kErrorMessageSize - 1] = '\0';
    return message;
}

void ShowPrinterError(HWND owner, int code) {
    char codeText[kResultCodeSize] = {};
    std::snprintf(codeText, sizeof(codeText), "%04d", code);
    char text[kErrorMessageSize] = {};
    if (g_Printer.TIREL_Obter_Mensagem_Erro(codeText, text) != 0 || text[0] == '\0')
        std::snprintf(text, sizeof(text), "Erro %d retornado pela impressora.", code);
    text[sizeof(text) - 1] = '\0';
    winui::ShowMessageBox(owner, text, "Erro", MB_OK | MB_ICONERROR);
}
