#include "CommandCatalogue.h"

#include <cstring>
#include <memory>
#include <string>

#include "BoundedText.h"

namespace {

// The current child's text into a field of the table.
template <size_t N>
void CopyChild(const CMarkup& xml, char (&target)[N]) {
    CopyText(target, xml.GetChildData());
}

// Whether the current child's text, as the table would keep it, is that text.
template <size_t N>
bool ChildIs(const CMarkup& xml, const char (&kept)[N]) {
    char text[N];
    CopyText(text, xml.GetChildData());
    return std::strcmp(text, kept) == 0;
}

struct CommandHead {
    bool named = false;
    bool numbered = false;
};

// Inside a COMANDO: AVANCADO, NOME and NUMERO.
CommandHead ReadCommandHead(CMarkup& xml, CommandDef& command) {
    CommandHead head;
    command.bAvancado = xml.FindChildElem("AVANCADO") ? 1 : 0;
    if ((head.named = xml.FindChildElem("NOME"))) CopyChild(xml, command.szNome);
    if ((head.numbered = xml.FindChildElem("NUMERO"))) CopyChild(xml, command.szNumero);
    return head;
}

void ReadOptions(CMarkup& xml, CommandField& field) {
    int k = 0;
    for (; xml.FindChildElem("VALOR"); ++k) {
        if (k >= kMaxFieldOptions) continue;
        CopyChild(xml, field.aOpcoes[k].szValor);
        // An option's text comes before the next option's value, or it has none.
        if (xml.FindChildElem("TEXTO", "VALOR")) CopyChild(xml, field.aOpcoes[k].szTexto);
    }
    field.nOpcoes = k < kMaxFieldOptions ? k : kMaxFieldOptions;
}

// Inside a COMANDO after its NUMERO: extensions, fields and returned-value labels.
// With `defaults`, each edit field's DEFAULT first gets the text of the same field
// there. False when such a text could not be written.
bool ReadCommandBody(CMarkup& xml, CommandDef& command, const CommandDef* defaults) {
    int e = 0;
    for (; xml.FindChildElem("EXTENSAO"); ++e) {
        if (e >= kMaxCommandExtensions) continue;
        xml.IntoElem();
        if (xml.FindChildElem("VALOR")) CopyChild(xml, command.aExtensoes[e].szValor);
        if (xml.FindChildElem("DESCRICAO")) CopyChild(xml, command.aExtensoes[e].szDescricao);
        xml.OutOfElem();
    }
    command.nExtensoes = e < kMaxCommandExtensions ? e : kMaxCommandExtensions;

    bool written = true;
    int f = 0;
    while (xml.FindChildElem("CAMPO")) {
        xml.IntoElem();
        // Only a field with a type and then a label takes a number.
        if (xml.FindChildElem("TIPO")) {
            const bool combo = xml.GetChildData() == "COMBO";
            if (xml.FindChildElem("DESCRICAO")) {
                if (f < kMaxCommandFields) {
                    CommandField& field = command.aCampos[f];
                    field.bCombo = combo ? 1 : 0;
                    CopyChild(xml, field.szDescricao);
                    if (combo) {
                        ReadOptions(xml, field);
                    } else if (xml.FindChildElem("DEFAULT")) {
                        const CommandField* source = defaults ? &defaults->aCampos[f] : nullptr;
                        if (source && !source->bCombo && !xml.SetChildData(source->szDefault)) written = false;
                        CopyChild(xml, field.szDefault);
                    }
                }
                ++f;
            }
        }
        xml.OutOfElem();
    }
    command.nCampos = f < kMaxCommandFields ? f : kMaxCommandFields;

    int r = 0;
    while (xml.FindChildElem("RETORNO")) {
        xml.IntoElem();
        if (xml.FindChildElem("DESCRICAO")) {
            if (r < kMaxCommandReturns) CopyChild(xml, command.aszRetornos[r]);
            ++r;
        }
        xml.OutOfElem();
    }
    command.nRetornos = r < kMaxCommandReturns ? r : kMaxCommandReturns;
    return written;
}

}  // namespace

void ReadCommandCatalogue(CMarkup& xml, CommandTable& table) {
    if (!xml.FindElem("COMANDOS")) return;
    xml.IntoElem();
    // A group or command without a name still takes its slot.
    for (int g = 0; g < kMaxCommandGroups && xml.FindElem("GRUPO"); ++g) {
        CommandGroup& group = table.aGrupos[g];
        if (xml.FindChildElem("NOME")) CopyChild(xml, group.szNome);
        for (int c = 0; c < kMaxGroupCommands && xml.FindChildElem("COMANDO"); ++c) {
            CommandDef& command = group.aComandos[c];
            xml.IntoElem();
            if (ReadCommandHead(xml, command).numbered) ReadCommandBody(xml, command, nullptr);
            xml.OutOfElem();
        }
    }
}

bool WriteCommandDefaults(CMarkup& xml, int group, int command, const CommandTable& table) {
    if (group < 0 || group >= kMaxCommandGroups || command < 0 || command >= kMaxGroupCommands) return false;
    const CommandGroup& wantedGroup = table.aGrupos[group];
    const CommandDef& wanted = wantedGroup.aComandos[command];
    if (!xml.FindElem("COMANDOS")) return false;
    xml.IntoElem();
    const auto found = std::make_unique<CommandDef>();
    while (xml.FindElem("GRUPO")) {
        if (!xml.FindChildElem("NOME") || !ChildIs(xml, wantedGroup.szNome)) continue;
        while (xml.FindChildElem("COMANDO")) {
            xml.IntoElem();
            *found = CommandDef{};
            const CommandHead head = ReadCommandHead(xml, *found);
            if (head.named && head.numbered && std::strcmp(found->szNome, wanted.szNome) == 0 &&
                std::strcmp(found->szNumero, wanted.szNumero) == 0)
                return ReadCommandBody(xml, *found, &wanted);
            xml.OutOfElem();
        }
    }
    return false;
}
