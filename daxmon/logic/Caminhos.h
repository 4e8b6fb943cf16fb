#pragma once
// Text rules for where the settings live (the registry key, the folders, the
// log file) and for the names of files. No window here.
#include <string>

// The key as the registry functions take it: "\Software\Quorvane\Daxmon\" gives "Software\Quorvane\Daxmon".
std::string CaminhoChaveRegistro(const std::string& chave);
// The folder part of a file name, without the last separator ("" when there is none).
std::string PastaDe(const std::string& arquivo);
// The name after the last separator (the whole text when there is none).
std::string NomeDoArquivo(const std::string& arquivo);
// One trailing "\" removed, when there is one.
std::string PastaSemBarraFinal(const std::string& pasta);
// A trailing "\" added, when missing.
std::string PastaComBarraFinal(const std::string& pasta);
// The extension of the file name, with its "." ("" when it has none): what
// follows the last "." of the name after its folder; a "." in a folder's name
// is never taken for one.
std::string ExtensaoDe(const std::string& arquivo);
// The file name with its extension (what follows the last "." of the name
// after its folder, of any length) replaced by `extensao` (given without its
// "."); a name without one gets it. A "." in a folder's name is never taken
// for one: "Z:\dados.2024\fita" gives "Z:\dados.2024\fita.txt".
std::string TrocaExtensao(const std::string& arquivo, const std::string& extensao);
// The program's own path with its extension replaced by ".LOG" (added when it has none).
std::string ArquivoLogDoPrograma(const std::string& programa);
// The system folder where DLLs are looked up by Windows version: given only on
// Windows of the NT line from version 6 on, on x86 or x64; else none ("").
std::string PastaSistemaPorVersao(bool linhaNT, unsigned versaoMaior, bool x86ouX64, const std::string& pastaComBarra);
