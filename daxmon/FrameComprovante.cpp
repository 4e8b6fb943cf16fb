#include "FrameComprovante.h"

TFrameComprovante::TFrameComprovante(TForm* form)
    : TFrameDetalhe(form),
      PageComprovante{form, IDC_DOC_PAGECOMPROVANTE},
      LbMeioDePagamento{form, IDC_DOC_LBMEIODEPAGAMENTO} {}

TFrameDetalhe::TDescricao TFrameComprovante::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryComprovante,
         {"SELECT  Documentos.contCOO,contGNF,contCDC,CNPJ_CPFConsumidor,Nome,Endereco,MeiosPgto.Descricao, "
          "NumeroParcelas, ValorCompra, ValorPgto, contCOOVinculado, TextoAdministradora",
          "FROM ((Documentos INNER JOIN DebitoCredito ON Documentos.contCOO = DebitoCredito.contCOO)",
          "INNER JOIN MeiosPgto ON MeiosPgto.IDRegMeioPgto = DebitoCredito.FormaPgto)",
          "WHERE Documentos.contCOO = @MyParameter"}},
    };
    d.fontes = {{&DSComprovante, &QueryComprovante}};
    d.paginas = {{"Geral", IDD_DOC_CDC_GERAL},
                 {"Dados da Operação", IDD_DOC_CDC_OPERACAO},
                 {"Texto Suplementar", IDD_DOC_CDC_TEXTO}};
    d.ligacoes = {
        {IDC_DOC_CDC_GNF, &DSComprovante, "contGNF"},
        {IDC_DOC_CDC_CDC, &DSComprovante, "contCDC"},
        {IDC_DOC_CDC_NOME, &DSComprovante, "Nome"},
        {IDC_DOC_CDC_CNPJ, &DSComprovante, "CNPJ_CPFConsumidor"},
        {IDC_DOC_CDC_ENDERECO, &DSComprovante, "Endereco"},
        {IDC_DOC_CDC_VINCULADO, &DSComprovante, "contCOOVinculado"},
        {IDC_DOC_CDC_VALORCOMPRA, &DSComprovante, "ValorCompra"},
        {IDC_DOC_CDC_VALORPGTO, &DSComprovante, "ValorPgto"},
        {IDC_DOC_CDC_PARCELAS, &DSComprovante, "NumeroParcelas"},
        {IDC_DOC_CDC_TEXTO, &DSComprovante, "TextoAdministradora"},
    };
    d.esticados = {{IDC_DOC_CDC_TEXTO, 0, 100, true}};
    return d;
}

void TFrameComprovante::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    QueryComprovante.Close();
    QueryComprovante.Params(0).SetValue(coo);
    QueryComprovante.Open();
    LbMeioDePagamento.SetText(SemBrancos(TextoDe(QueryComprovante, "Descricao")));
    traz();
}
