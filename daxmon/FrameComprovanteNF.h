#pragma once
// The database browser's pages of a non-fiscal voucher
// (PageControlComprovanteNF): "Geral" with the consumer and the cancelled
// stamp, "Itens", "Fechamento" with its computed closing and payments, "Texto
// Suplementar". FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameComprovanteNF : public TFrameDetalhe {
public:
    explicit TFrameComprovanteNF(TForm* form);

    TQuery QueryComprovanteNF, QueryComprovanteNFItens, QueryMeiosPgtoCNF;
    TDataSource DSComprovanteNF, DsComprovanteNFItens, DSMeiosPgtoCNF;
    TPageControl PageControlComprovanteNF;
    TControl ImgItemCanceladoCNF;

    TPageControl& Paginas() override { return PageControlComprovanteNF; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
    void AjustaDados() override;

private:
    // The voucher's closing labels from QueryComprovanteNF's row.
    void DSComprovanteNFDataChange();
};
