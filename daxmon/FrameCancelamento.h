#pragma once
// The database browser's page of a fiscal receipt cancelled afterwards
// (PageControlCancelamentos): the cancellation's counters and amounts.
// FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameCancelamento : public TFrameDetalhe {
public:
    explicit TFrameCancelamento(TForm* form);

    TQuery QueryCupomCancelamento;
    TDataSource DSCupomCancelamento;
    TPageControl PageControlCancelamentos;

    TPageControl& Paginas() override { return PageControlCancelamentos; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
};
