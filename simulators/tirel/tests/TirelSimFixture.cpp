/*
 * Implements the suite's fixture and file helpers. The DLL is loaded and bound once per suite into
 * static members that every test shares. Each SetUp closes the port, empties the test folder and
 * resets the simulator's switches and journal, so the next call builds a fresh printer from its
 * seeds. The other helpers wrap calls the tests repeat: reading the status text; exporting the
 * whole memory or a range of days into the kPrefix outputs; and SellRichDay, which seeds one
 * option and records a full day of documents that ends in a Z reduction.
 */
#include "TirelSimFixture.h"

#include <cstdio>

namespace tirelsimtest {

const char kFolder[] = "tirel_sim_tests";
// A path prefix, not a folder: the exports append suffixes such as "_CTP.TXT" to it.
const char kPrefix[] = "tirel_sim_tests\\TempDocs___";

std::string Read(const std::string& path) {
    std::string text;
    // The return of ReadWholeFile is not checked; callers judge the text itself.
    tirelsim::ReadWholeFile(path, text);
    return text;
}

bool Exists(const std::string& path) {
    // Any existing entry counts, directories included, because only INVALID_FILE_ATTRIBUTES means
    // absent.
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps "\r\n" and every other byte exactly as given, which the byte-for-byte
    // comparisons and the damaged dumps rely on.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Joined with a backslash, e.g. "tirel_sim_tests\memoria.mf".
std::string InFolder(const std::string& name) { return std::string(kFolder) + "\\" + name; }

}  // namespace tirelsimtest

using namespace tirelsimtest;

// Suite-wide state that every test shares, set once in SetUpTestSuite.
HMODULE TirelSimulator::dll_ = nullptr;
// Holds the count BindPrinterDllTable returns, which a test compares with kTirelExportCount.
int TirelSimulator::found_ = 0;
PrinterDllTable TirelSimulator::t_ = {};

void TirelSimulator::SetUpTestSuite() {
    // The folder is reset and chosen for this process before the DLL is loaded and bound.
    tirelsim::SimFolder(kFolder).Reset();
    tirelsim::SimFolder(kFolder).UseInThisProcess();
    // A null module makes every test fail at the first ASSERT in SetUp.
    dll_ = LoadPrinterDllFromProgramFolder("InterfaceTirel.dll");
    found_ = BindPrinterDllTable(dll_, &t_);
}

void TirelSimulator::SetUp() {
    ASSERT_NE(dll_, nullptr);
    // The port is the process's; the call must come before the reset, since
    // the first call after it creates the printer from the "state" seeds.
    t_.TIREL_Serial_Fechar_Porta();
    // Every test starts from a fresh printer in an empty folder.
    WIN32_FIND_DATAA entry;
    // InFolder("*") lists every entry of the test folder.
    HANDLE find = ::FindFirstFileA(InFolder("*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string path = InFolder(entry.cFileName);
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA(path.c_str());
            else if (entry.cFileName[0] != '.')
                ::RemoveDirectoryA(path.c_str());  // the empty ones tests put in a file's way
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    // The switches and journal are reset last, after the folder is empty.
    sim_.Reset();
}

// Clears the control variable, so environment switches set by one test do not reach the next.
void TirelSimulator::TearDown() { _putenv_s(tirelsim::kControlVariable, ""); }

std::string TirelSimulator::Status() {
    // 20 characters plus the terminator. Tests read the first four, characters 12 to 15, and the
    // last four, which hold the last return code.
    char status[21] = {};
    EXPECT_EQ(t_.TIREL_Obter_Estado_Impressora(status), 0);
    // A failed status read is recorded by EXPECT, and whatever the buffer holds is still returned.
    return status;
}

int TirelSimulator::ReadAll(int documentFlags, int memoryFlags, int fileFlags) {
    char progress[12] = {};
    // Range type 3 from 000001 to 999999 covers the whole memory. The progress text is thrown
    // away.
    return t_.TIREL_Obter_Dados_MF_MFD_Progresso("000001", "999999", 3, documentFlags, memoryFlags,
                                                 fileFlags, kPrefix, progress);
}

int TirelSimulator::ReadDays(const char* start, const char* end, int documentFlags, int memoryFlags,
                             int fileFlags) {
    char progress[12] = {};
    // Range type 0 takes start and end as dates.
    return t_.TIREL_Obter_Dados_MF_MFD_Progresso(start, end, 0, documentFlags, memoryFlags,
                                                 fileFlags, kPrefix, progress);
}

// 15 March 2024 after the four days of history: every kind of document.
void TirelSimulator::SellRichDay() {
    // The seed must be set before Open, because the first call after a reset builds the printer
    // from the state seeds.
    sim_.Set("state", "option.iss_discount", "1");
    ASSERT_EQ(Open(), 0);
    const PrinterDllTable& t = t_;
    // A: an item discount in percent and an item surcharge.
    Ok(t.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), "A open");
    Ok(t.TIREL_Fiscal_Vender_Item("7891000100103", "ARROZ TIPO 1 5KG", "01", 3, "2", "24,90", 1,
                                  "10,00", 2),
       "A item 1");
    Ok(t.TIREL_Fiscal_Vender_Item("7891000055120", "FEIJAO CARIOCA 1KG", "03", 3, "1", "8,99", 0,
                                  "", 2),
       "A item 2");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_ItemEX("2", "1,00", 0, 1, 0), "A surcharge");
    Ok(t.TIREL_Fiscal_Pagamento("Dinheiro", "60,00", 0, "", ""), "A payment");
    Ok(t.TIREL_Fiscal_Fechar_Cupom(0, 0), "A close");
    // B: goods and a service under a subtotal discount, for a named buyer.
    Ok(t.TIREL_Fiscal_Abrir_Cupom("12345678909", "MARIA DA SILVA", "", "", 1), "B open");
    Ok(t.TIREL_Fiscal_Vender_Item("7896004000012", "OLEO DE SOJA 900ML", "02", 3, "3", "7,49", 0,
                                  "", 2),
       "B item 1");
    Ok(t.TIREL_Fiscal_Vender_Item("0000000000017", "SERVICO DE ENTREGA", "04", 3, "1", "10,00", 0,
                                  "", 2),
       "B item 2");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_Subtotal("5,00", 0, 0, 0), "B discount");
    Ok(t.TIREL_Fiscal_Pagamento("Dinheiro", "30,00", 0, "", ""), "B payment");
    Ok(t.TIREL_Fiscal_Fechar_Cupom(0, 0), "B close");
    // C: a whole item and part of another cancelled, then a subtotal surcharge.
    Ok(t.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), "C open");
    Ok(t.TIREL_Fiscal_Vender_Item("7891910000197", "ACUCAR REFINADO 1KG", "FF", 3, "1", "4,59", 0,
                                  "", 2),
       "C item 1");
    Ok(t.TIREL_Fiscal_Vender_Item("7891000100103", "ARROZ TIPO 1 5KG", "01", 3, "1", "24,90", 0, "",
                                  2),
       "C item 2");
    Ok(t.TIREL_Fiscal_Vender_Item("7891000055120", "FEIJAO CARIOCA 1KG", "03", 3, "2,500", "8,99",
                                  0, "", 2),
       "C item 3");
    Ok(t.TIREL_Fiscal_Cancelar_Item("1"), "C cancel item 1");
    Ok(t.TIREL_Fiscal_Cancelar_Item_Parcial("3", "1,000", 0), "C cancel part of item 3");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_Subtotal("2,00", 0, 1, 0), "C surcharge");
    Ok(t.TIREL_Fiscal_Pagamento("Dinheiro", "50,00", 0, "", ""), "C payment");
    Ok(t.TIREL_Fiscal_Fechar_Cupom(0, 0), "C close");
    // D: a coupon with surcharges and a discount, cancelled once closed.
    Ok(t.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), "D open");
    Ok(t.TIREL_Fiscal_Vender_Item("7896004000012", "OLEO DE SOJA 900ML", "02", 3, "1", "7,49", 0,
                                  "", 2),
       "D item");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_ItemEX("1", "0,50", 0, 1, 0), "D item surcharge");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_Subtotal("1,00", 0, 0, 0), "D discount");
    Ok(t.TIREL_Fiscal_Pagamento("Dinheiro", "10,00", 0, "", ""), "D payment");
    Ok(t.TIREL_Fiscal_Fechar_Cupom(0, 0), "D close");
    // D is cancelled after it closes, so the day also holds a cancelled coupon.
    Ok(t.TIREL_Fiscal_Cancelar_Cupom(), "D cancel");
    // E: services only, with item and subtotal discounts in percent, paid by card.
    Ok(t.TIREL_Fiscal_Abrir_Cupom("", "", "", "", 0), "E open");
    // The E figures: 2 × 10,00 = 20,00; 5% off leaves 19,00; 10% off the subtotal leaves 17,10.
    // That is the amount paid and carried by the CCD.
    Ok(t.TIREL_Fiscal_Vender_Item("0000000000017", "SERVICO DE ENTREGA", "04", 3, "2", "10,00", 1,
                                  "5,00", 2),
       "E item");
    Ok(t.TIREL_Fiscal_Desconto_Acrescimo_Subtotal("10,00", 0, 0, 1), "E discount");
    Ok(t.TIREL_Fiscal_Pagamento("Cartão Crédito", "17,10", 0, "", ""), "E payment");
    Ok(t.TIREL_Fiscal_Fechar_Cupom(0, 0), "E close");
    Ok(t.TIREL_NaoFiscal_Abrir_CCD("Cartão Crédito", "17,10", 1, ""), "E voucher");
    Ok(t.TIREL_NaoFiscal_Imprimir_Linha("ASSINATURA DO CLIENTE"), "E voucher line");
    Ok(t.TIREL_NaoFiscal_Fechar_CCD(0), "E voucher close");
    // A non-fiscal voucher with an item discount and its payment.
    Ok(t.TIREL_NaoFiscal_Abrir_Comprovante("", "", "", "", 0), "voucher open");
    Ok(t.TIREL_NaoFiscal_Vender_Item("Recebimento", "30,00", 0), "voucher item");
    Ok(t.TIREL_NaoFiscal_Desconto_Acrescimo_Item("5,00", 1, 0, 0), "voucher discount");
    Ok(t.TIREL_NaoFiscal_Pagamento("Dinheiro", "25,00", 0, "", ""), "voucher payment");
    Ok(t.TIREL_NaoFiscal_Fechar_Comprovante(0), "voucher close");
    // Cash out, a management report, a Leitura X and the Z reduction.
    Ok(t.TIREL_NaoFiscal_Sangria("20,00", 0), "cash out");
    Ok(t.TIREL_NaoFiscal_Abrir_Relatorio_Gerencial("Geral"), "report open");
    Ok(t.TIREL_NaoFiscal_Imprimir_Linha("FECHAMENTO DO CAIXA"), "report line");
    Ok(t.TIREL_NaoFiscal_Fechar_Relatorio_Gerencial(0), "report close");
    Ok(t.TIREL_RelatorioFiscal_LeituraX(), "Leitura X");
    char reply[12] = {};
    // The Z reply buffer is 12 bytes; on this day the reduction is CRZ 5.
    Ok(t.TIREL_RelatorioFiscal_RZ("", "", 0, reply), "Z reduction");
}

void TirelSimulator::Ok(int result, const char* what) { ASSERT_EQ(result, 0) << what; }
