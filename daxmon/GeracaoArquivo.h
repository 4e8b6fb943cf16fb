#pragma once
// A file a window has a QuorMFD DLL make for the user, run as the report
// windows run it: the window hides, the wait box follows the DLL's progress
// in the file's folder, the DLL writes under a temporary name beside the file
// (TSaidaTemporaria) so that only a complete result takes the file's name, the
// result is shown while the box is still up, and the window closes however
// the run ends.
#include <forms/Forms.h>

#include <functional>
#include <string>

struct TGeracaoArquivo {
    // The DLL call, given the name it is to write; run on the wait's worker,
    // so it holds copies of what it passes.
    std::function<int(const std::string& arquivo)> chamada;
    // Shows a result other than 0.
    std::function<void(int retorno)> mostraErro;
    // Shows the file once it holds the new result.
    std::function<void()> mostraArquivo;
};

// Runs the generation of `destino` for the modal `janela`. A name that holds
// no file (empty, or a folder) reaches the DLL as it is, which refuses it.
void GeraArquivo(TForm& janela, const std::string& destino, const TGeracaoArquivo& geracao);
