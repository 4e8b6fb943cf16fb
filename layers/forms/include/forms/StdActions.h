#pragma once
// The library's standard actions: each call gives an action its usual
// behaviour; the caption and shortcut stay the program's.
class TAction;
class TFindDialog;
class TForm;
class TPrinterSetupDialog;

namespace StdActions {

// Copies the selection of the control that has the focus.
void EditCopy(TAction& action);
// Selects the whole text of the control that has the focus.
void EditSelectAll(TAction& action);
// Closes the main form, which ends the program.
void FileExit(TAction& action);
void FilePrintSetup(TAction& action, TPrinterSetupDialog& dialog);
// Opens the find dialog.
void SearchFind(TAction& action, TFindDialog& dialog);
// Finds the last text again; with no text yet, opens the find dialog.
void SearchFindNext(TAction& action, TFindDialog& dialog);
// Window arrangement of an MDI parent, enabled only while it has children.
void WindowCascade(TAction& action, TForm& parent);
void WindowTileHorizontal(TAction& action, TForm& parent);
void WindowTileVertical(TAction& action, TForm& parent);
void WindowMinimizeAll(TAction& action, TForm& parent);

}  // namespace StdActions
