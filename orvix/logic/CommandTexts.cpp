/*
 * Builds the console's tree and combo item texts from catalogue numbers and names, and reads
 * numbers and values back out of those texts by fixed positions. CommandOfTreeItem depends on the
 * layouts that GroupItemText and CommandItemText write, so those three must change together.
 */
#include "CommandTexts.h"

#include <cstdio>

namespace {

// "GG." or "GG.CC": the digits at `at` of an item's text, as a number; 0 when they are not two digits.
int TwoDigits(std::string_view text, size_t at) {
    // This also keeps the reads below in bounds: a text shorter than at + 2 gives 0 instead of
    // being read past its end.
    if (text.size() < at + 2) return 0;
    const char high = text[at], low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return 0;
    return (high - '0') * 10 + (low - '0');
}

}  // namespace

std::string GroupItemText(int group, const char* name) {
    char number[16];
    // %02d pads one digit to two, so group 3 gives "03 - ". Group 100 gives three digits, which
    // puts a '.' at position 3 of its command items.
    std::snprintf(number, sizeof(number), "%02d - ", group);
    return number + std::string(name);
}

std::string CommandItemText(int group, int command, const char* name) {
    char number[24];
    std::snprintf(number, sizeof(number), "%02d.%02d - ", group, command);
    return number + std::string(name);
}

bool CommandOfTreeItem(std::string_view parentText, std::string_view itemText, int& group, int& command) {
    if (parentText.empty() || parentText == kCommandTreeRoot) return false;
    group = TwoDigits(parentText, 0);
    // For parent "03 - name" and item "03.07 - name", group is 3 and command is 7. The command
    // digits sit at positions 3 and 4, after "GG.".
    command = TwoDigits(itemText, 3);
    return true;
}

std::string OptionItemText(const char* value, const char* text) {
    if (!text[0]) return value;
    return std::string(value) + " - " + text;
}

std::string_view ComboFieldValue(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0) return text;
    // In "12 - Texto" the dash is at 3, so the value is "12". In "A-B" the dash is at 1, so the
    // value is empty.
    return text.substr(0, dash - 1);
}

std::string ReturnedValuesText(const CommandDef& command, const CommandJob& job) {
    std::string text = "Dados Retornados:          \r\n\r\n";
    // Both limits apply: no more values than the job counts or than its slots hold. A label is
    // used only where the catalogue gives one.
    for (int i = 0; i < job.nReturned && i < kReturnedValueSlots; ++i) {
        const std::string_view label =
            i < command.nRetornos && i < kMaxCommandReturns ? command.aszRetornos[i] : std::string_view();
        text.append(label).append(" : ").append(job.aszReturned[i]).append("\r\n");
    }
    return text + "\r\n";
}
