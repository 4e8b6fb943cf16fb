// The database browser under the main window, on a database with one document
// of each kind and a distinct value in every column: the information page,
// the grid and its computed columns, the kind filter, the COO search with its
// wrap and its filter reset, every page set with its labels and grids in
// their formats, the rates of reductions and summaries, a crafted row, a
// missing database, an empty table, a table dropped while the window is open,
// a switch of page sets drawn as it is made, two windows at once, a database
// the simulated QuorMFD DLL generated (each receipt with its own CCF), and
// that database made again and deleted once its window closed.
#include <windows.h>
#include <commctrl.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QuorvaneDatabase.h>
#include <TestFiles.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BrazilianFormats.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "Quorfi32.h"
#include "UnitDocumentos.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"

using formstest::PumpUntil;
using winui::test::DialogHandle;
using Textos = std::vector<std::string>;

namespace {

// The text of the box shown when a database cannot be opened. The open-failure test compares each
// box it gets against it.
const char kFalha[] = "Não Foi possível abrir o banco de dados!";
// The text of the box shown when a COO search reaches no row, even after the filter is cleared and
// the search wraps.
const char kCooNaoEncontrado[] = "COO não Encontrado!";

// One document of each kind (COO 101 to 111) and one of a kind the browser
// does not know (1234); money in cents, dates as the writer keeps them.
const char kDados[] = u8R"SQL(
INSERT INTO Documentos VALUES (101, '2025-03-10 08:05:09', '2025-03-10 08:06:10', 86, 0, 'QV0001', 1, 1, 1, '01.00.01', 'GT1');
INSERT INTO Documentos VALUES (102, '2025-03-10 22:00:01', '2025-03-10 22:01:02', 78, 5, 'QV0001', 1, 1, 1, '01.00.01', 'GT2');
INSERT INTO Documentos VALUES (103, '2025-03-11 09:00:03', '2025-03-11 09:01:04', 78, 6, 'QV0001', 1, 1, 1, '01.00.01', 'GT3');
INSERT INTO Documentos VALUES (104, '2025-03-11 10:00:05', '2025-03-11 10:02:06', 78, 8, 'QV0001', 1, 1, 1, '01.00.01', 'GT4');
INSERT INTO Documentos VALUES (105, '2025-03-11 11:00:07', '2025-03-11 11:03:08', 78, 14, 'QV0001', 1, 1, 1, '01.00.01', 'GT5');
INSERT INTO Documentos VALUES (106, '2025-03-11 12:00:09', '2025-03-11 12:04:10', 78, 74, 'QV0001', 1, 1, 1, '01.00.01', 'GT6');
INSERT INTO Documentos VALUES (107, '2025-03-11 13:00:11', '2025-03-11 13:05:12', 78, 83, 'QV0001', 1, 1, 1, '01.00.01', 'GT7');
INSERT INTO Documentos VALUES (108, '2025-03-11 14:00:13', '2025-03-11 14:06:14', 78, 179, 'QV0001', 1, 1, 1, '01.00.01', 'GT8');
INSERT INTO Documentos VALUES (109, '2025-03-11 15:00:15', '2025-03-11 15:07:16', 78, 181, 'QV0001', 1, 1, 1, '01.00.01', 'GT9');
INSERT INTO Documentos VALUES (110, '2025-03-11 16:00:17', '2025-03-11 16:08:18', 78, 182, 'QV0001', 1, 1, 1, '01.00.01', 'GT10');
INSERT INTO Documentos VALUES (111, '2025-03-12 17:00:19', '2025-03-12 17:09:20', 78, 240, 'QV0001', 1, 1, 1, '01.00.01', 'GT11');
INSERT INTO Documentos VALUES (1234, NULL, '2025-03-13 18:10:22', 78, 99, 'QV0001', 1, 1, 1, '01.00.01', 'GT12');
INSERT INTO IdentidadeECF VALUES ('QV0001', 'QUORVANE', 'QV-5000 FI', 'ECF-IF');
INSERT INTO Contribuintes VALUES (1, '11.111.111/0001-11', 'IE-777', 'IM-888', 'ABCDEFGHIJ', 'C', 'SP');
INSERT INTO Cliches VALUES (1, 'LOJA AÇÃO');
INSERT INTO SeqLojaECF VALUES (1, 7, 42);
INSERT INTO MeiosPgto VALUES (1, '01', 'Dinheiro', 0);
INSERT INTO MeiosPgto VALUES (2, '02', '  Cartão TEF  ', 1);
INSERT INTO OperacoesNF VALUES (1, '01', 'SANGRIA');
INSERT INTO OperacoesNF VALUES (2, '02', 'SUPRIMENTO');
INSERT INTO TiposRelGerenciais VALUES (1, '01', 'CONFERENCIA');
INSERT INTO CuponsFiscais VALUES (101, 55, 1, '12.345.678/0001-90', 'Consumidor Ação', 'Rua das Flores, 12', 3300, 200, 100, 3400, 100, 'Volte sempre');
INSERT INTO ItensPorCupom VALUES (1, 101, 1, '2025-03-10 08:05:30', '789001', 'Arroz', 2.5, 'KG', 1000, 2500, 200, 100, 0, 'A', 50, 'T1800');
INSERT INTO PgtosPorDocumento VALUES (101, 2, 1500);
INSERT INTO PgtosPorDocumento VALUES (101, 1, 2000);
INSERT INTO LeiturasX_ReducoesZ VALUES (102, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100000001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2019, 30, '1970-01-03 06:30:00', '1970-01-11 01:02:03', 'MFD123', 44);
INSERT INTO LeiturasX_ReducoesZ VALUES (110, 31, 32, 33, 34, 35, 36, 37, 38, 39, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 3012, 3013, 3014, 3015, 3016, 3017, 3018, 3019, 40, NULL, '1970-01-01 00:00:00', 'MFD456', 45);
INSERT INTO OperNFPorDocumento VALUES (102, 2, 5, 1050);
INSERT INTO OperNFPorDocumento VALUES (102, 1, 4, 250);
INSERT INTO OperNFPorDocumento VALUES (111, 1, 9, 700);
INSERT INTO RGPorReducao VALUES (102, 1, 3);
INSERT INTO PgtosPorDocumento VALUES (102, 1, 30000);
INSERT INTO LeiturasMemoriaFiscal VALUES (104, 81, 15, 4, 16, 1800, '01.00.00', 'QRSTUVWXYZ', '2024-01-02 03:04:05');
INSERT INTO ReinicioPorLeitMF VALUES (104, 4, '2024-05-06 07:08:09', 1);
INSERT INTO ContribuintesPorLeitMF VALUES (104, 5, '2024-02-03 04:05:06', '22.222.222/0001-22', 'IE-123', 'IM-456', 'C', 'RJ', 123456789);
INSERT INTO ImpressaoMFDPorLeitMF VALUES (104, '2024-07-08 09:10:11', 61, 99);
INSERT INTO ReducoesPorLeitMF VALUES (501, 104, 1, 15, 100, '2025-03-09 22:00:00', 50000, 100, 200, 300, 400, 500);
INSERT INTO ReducoesPorLeitMF VALUES (502, 104, 1, 14, 90, '2025-03-08 22:00:00', 40000, 110, 210, 310, 410, 510);
INSERT INTO ResumoMensalRedZ VALUES (601, 104, 1, 3, 2025, 60000, 120, 220, 320, 420, 520);
INSERT INTO ResumoGeralRedZ VALUES (701, 104, 2, 70000, 130, 230, 330, 430, 530);
INSERT INTO VersoesSBPorLeitMF VALUES (104, '01.00.02', '2024-08-09 10:11:12');
INSERT INTO NSMFDsPorLeitMF VALUES (104, 'MFD999', '2024-09-10 11:12:13');
INSERT INTO TotalizacaoAliquotas VALUES (501, 'Z', 'T1800', 1111);
INSERT INTO TotalizacaoAliquotas VALUES (501, 'Z', 'T0700', 2222);
INSERT INTO TotalizacaoAliquotas VALUES (502, 'Z', 'T1200', 3333);
INSERT INTO TotalizacaoAliquotas VALUES (601, 'M', 'T1800', 4444);
INSERT INTO TotalizacaoAliquotas VALUES (601, 'Z', 'T9999', 9999);
INSERT INTO TotalizacaoAliquotas VALUES (701, 'G', 'T0500', 5555);
INSERT INTO CF_BP_CanceladosAPosteriori VALUES (105, 56, 4, 4500, 120, 130, 2);
INSERT INTO Estornos VALUES (106, 78, 1, 2, 990);
INSERT INTO RelatoriosGerenciais VALUES (107, 79, 12, 13, 'Relatório do dia');
INSERT INTO DebitoCredito VALUES (108, 80, 14, '111.222.333-44', 'Titular', 'Rua B, 2', 2, 3, 6000, 2000, 101, 'Autorizado');
INSERT INTO ComprovantesNF VALUES (111, 77, 1, '98.765.432/0001-10', 'Cliente NF', 'Av. Central, 99', NULL, 300, 400, 700, 100, 'Obrigado');
INSERT INTO PgtosPorDocumento VALUES (111, 2, 800);
)SQL";

