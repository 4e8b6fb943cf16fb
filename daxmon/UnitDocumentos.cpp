#include "UnitDocumentos.h"

#include <data/Formats.h>

#include <algorithm>
#include <string>

namespace {

const char kFalhaAbertura[] = "Não Foi possível abrir o banco de dados!";
const char kCooNaoEncontrado[] = "COO não Encontrado!";
const char kTodosDocumentos[] = "Todos os Documentos";
// The filter list's value for no filter: no document has that code.
const LPARAM kSemFiltro = 1;
const int kCodigoVerao = 86;  // "V"
const int kMaximoCoo = 3;

// Columns of the documents grid: 1 to 11 are the table's, in its order.
enum ColunaDocumentos {
    kColunaNumero = 0,
    kColunaCoo = 1,
    kColunaHoraInicio = 2,
    kColunaHoraTermino = 3,
    kColunaVerao = 4,
    kColunaTipo = 5,
    kColunaNomeTipo = 12,
    kColunaData = 13,
    kColunaHorario = 14,
    kColunaImagemVerao = 15,
};

// The kinds in a stable order, whatever order the database gives.
const char kSqlTipos[] = "SELECT DISTINCT (TipoDocumento) FROM Documentos ORDER BY TipoDocumento";
const char kSqlSequencia[] = "Select * from SeqLojaECF";

// The information page's read-only fields and the column each shows.
struct Ligacao {
    int id;
    TDataSource TFormDocumento::*fonte;
    const char* campo;
};
const Ligacao kLigacoes[] = {
    {IDC_DOC_SERIAL, &TFormDocumento::DSECF, "IDNumSerie"},
    {IDC_DOC_MARCA, &TFormDocumento::DSECF, "Marca"},
    {IDC_DOC_MODELO, &TFormDocumento::DSECF, "Modelo"},
    {IDC_DOC_TIPO, &TFormDocumento::DSECF, "Tipo"},
    {IDC_DOC_CLICHE, &TFormDocumento::DSCliches, "Texto"},
    {IDC_DOC_CNPJ, &TFormDocumento::DSContribuinte, "CNPJ"},
    {IDC_DOC_INSCESTADUAL, &TFormDocumento::DSContribuinte, "InscEstadual"},
    {IDC_DOC_INSCMUNICIPAL, &TFormDocumento::DSContribuinte, "InscMunicipal"},
};

const int kMenorGrade = 40;
const int kMenorDetalhe = 80;

bool TeclaCoo(char tecla) { return tecla == 8 || tecla == 13 || (tecla >= '0' && tecla <= '9'); }

// The stamp the window shows on a cancelled receipt or voucher.
HBITMAP DesenhaCarimbo() {
    const int largura = 150, altura = 38;
    HDC tela = ::GetDC(nullptr);
    HBITMAP figura = ::CreateCompatibleBitmap(tela, largura, altura);
    ::ReleaseDC(nullptr, tela);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ antiga = ::SelectObject(dc, figura);
    RECT area = {0, 0, largura, altura};
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    HPEN caneta = ::CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HGDIOBJ canetaAntiga = ::SelectObject(dc, caneta);
    HGDIOBJ pincelAntigo = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, 2, 2, largura - 2, altura - 2, 10, 10);
    HFONT fonte = ::CreateFontA(22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ fonteAntiga = ::SelectObject(dc, fonte);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(200, 0, 0));
    ::DrawTextA(dc, "CANCELADO", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, fonteAntiga);
    ::SelectObject(dc, pincelAntigo);
    ::SelectObject(dc, canetaAntiga);
    ::DeleteObject(fonte);
    ::DeleteObject(caneta);
    ::SelectObject(dc, antiga);
    ::DeleteDC(dc);
    return figura;
}

