#pragma once
// The database browser's page of a management report (PageGerencial): its
// counters and its text. FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameGerencial : public TFrameDetalhe {
public:
    explicit TFrameGerencial(TForm* form);

    TQuery QueryRelatGerencial;
    TDataSource DSRelatGerencial;
    TPageControl PageGerencial;

    TPageControl& Paginas() override { return PageGerencial; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
};