// The statements in one transaction: the file is written and synced once, not per statement.
bool Executa(const std::string& arquivo, const std::string& sql) {
    // Wrapping the SQL in BEGIN and COMMIT also means that a failing statement stops sqlite3_exec
    // before COMMIT. Closing with the transaction still open then rolls it back, so the file never
    // keeps half of `sql`. If the open fails, the && skips the exec.
    sqlite3* db = nullptr;
    bool feito = sqlite3_open(arquivo.c_str(), &db) == SQLITE_OK;
    char* erro = nullptr;
    feito = feito && sqlite3_exec(db, ("BEGIN;" + sql + "COMMIT;").c_str(), nullptr, nullptr, &erro) == SQLITE_OK;
    // This is EXPECT, not ASSERT, so the test goes on and the caller decides. Banco ignores the
    // result, while the dropped-table test asserts it.
    EXPECT_TRUE(feito) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(db);
    return feito;
}

// The list inside a grid control, and a cell as it shows.
HWND Lista(HWND grade) { return ::FindWindowExA(grade, nullptr, WC_LISTVIEWA, nullptr); }

// Reads the text the list view shows, not the grid's data, so hidden columns cannot be read this
// way. A longer text is cut to the 256-byte buffer.
std::string Celula(HWND grade, int linha, int coluna) {
    char texto[256] = {};
    ListView_GetItemText(Lista(grade), linha, coluna, texto, sizeof(texto));
    return texto;
}

// Every row of a data grid, its shown cells joined by "|".
Textos Linhas(HWND grade) {
    // The column count comes from the header, so every row has as many cells as there are header
    // items. An empty cell leaves two bars side by side, as in "12|1234||| - 18:10:22|".
    Textos linhas;
    HWND lista = Lista(grade);
    const int colunas = Header_GetItemCount(ListView_GetHeader(lista));
    for (int linha = 0; linha < ListView_GetItemCount(lista); ++linha) {
        std::string texto;
        for (int coluna = 0; coluna < colunas; ++coluna) texto += (coluna ? "|" : "") + Celula(grade, linha, coluna);
        linhas.push_back(texto);
    }
    return linhas;
}

// Asks the header for each item's text only (HDI_TEXT) into a 128-byte buffer. The order is the
// header's item order.
Textos Cabecalhos(HWND grade) {
    Textos textos;
    HWND cabecalho = ListView_GetHeader(Lista(grade));
    for (int coluna = 0; coluna < Header_GetItemCount(cabecalho); ++coluna) {
        char texto[128] = {};
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = texto;
        item.cchTextMax = sizeof(texto);
        Header_GetItem(cabecalho, coluna, &item);
        textos.push_back(texto);
    }
    return textos;
}

// Only the window's own WS_VISIBLE bit is checked. A page inside a hidden parent still counts as
// visible here, unlike ::IsWindowVisible.
bool Visivel(HWND janela) { return (::GetWindowLongA(janela, GWL_STYLE) & WS_VISIBLE) != 0; }

// Enter pressed and released in an edit, through the program's message loop.
void Enter(HWND edit) {
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
    // The keys are posted, not sent, so they pass through the program's loop like typed keys. The
    // key-up lParam has a repeat count of 1 and the previous-state and transition bits set, as a
    // real release has. The wait ends once the thread's queue is empty.
    EXPECT_TRUE(PumpUntil([] {
        MSG mensagem;
        return !::PeekMessageA(&mensagem, nullptr, 0, 0, PM_NOREMOVE);
    }));
}

// A tab of a page control picked as the user picks it.
void EscolhePagina(HWND abas, int indice) {
    ::SendMessageA(abas, TCM_SETCURSEL, static_cast<WPARAM>(indice), 0);
    // TCM_SETCURSEL moves the tab without telling the parent. The TCN_SELCHANGE notice the parent
    // gets on a click is therefore built from the control's handle and id and sent by hand, so the
    // page change runs.
    NMHDR mudanca = {abas, static_cast<UINT_PTR>(::GetDlgCtrlID(abas)), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(::GetParent(abas), WM_NOTIFY, mudanca.idFrom, reinterpret_cast<LPARAM>(&mudanca));
}

// What the screen shows of a window (and of what lies over it), pixel by pixel.
std::vector<COLORREF> NaTela(HWND janela) {
    // Window coordinates, so the size takes in the frame as well as the client area.
    RECT r;
    ::GetWindowRect(janela, &r);
    const int largura = r.right - r.left, altura = r.bottom - r.top;
    // GetWindowDC paints over the whole window. Blitting from it copies the screen's pixels, and
    // so it copies whatever covers the window too.
    HDC tela = ::GetWindowDC(janela);
    HDC copia = ::CreateCompatibleDC(tela);
    // The pixels are read from a memory copy. The selected-out bitmap is put back before
    // DeleteObject, because a bitmap still selected into a DC cannot be deleted.
    HBITMAP imagem = ::CreateCompatibleBitmap(tela, largura, altura);
    HGDIOBJ antiga = ::SelectObject(copia, imagem);
    ::BitBlt(copia, 0, 0, largura, altura, tela, 0, 0, SRCCOPY);
    // The pixels come out in row order, y outer and x inner, so two snapshots of the same size
    // compare pixel for pixel.
    std::vector<COLORREF> pontos;
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) pontos.push_back(::GetPixel(copia, x, y));
    ::SelectObject(copia, antiga);
    ::DeleteObject(imagem);
    ::DeleteDC(copia);
    ::ReleaseDC(janela, tela);
    return pontos;
}

