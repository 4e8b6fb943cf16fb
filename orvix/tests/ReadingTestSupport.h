#pragma once
// What the reading dialogs' tests share: the text as a viewer shows it, and
// waiting, with the messages pumped, for what a run does.
#include <windows.h>

#include <string>

#include "ScriptedUi.h"

namespace orvixtest {

// What every reading says when there is no data folder to run in.
constexpr char kNoDataFolderText[] =
    "A pasta C:\\Tirel\\InterfaceTirel\\Datafiles\\Temp não está disponível ou não tem permissão de escrita.\n"
    "Por favor feche o ORVIX3, e execute-o novamente como administrador.";

// The text as the report viewer shows it: every line, the last one too, ends in CR LF.
inline std::string AsShown(const std::string& file) {
    std::string shown, line;
    for (char c : file) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            shown += line + "\r\n";
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) shown += line + "\r\n";
    return shown;
}

// Pumps this thread's messages until `done` holds; false after a generous limit.
using winui::test::PumpUntil;

}  // namespace orvixtest
