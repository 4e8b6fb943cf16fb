#pragma once
// What the console shows of the catalogue and reads back from its controls:
// the tree's item texts and which command an item stands for, the combo
// boxes' item texts and the value a field's combo text gives, and the text of
// the returned values. No window is needed for any of it.
#include <string>
#include <string_view>

#include "CommandJob.h"
#include "CommandTable.h"

// The tree's root item.
constexpr char kCommandTreeRoot[] = "Comandos";

// "GG - name", the group numbered from 1.
std::string GroupItemText(int group, const char* name);
// "GG.CC - name", both numbered from 1.
std::string CommandItemText(int group, int command, const char* name);
// The command (1-based group and command numbers) that a tree item shows, read
// from the item's text and its parent's; false for the root and for a group.
bool CommandOfTreeItem(std::string_view parentText, std::string_view itemText, int& group, int& command);

// An option or extension item: "VALOR - TEXTO", or the value alone without a text.
std::string OptionItemText(const char* value, const char* text);
// The value of a field's combo text: the text before the " - " of an option
// item (cut before the first "-", less the character before it); a text without
// "-", or one that begins with "-", is taken whole.
std::string_view ComboFieldValue(std::string_view text);

// The returned values as the console shows them, each with the command's
// label of that place (empty when the catalogue gives fewer labels).
std::string ReturnedValuesText(const CommandDef& command, const CommandJob& job);
