#pragma once
// The helpers every Daxmon form reaches its settings through: the program's
// values in the registry, the printer DLL's settings file "quorfi32.ini", the
// optional log, the system folder, and the text search of the text windows.
#include <windows.h>

#include <functional>
#include <string>

class TRichEdit;

// The program's key in the registry, under HKEY_LOCAL_MACHINE.
constexpr char kChaveRegistroDaxmon[] = "\\Software\\Quorvane\\Daxmon\\";

// Registry. Every caller passes HKEY_LOCAL_MACHINE and kChaveRegistroDaxmon.
// A write that fails (no right to write there) returns false and is reported in
// an error box the first time only; what the caller does next goes on.
bool GravaRegistroBool(HKEY raiz, const std::string& chave, const std::string& nome, bool valor);
bool GravaRegistroString(HKEY raiz, const std::string& chave, const std::string& nome, const std::string& valor);
bool GravaRegistroInteiro(HKEY raiz, const std::string& chave, const std::string& nome, int valor);
// Readers never fail: a missing value, one of another type, an empty text or
// any failure gives the default.
std::string LeRegistroString(HKEY raiz, const std::string& chave, const std::string& nome, const std::string& padrao);
bool LeRegistroBool(HKEY raiz, const std::string& chave, const std::string& nome, bool padrao);
int LeRegistroInteiro(HKEY raiz, const std::string& chave, const std::string& nome, int padrao);

// The Windows system folder, without a trailing separator.
std::string DiretorioSistema();
// The program's folder, without a trailing separator.
std::string PastaPrograma();

// The "quorfi32.ini" in use: the copy in the program's folder when there is
// one (and then the printer DLL is told, at every call, to use it and read it
// again), else the one in the system folder.
std::string CaminhoArquivoIni();
// How the printer DLL is told: Quorvane_FI_SelecionaIniLocal, then Quorvane_FI_ReloadINIFile.
void DefineAvisoIniLocal(std::function<void()> aviso);
// Writes a value of an INI file. A failure returns false and is reported in
// an error box the first time only; what the caller does next goes on.
bool GravaIni(const std::string& arquivo, const std::string& secao, const std::string& chave, const std::string& texto);
std::string LeIniTexto(const std::string& arquivo, const std::string& secao, const std::string& chave,
                       const std::string& padrao);
// The default also when the value is not a decimal integer.
int LeIniInteiro(const std::string& arquivo, const std::string& secao, const std::string& chave, int padrao);

// Appends the line and a line end to the program's log, the program's path
// with the extension ".LOG". Any thread may call it; lines of calls at the
// same time never mix. A failure shows "ERRO AO GERAR O ARQUIVO DE LOG" on the
// interface thread (one box at a time).
void GravaLog(const std::string& linha);

// Finds the text in the rich edit, down from after the selection (from the
// start when nothing is selected) or up from before it; a hit is selected,
// scrolled into view and given the focus. An empty text is never found.
bool ProcuraTexto(const TRichEdit& rich, const std::string& texto, bool paraBaixo, bool diferenciaMaiusculas);
