#pragma once
// The question asked before a chosen file is replaced, for every save chooser
// of the program (the main window's and the windows' own).
#include <forms/Forms.h>

// The close check of a save chooser: a name that is not an existing file
// closes it at once; an existing file is replaced only when the user says Yes
// to "O arquivo "<name>" será substítuido, deseja continuar?" (No keeps the chooser up).
// Meant as TOpenDialog::OnCanClose.
bool ConfirmaSubstituicao(const TOpenDialog& dialogo);
