/*
 * Holds the reading dialog's list choices and their flag values. After a click, ApplyListRule
 * keeps a multi-select list consistent, and SelectedFlags reads the selected texts back into
 * flags. EnabledReadingControls decides which controls apply to the ticked outputs, and CheckRange
 * checks and cuts the typed range.
 */
#include "ReadingChoices.h"

#include <cstdlib>

const std::vector<ChoiceItem> kMemoryChoices = {
    {"Memória Fiscal", 1},
    {"Memória Fita-Detalhe (MFD)", 2},
    {"Todas as Memórias (CAT52)", 3},
    {"Todas as Memórias e Registros PAFECF", 11},
};

const std::vector<ChoiceItem> kDocumentChoices = {
    {"Nenhum", 0},
    {"Cupom Fiscal", 0x01},
    {"Redução Z", 0x02},
    {"Leitura da Memória Fiscal", 0x04},
    {"Leitura X", 0x08},
    {"Relatório Gerencial", 0x10},
    {"Comprovante de Crédito/Débito", 0x20},
    {"Comprovante Não Fiscal", 0x40},
    {"Comprovante Não Fiscal Cancelamento", 0x80},
    {"Todos os Documentos", 0xFFFF},
};

const std::vector<ChoiceItem> kSintegraChoices = {
    {"Nenhum", 0},          {"Tipo 60M", 0x01}, {"Tipo 60A", 0x02},         {"Tipo 60D", 0x04},
    {"Tipo 60I", 0x08},     {"Tipo 60R", 0x10}, {"Tipo 75", 0x20},          {"Tipo 10, 11 e 90", 0x40},
    {"Todos os Relatórios", 0x7F},
};

const std::vector<ChoiceItem> kSpedChoices = {
    {"Perfil A", 0x100},
    {"Perfil B", 0x200},
    {"Todos Registros", 0x400},
};

// An unknown text gives 0, the same value as "Nenhum".
int ChoiceValue(const std::vector<ChoiceItem>& choices, const std::string& text) {
    for (const ChoiceItem& item : choices)
        if (text == item.text) return item.value;
    return 0;
}

// selected must have at least one entry per item, and caret is the clicked row. A caret outside
// the list only reapplies the "Nenhum" rule.
std::vector<bool> ApplyListRule(const std::vector<std::string>& items, std::vector<bool> selected, int caret,
                                const std::string& allText) {
    const size_t count = items.size();
    if (caret >= 0 && static_cast<size_t>(caret) < count) {
        const std::string& clicked = items[static_cast<size_t>(caret)];
        for (size_t i = 0; i < count; ++i) {
            // Clicking the all item selects every row. Clicking any other row clears the all item,
            // so the all item and a hand-picked set do not stay selected together.
            if (clicked == allText)
                selected[i] = true;
            else if (items[i] == allText)
                selected[i] = false;
        }
        if (clicked == "Nenhum") selected.assign(count, false);
    }
    bool other = false;
    for (size_t i = 0; i < count; ++i)
        if (selected[i] && items[i] != "Nenhum") other = true;
    // "Nenhum" ends up selected exactly when nothing else is. Clicking the all item sets it true
    // above, and this pass clears it again.
    for (size_t i = 0; i < count; ++i)
        if (items[i] == "Nenhum") selected[i] = !other;
    return selected;
}

int SelectedFlags(const std::vector<ChoiceItem>& choices, const std::vector<std::string>& selectedTexts) {
    // The last choice is taken as the all item, so choices must not be empty.
    const std::string& allText = choices.back().text;
    int flags = 0;
    for (const std::string& text : selectedTexts) {
        // "Nenhum" or the all item anywhere in the list decides the result at once. Otherwise,
        // Tipo 60M and Tipo 60D give 0x01 | 0x04 = 0x05.
        if (text == "Nenhum") return 0;
        if (text == allText) return choices.back().value;
        flags |= ChoiceValue(choices, text);
    }
    return flags;
}

ReadingControls EnabledReadingControls(const ReadingOutputs& ticked, bool running) {
    ReadingControls controls{};
    controls.idle = !running;
    controls.start = !running && (ticked.mirror || ticked.cotepe || ticked.sintegra || ticked.sped);
    controls.documents = ticked.mirror;
    controls.memories = ticked.cotepe;
    controls.sintegraTypes = ticked.sintegra;
    controls.spedProfile = ticked.sped;
    // CRZ ranges are offered unless Sintegra or SPED is ticked. COO ranges are offered only when
    // none of COTEPE, Sintegra and SPED is ticked.
    controls.byCrz = !ticked.sintegra && !ticked.sped;
    controls.byCoo = !ticked.cotepe && !ticked.sintegra && !ticked.sped;
    return controls;
}

namespace {

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

const char* CheckRange(RangeType type, const std::string& start, const std::string& end, std::string* startOut,
                       std::string* endOut) {
    if (type == kRangeByDate) {
        const std::string first = TrimSpaces(start.substr(0, 8));
        const std::string last = TrimSpaces(end.substr(0, 8));
        // Eight digits each, not all zero; they are not checked as calendar dates.
        const bool valid = first.size() == 8 && last.size() == 8 && AllDigits(first) && AllDigits(last) &&
                           std::atol(first.c_str()) != 0 && std::atol(last.c_str()) != 0;
        // "00000000" fails because atol gives 0, and "1234567" fails on its length.
        if (!valid) return "Intervalo de Leitura por data incorreto!";
        *startOut = first;
        *endOut = last;
        return nullptr;
    }
    const std::string first = TrimSpaces(start.substr(0, 6));
    const std::string last = TrimSpaces(end.substr(0, 6));
    // atol reads leading digits only, so "12ab" is 12 and "ab" is 0, which fails. The range 10 to
    // 20 passes and 20 to 10 does not. On success, the outputs get the cut texts, not the numbers.
    const long from = std::atol(first.c_str());
    const long to = std::atol(last.c_str());
    if (from == 0 || to == 0 || from > to)
        return type == kRangeByCrz ? "Intervalo de Leitura por CRZ Incorreto!" : "Intervalo de Leitura Incorreto!";
    *startOut = first;
    *endOut = last;
    return nullptr;
}
