#include "FrameCupom.h"

namespace {

const int kRotulosCupom[] = {IDC_DOC_LBCUPOMSUBTOTAL, IDC_DOC_LBCUPOMACRESCIMO, IDC_DOC_LBCUPOMDESCONTO,
                             IDC_DOC_LBCUPOMTOTAL, IDC_DOC_LBCUPOMTROCO};

}  // namespace

TFrameCupom::TFrameCupom(TForm* form)
    : TFrameDetalhe(form),
      PageCupom{form, IDC_DOC_PAGECUPOM},
      ImgCanceladoCupom{form, IDC_DOC_IMGCANCELADOCUPOM} {}

TFrameDetalhe::TDescricao TFrameCupom::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryCupom, {"select * from CuponsFiscais where contCOO = @COO"}},
        {&QueryMeiosPgtoCupom,
         {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
          "FROM (CuponsFiscais INNER JOIN PgtosPorDocumento ON CuponsFiscais.contCOO = PgtosPorDocumento.contCOODoc) "
          "INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
          "WHERE CuponsFiscais.contCOO = @MyParameter", "ORDER BY MeiosPgto.Tipo;"}},
    };
    d.detalhes = {{&TbItemCupomFiscal, "ItensPorCupom", &DSCupom, "contCOOCupom"}};
    d.fontes = {{&DSCupom, &QueryCupom}, {&DSItemCupom, &TbItemCupomFiscal}, {&DSMeiosPgtoCupom, &QueryMeiosPgtoCupom}};
    d.paginas = {{"Geral", IDD_DOC_CUPOM_GERAL},
                 {"Itens", IDD_DOC_CUPOM_ITENS},
                 {"Fechamento", IDD_DOC_CUPOM_FECHAMENTO},
                 {"Texto Suplementar", IDD_DOC_CUPOM_TEXTO}};
    d.ligacoes = {
        // The receipt's own counter beside its caption "(CCF)", not its COO.
        {IDC_DOC_CUPOM_CCF, &DSCupom, "contCCF"},
        {IDC_DOC_CUPOM_CNPJ, &DSCupom, "CNPJ_CPFConsumidor"},
        {IDC_DOC_CUPOM_NOME, &DSCupom, "Nome"},
        {IDC_DOC_CUPOM_ENDERECO, &DSCupom, "Endereco"},
        {IDC_DOC_CUPOM_TEXTO, &DSCupom, "TextoSuplementar"},
    };
    d.grades = {
        {IDC_DOC_CUPOM_ITENS,
         &DSItemCupom,
         {{"HoraInicioCupom", "Horário", 120},
          {"CodigoItem", "Código", 100},
          {"Quantidade", ""},
          {"ValorUnitario", "Valor Unitário"},
          {"ValorTotal", "Valor Total"},
          {"ValorAcrescimo", "Acréscimo"},
          {"ValorDesconto", "Desconto"},
          {"Cancelado", ""},
          {"AcresDescPosterior", "Acre/Desc Posterior"},
          {"ValorPosterior", "Valor Posterior"},
          {"SituacaoTributaria", "Situação Trib."}}},
        {IDC_DOC_CUPOM_PAGAMENTOS,
         &DSMeiosPgtoCupom,
         {{"Tipo", "", 50}, {"Descricao", "Descrição", 140}, {"TEF", "", 50}, {"valor", "Valor"}}},
    };
    d.esticados = {
        {IDC_DOC_CUPOM_ITENS, 0, 100, true},
        {IDC_DOC_CUPOM_PAGAMENTOS, 32, 100, true},
        {IDC_DOC_CUPOM_TEXTO, 0, 100, true},
    };
    return d;
}

void TFrameCupom::AjustaDados() { QueryMeiosPgtoCupom.SetDisplayValues("TEF", "sim;não"); }

void TFrameCupom::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    traz();
    QueryMeiosPgtoCupom.Close();
    TbItemCupomFiscal.Close();
    QueryCupom.Close();
    QueryCupom.Params(0).SetValue(coo);
    QueryCupom.Open();
    ImgCanceladoCupom.SetVisible(Cancelado(QueryCupom));
    QueryMeiosPgtoCupom.Params(0).SetValue(coo);
    TbItemCupomFiscal.Open();
    QueryMeiosPgtoCupom.Open();
}

void TFrameCupom::DSCupomDataChange() { MostraFechamento(QueryCupom, kRotulosCupom); }
