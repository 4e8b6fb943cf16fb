#pragma once
// The database browser: an MDI child over one database of the detail tape's
// documents, read only. Its information page shows the equipment and its
// user; its documents page lists every document, filtered by kind or found by
// its COO, with the details of the selected one below, in the page set of
// its kind. Any number may be open at once, each with its own connection.
#include <windows.h>
#include <commctrl.h>

#include <data/Connection.h>
#include <data/DataSet.h>
#include <forms/Forms.h>
#include <grid/DataControls.h>

#include <memory>
#include <string>
#include <vector>

#include "resource.h"

class TFormDocumento : public TForm {
public:
    ~TFormDocumento() override;

    // The connection string of a database file, as the database reports'
    // window opens the file it generated: Abre(TextoConexao(destino)).
    static std::string TextoConexao(const std::string& arquivo);
    // A new browser, connected with the connection string; not shown yet.
    // When the database cannot be opened the error box says so and there is
    // no window (null).
    static TFormDocumento* CreateConexao(const std::string& conexao);
    // The whole opening: the connection, the four tables, the grid filled;
    // then the window is shown, on its documents page with the first one
    // selected when there is more than one. A database that cannot be opened
    // shows the error box once and no window (null).
    static TFormDocumento* Abre(const std::string& conexao);
    // Opens tbDocumentos, TbContribuinte, TbECF and TbCliches and fills the grid.
    void AbreTabelas();

    TConnection dbConexao;
    TTable tbDocumentos, TbECF, TbContribuinte, TbCliches;
    TQuery QueryGeral;
    // The detail pages' datasets.
    TQuery QueryCupom, QueryMeiosPgtoCupom, QueryLeituras, QueryTotNaoFiscais, QueryGerenciais, QueryMeiosPgto,
        QueryMemoria, QueryAliquotas, QueryCupomCancelamento, QueryEstorno, QueryRelatGerencial, QueryComprovante,
        QueryComprovanteNF, QueryComprovanteNFItens, QueryMeiosPgtoCNF;
    TTable TbItemCupomFiscal, TbReinicioOperacao, TBMemContribuinte, TBImpressaoMFD, TbMemReducoes, TbResumoMensal,
        TBResumoUsuario, TbVersaoSB, TbCartoesMFD;
    TDataSource DSECF, DSContribuinte, DSCliches, DSCupom, DSItemCupom, DSMeiosPgtoCupom, DSLeituras, DSTotNaoFiscais,
        DSGerenciais, DSMeiosPgto, DSMemoria, DSReinicio, DSMemContribuinte, DSImpressaoMFD, DSMemReducoes,
        DSResumoMensal, DSResumoUsuario, DSVersaoSB, DSCartoesMFD, DSAliquotas, DSCupomCancelamento, DSEstorno,
        DSRelatGerencial, DSComprovante, DSComprovanteNF, DsComprovanteNFItens, DSMeiosPgtoCNF;
    TDataCellSource DataCellSource1;

    TPageControl PageControl2{this, IDC_DOC_PAGECONTROL2};
    TComboBox CbFiltro{this, IDC_DOC_CBFILTRO};
    TEdit EdFiltro{this, IDC_DOC_EDFILTRO};
    TEdit EdSequencial{this, IDC_DOC_EDSEQUENCIAL};
    TEdit EdNumLoja{this, IDC_DOC_EDNUMLOJA};
    TGridView GVDocumentos{this, IDC_DOC_GVDOCUMENTOS};
    TSplitter Splitter1{this, IDC_DOC_SPLITTER1};
    TLabel LbTipoDocumento{this, IDC_DOC_LBTIPODOCUMENTO};
    TPageControl PageCupom{this, IDC_DOC_PAGECUPOM};
    TPageControl PageLeituraXZ{this, IDC_DOC_PAGELEITURAXZ};
    TPageControl PageMemoriaFiscal{this, IDC_DOC_PAGEMEMORIAFISCAL};
    TPageControl PageControlCancelamentos{this, IDC_DOC_PAGECONTROLCANCELAMENTOS};
    TPageControl PageControlEstorno{this, IDC_DOC_PAGECONTROLESTORNO};
    TPageControl PageGerencial{this, IDC_DOC_PAGEGERENCIAL};
    TPageControl PageComprovante{this, IDC_DOC_PAGECOMPROVANTE};
    TPageControl PageControlComprovanteNF{this, IDC_DOC_PAGECONTROLCOMPROVANTENF};
    TControl ImgCanceladoCupom{this, IDC_DOC_IMGCANCELADOCUPOM};
    TControl ImgItemCanceladoCNF{this, IDC_DOC_IMGITEMCANCELADOCNF};
    TLabel LbNaoFiscalTotal{this, IDC_DOC_LBNAOFISCALTOTAL};
    TLabel LbTempoEmitindo{this, IDC_DOC_LBTEMPOEMITINDO};
    TLabel LbTempoOperacional{this, IDC_DOC_LBTEMPOOPERACIONAL};
    TLabel LbEstornoDe{this, IDC_DOC_LBESTORNODE};
    TLabel LbEstornoPara{this, IDC_DOC_LBESTORNOPARA};
    TLabel LbMeioDePagamento{this, IDC_DOC_LBMEIODEPAGAMENTO};

    // The page sets, one per group of kinds, in the order of ConjuntoDetalhe (logic/TiposDocumento.h).
    TPageControl* Conjunto(int conjunto);
    // The page set in front (-1 before a document with details was selected).
    int ConjuntoVisivel() const { return conjuntoVisivel_; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    const TEventTable& Events() const override;

private:
    TFormDocumento();

    void TabSheet4Show();
    void CbFiltroSelect();
    void EdFiltroKeyUp(WORD& key);
    void GVDocumentosSelectCell();
    void PnlCenterResize();
    void Splitter1Moved();
    void PageMemoriaFiscalChange();
    void DataCellSource1AddRow(TGridRow& row);
    void DSCupomDataChange();
    void DSComprovanteNFDataChange();
    void QueryTotNaoFiscaisAfterOpen();
    void DSMemReducoesDataChange();

    void PreparaDados();
    void CriaPaginas();
    void MostraConjunto(int conjunto);
    void MostraFechamento(TQuery& query, const int rotulos[]);
    void MostraDuracoes();

    std::vector<std::unique_ptr<TDBText>> textos_;
    std::vector<std::unique_ptr<TDBGrid>> grades_;
    HIMAGELIST imagens_ = nullptr;
    int conjuntoVisivel_ = -1;
    int alturaDetalhe_ = 0;  // pixels below the splitter
};
