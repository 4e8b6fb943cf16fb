#pragma once
// The database browser's pages of a reading X, a reduction Z and the
// technical intervention's entry and exit (PageLeituraXZ): counters, totals,
// the untaxed and non-fiscal totals with their computed sum, the management
// reports, the payments and the computed elapsed times. FrameDetalhe.h says
// what a page set is.
#include "FrameDetalhe.h"

class TFrameLeituraXZ : public TFrameDetalhe {
public:
    explicit TFrameLeituraXZ(TForm* form);

    TQuery QueryLeituras, QueryTotNaoFiscais, QueryGerenciais, QueryMeiosPgto;
    TDataSource DSLeituras, DSTotNaoFiscais, DSGerenciais, DSMeiosPgto;
    TPageControl PageLeituraXZ;
    TLabel LbNaoFiscalTotal;
    TLabel LbTempoEmitindo;
    TLabel LbTempoOperacional;

    TPageControl& Paginas() override { return PageLeituraXZ; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
    void AjustaDados() override;

private:
    // The sum of the non-fiscal totals' values.
    void QueryTotNaoFiscaisAfterOpen();
    // The two elapsed times of the reading's row, as days and a clock.
    void MostraDuracoes();
};
