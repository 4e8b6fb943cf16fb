#include "FrameEstorno.h"

TFrameEstorno::TFrameEstorno(TForm* form)
    : TFrameDetalhe(form),
      PageControlEstorno{form, IDC_DOC_PAGECONTROLESTORNO},
      LbEstornoDe{form, IDC_DOC_LBESTORNODE},
      LbEstornoPara{form, IDC_DOC_LBESTORNOPARA} {}

TFrameDetalhe::TDescricao TFrameEstorno::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryEstorno,
         {"Select contCOO, contGNF, Origem.Descricao as FormaOrigem, Destino.Descricao as FormaDestino,Valor  from "
          "((Estornos inner join MeiosPgto as Origem on Origem.IdRegMeioPgto = Estornos.TipoOrigem) ",
          "inner join MeiosPgto as Destino on Destino.IdRegMeioPgto = Estornos.TipoDestino)", "where",
          "contCOO = @MayParameters"}},
    };
    d.fontes = {{&DSEstorno, &QueryEstorno}};
    d.paginas = {{"Geral", IDD_DOC_ESTORNO}};
    d.ligacoes = {
        {IDC_DOC_EST_GNF, &DSEstorno, "contGNF"},
        {IDC_DOC_EST_VALOR, &DSEstorno, "Valor"},
        {IDC_DOC_EST_COO, &DSEstorno, "contCOO"},
    };
    return d;
}

void TFrameEstorno::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    QueryEstorno.Close();
    QueryEstorno.Params(0).SetValue(coo);
    QueryEstorno.Open();
    LbEstornoDe.SetText(SemBrancos(TextoDe(QueryEstorno, "FormaOrigem")));
    LbEstornoPara.SetText(SemBrancos(TextoDe(QueryEstorno, "FormaDestino")));
    traz();
}
