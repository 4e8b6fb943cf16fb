#pragma once
// The database browser's pages of a fiscal receipt (PageCupom): "Geral" with
// the consumer and the cancelled stamp, "Itens", "Fechamento" with its
// computed closing and payments, "Texto Suplementar". FrameDetalhe.h says
// what a page set is.
#include "FrameDetalhe.h"

class TFrameCupom : public TFrameDetalhe {
public:
    explicit TFrameCupom(TForm* form);

    TQuery QueryCupom, QueryMeiosPgtoCupom;
    TTable TbItemCupomFiscal;
    TDataSource DSCupom, DSItemCupom, DSMeiosPgtoCupom;
    TPageControl PageCupom;
    TControl ImgCanceladoCupom;

    // The receipt's closing labels from QueryCupom's row.
    void DSCupomDataChange();

    TPageControl& Paginas() override { return PageCupom; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
    void AjustaDados() override;
};
