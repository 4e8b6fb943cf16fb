#pragma once
// The printer models the main menu offers, the family each belongs to, and
// what the menu shows and the printer DLL speaks for it. No window here.
#include <string>

// A model as the menu offers it: its action's name, its caption, and the
// number stored for it in the registry ("ModeloImpressora").
struct TModeloImpressora {
    const char* acao;
    const char* titulo;
    int tag;
};

// The ten models, in the order of the "Modelo Impressora" submenu.
constexpr int kModelosImpressora = 10;
extern const TModeloImpressora kModelos[kModelosImpressora];

// The DLL family of a model, decided by its action's name: 1, 2 or 3.
int FamiliaDoModelo(const std::string& acao);

// The menu items that depend on the model: shown (true) or hidden.
struct TMenuDoModelo {
    bool sped;
    bool cat52;
    bool xmlCfe;
    bool validaAssinatura;
    bool validaEAD;
    bool decodificarBMP;
    bool leituraScanner;
    bool impressaoFitaDetalhe;
};

// The items for a model: SPED follows the model's name (hidden for the family-1
// names), the others its family; the CF-e XMLs are offered on family 3 except
// for the first model of that family.
TMenuDoModelo MenuDoModelo(int familia, const std::string& acao);

// "ProtocoloUnico" of "quorfi32.ini" for a family: "1" for family 3, else "0".
std::string ProtocoloUnico(int familia);
