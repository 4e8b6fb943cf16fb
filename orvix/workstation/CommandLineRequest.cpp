#include "CommandLineRequest.h"

#include <windows.h>

#include <TirelBinding.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "PrinterDll.h"

namespace {

const int kMaxRangeText = 10;      // the job's start and end hold 10 characters
const int kMaxPrefixText = 1024;   // the job's prefix holds 1,024 characters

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

}  // namespace

CommandLineRequest::CommandLineRequest(const char* commandLine) : m_szCommandLine(), m_apszTokens() {
    if (commandLine) std::strncpy(m_szCommandLine, commandLine, kMaxCommandLine);
    m_szCommandLine[kMaxCommandLine] = '\0';
    m_bCut = commandLine && std::strlen(commandLine) > static_cast<size_t>(kMaxCommandLine);
    Tokenize();
}

void CommandLineRequest::Tokenize() {
    const size_t length = std::strlen(m_szCommandLine);
    int slot = 0;
    size_t i = 0;
    while (i < length) {
        const char c = m_szCommandLine[i];
        if (c == ' ' || c == '-' || c == ',' || c == '\0') {
            ++i;
            continue;
        }
        char* token;
        size_t end;
        if (c == '"') {
            // The character after the quote belongs to the token whatever it is.
            token = &m_szCommandLine[i + 1];
            end = i + 2;
            while (end < length && m_szCommandLine[end] != '"') ++end;
        } else {
            token = &m_szCommandLine[i];
            end = i + 1;
            while (end < length && m_szCommandLine[end] != ',' && m_szCommandLine[end] != ' ') ++end;
        }
        if (end < length) m_szCommandLine[end] = '\0';
        i = end + 1;
        // Only the first slots are kept; tokens past them are never used.
        if (slot < kTokenSlots) m_apszTokens[slot++] = token;
    }
}

bool CommandLineRequest::HasArguments() const { return m_apszTokens[1] != nullptr; }

bool CommandLineRequest::IsValid() const {
    if (!m_apszTokens[1] || m_apszTokens[1][0] != '1') return false;
    for (int i = 2; i <= 8; ++i)
        if (!m_apszTokens[i]) return false;
    return true;
}

int CommandLineRequest::TokenNumber(int index) const {
    const char* token = Token(index);
    if (!token) return 0;
    const long long value = std::strtoll(token, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool CommandLineRequest::NumberFits(int index) const {
    const char* token = Token(index);
    if (!token) return true;
    errno = 0;
    const long long value = std::strtoll(token, nullptr, 10);
    return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

bool CommandLineRequest::ArgumentsFit() const {
    // A cut line has lost the end of its last argument: the outputs would go under another name.
    if (m_bCut) return false;
    if (std::strlen(m_apszTokens[2]) > kMaxRangeText || std::strlen(m_apszTokens[3]) > kMaxRangeText ||
        std::strlen(m_apszTokens[8]) > kMaxPrefixText)
        return false;
    // A number beyond its field would turn into flags nobody asked for.
    for (int i = 4; i <= 7; ++i)
        if (!NumberFits(i)) return false;
    return true;
}

bool CommandLineRequest::Run() {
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
    if (!IsValid()) return false;
    if (!ArgumentsFit()) {
        WriteOut("\nArgumento longo demais, programa sera encerrado.\n");
        return false;
    }
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() != 0) {
        WriteOut("\nNao foi possivel comunicar com a impressora.\n");
        return false;
    }
    char progress[12] = {};
    const int result = g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso(
        m_apszTokens[2], m_apszTokens[3], TokenNumber(4), TokenNumber(5), TokenNumber(6), TokenNumber(7),
        m_apszTokens[8], progress);
    if (result != 0) {
        WriteOut("\nErro ao efetuar leitura. Verifique os parametros e a conectividade com o ECF.\n");
        return false;
    }
    // The files are written: a port that does not close cleanly does not undo that.
    g_Printer.TIREL_Serial_Fechar_Porta();
    return true;
}

int RunConsoleExtraction(CommandLineRequest& request) {
    if (!request.IsValid()) {
        WriteOut("\nArgumentos invalidos, programa sera encerrado.\n");
        return 2;
    }
    WriteOut("\nAguarde execucao do comando, nao desligue o PC e o ECF.\n");
    const bool done = request.Run();
    WriteOut("\nProcesso encerrado. [ENTER] para sair.\n");
    return done ? 0 : 1;
}
