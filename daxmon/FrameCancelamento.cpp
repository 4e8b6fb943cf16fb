#include "FrameCancelamento.h"

TFrameCancelamento::TFrameCancelamento(TForm* form)
    : TFrameDetalhe(form), PageControlCancelamentos{form, IDC_DOC_PAGECONTROLCANCELAMENTOS} {}

TFrameDetalhe::TDescricao TFrameCancelamento::Descricao() {
    TDescricao d;
    d.consultas = {{&QueryCupomCancelamento, {"Select * from CF_BP_CanceladosAPosteriori where contCOO = @COO"}}};
    d.fontes = {{&DSCupomCancelamento, &QueryCupomCancelamento}};
    d.paginas = {{"Informações do Cancelamento", IDD_DOC_CANCELAMENTO}};
    d.ligacoes = {
        {IDC_DOC_CANC_CCF, &DSCupomCancelamento, "contCCF"},
        {IDC_DOC_CANC_CFC, &DSCupomCancelamento, "contCFC"},
        {IDC_DOC_CANC_COO, &DSCupomCancelamento, "contCOO"},
        {IDC_DOC_CANC_TOTAL, &DSCupomCancelamento, "TotalOperacao"},
        {IDC_DOC_CANC_DESCICMS, &DSCupomCancelamento, "DescICMSCanc"},
        {IDC_DOC_CANC_DESCISSQN, &DSCupomCancelamento, "DescISSQNCanc"},
        {IDC_DOC_CANC_CCD, &DSCupomCancelamento, "CDCsCancelados"},
    };
    return d;
}

void TFrameCancelamento::MostraDocumento(const TValue& coo, const std::function<void()>& traz) {
    QueryCupomCancelamento.Close();
    QueryCupomCancelamento.Params(0).SetValue(coo);
    QueryCupomCancelamento.Open();
    traz();
}
