#pragma once
// One of the eight detail page sets of the database browser (TFormDocumento,
// UnitDocumentos), as a frame of the form library would be: its page control
// and pages, the datasets they show, the read-only fields and grids bound to
// them, and what it shows of a selected document. Each set is a unit of its
// own, named after it (FrameCupom, FrameLeituraXZ, FrameMemoriaFiscal,
// FrameCancelamento, FrameEstorno, FrameGerencial, FrameComprovante,
// FrameComprovanteNF); the window stacks the eight below its documents grid,
// each a base of the window so that their parts keep their names there, and
// brings the selected document's set to the front.
#include <windows.h>

#include <data/Connection.h>
#include <data/DataSet.h>
#include <forms/Forms.h>
#include <grid/DataControls.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource.h"

// The margin of the window's parts and of its pages' controls.
const int kMargem = 6;
// The amounts the pages compute (closings, the non-fiscal total).
const char kReais[] = "R$ 0.00";

// A control's rectangle in its parent's client coordinates.
RECT Retangulo(HWND controle, HWND pai);
// A value taken from a row or a field for a query: a whole number as a
// number (as the database compares it), anything else as the text it is.
TValue ValorDoTexto(const std::string& texto);
std::string SemBrancos(const std::string& texto);
// A field of the query's current row as text; "" when the query has no row.
std::string TextoDe(TQuery& consulta, const char* campo);
bool Cancelado(TQuery& consulta);

class TFrameDetalhe {
public:
    TFrameDetalhe(const TFrameDetalhe&) = delete;
    TFrameDetalhe& operator=(const TFrameDetalhe&) = delete;

    virtual TPageControl& Paginas() = 0;
    // Its datasets on the window's connection, with their texts, masters,
    // sources, display formats and handlers; everything is still closed. The
    // first of its steps: the set's description is read here.
    void ConectaDados(TConnection& conexao);
    // Its pages, the first one shown.
    void AdicionaPaginas();
    // Its read-only fields and grids bound to their sources.
    void LigaCampos();
    // Its controls that take their page's size sized to it (a layout step of the window).
    void Estica() const;
    // Its pages hidden, while another set is in front.
    void EscondePaginas() const;
    // The details of the selected document, by its COO: its datasets reopened
    // and its computed labels set; `traz` brings the set to the front, before
    // or after the data as each set has always done it.
    virtual void MostraDocumento(const TValue& coo, const std::function<void()>& traz) = 0;

protected:
    // A query and its text, line by line; each value it takes is a parameter.
    struct TConsulta {
        TQuery* consulta;
        std::vector<std::string> linhas;
    };
    // A table restricted to the rows whose column equals the contCOO of its master's current row.
    struct TDetalhe {
        TTable* tabela;
        const char* nome;
        TDataSource* mestre;
        const char* campoDetalhe;
    };
    struct TFonte {
        TDataSource* fonte;
        TDataSet* conjunto;
    };
    struct TPagina {
        const char* titulo;
        int modelo;
    };
    // A read-only field and the column it shows.
    struct TLigacao {
        int id;
        TDataSource* fonte;
        const char* campo;
    };
    // A data grid; without columns, every column of the dataset.
    struct TGrade {
        int id;
        TDataSource* fonte;
        std::vector<TDBGridColumn> colunas;
    };
    // A control that takes its page's size: the share of its width it takes
    // (in hundredths; kComoDesenhado: as designed) and whether it reaches its bottom.
    struct TEsticado {
        int id;
        int de, ate;
        bool vertical;
    };
    static constexpr int kComoDesenhado = -1;
    struct TDescricao {
        std::vector<TConsulta> consultas;
        std::vector<TDetalhe> detalhes;
        std::vector<TFonte> fontes;
        std::vector<TPagina> paginas;
        int primeira = 0;  // the page shown first
        std::vector<TLigacao> ligacoes;
        std::vector<TGrade> grades;
        std::vector<TEsticado> esticados;
    };

    explicit TFrameDetalhe(TForm* form) : form_(*form) {}
    virtual ~TFrameDetalhe() = default;

    // What the set is made of; asked once, when its datasets are connected.
    virtual TDescricao Descricao() = 0;
    // The display formats and handlers of its datasets, once they have their sources.
    virtual void AjustaDados() {}
    // The five closing labels of a receipt or voucher (subtotal, increase,
    // discount, total, change) from the query's row; empty without one.
    void MostraFechamento(TQuery& consulta, const int rotulos[]) const;

    TForm& form_;

private:
    TDescricao descricao_;
    std::vector<std::unique_ptr<TDBText>> textos_;
    std::vector<std::unique_ptr<TDBGrid>> grades_;
};
