#include "PrinterDll.h"

#include <TirelBinding.h>
#include <winui/MessageBoxSeam.h>

#include <atomic>
#include <cstdio>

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
std::atomic<int> g_activeUses{0};
}

BOOL LoadPrinterDll() {
    g_hPrinterDll = LoadPrinterDllFromProgramFolder("InterfaceTirel.dll");
    if (!g_hPrinterDll) return FALSE;
    BindPrinterDllTable(g_hPrinterDll, &g_Printer);
    return TRUE;
}

void ReleasePrinterDll() {
    // Keep the interface alive while a worker finishes its call.
    while (g_activeUses.load() > 0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    BindPrinterDllTable(nullptr, &g_Printer);
    if (g_hPrinterDll) ::FreeLibrary(g_hPrinterDll);
    g_hPrinterDll = nullptr;
}

PrinterDllUse::PrinterDllUse() { ++g_activeUses; }
PrinterDllUse::~PrinterDllUse() { --g_activeUses; }
int PrinterDllUse::ActiveCount() { return g_activeUses.load(); }

void ShowPrinterError(HWND owner, int code) {
    char codeText[12] = {};
    std::snprintf(codeText, sizeof(codeText), "%04d", code);
    char text[101] = {};
    if (g_Printer.TIREL_Obter_Mensagem_Erro(codeText, text) != 0 || text[0] == '\0')
        std::snprintf(text, sizeof(text), "Erro %d retornado pela impressora.", code);
    text[sizeof(text) - 1] = '\0';
    winui::ShowMessageBox(owner, text, "Erro", MB_OK | MB_ICONERROR);
}