// Every message of the thread handled, paints included.
void Ocioso() {
    // PeekMessage also reports a pending WM_PAINT while any window has an update region. An empty
    // answer therefore means every pending paint has been handled.
    EXPECT_TRUE(PumpUntil([] {
        MSG mensagem;
        return !::PeekMessageA(&mensagem, nullptr, 0, 0, PM_NOREMOVE);
    }));
}

// The WM_PAINT messages a window gets while this lives.
class ContaPinturas {
public:
    // Subclass id 1 carries `this` as its reference data. The class cannot be copied, because a
    // copy would remove the same subclass while the hook still points at the original.
    explicit ContaPinturas(HWND janela) : janela_(janela) {
        ::SetWindowSubclass(janela_, &Conta, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    // Removing the subclass when the object dies stops the count. An object in a loop body only
    // counts the paints of that pass.
    ~ContaPinturas() { ::RemoveWindowSubclass(janela_, &Conta, 1); }
    ContaPinturas(const ContaPinturas&) = delete;
    ContaPinturas& operator=(const ContaPinturas&) = delete;
    int Pinturas() const { return pinturas_; }

private:
    // The count goes up before the message is passed on through DefSubclassProc, so counting never
    // stops the window from painting.
    static LRESULT CALLBACK Conta(HWND janela, UINT mensagem, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR contador) {
        if (mensagem == WM_PAINT) ++reinterpret_cast<ContaPinturas*>(contador)->pinturas_;
        return ::DefSubclassProc(janela, mensagem, w, l);
    }
    HWND janela_;
    int pinturas_ = 0;
};

// Each test opens its own browser through Abre, so CriaJanela makes nothing. LiberaJanela frees
// the MDI child at index 0 until none is left, because freeing one moves the rest up the list.
class DocumentBrowser : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override {}
    void LiberaJanela() override {
        while (FormPrincipal->MDIChildCount() > 0) Application->Free(FormPrincipal->MDIChildren(0));
    }

    // A database of the writer's tables, with `dados` in them.
    std::string Banco(const std::string& nome, const std::string& dados = kDados) {
        // The writer's schema and the data go in one Executa call. Passed data replaces kDados
        // rather than adding to it. For example, "vazio.db" gets only one SeqLojaECF row and an
        // empty Documentos.
        const std::string arquivo = pasta_.File(nome);
        Executa(arquivo, quorsim::SchemaSql() + dados);
        return arquivo;
    }

    // The sample history's detail tape downloaded into `imagem`, and the
    // database the simulated DLL makes of it written to `banco`.
    void BancoDaAmostra(const std::string& imagem, const std::string& banco) {
        // The simulator is reset and set to the sample history before the download. The first call
        // should return 1 and the generation should return 0. Callers wrap this in
        // ASSERT_NO_FATAL_FAILURE, because an ASSERT here only leaves this helper.
        sim_.Reset();
        sim_.Set("state", "history", "sample");
        ASSERT_EQ(Quorvane_FI_DownloadMFD(imagem.c_str(), "0", "", "", "1"), 1);
        ASSERT_EQ(DLLQuorMFD->QuorGeraMdbTotal(imagem, banco), 0);
    }

    // Abre returns null when the database cannot be opened, as the open-failure test expects. In
    // that case no MDI child is left.
    TFormDocumento* Abre(const std::string& arquivo) {
        return TFormDocumento::Abre(TFormDocumento::TextoConexao(arquivo));
    }

    // Selects the grid's row of a COO, as the program does.
    void Seleciona(TFormDocumento& janela, const std::string& coo) {
        // Matches the grid's column 1 (the COO) as text, and selects the first row that matches.
        // With no match it adds a failure but lets the test go on.
        for (int linha = 0; linha < janela.GVDocumentos.RowCount(); ++linha)
            if (janela.GVDocumentos.Cell(linha, 1) == coo) return janela.GVDocumentos.SelectRow(linha);
        ADD_FAILURE() << "no row of COO " << coo;
    }

    Textos Filtro(TFormDocumento& janela) {
        Textos itens;
        for (int i = 0; i < janela.CbFiltro.Count(); ++i) itens.push_back(janela.CbFiltro.Item(i));
        return itens;
    }

    // Reads a control of the browser's dialog by its id, through the test driver.
    std::string Texto(TFormDocumento& janela, int id) { return DialogHandle(janela.Handle()).Text(id); }
    Textos Mostrados(TFormDocumento& janela, std::initializer_list<int> ids) {
        Textos textos;
        for (int id : ids) textos.push_back(Texto(janela, id));
        return textos;
    }

    // Lives as long as each test. The texts expected below use "R$", a comma for decimals, dots
    // for thousands and day-first dates.
    BrazilianFormats formatos_;
};

// Twelve documents in kDados, so the browser opens with no box and as the only MDI child.
TEST_F(DocumentBrowser, OpensOnItsDocumentsWithTheInformationPageFilled) {
    TFormDocumento* janela = Abre(Banco("todos.db"));
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_EQ(janela->Caption(), "Daxmon2 - Documentos");
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 1);
    // More than one document: the documents page, the first one selected, its details shown.
    EXPECT_EQ(janela->PageControl2.ActivePageIndex(), 1);
    EXPECT_EQ(janela->GVDocumentos.Row(), 0);
    // The focus is on the list view inside the grid, not on the grid's outer window.
    EXPECT_EQ(::GetFocus(), Lista(janela->GVDocumentos.Handle()));
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Cupom Fiscal");
    // The information page: the first row of each table, the sequence and the store.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_SERIAL, IDC_DOC_MARCA, IDC_DOC_MODELO, IDC_DOC_TIPO, IDC_DOC_CLICHE,
                                IDC_DOC_CNPJ, IDC_DOC_INSCESTADUAL, IDC_DOC_INSCMUNICIPAL, IDC_DOC_EDSEQUENCIAL,
                                IDC_DOC_EDNUMLOJA}),
              (Textos{"QV0001", "QUORVANE", "QV-5000 FI", "ECF-IF", "LOJA AÇÃO", "11.111.111/0001-11", "IE-777",
                      "IM-888", "7", "42"}));
    // The filter list: no filter, then the kinds there are in a stable order; 99 has no name.
    DialogHandle d(janela->Handle());
    EXPECT_EQ(Filtro(*janela), (Textos{"Todos os Documentos", "Cupom Fiscal", "Redução Z", "Leitura X",
                              "Leitura da Memória Fiscal", "Cupom Fiscal Cancelamento", "Estorno meio pagamento",
                              "Relatório Gerencial", "Comprovante Crédito/Débito", "Entrada em intervenção",
                              "Saída de intervenção", "Comprovante Não-Fiscal"}));
    EXPECT_EQ(d.Text(IDC_DOC_CBFILTRO), "Todos os Documentos");
}

