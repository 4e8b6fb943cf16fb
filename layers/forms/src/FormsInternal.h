#pragma once
// Messages the form library posts to its own windows.
#include <windows.h>

namespace forms_internal {

// To a form: free the form (TForm::Release).
constexpr UINT kReleaseMessage = WM_APP + 0x3F00;
// To a form: the edit whose id is wParam was left (its exit event runs after the focus moved).
constexpr UINT kExitMessage = WM_APP + 0x3F01;
// To the application's helper window: run the queued call in lParam.
constexpr UINT kQueueMessage = WM_APP + 0x3F02;

}  // namespace forms_internal
