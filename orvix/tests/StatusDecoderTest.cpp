// The printer's state queried from the simulated printer and decoded into the
// console's five texts (the decoding itself, as tables, is StatusText's).
#include <windows.h>

#include <gtest/gtest.h>

#include "DecodePrinterStatus.h"
#include "PrinterDll.h"
#include "TestFolders.h"

namespace {

// The simulated printer's DLL, bound for one test; its port closed at the end.
class PrinterSession {
public:
    PrinterSession() { EXPECT_TRUE(LoadPrinterDll()); }
    ~PrinterSession() {
        g_Printer.TIREL_Serial_Fechar_Porta();
        ReleasePrinterDll();
    }
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;
};

}  // namespace

class StatusDecoder : public testing::Test {};

TEST_F(StatusDecoder, DecodesTheSimulatedPrintersStateAndTheDllsMessage) {
    orvixtest::SimulatedPrinter printer;
    PrinterSession session;
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
    CommandResult result = {};
    result.nResult = 0;
    DecodePrinterStatus(result);
    EXPECT_EQ(result.nResult, 0);
    EXPECT_STREQ(result.szParametros, "Campos sem erro.");
    EXPECT_STREQ(result.szFiscal, "Modo Fiscalizado - Modo de operação normal - Memória Fiscal em operação normal - "
                                  "Período de vendas fechado - Documento fechado - ");
    EXPECT_STREQ(result.szExecucao, "( 0000 ) - Resultado sem erro");

    printer.Sim().Set("printer", "status", "020300000000C0810000");
    DecodePrinterStatus(result);
    EXPECT_STREQ(result.szParametros, "String com data inválida. - Campo com erro: 03");
    EXPECT_STREQ(result.szExecucao, "( 0004 ) - Parâmetro inválido.");
}

TEST_F(StatusDecoder, AClosedPortIsAPrinterThatDoesNotAnswer) {
    orvixtest::SimulatedPrinter printer;
    PrinterSession session;
    CommandResult result = {};
    DecodePrinterStatus(result);
    EXPECT_EQ(result.nResult, 1);
    EXPECT_STREQ(result.szExecucao, "ERRO - IMPRESSORA OFFLINE OU DESCONECTADA");
    EXPECT_STREQ(result.szFiscal, "");
}