// The summer-time picture of the grid: a sun with a "V".
HIMAGELIST ImagensDaGrade() {
    const int lado = 16;
    const COLORREF transparente = RGB(255, 0, 255);
    HIMAGELIST imagens = ImageList_Create(lado, lado, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC tela = ::GetDC(nullptr);
    HBITMAP figura = ::CreateCompatibleBitmap(tela, lado, lado);
    ::ReleaseDC(nullptr, tela);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ antiga = ::SelectObject(dc, figura);
    HBRUSH fundo = ::CreateSolidBrush(transparente);
    RECT area = {0, 0, lado, lado};
    ::FillRect(dc, &area, fundo);
    HBRUSH sol = ::CreateSolidBrush(RGB(255, 200, 0));
    HGDIOBJ pincelAntigo = ::SelectObject(dc, sol);
    HGDIOBJ canetaAntiga = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Ellipse(dc, 1, 1, lado - 1, lado - 1);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, "V", 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, canetaAntiga);
    ::SelectObject(dc, pincelAntigo);
    ::SelectObject(dc, antiga);
    ::DeleteDC(dc);
    ImageList_AddMasked(imagens, figura, transparente);
    ::DeleteObject(figura);
    ::DeleteObject(sol);
    ::DeleteObject(fundo);
    return imagens;
}

}  // namespace

TFormDocumento::TFormDocumento()
    : TForm(IDD_DOCUMENTOS, fsMDIChild),
      TFrameCupom(this),
      TFrameLeituraXZ(this),
      TFrameMemoriaFiscal(this),
      TFrameCancelamento(this),
      TFrameEstorno(this),
      TFrameGerencial(this),
      TFrameComprovante(this),
      TFrameComprovanteNF(this),
      frames_{static_cast<TFrameCupom*>(this),        static_cast<TFrameLeituraXZ*>(this),
              static_cast<TFrameMemoriaFiscal*>(this), static_cast<TFrameCancelamento*>(this),
              static_cast<TFrameEstorno*>(this),       static_cast<TFrameGerencial*>(this),
              static_cast<TFrameComprovante*>(this),   static_cast<TFrameComprovanteNF*>(this)} {}

TFormDocumento::~TFormDocumento() {
    if (imagens_) ImageList_Destroy(imagens_);
}

std::string TFormDocumento::TextoConexao(const std::string& arquivo) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + arquivo +
           ";Mode=Share Deny None;Extended Properties=\"\";Persist Security Info=False;Jet OLEDB:System "
           "database=\"\";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=\"\";";
}

TFormDocumento* TFormDocumento::CreateConexao(const std::string& conexao) {
    auto* janela = new TFormDocumento();
    Application->Own(janela);
    janela->dbConexao.SetConnectionString(conexao);
    try {
        janela->dbConexao.Open();
    } catch (const std::exception&) {
        Application->Free(janela);
        MessageDlg(kFalhaAbertura, mtError, mbOK);
        return nullptr;
    }
    return janela;
}

TFormDocumento* TFormDocumento::Abre(const std::string& conexao) {
    TFormDocumento* janela = CreateConexao(conexao);
    if (!janela) return nullptr;
    try {
        janela->AbreTabelas();
    } catch (const std::exception&) {
        // One message, and no window left behind.
        Application->Free(janela);
        MessageDlg(kFalhaAbertura, mtError, mbOK);
        return nullptr;
    }
    janela->Show();
    if (janela->GVDocumentos.RowCount() > 1) {
        janela->PageControl2.SetActivePageIndex(1);
        janela->GVDocumentos.SelectRow(0);
        janela->GVDocumentos.SetFocus();
    }
    return janela;
}

void TFormDocumento::AbreTabelas() {
    tbDocumentos.Open();
    TbContribuinte.Open();
    TbECF.Open();
    TbCliches.Open();
    DataCellSource1.Fill();
}

TPageControl* TFormDocumento::Conjunto(int conjunto) {
    return conjunto >= 0 && conjunto < kConjuntosDetalhe ? &frames_[conjunto]->Paginas() : nullptr;
}

