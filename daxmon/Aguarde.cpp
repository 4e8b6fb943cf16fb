#include "Aguarde.h"

#include <exception>
#include <memory>

#include "UnitAnimacao.h"
#include "UnitQuorMFD.h"

namespace {

const char kAbandonado[] = "A janela foi fechada durante a operação: o resultado foi descartado.";
const char kSemWorker[] = "Não foi possível iniciar a comunicação com a impressora";

// A call's record: the worker holds it as long as the wait does, and writes nowhere else.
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

EAguardeAbandonado::EAguardeAbandonado() : Exception(kAbandonado) {}

TAguarde::TAguarde(const std::string& pasta, TForm* janela) : janela_(janela) {
    Abre([&pasta] { CaixaAguarde.inicia(pasta); });
}

TAguarde::TAguarde(TComRotulo, const std::string& rotulo, TForm* janela) : janela_(janela) {
    Abre([&rotulo] { CaixaAguarde.iniciaComRotulo(rotulo); });
}

void TAguarde::Abre(const std::function<void()>& abreCaixa) {
    try {
        abreCaixa();
        // Nothing but the box takes input until the wait ends, between calls too.
        desabilitadas_ = DisableTaskWindows(FormAnimacao ? FormAnimacao->Handle() : nullptr);
    } catch (...) {
        CaixaAguarde.finaliza();
        throw;
    }
}

TAguarde::~TAguarde() {
    // Enabled first, so that the main window can take the focus back.
    EnableTaskWindows(desabilitadas_);
    CaixaAguarde.finaliza();
}

int TAguarde::Executa(const std::function<int()>& chamada) {
    // A failed load or release of the family's DLL is said from here, never from the worker.
    DLLQuorMFD->CarregaDLLModelo();
    const bool terminadoAntes = Application->Terminated();
    const int fechamentoAntes = janela_ ? janela_->ModalResult : mrNone;
    auto trabalho = std::make_shared<TTrabalho>();
    trabalho->chamada = chamada;
    auto* doWorker = new std::shared_ptr<TTrabalho>(trabalho);
    HANDLE worker = ::CreateThread(nullptr, 0, &Trabalha, doWorker, 0, nullptr);
    if (!worker) {
        delete doWorker;
        throw Exception(kSemWorker);
    }
    // A close of the program meanwhile waits for the worker to leave the DLL (the box shows it waits).
    Application->HandleMessagesUntil(worker);
    ::CloseHandle(worker);
    const bool fechada = (!terminadoAntes && Application->Terminated()) ||
                         (janela_ && fechamentoAntes == mrNone && janela_->ModalResult != mrNone);
    if (fechada) throw EAguardeAbandonado();
    if (trabalho->erro) std::rethrow_exception(trabalho->erro);
    return trabalho->resultado;
}

void TAguarde::Rotulo(const std::string& texto) {
    if (FormAnimacao) FormAnimacao->IniciaRotulo(texto);
}

void TAguarde::Progresso(const std::string& pasta) {
    if (FormAnimacao) FormAnimacao->IniciaProgresso(pasta);
}

void TAguarde::RecolheProgresso(const std::string& pasta) {
    if (FormAnimacao) FormAnimacao->RecolheProgresso(pasta);
}
