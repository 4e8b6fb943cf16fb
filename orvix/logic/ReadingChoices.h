#pragma once
// What the advanced reading dialog's lists and boxes mean, and its checks,
// apart from any window so that they can be tested on their own.
#include <string>
#include <vector>

#include "TextTrim.h"

struct ChoiceItem {
    const char* text;
    int value;
};

// The items of each control with the value each gives; the first of each list
// is "Nenhum" and its last is the "all" item.
extern const std::vector<ChoiceItem> kMemoryChoices;    // combo 1146
extern const std::vector<ChoiceItem> kDocumentChoices;  // list 1161
extern const std::vector<ChoiceItem> kSintegraChoices;  // list 1170
extern const std::vector<ChoiceItem> kSpedChoices;      // combo 1148

// The value of an item's text; 0 for a text the control does not hold.
int ChoiceValue(const std::vector<ChoiceItem>& choices, const std::string& text);

// The selection of a "Nenhum"/all list after the user clicked `caret`:
// all selects everything, any other click drops all, "Nenhum" clears the rest,
// and "Nenhum" is selected exactly when nothing else is.
std::vector<bool> ApplyListRule(const std::vector<std::string>& items, std::vector<bool> selected, int caret,
                                const std::string& allText);

// The flags of the selected items, read in list order: "Nenhum" gives 0 and
// the all item its value, each at once; other items add up.
int SelectedFlags(const std::vector<ChoiceItem>& choices, const std::vector<std::string>& selectedTexts);

// The four outputs of the dialog, as ticked.
struct ReadingOutputs {
    bool mirror;    // 1169 "Gerar Espelho dos documentos"
    bool cotepe;    // 1136 "Ato COTEPE 17/04 e Registros PAF-ECF"
    bool sintegra;  // 1168 "Relatório Sintegra"
    bool sped;      // 1029 "SPED-Fiscal"
};

// Which of the dialog's controls are enabled.
struct ReadingControls {
    bool start;          // 1132 "Iniciar &Leitura"
    bool documents;      // list 1161
    bool memories;       // combo 1146
    bool sintegraTypes;  // list 1170
    bool spedProfile;    // combo 1148
    bool byCrz;          // radio 1126
    bool byCoo;          // radio 1127
    bool idle;           // the range edits, "Leitura por arquivo", the four output boxes and the viewer buttons
};

// The enabled controls for the ticked outputs, while a reading runs or not.
// Each output enables its own list or combo; the Ato COTEPE file cannot be
// read by COO, the Sintegra and SPED files only by date. A running reading
// holds the start, the edits, the boxes and the viewers; the radios, lists and
// combos stay as the outputs leave them.
ReadingControls EnabledReadingControls(const ReadingOutputs& ticked, bool running);

enum RangeType { kRangeByDate = 0, kRangeByCrz = 1, kRangeByCoo = 2, kRangeEverything = 3 };

// Checks a range as typed; on success fills the texts passed to the DLL and
// returns nullptr, else returns the message to show.
const char* CheckRange(RangeType type, const std::string& start, const std::string& end, std::string* startOut,
                       std::string* endOut);
