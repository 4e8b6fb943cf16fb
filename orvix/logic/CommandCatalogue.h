#pragma once
// The catalogue's document walked into the command table, and the defaults of
// one command written back into the document. Both walk a command with the same
// steps, so a default goes back into the very element it was read from.
//
// Every lookup searches forward from the element found last at its level: within
// a command the children count only in the order AVANCADO, NOME, NUMERO, all
// EXTENSAO, all CAMPO, all RETORNO; within a field TIPO, DESCRICAO, then its
// options (each VALOR with the TEXTO that follows it before the next VALOR) or
// its DEFAULT. Elements of other names are skipped; elements beyond the table's
// limits are walked over but not kept.
#include <markup/Markup.h>

#include "CommandTable.h"

// Fills the (zero-filled) table from a document just given to the markup.
void ReadCommandCatalogue(CMarkup& xml, CommandTable& table);

// Writes the edit fields' defaults of table command (group, command), both
// 0-based, into the first command of the document with that group name, command
// name and number. False when no command matches or a default could not be
// written in place; the document may then hold some of the defaults.
bool WriteCommandDefaults(CMarkup& xml, int group, int command, const CommandTable& table);