void TFormDocumento::PreparaDados() {
    for (TDataSet* conjunto : std::initializer_list<TDataSet*>{&tbDocumentos, &TbECF, &TbContribuinte, &TbCliches,
                                                               &QueryGeral})
        conjunto->SetConnection(&dbConexao);
    tbDocumentos.SetTableName("Documentos");
    TbECF.SetTableName("IdentidadeECF");
    TbContribuinte.SetTableName("Contribuintes");
    TbCliches.SetTableName("Cliches");
    for (TFrameDetalhe* frame : frames_) frame->ConectaDados(dbConexao);
    tbDocumentos.SetDisplayFormat("HoraTermino", "dd/mm/yy");
    DSECF.SetDataSet(&TbECF);
    DSContribuinte.SetDataSet(&TbContribuinte);
    DSCliches.SetDataSet(&TbCliches);
    // The receipt's closing labels follow these sources of other sets too, as they always have.
    for (TDataSource* fonte : {&DSCupom, &DSLeituras, &DsComprovanteNFItens, &DSCupomCancelamento, &DSEstorno})
        fonte->OnDataChange = [this] { DSCupomDataChange(); };
    DataCellSource1.SetDataSet(&tbDocumentos);
    DataCellSource1.OnAddRow = [this](TGridRow& linha) { DataCellSource1AddRow(linha); };
}

void TFormDocumento::CriaPaginas() {
    SetAlign(IDC_DOC_PAGECONTROL2, alClient);
    PageControl2.AddPage("Informações", IDD_DOC_INFORMACOES);
    PageControl2.AddPage("Documentos", IDD_DOC_DOCUMENTOS);
    // The documents page's parts follow its size before the page sets place their pages.
    AddLayoutStep([this] { PnlCenterResize(); });
    for (TFrameDetalhe* frame : frames_) frame->AdicionaPaginas();
    AddLayoutStep([this] {
        for (const TFrameDetalhe* frame : frames_) frame->Estica();
    });
}

void TFormDocumento::FormCreate() {
    PreparaDados();
    CriaPaginas();
    EdFiltro.SetMaxLength(kMaximoCoo);
    EdFiltro.SetKeyFilter(TeclaCoo);
    LbTipoDocumento.SetFont("MS Shell Dlg", 14, true);
    for (const Ligacao& ligacao : kLigacoes) {
        textos_.push_back(std::make_unique<TDBText>(this, ligacao.id));
        textos_.back()->Bind(&(this->*ligacao.fonte), ligacao.campo);
    }
    for (TFrameDetalhe* frame : frames_) frame->LigaCampos();
    std::vector<TGridColumn> colunas = {{"", 40}, {"COO", 70}};
    for (int oculta = kColunaHoraInicio; oculta < kColunaNomeTipo; ++oculta) colunas.push_back({"", 0, false});
    colunas.push_back({"Tipo do Documento", 190});
    colunas.push_back({"Data", 80});
    colunas.push_back({"Horário Inicial - Final", 140});
    colunas.push_back({"Horário Verão", 90, true, true});
    GVDocumentos.SetColumns(colunas);
    imagens_ = ImagensDaGrade();
    GVDocumentos.SetImages(imagens_);
    DataCellSource1.SetGrid(&GVDocumentos);
    HBITMAP carimbo = DesenhaCarimbo();
    AdoptObject(carimbo);
    for (const TControl* imagem : {&ImgCanceladoCupom, &ImgItemCanceladoCNF}) {
        ::SendMessageA(imagem->Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(carimbo));
        imagem->SetVisible(false);
    }
    // The detail area keeps its height as the window grows; the splitter changes it.
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    RECT area;
    ::GetClientRect(pagina, &area);
    alturaDetalhe_ = area.bottom - Retangulo(Splitter1.Handle(), pagina).bottom;
    MostraConjunto(-1);
    Realign();
}

const TEventTable& TFormDocumento::Events() const {
    static const TEventTable tabela = {
        On(IDD_DOC_INFORMACOES, evShow, &TFormDocumento::TabSheet4Show),
        On(IDC_DOC_CBFILTRO, evChange, &TFormDocumento::CbFiltroSelect),
        On(IDC_DOC_EDFILTRO, evKeyUp, &TFormDocumento::EdFiltroKeyUp),
        On(IDC_DOC_GVDOCUMENTOS, evChange, &TFormDocumento::GVDocumentosSelectCell),
        On(IDC_DOC_SPLITTER1, evChange, &TFormDocumento::Splitter1Moved),
        On(IDC_DOC_PAGEMEMORIAFISCAL, evChange, &TFormDocumento::PageMemoriaFiscalChange),
    };
    return tabela;
}

