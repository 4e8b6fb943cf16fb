#include "FrameGerencial.h"

TFrameGerencial::TFrameGerencial(TForm* form) : TFrameDetalhe(form), PageGerencial{form, IDC_DOC_PAGEGERENCIAL} {}

TFrameDetalhe::TDescricao TFrameGerencial::Descricao() {
    TDescricao d;
    d.consultas = {
        {&QueryRelatGerencial,
         {"SELECT contGNF,contGRG,contCer,textoRelatorio, Documentos.contCOO",
          "FROM Documentos INNER JOIN RelatoriosGerenciais ON Documentos.contCOO = RelatoriosGerenciais.contCOO",
          "WHERE Documentos.contCOO = @MyParameter"}},
    };
    d.fontes = {{&DSRelatGerencial, &QueryRelatGerencial}};
    d.paginas = {{"Geral", IDD_DOC_GERENCIAL}};
    d.ligacoes = {
        {IDC_DOC_GER_GNF, &DSRelatGerencial, "contGNF"},
        {IDC_DOC_GER_GRG, &DSRelatGerencial, "contGRG"},
        {IDC_DOC_GER_CER, &DSRelatGerencial, "contCer"},
        {IDC_DOC_GER_TEXTO, &DSRelatGerencial, "textoRelatorio"},
    };
    d.esticados = {{IDC_DOC_GER_TEXTO, 0, 100, true}};
    return d;
}

void TFrameGerencial::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    QueryRelatGerencial.Close();
    QueryRelatGerencial.Params(0).SetValue(coo);
    QueryRelatGerencial.Open();
    traz();
}
