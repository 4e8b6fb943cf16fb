#pragma once
// What the wait box shows of the progress file the printer DLLs write. No window here.
#include <cstddef>
#include <string>

// How much of the progress file is read: its first line is short ("Download da MFD: 40%").
constexpr size_t kTamanhoLeituraProgresso = 512;

// The text before the first line end (CR or LF) of what was read; all of it when it has none.
std::string PrimeiraLinha(const std::string& conteudo);