TEST_F(DocumentBrowser, TheGridShowsEachDocumentWithItsComputedColumns) {
    TFormDocumento* janela = Abre(Banco("grade.db"));
    ASSERT_NE(janela, nullptr);
    HWND grade = janela->GVDocumentos.Handle();
    // The first column has an empty header and holds the row number. The last one holds the
    // summer-time mark.
    EXPECT_EQ(Cabecalhos(grade), (Textos{"", "COO", "Tipo do Documento", "Data", "Horário Inicial - Final",
                                         "Horário Verão"}));
    ASSERT_EQ(janela->GVDocumentos.RowCount(), 12);
    // The start and end times of 101 are joined with " - ". Its date "10/03/2025" comes from the
    // start time.
    EXPECT_EQ(Linhas(grade).front(), "1|101|Cupom Fiscal|10/03/2025|08:05:09 - 08:06:10|");
    // Row 10 is COO 111, whose kind 240 is named "Comprovante Não-Fiscal".
    EXPECT_EQ(Celula(grade, 10, 2), "Comprovante Não-Fiscal");
    // A kind the browser does not know has no name; a missing start shows nothing.
    EXPECT_EQ(Linhas(grade).back(), "12|1234||| - 18:10:22|");
    // The hidden columns hold the table's, HoraTermino as "dd/mm/yy".
    EXPECT_EQ(janela->GVDocumentos.Cell(0, 3), "10/03/25");
    EXPECT_EQ(janela->GVDocumentos.Cell(0, 5), "0");
    EXPECT_EQ(janela->GVDocumentos.Cell(0, 11), "GT1");
    // The summer-time picture only where HorarioVerao is "V".
    EXPECT_EQ(janela->DataCellSource1.CellImage(0, 15), 0);
    EXPECT_EQ(janela->DataCellSource1.CellImage(1, 15), -1);
}

TEST_F(DocumentBrowser, TheKindFilterChoosesTheRowsAndTheFirstIsSelected) {
    TFormDocumento* janela = Abre(Banco("filtro.db"));
    ASSERT_NE(janela, nullptr);
    DialogHandle d(janela->Handle());
    d.SelectComboText(IDC_DOC_CBFILTRO, "Leitura X");
    // "Leitura X" turns into a filter on kind 6. Only COO 103 has kind 6, so one row is left, and
    // it is selected.
    EXPECT_EQ(janela->tbDocumentos.Filter(), "TipoDocumento = 6");
    EXPECT_TRUE(janela->tbDocumentos.Filtered());
    ASSERT_EQ(janela->GVDocumentos.RowCount(), 1);
    EXPECT_EQ(janela->GVDocumentos.Cell(0, 1), "103");
    EXPECT_EQ(janela->GVDocumentos.Row(), 0);
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Leitura X");
    // Going back to the first item clears the filter instead of filtering on a kind, so all 12
    // rows return.
    d.SelectComboText(IDC_DOC_CBFILTRO, "Todos os Documentos");
    EXPECT_FALSE(janela->tbDocumentos.Filtered());
    EXPECT_EQ(janela->GVDocumentos.RowCount(), 12);
}

TEST_F(DocumentBrowser, TheCooSearchWrapsAndResetsTheFilter) {
    TFormDocumento* janela = Abre(Banco("busca.db"));
    ASSERT_NE(janela, nullptr);
    DialogHandle d(janela->Handle());
    HWND edit = d.Item(IDC_DOC_EDFILTRO);
    // Digits only, three at most: 1234 is found by its first three.
    d.Type(IDC_DOC_EDFILTRO, "1a2-34");
    EXPECT_EQ(d.Text(IDC_DOC_EDFILTRO), "123");
    Enter(edit);
    EXPECT_EQ(janela->GVDocumentos.Cell(janela->GVDocumentos.Row(), 1), "1234");
    EXPECT_EQ(::GetFocus(), Lista(janela->GVDocumentos.Handle()));
    // From the row after the selected one, then from the first.
    d.SetText(IDC_DOC_EDFILTRO, "10");
    Enter(edit);
    EXPECT_EQ(janela->GVDocumentos.Cell(janela->GVDocumentos.Row(), 1), "101");
    Enter(edit);
    EXPECT_EQ(janela->GVDocumentos.Cell(janela->GVDocumentos.Row(), 1), "102");
    // Hidden by the filter: all the documents again, and found.
    d.SelectComboText(IDC_DOC_CBFILTRO, "Cupom Fiscal");
    ASSERT_EQ(janela->GVDocumentos.RowCount(), 1);
    d.SetText(IDC_DOC_EDFILTRO, "111");
    Enter(edit);
    EXPECT_EQ(d.Text(IDC_DOC_CBFILTRO), "Todos os Documentos");
    EXPECT_FALSE(janela->tbDocumentos.Filtered());
    EXPECT_EQ(janela->GVDocumentos.RowCount(), 12);
    EXPECT_EQ(janela->GVDocumentos.Cell(janela->GVDocumentos.Row(), 1), "111");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Comprovante Não-Fiscal");
    EXPECT_EQ(caixas_.Count(), 0u);
    // Nowhere: the box, once.
    caixas_.Answer(IDOK);
    d.SetText(IDC_DOC_EDFILTRO, "999");
    Enter(edit);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, kCooNaoEncontrado);
    EXPECT_EQ(caixas_.Last().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(DocumentBrowser, AFiscalReceiptShowsItsPages) {
    TFormDocumento* janela = Abre(Banco("cupom.db"));
    ASSERT_NE(janela, nullptr);
    Seleciona(*janela, "101");
    // Set 0 is the receipt's. The Leitura X/Z set, shown for a reduction, is hidden.
    EXPECT_EQ(janela->ConjuntoVisivel(), 0);
    EXPECT_TRUE(Visivel(janela->PageCupom.Handle()));
    EXPECT_FALSE(Visivel(janela->PageLeituraXZ.Handle()));
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_CUPOM_CCF, IDC_DOC_CUPOM_CNPJ, IDC_DOC_CUPOM_NOME, IDC_DOC_CUPOM_ENDERECO,
                                IDC_DOC_CUPOM_TEXTO}),
              (Textos{"55", "12.345.678/0001-90", "Consumidor Ação", "Rua das Flores, 12", "Volte sempre"}));
    EXPECT_TRUE(Visivel(janela->ImgCanceladoCupom.Handle()));
    // Money is kept in cents. So 3300 shows as "R$ 33,00", 200 as "R$ 2,00", 100 as "R$ 1,00" and
    // 3400 as "R$ 34,00"; the change, 100, shows as "R$ 1,00".
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_LBCUPOMSUBTOTAL, IDC_DOC_LBCUPOMACRESCIMO, IDC_DOC_LBCUPOMDESCONTO,
                                IDC_DOC_LBCUPOMTOTAL, IDC_DOC_LBCUPOMTROCO}),
              (Textos{"R$ 33,00", "R$ 2,00", "R$ 1,00", "R$ 34,00", "R$ 1,00"}));
    HWND itens = DialogHandle(janela->Handle()).Item(IDC_DOC_CUPOM_ITENS);
    EXPECT_EQ(Cabecalhos(itens), (Textos{"Horário", "Código", "Quantidade", "Valor Unitário", "Valor Total",
                                         "Acréscimo", "Desconto", "Cancelado", "Acre/Desc Posterior",
                                         "Valor Posterior", "Situação Trib."}));
    // The item row traced: quantity 2.5 becomes "2,5", 1000 and 2500 cents become R$ 10,00 and R$
    // 25,00, cancel flag 0 becomes "False", and 50 becomes R$ 0,50.
    EXPECT_EQ(Linhas(itens), (Textos{"10/03/2025 08:05:30|789001|2,5|R$ 10,00|R$ 25,00|R$ 2,00|R$ 1,00|False|A|"
                                     "R$ 0,50|T1800"}));
    HWND pagamentos = DialogHandle(janela->Handle()).Item(IDC_DOC_CUPOM_PAGAMENTOS);
    EXPECT_EQ(Cabecalhos(pagamentos), (Textos{"Tipo", "Descrição", "TEF", "Valor"}));
    // The payments go in as type 2 then type 1 but show 01 first. The TEF flag 0 shows "não" and 1
    // shows "sim", and the description keeps its padding spaces.
    EXPECT_EQ(Linhas(pagamentos), (Textos{"01|Dinheiro|não|R$ 20,00", "02|  Cartão TEF  |sim|R$ 15,00"}));
}

