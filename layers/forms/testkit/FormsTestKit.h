#pragma once
// Test-side help for programs written with the form library.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct TDateTime;

namespace formstest {

// Handles the application's messages as its own loops do (shortcuts, dialog
// keys, queued calls) until `done` holds; false when the limit passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000);

// What a menu shows: one item's text ("" for a separator), and all of them in order.
std::string MenuText(HMENU menu, int position);
std::vector<std::string> MenuTexts(HMENU menu);

// Sets a date picker as the user does: the picker takes the date and time and
// tells its form, whose change event runs.
void SetPickerDate(HWND picker, const TDateTime& value);

}  // namespace formstest
