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

enum RangeType { kRangeByDate = 0, kRangeByCrz = 1, kRangeByCoo = 2, kRangeEverything = 3 };

// Checks a range as typed; on success fills the texts passed to the DLL and
// returns nullptr, else returns the message to show.
const char* CheckRange(RangeType type, const std::string& start, const std::string& end, std::string* startOut,
                       std::string* endOut);
