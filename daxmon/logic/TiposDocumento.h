#pragma once
// The kinds of document the database browser knows (the column TipoDocumento
// of the table Documentos): their names in the filter list and the grid, the
// header shown above their details, and the page set the details are in. No
// window here.
#include <vector>

// The page sets of the details, in the order the window stacks them.
enum class ConjuntoDetalhe {
    Cupom,
    LeituraXZ,
    MemoriaFiscal,
    Cancelamento,
    Estorno,
    Gerencial,
    Comprovante,
    ComprovanteNF,
};
constexpr int kConjuntosDetalhe = 8;

struct TipoDocumento {
    int codigo;
    const char* nomeLista;
    const char* nomeDetalhe;
    ConjuntoDetalhe conjunto;
};

// The eleven kinds, by code.
const std::vector<TipoDocumento>& TiposDocumento();
// The kind of a code; null for a code it does not know.
const TipoDocumento* TipoDoCodigo(long long codigo);
