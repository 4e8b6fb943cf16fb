#include "SegundoPlano.h"

#include <forms/Forms.h>

#include <exception>
#include <memory>

namespace {

// The worker's record: the worker holds it as long as the caller does.
struct TTrabalho {
    std::function<int()> chamada;
    int resultado = 0;
    std::exception_ptr erro;
};

DWORD WINAPI Trabalha(void* parametro) {
    const std::unique_ptr<std::shared_ptr<TTrabalho>> doWorker(static_cast<std::shared_ptr<TTrabalho>*>(parametro));
    TTrabalho& trabalho = **doWorker;
    try {
        trabalho.resultado = trabalho.chamada();
    } catch (...) {
        trabalho.erro = std::current_exception();
    }
    return 0;
}

}  // namespace

int ExecutaEmSegundoPlano(const std::function<int()>& chamada, HWND manter) {
    auto trabalho = std::make_shared<TTrabalho>();
    trabalho->chamada = chamada;
    // The windows are disabled before the call starts: nothing reaches them meanwhile.
    const std::vector<HWND> desabilitadas = DisableTaskWindows(manter);
    auto* doWorker = new std::shared_ptr<TTrabalho>(trabalho);
    HANDLE worker = ::CreateThread(nullptr, 0, &Trabalha, doWorker, 0, nullptr);
    if (!worker) {
        delete doWorker;
        EnableTaskWindows(desabilitadas);
        throw Exception("Não foi possível iniciar a comunicação com a impressora");
    }
    Application->HandleMessagesUntil(worker);
    EnableTaskWindows(desabilitadas);
    ::CloseHandle(worker);
    if (trabalho->erro) std::rethrow_exception(trabalho->erro);
    return trabalho->resultado;
}
