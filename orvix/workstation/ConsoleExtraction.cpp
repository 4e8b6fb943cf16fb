#include "ConsoleExtraction.h"

#include <windows.h>

#include <TirelBinding.h>

#include <cstring>

#include "PrinterDll.h"

namespace {

// The reading's progress buffer of its own, never shown.
const size_t kConsoleProgressSize = 12;

// Writes to the console the program was started from; when its output goes to
// a file or a pipe instead, the same bytes go there.
void WriteOut(const char* text) {
    ::AttachConsole(ATTACH_PARENT_PROCESS);
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) return;
    const DWORD length = static_cast<DWORD>(std::strlen(text));
    DWORD written = 0, mode = 0;
    if (::GetConsoleMode(out, &mode))
        ::WriteConsoleA(out, text, length, &written, nullptr);
    else
        ::WriteFile(out, text, length, &written, nullptr);
}

// The reading; writes its texts to the console it was started from.
bool RunReading(const CommandLineRequest& request) {
    g_hPrinterDll = LoadPrinterDllFromProgramFolder("InterfaceTirel.dll");
    if (!g_hPrinterDll) {
        WriteOut("\nNao foi possivel encontrar o arquivo InterfaceTirel.dll.\n");
        return false;
    }
    // Only the three functions this mode calls are bound (a missing one fails when called).
    PrinterDllTable found;
    BindPrinterDllTable(g_hPrinterDll, &found);
    g_Printer.TIREL_Serial_Abrir_PortaEX = found.TIREL_Serial_Abrir_PortaEX;
    g_Printer.TIREL_Serial_Fechar_Porta = found.TIREL_Serial_Fechar_Porta;
    g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso = found.TIREL_Obter_Dados_MF_MFD_Progresso;
    if (!request.IsValid()) return false;
    if (!request.ArgumentsFit()) {
        WriteOut("\nArgumento longo demais, programa sera encerrado.\n");
        return false;
    }
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() != 0) {
        WriteOut("\nNao foi possivel comunicar com a impressora.\n");
        return false;
    }
    char progress[kConsoleProgressSize] = {};
    const int result = g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso(
        request.Token(2), request.Token(3), request.TokenNumber(4), request.TokenNumber(5), request.TokenNumber(6),
        request.TokenNumber(7), request.Token(8), progress);
    if (result != 0) {
        WriteOut("\nErro ao efetuar leitura. Verifique os parametros e a conectividade com o ECF.\n");
        return false;
    }
    // The files are written: a port that does not close cleanly does not undo that.
    g_Printer.TIREL_Serial_Fechar_Porta();
    return true;
}

}  // namespace

int RunConsoleExtraction(const CommandLineRequest& request) {
    if (!request.IsValid()) {
        WriteOut("\nArgumentos invalidos, programa sera encerrado.\n");
        return 2;
    }
    WriteOut("\nAguarde execucao do comando, nao desligue o PC e o ECF.\n");
    const bool done = RunReading(request);
    WriteOut("\nProcesso encerrado. [ENTER] para sair.\n");
    return done ? 0 : 1;
}