TEST_F(DocumentBrowser, ReadingsAndReductionsShowTheirCountersTotalsAndTimes) {
    TFormDocumento* janela = Abre(Banco("leituras.db"));
    ASSERT_NE(janela, nullptr);
    Seleciona(*janela, "102");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Redução Z");
    EXPECT_EQ(janela->ConjuntoVisivel(), 1);
    // Index 1 of the reduction's pages is its Totalizadores page, expected to show first.
    EXPECT_EQ(janela->PageLeituraXZ.ActivePageIndex(), 1) << "Totalizadores first";
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_CRZ, IDC_DOC_XZ_CRO, IDC_DOC_XZ_GNF, IDC_DOC_XZ_CDC, IDC_DOC_XZ_NFC,
                                IDC_DOC_XZ_GRG, IDC_DOC_XZ_CCF, IDC_DOC_XZ_CFC, IDC_DOC_XZ_CFD}),
              (Textos{"21", "22", "23", "24", "25", "26", "27", "28", "29"}));
    // All totals are in cents, and 100000001 shows the thousands dots: R$ 1.000.000,01. The others
    // run 2002 to 2010, R$ 20,02 to R$ 20,10.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_GT, IDC_DOC_XZ_VB, IDC_DOC_XZ_CANCICMS, IDC_DOC_XZ_DESCICMS,
                                IDC_DOC_XZ_ISSQN, IDC_DOC_XZ_CANCISSQN, IDC_DOC_XZ_DESCISSQN, IDC_DOC_XZ_VENDALIQUIDA,
                                IDC_DOC_XZ_ACRESICMS, IDC_DOC_XZ_ACRESISSQN}),
              (Textos{"R$ 1.000.000,01", "R$ 20,02", "R$ 20,03", "R$ 20,04", "R$ 20,05", "R$ 20,06", "R$ 20,07",
                      "R$ 20,08", "R$ 20,09", "R$ 20,10"}));
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_STICMS, IDC_DOC_XZ_ISENTOICMS, IDC_DOC_XZ_NAOINCICMS, IDC_DOC_XZ_STISSQN,
                                IDC_DOC_XZ_ISENTOISSQN, IDC_DOC_XZ_NAOINCISSQN, IDC_DOC_XZ_CANCNF, IDC_DOC_XZ_ACRESNF,
                                IDC_DOC_XZ_DESCNF}),
              (Textos{"R$ 20,11", "R$ 20,12", "R$ 20,13", "R$ 20,14", "R$ 20,15", "R$ 20,16", "R$ 20,17",
                      "R$ 20,18", "R$ 20,19"}));
    DialogHandle d(janela->Handle());
    // The two non-fiscal operations are inserted as 02 then 01 and listed by code. Their total is
    // 250 + 1050 = 1300 cents, shown as "R$ 13,00".
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_XZ_NAOFISCAIS)), (Textos{"01|SANGRIA|4|R$ 2,50", "02|SUPRIMENTO|5|R$ 10,50"}));
    EXPECT_EQ(Texto(*janela, IDC_DOC_LBNAOFISCALTOTAL), "R$ 13,00");
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_XZ_GERENCIAIS)), (Textos{"01|CONFERENCIA|3"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_XZ_MEIOSPGTO)), (Textos{"01|Dinheiro|não|R$ 300,00"}));
    // The times count from the origin 1970-01-01 00:00:00. '1970-01-03 06:30:00' is 2 days and
    // 06:30:00 after it, and '1970-01-11 01:02:03' is 10 days and 01:02:03.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_NCN, IDC_DOC_LBTEMPOEMITINDO, IDC_DOC_LBTEMPOOPERACIONAL,
                                IDC_DOC_XZ_MFDSERIE, IDC_DOC_XZ_MFDRESTANTE}),
              (Textos{"30", "2 dias e 06:30:00", "10 dias e 01:02:03", "MFD123", "44"}));
    // The origin itself is no days; a missing time shows nothing.
    Seleciona(*janela, "110");
    // Row 110 has a NULL emitting time and a time equal to the origin. It has no non-fiscal
    // operations, so their total falls to R$ 0,00.
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Saída de intervenção técnica");
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_CRZ, IDC_DOC_LBTEMPOEMITINDO, IDC_DOC_LBTEMPOOPERACIONAL}),
              (Textos{"31", "", "0 dias e 00:00:00"}));
    EXPECT_EQ(Texto(*janela, IDC_DOC_LBNAOFISCALTOTAL), "R$ 0,00");
    // No detail row: nothing stale is left.
    Seleciona(*janela, "109");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Entrada em intervenção técnica");
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_XZ_CRZ, IDC_DOC_XZ_GT, IDC_DOC_LBTEMPOEMITINDO, IDC_DOC_LBTEMPOOPERACIONAL}),
              (Textos{"", "", "", ""}));
    EXPECT_TRUE(Linhas(d.Item(IDC_DOC_XZ_NAOFISCAIS)).empty());
}

