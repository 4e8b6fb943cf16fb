#pragma once
// Messages the form library posts to its own windows, and what it keeps on them.
#include <windows.h>

namespace forms_internal {

// To a form: free the form (TForm::Release).
constexpr UINT kReleaseMessage = WM_APP + 0x3F00;
// To a form: the edit whose id is wParam was left (its exit event runs after the focus moved).
constexpr UINT kExitMessage = WM_APP + 0x3F01;
// To the application's helper window: run the queued call in lParam.
constexpr UINT kQueueMessage = WM_APP + 0x3F02;

// Window properties. On a radio group's button: the group box it belongs to.
constexpr char kRadioGroupProperty[] = "FormsRadioGroup";
// On a canvas image's control: the bitmap it shows.
constexpr char kCanvasProperty[] = "FormsCanvas";

}  // namespace forms_internal
