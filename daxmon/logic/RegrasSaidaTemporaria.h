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
// Where a file made by a printer DLL under its own name (a name that tells
// what the file holds, which the DLL may write or check) waits until it is
// whole: in the private folder "~Daxmon" beside `alvo`, under the same name.
// A folder given with its final separator gives that folder itself (with its
// separator); a drive-relative target keeps its drive.
std::string ArquivoNaPastaTemporaria(const std::string& alvo);
// The DLL said it was done but left no file.
std::string TextoSaidaNaoGerada(const std::string& alvo);
// The result could not replace the chosen file, and stays under its temporary name.
std::string TextoSaidaMantida(const std::string& alvo, const std::string& temporario);
