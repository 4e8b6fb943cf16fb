#pragma once
// The database browser's page of a payment reversal (PageControlEstorno):
// its counter, amount and COO, and the payments it moved from and to.
// FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameEstorno : public TFrameDetalhe {
public:
    explicit TFrameEstorno(TForm* form);

    TQuery QueryEstorno;
    TDataSource DSEstorno;
    TPageControl PageControlEstorno;
    TLabel LbEstornoDe;
    TLabel LbEstornoPara;

    TPageControl& Paginas() override { return PageControlEstorno; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
};