TEST_F(DocumentBrowser, AFiscalMemoryReadingShowsItsListsAndTheRatesOfEachPage) {
    TFormDocumento* janela = Abre(Banco("memoria.db"));
    ASSERT_NE(janela, nullptr);
    Seleciona(*janela, "104");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Leitura da Memória Fiscal");
    // Set 2 is the fiscal-memory reading's, filled from LeiturasMemoriaFiscal and its lists keyed
    // by COO 104.
    EXPECT_EQ(janela->ConjuntoVisivel(), 2);
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_MF_GNF, IDC_DOC_MF_CRZ, IDC_DOC_MF_CFD, IDC_DOC_MF_CRO, IDC_DOC_MF_RESTANTES,
                                IDC_DOC_MF_VERSAOINICIAL, IDC_DOC_MF_CODIFICACAOGT, IDC_DOC_MF_DATAPROGGT}),
              (Textos{"81", "15", "16", "4", "1800", "01.00.00", "QRSTUVWXYZ", "02/01/2024 03:04:05"}));
    DialogHandle d(janela->Handle());
    // The restart's last value, 1, shows as "Erro".
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_REINICIO)), (Textos{"4|06/05/2024 07:08:09|Erro"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_USUARIOS)),
              (Textos{"5|03/02/2024 04:05:06|22.222.222/0001-22|IE-123|IM-456|C|RJ|R$ 1.234.567,89"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_IMPRESSOES)), (Textos{"08/07/2024 09:10:11|61|99"}));
    // One row per ReducoesPorLeitMF row of 104: 501 (CRZ 15) then 502 (CRZ 14). 50000 and 40000
    // cents show as R$ 500,00 and R$ 400,00.
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_REDUCOES)),
              (Textos{"1|15|100|09/03/2025 22:00:00|R$ 500,00|R$ 1,00|R$ 2,00|R$ 3,00|R$ 4,00|R$ 5,00",
                      "1|14|90|08/03/2025 22:00:00|R$ 400,00|R$ 1,10|R$ 2,10|R$ 3,10|R$ 4,10|R$ 5,10"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_MENSAIS)),
              (Textos{"1|03|2025|R$ 600,00|R$ 1,20|R$ 2,20|R$ 3,20|R$ 4,20|R$ 5,20"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_PORUSUARIO)),
              (Textos{"2|R$ 700,00|R$ 1,30|R$ 2,30|R$ 3,30|R$ 4,30|R$ 5,30"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_VERSOES)), (Textos{"01.00.02|09/08/2024 10:11:12"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_CARTOES)), (Textos{"MFD999|10/09/2024 11:12:13"}));
    // The rates follow the page and the row: a reduction's by "Z", a summary's by its own key.
    HWND abas = janela->PageMemoriaFiscal.Handle();
    EscolhePagina(abas, 4);
    EXPECT_EQ(Cabecalhos(d.Item(IDC_DOC_MF_ALIQREDUCOES)), (Textos{"ST", "Total"}));
    // On tab 4 the rates belong to the current reduction, 501, and kind "Z". Its two rates come
    // sorted by code, T0700 then T1800. Moving the reduction table on to 502 brings up its own
    // T1200 rate.
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_ALIQREDUCOES)), (Textos{"T0700|R$ 22,22", "T1800|R$ 11,11"}));
    janela->TbMemReducoes.Next();
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_ALIQREDUCOES)), (Textos{"T1200|R$ 33,33"}));
    EscolhePagina(abas, 5);
    // The monthly tab sets the query's kind parameter to "M". So 601's "Z" row, T9999, stays out
    // and only T1800 at 4444 cents shows.
    EXPECT_EQ(janela->QueryAliquotas.ParamByName("MyParam3").Value().AsString(), "M");
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_ALIQMENSAIS)), (Textos{"T1800|R$ 44,44"}));
    EscolhePagina(abas, 6);
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_MF_ALIQPORUSUARIO)), (Textos{"T0500|R$ 55,55"}));
    // Going back to the reductions puts "Z" back, so the parameter follows the page picked, not
    // the last one used.
    EscolhePagina(abas, 4);
    EXPECT_EQ(janela->QueryAliquotas.ParamByName("MyParam3").Value().AsString(), "Z");
}

TEST_F(DocumentBrowser, APageSetSwitchRepaintsWhatItShows) {
    TFormDocumento* janela = Abre(Banco("repinta.db"));
    ASSERT_NE(janela, nullptr);
    // One switch from the document `de` to the document `para`, with the page set expected to show
    // after it.
    struct Troca {
        const char* de;
        const char* para;
        int conjunto;  // shown after the switch
    };
    // A receipt to a Z reduction and back, then to the other sets.
    const Troca trocas[] = {{"101", "102", 1}, {"102", "101", 0}, {"101", "104", 2}, {"104", "105", 3},
                            {"105", "106", 4}, {"106", "107", 5}, {"107", "108", 6}, {"108", "111", 7}};
    // The trace names the switch a failure belongs to, since every switch runs the same checks.
    for (const Troca& troca : trocas) {
        SCOPED_TRACE(std::string(troca.de) + " -> " + troca.para);
        Seleciona(*janela, troca.de);
        // The queue is emptied before counting, so paints from the earlier selection are not
        // counted.
        Ocioso();
        HWND abas = janela->Conjunto(troca.conjunto)->Handle();
        // The counters hook the target set's tab strip and the page that set has active, taken
        // before the switch.
        const ContaPinturas faixa(abas), pagina(TPageControl::ActivePage(abas));
        Seleciona(*janela, troca.para);
        // No pump runs between the selection and these checks. The paints counted therefore
        // happened during the selection itself.
        ASSERT_EQ(janela->ConjuntoVisivel(), troca.conjunto);
        // Painted as the switch is made, not left to whatever comes next.
        EXPECT_GT(faixa.Pinturas(), 0) << "the tab strip";
        EXPECT_GT(pagina.Pinturas(), 0) << "its page";
        Ocioso();
        // And the screen shows what a whole repaint draws.
        const std::vector<COLORREF> mostrado = NaTela(abas);
        // A snapshot all of one colour would mean nothing was drawn, which would make the
        // comparison after the redraw say nothing.
        ASSERT_FALSE(mostrado.empty());
        EXPECT_NE(std::count(mostrado.begin(), mostrado.end(), mostrado.front()), static_cast<long>(mostrado.size()))
            << "something drawn";
        ::RedrawWindow(janela->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The full redraw is forced with RDW_UPDATENOW and compared pixel for pixel. The screen
        // after the switch must equal a fresh paint of the whole window.
        EXPECT_TRUE(NaTela(abas) == mostrado);
    }
}

TEST_F(DocumentBrowser, CancellationReversalReportAndVouchersShowTheirValues) {
    TFormDocumento* janela = Abre(Banco("outros.db"));
    ASSERT_NE(janela, nullptr);
    DialogHandle d(janela->Handle());
    Seleciona(*janela, "105");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Cupom Fiscal Cancelamento");
    EXPECT_EQ(janela->ConjuntoVisivel(), 3);
    // The cancellation values in cents: 4500 shows as R$ 45,00, and 120 and 130 as R$ 1,20 and R$
    // 1,30.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_CANC_CCF, IDC_DOC_CANC_CFC, IDC_DOC_CANC_COO, IDC_DOC_CANC_TOTAL,
                                IDC_DOC_CANC_DESCICMS, IDC_DOC_CANC_DESCISSQN, IDC_DOC_CANC_CCD}),
              (Textos{"56", "4", "105", "R$ 45,00", "R$ 1,20", "R$ 1,30", "2"}));
    Seleciona(*janela, "106");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Estorno meio pagamento.");
    EXPECT_EQ(janela->ConjuntoVisivel(), 4);
    // The reversal goes from payment 1 to payment 2. Here "Cartão TEF" shows without the padding
    // it keeps in the payment grids, and 990 cents shows as R$ 9,90.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_EST_GNF, IDC_DOC_LBESTORNODE, IDC_DOC_LBESTORNOPARA, IDC_DOC_EST_VALOR,
                                IDC_DOC_EST_COO}),
              (Textos{"78", "Dinheiro", "Cartão TEF", "R$ 9,90", "106"}));
    Seleciona(*janela, "107");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Relatório Gerencial");
    EXPECT_EQ(janela->ConjuntoVisivel(), 5);
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_GER_GNF, IDC_DOC_GER_GRG, IDC_DOC_GER_CER, IDC_DOC_GER_TEXTO}),
              (Textos{"79", "12", "13", "Relatório do dia"}));
    Seleciona(*janela, "108");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Comprovante de Crédito ou Débito");
    EXPECT_EQ(janela->ConjuntoVisivel(), 6);
    // The voucher's payment 2 shows as the trimmed "Cartão TEF". 6000 and 2000 cents show as R$
    // 60,00 and R$ 20,00, 3 is the instalments and 101 the linked COO.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_CDC_GNF, IDC_DOC_CDC_CDC, IDC_DOC_CDC_NOME, IDC_DOC_CDC_CNPJ,
                                IDC_DOC_CDC_ENDERECO, IDC_DOC_CDC_VINCULADO, IDC_DOC_LBMEIODEPAGAMENTO,
                                IDC_DOC_CDC_VALORCOMPRA, IDC_DOC_CDC_VALORPGTO, IDC_DOC_CDC_PARCELAS,
                                IDC_DOC_CDC_TEXTO}),
              (Textos{"80", "14", "Titular", "111.222.333-44", "Rua B, 2", "101", "Cartão TEF", "R$ 60,00",
                      "R$ 20,00", "3", "Autorizado"}));
    // A voucher without SubTotal: its total as subtotal, no increase nor discount.
    Seleciona(*janela, "111");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Comprovante Não-Fiscal");
    EXPECT_EQ(janela->ConjuntoVisivel(), 7);
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_CNF_GNF, IDC_DOC_CNF_CNPJ, IDC_DOC_CNF_NOME, IDC_DOC_CNF_ENDERECO,
                                IDC_DOC_CNF_TEXTO}),
              (Textos{"77", "98.765.432/0001-10", "Cliente NF", "Av. Central, 99", "Obrigado"}));
    EXPECT_TRUE(Visivel(janela->ImgItemCanceladoCNF.Handle()));
    // The row holds 300 and 400, but with a NULL subtotal the total, 700, shows as the subtotal R$
    // 7,00. Both the increase and the discount show R$ 0,00.
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_LBCNFSUBTOTAL, IDC_DOC_LBCNFACRESCIMO, IDC_DOC_LBCNFDESCONTO,
                                IDC_DOC_LBCNFTOTAL, IDC_DOC_LBCNFTROCO}),
              (Textos{"R$ 7,00", "R$ 0,00", "R$ 0,00", "R$ 7,00", "R$ 1,00"}));
    EXPECT_EQ(Cabecalhos(d.Item(IDC_DOC_CNF_ITENS)), (Textos{"Item", "Operação Não Fiscal", "CON", "Valor"}));
    // The operation row (111, 1, 9, 700) shows with code 01 of SANGRIA, count 9 and R$ 7,00.
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_CNF_ITENS)), (Textos{"01|SANGRIA|9|R$ 7,00"}));
    EXPECT_EQ(Linhas(d.Item(IDC_DOC_CNF_PAGAMENTOS)), (Textos{"02|  Cartão TEF  |sim|R$ 8,00"}));
    // A kind it does not know changes nothing below the grid.
    Seleciona(*janela, "1234");
    // Kind 99 has no set of its own. The label and set of 111, the row before, stay.
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Comprovante Não-Fiscal");
    EXPECT_EQ(janela->ConjuntoVisivel(), 7);
}

