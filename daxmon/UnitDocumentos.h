#pragma once
// The database browser: an MDI child over one database of the detail tape's
// documents, read only. Its information page shows the equipment and its
// user; its documents page lists every document, filtered by kind or found by
// its COO, with the details of the selected one below, in the page set of
// its kind (the eight sets are the window's frames: FrameDetalhe.h). Any
// number may be open at once, each with its own connection.
#include <windows.h>
#include <commctrl.h>

#include <data/Connection.h>
#include <data/DataSet.h>
#include <forms/Forms.h>
#include <grid/DataControls.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FrameCancelamento.h"
#include "FrameComprovante.h"
#include "FrameComprovanteNF.h"
#include "FrameCupom.h"
#include "FrameEstorno.h"
#include "FrameGerencial.h"
#include "FrameLeituraXZ.h"
#include "FrameMemoriaFiscal.h"
#include "TiposDocumento.h"
#include "resource.h"

// The window's connection: a base ahead of the page sets, so that it is made
// before their datasets and goes after them.
struct TConexaoDocumento {
    TConnection dbConexao;
};

class TFormDocumento : public TForm,
                       public TConexaoDocumento,
                       public TFrameCupom,
                       public TFrameLeituraXZ,
                       public TFrameMemoriaFiscal,
                       public TFrameCancelamento,
                       public TFrameEstorno,
                       public TFrameGerencial,
                       public TFrameComprovante,
                       public TFrameComprovanteNF {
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

    TTable tbDocumentos, TbECF, TbContribuinte, TbCliches;
    TQuery QueryGeral;
    TDataSource DSECF, DSContribuinte, DSCliches;
    TDataCellSource DataCellSource1;

    TPageControl PageControl2{this, IDC_DOC_PAGECONTROL2};
    TComboBox CbFiltro{this, IDC_DOC_CBFILTRO};
    TEdit EdFiltro{this, IDC_DOC_EDFILTRO};
    TEdit EdSequencial{this, IDC_DOC_EDSEQUENCIAL};
    TEdit EdNumLoja{this, IDC_DOC_EDNUMLOJA};
    TGridView GVDocumentos{this, IDC_DOC_GVDOCUMENTOS};
    TSplitter Splitter1{this, IDC_DOC_SPLITTER1};
    TLabel LbTipoDocumento{this, IDC_DOC_LBTIPODOCUMENTO};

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

    void PreparaDados();
    void CriaPaginas();
    void MostraConjunto(int conjunto);

    // The frames, in the order of ConjuntoDetalhe.
    const std::array<TFrameDetalhe*, kConjuntosDetalhe> frames_;
    std::vector<std::unique_ptr<TDBText>> textos_;
    HIMAGELIST imagens_ = nullptr;
    int conjuntoVisivel_ = -1;
    int alturaDetalhe_ = 0;  // pixels below the splitter
};
