#pragma once
// The database browser's pages of a fiscal-memory reading
// (PageMemoriaFiscal): its counters, then the lists that follow it (restarts,
// users, MFD prints, Z reductions, monthly and per-user summaries, basic
// software versions, MFD cards), each summary list beside the rates of its
// current row. FrameDetalhe.h says what a page set is.
#include "FrameDetalhe.h"

class TFrameMemoriaFiscal : public TFrameDetalhe {
public:
    explicit TFrameMemoriaFiscal(TForm* form);

    TQuery QueryMemoria, QueryAliquotas;
    TTable TbReinicioOperacao, TBMemContribuinte, TBImpressaoMFD, TbMemReducoes, TbResumoMensal, TBResumoUsuario,
        TbVersaoSB, TbCartoesMFD;
    TDataSource DSMemoria, DSReinicio, DSMemContribuinte, DSImpressaoMFD, DSMemReducoes, DSResumoMensal,
        DSResumoUsuario, DSVersaoSB, DSCartoesMFD, DSAliquotas;
    TPageControl PageMemoriaFiscal;

    // The rates of the current reduction or summary, by the page in front.
    void DSMemReducoesDataChange();

    TPageControl& Paginas() override { return PageMemoriaFiscal; }
    void MostraDocumento(const TValue& coo, const std::function<void()>& traz) override;

protected:
    TDescricao Descricao() override;
    void AjustaDados() override;
};
