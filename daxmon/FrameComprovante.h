#pragma once
// The database browser's pages of a credit or debit voucher
// (PageComprovante): its counters and consumer, the operation with its
// payment, and the card company's text. FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameComprovante : public TFrameDetalhe {
public:
    explicit TFrameComprovante(TForm* form);

    TQuery QueryComprovante;
    TDataSource DSComprovante;
    TPageControl PageComprovante;
    TLabel LbMeioDePagamento;

    TPageControl& Paginas() override { return PageComprovante; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
};
