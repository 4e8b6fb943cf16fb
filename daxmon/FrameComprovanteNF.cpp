#include "FrameComprovanteNF.h"

namespace {

const int kRotulosCNF[] = {IDC_DOC_LBCNFSUBTOTAL, IDC_DOC_LBCNFACRESCIMO, IDC_DOC_LBCNFDESCONTO, IDC_DOC_LBCNFTOTAL,
                           IDC_DOC_LBCNFTROCO};

}  // namespace

TFrameComprovanteNF::TFrameComprovanteNF(TForm* form)
    : TFrameDetalhe(form),
      PageControlComprovanteNF{form, IDC_DOC_PAGECONTROLCOMPROVANTENF},
      ImgItemCanceladoCNF{form, IDC_DOC_IMGITEMCANCELADOCNF} {}

TFrameDetalhe::TDescricao TFrameComprovanteNF::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryComprovanteNF, {"select * from ComprovantesNF where contCOO = @COO"}},
        {&QueryMeiosPgtoCNF,
         {"SELECT MeiosPgto.Tipo, MeiosPgto.Descricao, MeiosPgto.TEF, PgtosPorDocumento.valor",
          "FROM (ComprovantesNF INNER JOIN PgtosPorDocumento ON ComprovantesNF.contCOO = PgtosPorDocumento.contCOODoc) "
          "INNER JOIN MeiosPgto ON MeiosPgto.IdRegMeioPgto = PgtosPorDocumento.IdTipo",
          "WHERE ComprovantesNF.contCOO = @MyParameter", "ORDER BY MeiosPgto.Tipo"}},
        {&QueryComprovanteNFItens,
         {"SELECT Descricao, contCon,Tipo,valor FROM ((ComprovantesNF inner join OperNFPorDocumento on "
          "OperNFPorDocumento.contCOODoc = ComprovantesNF.contCOO)",
          "inner join OperacoesNF on OperacoesNF.IdRegOperacaoNF = OperNFPorDocumento.Idtipo)", "where",
          " ComprovantesNF.contCOO = @MyParam"}},
    };
    d.fontes = {{&DSComprovanteNF, &QueryComprovanteNF},
                {&DsComprovanteNFItens, &QueryComprovanteNFItens},
                {&DSMeiosPgtoCNF, &QueryMeiosPgtoCNF}};
    d.paginas = {{"Geral", IDD_DOC_CNF_GERAL},
                 {"Itens", IDD_DOC_CNF_ITENS},
                 {"Fechamento", IDD_DOC_CNF_FECHAMENTO},
                 {"Texto Suplementar", IDD_DOC_CNF_TEXTO}};
    d.ligacoes = {
        {IDC_DOC_CNF_GNF, &DSComprovanteNF, "contGNF"},
        {IDC_DOC_CNF_CNPJ, &DSComprovanteNF, "CNPJ_CPFConsumidor"},
        {IDC_DOC_CNF_NOME, &DSComprovanteNF, "Nome"},
        {IDC_DOC_CNF_ENDERECO, &DSComprovanteNF, "Endereco"},
        {IDC_DOC_CNF_TEXTO, &DSComprovanteNF, "TextoSuplementar"},
    };
    d.grades = {
        {IDC_DOC_CNF_ITENS,
         &DsComprovanteNFItens,
         {{"Tipo", "Item", 50}, {"Descricao", "Operação Não Fiscal", 180}, {"contCon", "CON", 60}, {"valor", "Valor"}}},
        {IDC_DOC_CNF_PAGAMENTOS, &DSMeiosPgtoCNF, {}},
    };
    d.esticados = {
        {IDC_DOC_CNF_ITENS, 0, 100, true},
        {IDC_DOC_CNF_PAGAMENTOS, 32, 100, true},
        {IDC_DOC_CNF_TEXTO, 0, 100, true},
    };
    return d;
}

void TFrameComprovanteNF::AjustaDados() {
    QueryMeiosPgtoCNF.SetDisplayValues("TEF", "sim;não");
    DSComprovanteNF.OnDataChange = [this] { DSComprovanteNFDataChange(); };
}

void TFrameComprovanteNF::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    for (TQuery* consulta : {&QueryComprovanteNF, &QueryComprovanteNFItens, &QueryMeiosPgtoCNF}) {
        consulta->Close();
        consulta->Params(0).SetValue(coo);
    }
    for (TQuery* consulta : {&QueryComprovanteNF, &QueryComprovanteNFItens, &QueryMeiosPgtoCNF})
        consulta->Open();
    ImgItemCanceladoCNF.SetVisible(Cancelado(QueryComprovanteNF));
    traz();
}

void TFrameComprovanteNF::DSComprovanteNFDataChange() { MostraFechamento(QueryComprovanteNF, kRotulosCNF); }
