#include "TiposDocumento.h"

const std::vector<TipoDocumento>& TiposDocumento() {
    static const std::vector<TipoDocumento> tipos = {
        {0, "Cupom Fiscal", "Cupom Fiscal", ConjuntoDetalhe::Cupom},
        {5, "Redução Z", "Redução Z", ConjuntoDetalhe::LeituraXZ},
        {6, "Leitura X", "Leitura X", ConjuntoDetalhe::LeituraXZ},
        {8, "Leitura da Memória Fiscal", "Leitura da Memória Fiscal", ConjuntoDetalhe::MemoriaFiscal},
        {14, "Cupom Fiscal Cancelamento", "Cupom Fiscal Cancelamento", ConjuntoDetalhe::Cancelamento},
        {74, "Estorno meio pagamento", "Estorno meio pagamento.", ConjuntoDetalhe::Estorno},
        {83, "Relatório Gerencial", "Relatório Gerencial", ConjuntoDetalhe::Gerencial},
        {179, "Comprovante Crédito/Débito", "Comprovante de Crédito ou Débito", ConjuntoDetalhe::Comprovante},
        {181, "Entrada em intervenção", "Entrada em intervenção técnica", ConjuntoDetalhe::LeituraXZ},
        {182, "Saída de intervenção", "Saída de intervenção técnica", ConjuntoDetalhe::LeituraXZ},
        {240, "Comprovante Não-Fiscal", "Comprovante Não-Fiscal", ConjuntoDetalhe::ComprovanteNF},
    };
    return tipos;
}

const TipoDocumento* TipoDoCodigo(long long codigo) {
    for (const TipoDocumento& tipo : TiposDocumento())
        if (tipo.codigo == codigo) return &tipo;
    return nullptr;
}