TEST_F(DocumentBrowser, ACraftedValueInARowIsOnlyAValue) {
    // A COO kept as text: read into a query's text, it would list every receipt.
    const std::string arquivo = Banco("forjado.db", std::string(kDados) +
                                                       "ALTER TABLE Documentos RENAME TO Antigos;"
                                                       "CREATE TABLE Documentos AS SELECT * FROM Antigos;"
                                                       "INSERT INTO Documentos (contCOO, TipoDocumento) VALUES "
                                                       "('0 OR 1=1', 0);");
    // Copying the table through CREATE TABLE AS lets a text COO in. That row has kind 0, so the
    // receipt's details are read for it.
    TFormDocumento* janela = Abre(arquivo);
    ASSERT_NE(janela, nullptr);
    Seleciona(*janela, "0 OR 1=1");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Cupom Fiscal");
    EXPECT_TRUE(janela->QueryCupom.Active());
    // The receipt query runs and finds no record. The COO text was compared as a value, so it did
    // not match receipt 101 as a condition would.
    EXPECT_EQ(janela->QueryCupom.RecordCount(), 0);
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_CUPOM_CCF, IDC_DOC_CUPOM_NOME, IDC_DOC_LBCUPOMTOTAL}), (Textos{"", "", ""}));
    EXPECT_FALSE(Visivel(janela->ImgCanceladoCupom.Handle()));
}

TEST_F(DocumentBrowser, ADatabaseThatCannotBeOpenedShowsOneBoxAndNoWindow) {
    // This data replaces kDados, so this database has the writer's tables except Cliches.
    const std::string semTabela = Banco("incompleto.db", "DROP TABLE Cliches;");
    const std::string texto = pasta_.File("texto.mdb");
    ASSERT_TRUE(testsupport::WriteFileText(texto, "isto não é um banco de dados"));
    size_t caixas = 0;
    // One file that does not exist, one text file and one database missing a table. Each box is
    // answered before the open, and the count rises by exactly one each time.
    for (const std::string& arquivo : {pasta_.File("nenhum.mdb"), texto, semTabela}) {
        caixas_.Answer(IDOK);
        EXPECT_EQ(Abre(arquivo), nullptr) << arquivo;
        ASSERT_EQ(caixas_.Count(), ++caixas) << "one box for " << arquivo;
        EXPECT_EQ(caixas_.Last().text, kFalha);
        EXPECT_EQ(caixas_.Last().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(FormPrincipal->MDIChildCount(), 0);
    }
}

TEST_F(DocumentBrowser, AnEmptyTableLeavesTheWindowOnItsInformationPage) {
    // Only SeqLojaECF has a row. Documentos and IdentidadeECF are empty, so the serial is blank
    // while 8 and 43 show.
    TFormDocumento* janela = Abre(Banco("vazio.db", "INSERT INTO SeqLojaECF VALUES (1, 8, 43);"));
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_EQ(janela->PageControl2.ActivePageIndex(), 0);
    EXPECT_EQ(janela->GVDocumentos.RowCount(), 0);
    EXPECT_EQ(janela->CbFiltro.Count(), 1);
    EXPECT_EQ(Mostrados(*janela, {IDC_DOC_SERIAL, IDC_DOC_EDSEQUENCIAL, IDC_DOC_EDNUMLOJA}), (Textos{"", "8", "43"}));
    // -1 means no page set is shown, because no document is selected.
    EXPECT_EQ(janela->ConjuntoVisivel(), -1);
}

TEST_F(DocumentBrowser, TwoWindowsBrowseTheirOwnDatabases) {
    TFormDocumento* primeira = Abre(Banco("primeira.db"));
    // Its kinds come in no order of their own (no index to read them by).
    TFormDocumento* segunda = Abre(Banco("segunda.db", "DROP INDEX [Documentos_TipoDocumento];"
                                                       "INSERT INTO Documentos (contCOO, HoraInicio, TipoDocumento) "
                                                       "VALUES (7, '2025-01-02 03:04:05', 83);"
                                                       "INSERT INTO Documentos (contCOO, TipoDocumento) VALUES (8, 6);"));
    // Both opens come before the checks, so the two windows are open at once as separate MDI
    // children.
    ASSERT_NE(primeira, nullptr);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 2);
    EXPECT_EQ(primeira->GVDocumentos.RowCount(), 12);
    EXPECT_EQ(segunda->GVDocumentos.RowCount(), 2);
    // The second database's first row is COO 7, of kind 83, and it is selected on open.
    EXPECT_EQ(segunda->LbTipoDocumento.Text(), "Relatório Gerencial");
    // Kinds 83 and 6 are inserted in that order and without their index. They are still listed
    // ascending, 6 then 83.
    EXPECT_EQ(Filtro(*segunda), (Textos{"Todos os Documentos", "Leitura X", "Relatório Gerencial"}))
        << "a stable order";
    // Closing one leaves the other working.
    ::SendMessageA(segunda->Handle(), WM_CLOSE, 0, 0);
    // WM_CLOSE finishes through the message loop, so the test pumps until one child is left.
    ASSERT_TRUE(PumpUntil([] { return FormPrincipal->MDIChildCount() == 1; }));
    Seleciona(*primeira, "106");
    EXPECT_EQ(Texto(*primeira, IDC_DOC_LBESTORNOPARA), "Cartão TEF");
}

