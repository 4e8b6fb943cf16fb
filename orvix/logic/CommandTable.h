#pragma once
// The console's commands as the catalogue "comandos.xml" describes them: the
// groups in file order, each with its commands, their extensions, parameter
// fields and returned-value labels. Fixed slots; a slot whose name is empty is
// unused. Every text is terminated within its width; longer texts are cut.
#include <cstddef>

constexpr int kMaxCommandGroups = 20;
constexpr int kMaxGroupCommands = 30;
constexpr int kMaxCommandExtensions = 12;
constexpr int kMaxCommandFields = 16;
constexpr int kMaxFieldOptions = 16;
constexpr int kMaxCommandReturns = 100;

constexpr size_t kCatalogueNameSize = 100;  // names, labels, option texts, defaults
constexpr size_t kFieldLabelSize = 103;
constexpr size_t kCommandNumberSize = 5;
constexpr size_t kExtensionValueSize = 5;
constexpr size_t kOptionValueSize = 7;

struct ComboOption {
    char szValor[kOptionValueSize];
    char szTexto[kCatalogueNameSize];
};

struct CommandField {
    unsigned char bCombo;  // 1: a drop-down list of options; 0: an edit box
    char szDescricao[kFieldLabelSize];
    ComboOption aOpcoes[kMaxFieldOptions];
    int nOpcoes;
    char szDefault[kCatalogueNameSize];  // edit boxes only
};

struct CommandExtension {
    char szValor[kExtensionValueSize];
    char szDescricao[kCatalogueNameSize];
};

struct CommandDef {
    unsigned char bAvancado;  // listed only in the advanced mode
    int nCampos;
    int nRetornos;
    int nExtensoes;
    char szNumero[kCommandNumberSize];
    char szNome[kCatalogueNameSize];
    CommandExtension aExtensoes[kMaxCommandExtensions];
    CommandField aCampos[kMaxCommandFields];
    char aszRetornos[kMaxCommandReturns][kCatalogueNameSize];
};

struct CommandGroup {
    char szNome[kCatalogueNameSize];
    CommandDef aComandos[kMaxGroupCommands];
};

// About 25 MB: kept on the heap, by the console that reads it.
struct CommandTable {
    CommandGroup aGrupos[kMaxCommandGroups];
};
