#pragma once
// The rules of the Registros Tipo E window: what the kind of source chosen
// gives the DLLs, which source fields and file filters it shows, and what a
// result of QUORFI32.DLL means before the generation. No window here.
#include <string>

// The hint of the layout's version, in this window and the CAT 52 one.
extern const char kDicaVersaoAtoCotepe[];

// The filters of the source chooser.
extern const char kFiltroMF[];
extern const char kFiltroMFD[];
extern const char kFiltroMFDTDM[];
extern const char kFiltroMFDRFD[];

// The type token of a kind as the list shows it: its text split at blanks and
// "|", the third part ("1 - MFD" gives "MFD"); "" when there are fewer.
std::string TokenTipoArquivo(const std::string& item);
// The command character: the kind's first character ("1 - MFD" gives "1"); "" for none.
std::string ComandoTipoArquivo(const std::string& item);

// What the source fields become for the kind chosen (its index; -1 none).
struct TCamposOrigem {
    enum TLinha { Mantem, Mostra, Esconde };
    TLinha origem = Mantem;         // the source file's label, field and button
    TLinha mf = Mantem;             // the fiscal-memory file's (family 3)
    const char* rotulo = nullptr;   // the source's label; null: as it is
    const char* filtro = nullptr;   // the source chooser's filter; null: as it is
};
TCamposOrigem CamposOrigem(bool familia3, int indice);

// A file whose extension is ".tdm", in any case: it holds both memories, so no
// fiscal-memory file goes with it.
bool ArquivoTDM(const std::string& arquivo);

// What a result of QUORFI32.DLL means while the printer is read: go on (1,
// and -27, which lets the reading go on), or stop, with the message to show.
struct TVerificacaoRetorno {
    bool para = false;
    std::string mensagem;
};
TVerificacaoRetorno VerificacaoRetorno(int retorno);

// The file was generated but its EAD record could not be added (the result of the signing).
std::string TextoFalhaAssinaturaEAD(int retorno);