void TFormDocumento::FormShow() {
    if (!dbConexao.Connected()) return;
    QueryGeral.SetSQL(kSqlTipos);
    QueryGeral.Open();
    CbFiltro.Clear();
    CbFiltro.Add(kTodosDocumentos, kSemFiltro);
    CbFiltro.SetItemIndex(0);
    for (int linha = 0; linha < QueryGeral.RecordCount(); ++linha) {
        const TValue& codigo = QueryGeral.RowValues(linha).at(0);
        const TipoDocumento* tipo = codigo.kind() == TValue::Integer ? TipoDoCodigo(codigo.AsInteger()) : nullptr;
        if (tipo) CbFiltro.Add(tipo->nomeLista, tipo->codigo);
    }
    QueryGeral.Close();
}

void TFormDocumento::FormClose(TCloseAction& action) {
    dbConexao.Close();
    EdSequencial.SetText("");
    action = caFree;
}

void TFormDocumento::TabSheet4Show() {
    if (!EdSequencial.Text().empty()) return;
    QueryGeral.SetSQL(kSqlSequencia);
    QueryGeral.Open();
    EdSequencial.SetText(QueryGeral.Fields(1).AsString());
    EdNumLoja.SetText(QueryGeral.Fields(2).AsString());
    QueryGeral.Close();
}

void TFormDocumento::DataCellSource1AddRow(TGridRow& linha) {
    const TValue& codigo = linha.Value(kColunaTipo);
    const TipoDocumento* tipo = codigo.kind() == TValue::Integer ? TipoDoCodigo(codigo.AsInteger()) : nullptr;
    linha.cells[kColunaNomeTipo] = tipo ? tipo->nomeLista : "";
    // A moment the row lacks (or holds as no date) shows as the file holds it.
    const auto momento = [&linha](int coluna, const char* formato) {
        const TValue& valor = linha.Value(coluna);
        return valor.kind() == TValue::Date ? FormatDateTime(formato, valor.AsDate()) : linha.cells[coluna];
    };
    linha.cells[kColunaData] = momento(kColunaHoraInicio, "dd/mm/yyy");
    const std::string inicio = momento(kColunaHoraInicio, "hh:mm:ss"), fim = momento(kColunaHoraTermino, "hh:mm:ss");
    linha.cells[kColunaHorario] = inicio.empty() && fim.empty() ? std::string() : inicio + " - " + fim;
    const TValue& verao = linha.Value(kColunaVerao);
    linha.images[kColunaImagemVerao] = verao.kind() == TValue::Integer && verao.AsInteger() == kCodigoVerao ? 0 : -1;
}

void TFormDocumento::CbFiltroSelect() {
    const int item = CbFiltro.ItemIndex();
    if (item < 0) return;
    const LPARAM valor = CbFiltro.Data(item);
    tbDocumentos.SetFiltered(false);
    if (valor != kSemFiltro) {
        tbDocumentos.SetFilter("TipoDocumento = " + std::to_string(valor));
        tbDocumentos.SetFiltered(true);
    }
    DataCellSource1.Fill();
    if (GVDocumentos.RowCount() > 0) {
        GVDocumentos.SelectRow(0);
        GVDocumentos.SetFocus();
    }
}

void TFormDocumento::EdFiltroKeyUp(WORD& key) {
    if (key != VK_RETURN) return;
    const std::string coo = EdFiltro.Text();
    if (!GVDocumentos.FindNext(kColunaCoo, coo)) {
        // Hidden by the kind filter, perhaps: all the documents, and once more.
        CbFiltro.SetItemIndex(0);
        tbDocumentos.SetFiltered(false);
        DataCellSource1.Fill();
        if (!GVDocumentos.FindNext(kColunaCoo, coo)) MessageDlg(kCooNaoEncontrado, mtError, mbOK);
    }
    GVDocumentos.SetFocus();
}