TEST_F(DocumentBrowser, AProviderErrorAfterOpeningReachesTheGeneralBoxAndTheWindowStaysOpen) {
    // The window is opened before the drop, so the opening itself succeeds.
    const std::string arquivo = Banco("derrubado.db");
    TFormDocumento* janela = Abre(arquivo);
    ASSERT_NE(janela, nullptr);
    // Another program drops a table the receipts' details read.
    ASSERT_TRUE(Executa(arquivo, "DROP TABLE CuponsFiscais;"));
    caixas_.Answer(IDOK);
    // 101 is already selected on open. Moving to 107 first makes selecting 101 a change of row, so
    // the receipt query runs against the missing table.
    Seleciona(*janela, "107");
    Seleciona(*janela, "101");
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Comando SQL recusado: no such table: CuponsFiscais.");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    // The provider's message comes in the general box, with the program's title and a stop icon.
    EXPECT_EQ(caixas_.Last().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    // The window stays, and goes on showing what it can.
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 1);
    EXPECT_TRUE(::IsWindowVisible(janela->Handle()));
    // Another kind's details still read after the error, and no second box is raised.
    Seleciona(*janela, "108");
    EXPECT_EQ(janela->LbTipoDocumento.Text(), "Comprovante de Crédito ou Débito");
    EXPECT_EQ(Texto(*janela, IDC_DOC_CDC_GNF), "80");
    EXPECT_EQ(caixas_.Count(), 1u);
}

TEST_F(DocumentBrowser, AClosedBrowserLetsGoOfItsDatabase) {
    const std::string imagem = pasta_.File("fita.mfd"), banco = pasta_.File("fita.mdb");
    ASSERT_NO_FATAL_FAILURE(BancoDaAmostra(imagem, banco));
    TFormDocumento* janela = Abre(banco);
    ASSERT_NE(janela, nullptr);
    // The details of every kind read, the information page too.
    std::set<std::string> tipos;
    // Column 5 of the data row is the kind. The first row of each new kind is selected, so every
    // kind's detail queries run once.
    for (int linha = 0; linha < janela->GVDocumentos.RowCount(); ++linha)
        if (tipos.insert(janela->GVDocumentos.Cell(linha, 5)).second) janela->GVDocumentos.SelectRow(linha);
    EXPECT_GT(tipos.size(), 8u);
    // Index 0 is the information page, so its queries run too before the close.
    EscolhePagina(janela->PageControl2.Handle(), 0);
    ::SendMessageA(janela->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return FormPrincipal->MDIChildCount() == 0; }));
    // The database can be made again over it, and deleted.
    ASSERT_EQ(DLLQuorMFD->QuorGeraMdbTotal(imagem, banco), 0);
    // On failure the Windows error code is printed with it.
    EXPECT_TRUE(::DeleteFileA(banco.c_str())) << ::GetLastError();
    EXPECT_EQ(caixas_.Count(), 0u);
}

TEST_F(DocumentBrowser, TheSimulatedDllsDatabaseOpensInTheBrowser) {
    const std::string imagem = pasta_.File("fita.mfd"), banco = pasta_.File("fita.mdb");
    ASSERT_NO_FATAL_FAILURE(BancoDaAmostra(imagem, banco));
    TFormDocumento* janela = Abre(banco);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(caixas_.Count(), 0u);
    // The simulated sample history gives 24 documents, the first of them COO 1.
    EXPECT_EQ(janela->GVDocumentos.RowCount(), 24);
    EXPECT_EQ(janela->GVDocumentos.Cell(0, 1), "1");
    EXPECT_EQ(Texto(*janela, IDC_DOC_SERIAL), "QV051000000000012345");
    EXPECT_GT(janela->CbFiltro.Count(), 8);
    // Every row is selected once, and the box count shows that no detail query failed.
    for (int linha = 0; linha < janela->GVDocumentos.RowCount(); ++linha) janela->GVDocumentos.SelectRow(linha);
    EXPECT_EQ(caixas_.Count(), 0u);
    // Each receipt shows its own counter, which is not its COO.
    const std::optional<quorsim::Image> lida = quorsim::ReadImage(testsupport::ReadFileText(imagem));
    ASSERT_TRUE(lida.has_value());
    int outros = 0;
    for (const fiscal::Document& documento : lida->history.documents) {
        if (documento.kind != fiscal::DocKind::CupomFiscal) continue;
        Seleciona(*janela, std::to_string(documento.coo));
        EXPECT_EQ(Texto(*janela, IDC_DOC_CUPOM_CCF), std::to_string(documento.ccf)) << documento.coo;
        // A CCF equal to its COO could not tell the two fields apart. At least one receipt must
        // have them differ.
        outros += documento.ccf != documento.coo;
    }
    EXPECT_GT(outros, 0) << "a receipt whose CCF is not its COO";
    // Family 3's SQLite report is the same database.
    const std::string sqlite = pasta_.File("fita.sqlite");
    // Family 3 loads its model DLL before asking for a SQLite report of the same tape.
    DLLQuorMFD->FFamilia = 3;
    ASSERT_TRUE(DLLQuorMFD->CarregaDLLModelo());
    ASSERT_EQ(DLLQuorMFD->QuorGeraSqliteDBTotal(imagem, "", sqlite), 0);
    TFormDocumento* outra = Abre(sqlite);
    ASSERT_NE(outra, nullptr);
    // The SQLite report opens in the browser with the same 24 documents and no box.
    EXPECT_EQ(outra->GVDocumentos.RowCount(), 24);
    EXPECT_EQ(caixas_.Count(), 0u);
}

}  // namespace
