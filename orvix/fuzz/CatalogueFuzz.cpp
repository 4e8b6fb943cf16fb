// libFuzzer target: the console's command catalogue, a file a user can edit,
// walked into the command table, and a command's defaults written back. Every
// text must end within its slot and every count stay within the table; writing
// back keeps a well-formed catalogue well-formed and its table as it was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <markup/Markup.h>

#include "CommandCatalogue.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;
using fuzzcheck::Terminated;

namespace {

// How many groups, and commands in each, the walk reaches: only those slots are
// written (the table's other 25 MB stay zero and are not read here).
std::vector<int> Reached(const std::string& doc) {
    std::vector<int> commands;
    CMarkup xml;
    xml.SetDoc(doc);
    if (!xml.FindElem("COMANDOS")) return commands;
    xml.IntoElem();
    while (static_cast<int>(commands.size()) < kMaxCommandGroups && xml.FindElem("GRUPO")) {
        int count = 0;
        while (count < kMaxGroupCommands && xml.FindChildElem("COMANDO")) ++count;
        commands.push_back(count);
    }
    return commands;
}

void CheckTable(const CommandTable& table, const std::vector<int>& reached) {
    for (size_t g = 0; g < reached.size(); ++g) {
        const CommandGroup& group = table.aGrupos[g];
        Terminated(group.szNome);
        for (int c = 0; c < reached[g]; ++c) {
            const CommandDef& command = group.aComandos[c];
            Terminated(command.szNumero);
            Terminated(command.szNome);
            Check(command.nExtensoes >= 0 && command.nExtensoes <= kMaxCommandExtensions);
            Check(command.nCampos >= 0 && command.nCampos <= kMaxCommandFields);
            Check(command.nRetornos >= 0 && command.nRetornos <= kMaxCommandReturns);
            for (const CommandExtension& extension : command.aExtensoes) {
                Terminated(extension.szValor);
                Terminated(extension.szDescricao);
            }
            for (const CommandField& field : command.aCampos) {
                Terminated(field.szDescricao);
                Terminated(field.szDefault);
                Check(field.nOpcoes >= 0 && field.nOpcoes <= kMaxFieldOptions);
                for (const ComboOption& option : field.aOpcoes) {
                    Terminated(option.szValor);
                    Terminated(option.szTexto);
                }
            }
            for (const auto& label : command.aszRetornos) Terminated(label);
        }
    }
}

// About 25 MB each, allocated once. The console hands the walk a zero-filled
// table; zeroing only the slots the walk reaches keeps a run fast (the others
// are never written, so they stay zero).
CommandTable& ZeroedTable(int which, const std::vector<int>& reached) {
    static CommandTable* const tables[2] = {new CommandTable(), new CommandTable()};
    CommandTable& table = *tables[which];
    for (size_t g = 0; g < reached.size(); ++g) {
        std::memset(table.aGrupos[g].szNome, 0, sizeof(table.aGrupos[g].szNome));
        std::memset(table.aGrupos[g].aComandos, 0, reached[g] * sizeof(CommandDef));
    }
    return table;
}

bool SameSlots(const CommandTable& a, const CommandTable& b, const std::vector<int>& reached) {
    for (size_t g = 0; g < reached.size(); ++g)
        if (std::strcmp(a.aGrupos[g].szNome, b.aGrupos[g].szNome) != 0 ||
            std::memcmp(a.aGrupos[g].aComandos, b.aGrupos[g].aComandos, reached[g] * sizeof(CommandDef)) != 0)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    const std::vector<int> reached = Reached(doc);
    CMarkup xml;
    const bool wellFormed = xml.SetDoc(doc);
    CommandTable& table = ZeroedTable(0, reached);
    ReadCommandCatalogue(xml, table);
    CheckTable(table, reached);

    if (reached.empty() || reached[0] == 0 || !table.aGrupos[0].aComandos[0].szNumero[0]) return 0;
    CMarkup edit;
    edit.SetDoc(doc);
    if (!WriteCommandDefaults(edit, 0, 0, table) || !wellFormed) return 0;
    CMarkup again;
    Check(again.SetDoc(edit.GetDoc()));
    CommandTable& reread = ZeroedTable(1, Reached(edit.GetDoc()));
    ReadCommandCatalogue(again, reread);
    Check(Reached(edit.GetDoc()) == reached && SameSlots(reread, table, reached));
    return 0;
}