void TFormDocumento::MostraConjunto(int conjunto) {
    for (int i = 0; i < kConjuntosDetalhe; ++i) {
        TPageControl& paginas = frames_[i]->Paginas();
        paginas.SetVisible(i == conjunto);
        if (i == conjunto) {
            TPageControl::ShowActivePage(paginas.Handle());
            continue;
        }
        frames_[i]->EscondePaginas();
    }
    conjuntoVisivel_ = conjunto;
    // The set in front is drawn now, its tab strip and its page, once the
    // others are gone from over it: never left to a later repaint.
    if (TPageControl* frente = Conjunto(conjunto)) {
        ::RedrawWindow(frente->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        if (HWND pagina = TPageControl::ActivePage(frente->Handle()))
            ::RedrawWindow(pagina, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void TFormDocumento::GVDocumentosSelectCell() {
    const int linha = GVDocumentos.Row();
    int64_t codigo = 0;
    if (linha < 0 || !ParseInteger(GVDocumentos.Cell(linha, kColunaTipo), codigo)) return;
    const TipoDocumento* tipo = TipoDoCodigo(codigo);
    if (!tipo) return;
    const TValue coo = ValorDoTexto(GVDocumentos.Cell(linha, kColunaCoo));
    const int conjunto = static_cast<int>(tipo->conjunto);
    LbTipoDocumento.SetText(tipo->nomeDetalhe);
    frames_[conjunto]->MostraDocumento(coo, [this, conjunto] { MostraConjunto(conjunto); });
}

void TFormDocumento::PageMemoriaFiscalChange() { DSMemReducoesDataChange(); }

void TFormDocumento::PnlCenterResize() {
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    HWND grade = GVDocumentos.Handle(), barra = Splitter1.Handle(), painel = Control(IDC_DOC_PANEL2);
    HWND cabecalho = LbTipoDocumento.Handle();
    if (!pagina || !grade || !barra || !painel || !cabecalho) return;
    RECT area;
    ::GetClientRect(pagina, &area);
    const RECT g = Retangulo(grade, pagina), s = Retangulo(barra, pagina), c = Retangulo(cabecalho, pagina);
    const LONG largura = std::max(area.right - 2 * kMargem, 10L);
    const LONG alturaBarra = s.bottom - s.top, alturaCabecalho = c.bottom - c.top;
    const LONG topoBarra = std::max(g.top + kMenorGrade, std::min<LONG>(area.bottom - alturaDetalhe_ - alturaBarra,
                                                                         area.bottom - alturaBarra - kMenorDetalhe));
    ::MoveWindow(grade, kMargem, g.top, largura, topoBarra - g.top, TRUE);
    ::MoveWindow(barra, kMargem, topoBarra, largura, alturaBarra, TRUE);
    Splitter1.SetMargins(g.top + kMenorGrade, kMenorDetalhe);
    const LONG topoPainel = topoBarra + alturaBarra;
    ::MoveWindow(painel, kMargem, topoPainel, largura, std::max(area.bottom - kMargem - topoPainel, 10L), TRUE);
    ::MoveWindow(cabecalho, kMargem + 6, topoPainel + 4, largura - 12, alturaCabecalho, TRUE);
    const LONG topoPaginas = topoPainel + alturaCabecalho + 8;
    for (int i = 0; i < kConjuntosDetalhe; ++i)
        ::MoveWindow(Conjunto(i)->Handle(), kMargem + 4, topoPaginas, largura - 8,
                     std::max(area.bottom - kMargem - 4 - topoPaginas, 10L), TRUE);
}

void TFormDocumento::Splitter1Moved() {
    HWND pagina = Control(IDD_DOC_DOCUMENTOS);
    RECT area;
    ::GetClientRect(pagina, &area);
    alturaDetalhe_ = area.bottom - Retangulo(Splitter1.Handle(), pagina).bottom;
    Realign();
}
