/*
 * Wires standard menu actions to their work by setting each TAction's OnExecute, and for the
 * window actions also OnUpdate. Edit actions send a message to whatever window holds the keyboard
 * focus when they run. Dialog actions capture the dialog passed in by reference, so that dialog
 * must outlive the action. The four window actions share ForChildren, which enables the action
 * only while the parent form has MDI children. Each function overwrites any handler the action
 * already had.
 */
#include "forms/StdActions.h"

#include "forms/Actions.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"

namespace StdActions {
namespace {

// An action over the MDI children of `parent`, offered only while there are some.
void ForChildren(TAction& action, TForm& parent, std::function<void(TForm&)> run) {
    // Both lambdas capture this pointer to the parent, so the parent form must outlive the action.
    TForm* form = &parent;
    // Runs only when the action is updated: with MDIChildCount() at 0 the action turns disabled,
    // so its OnExecute is not reached through the menu.
    action.OnUpdate = [form](TAction& self) { self.SetEnabled(form->MDIChildCount() > 0); };
    action.OnExecute = [form, run](TAction&) { run(*form); };
}

}  // namespace

void EditCopy(TAction& action) {
    action.OnExecute = [](TAction&) { ::SendMessageA(::GetFocus(), WM_COPY, 0, 0); };
}

void EditSelectAll(TAction& action) {
    // A start of 0 and an end of -1 select the whole text of an edit control.
    action.OnExecute = [](TAction&) { ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1); };
}

void FileExit(TAction& action) {
    action.OnExecute = [](TAction&) {
        // With no main form the action does nothing.
        if (TForm* main = Application->MainForm()) main->Close();
    };
}

void FilePrintSetup(TAction& action, TPrinterSetupDialog& dialog) {
    action.OnExecute = [&dialog](TAction&) { dialog.Execute(); };
}

void SearchFind(TAction& action, TFindDialog& dialog) {
    action.OnExecute = [&dialog](TAction&) { dialog.Execute(); };
}

void SearchFindNext(TAction& action, TFindDialog& dialog) {
    action.OnExecute = [&dialog](TAction&) {
        // With no text yet or no OnFind to repeat the search with, the dialog is opened; otherwise
        // the last search runs again with the kept FindText and no dialog is shown.
        if (dialog.FindText.empty() || !dialog.OnFind)
            dialog.Execute();
        else
            dialog.OnFind(dialog);
    };
}

void WindowCascade(TAction& action, TForm& parent) {
    ForChildren(action, parent, [](TForm& form) { form.Cascade(); });
}

void WindowTileHorizontal(TAction& action, TForm& parent) {
    ForChildren(action, parent, [](TForm& form) { form.Tile(true); });
}

void WindowTileVertical(TAction& action, TForm& parent) {
    ForChildren(action, parent, [](TForm& form) { form.Tile(false); });
}

void WindowMinimizeAll(TAction& action, TForm& parent) {
    ForChildren(action, parent, [](TForm& form) {
        // Goes from the last child down to index 0.
        for (int i = form.MDIChildCount() - 1; i >= 0; --i) form.MDIChildren(i)->SetWindowState(wsMinimized);
    });
}

}  // namespace StdActions
