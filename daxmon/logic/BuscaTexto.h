#pragma once
// The upward search of the text windows. No window here.
#include <string>

// Where `alvo` occurs last before the selection that starts at `inicioSelecao`:
// the start positions tried run from inicioSelecao - alvo.size() down to 0, so
// a match that ends right where the selection starts is found. Without match
// case, the letters a to z count as their capitals (no other letter does).
// -1 when there is none, or when `alvo` is empty.
int PosicaoAcima(const std::string& texto, const std::string& alvo, int inicioSelecao, bool diferenciaMaiusculas);
