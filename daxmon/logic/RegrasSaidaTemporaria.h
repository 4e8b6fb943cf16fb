#pragma once
// The rules of a file a printer DLL makes for the user under a temporary name
// (TSaidaTemporaria does the file work): the name, and what the user is told
// when the result cannot take the chosen file's place. No window here.
#include <string>

// Where a file made by a printer DLL is written before it replaces `alvo`: in
// the same folder, so that the move never crosses a drive, under a name no user
// gives ("~Daxmon_" and the target's name), keeping the target's extension. A
// drive-relative target ("C:memoria.mf") keeps its drive.
std::string ArquivoTemporarioDe(const std::string& alvo);
// The DLL said it was done but left no file.
std::string TextoSaidaNaoGerada(const std::string& alvo);
// The result could not replace the chosen file, and stays under its temporary name.
std::string TextoSaidaMantida(const std::string& alvo, const std::string& temporario);
