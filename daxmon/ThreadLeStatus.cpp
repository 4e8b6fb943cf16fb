#include "ThreadLeStatus.h"

#include <vector>

#include "TextoProgresso.h"

// Shared by the thread, the poller object and the lines on their way to the label.
struct TThreadLeStatus::TEstado {
    std::string arquivo;
    HANDLE parar = nullptr;
    // Read and cleared on the interface thread only.
    const TLabel* label = nullptr;

    ~TEstado() {
        if (parar) ::CloseHandle(parar);
    }
};

namespace {

// The file's first line; false when it is not there or cannot be read now.
// The DLL replaces the file while it works: it is opened sharing everything,
// and a read that fails is simply tried again at the next turn.
bool LePrimeiraLinha(const std::string& arquivo, std::string& linha) {
    HANDLE aberto = ::CreateFileA(arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (aberto == INVALID_HANDLE_VALUE) return false;
    std::vector<char> dados(kTamanhoLeituraProgresso);
    DWORD lidos = 0;
    const bool leu = ::ReadFile(aberto, dados.data(), static_cast<DWORD>(dados.size()), &lidos, nullptr) != FALSE;
    ::CloseHandle(aberto);
    if (leu) linha = PrimeiraLinha(std::string(dados.data(), lidos));
    return leu;
}

}  // namespace

TThreadLeStatus::TThreadLeStatus(const TLabel& label, const std::string& arquivo)
    : estado_(std::make_shared<TEstado>()) {
    estado_->arquivo = arquivo;
    estado_->label = &label;
    estado_->parar = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto* doThread = new std::shared_ptr<TEstado>(estado_);
    thread_ = estado_->parar ? ::CreateThread(nullptr, 0, &TThreadLeStatus::Execute, doThread, CREATE_SUSPENDED, nullptr)
                             : nullptr;
    if (!thread_) {
        delete doThread;
        throw Exception("Não foi possível acompanhar o progresso");
    }
    ::SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
}

TThreadLeStatus::~TThreadLeStatus() { Para(); }

void TThreadLeStatus::Start() {
    if (thread_) ::ResumeThread(thread_);
}

void TThreadLeStatus::Para() {
    if (!thread_) return;
    ::SetEvent(estado_->parar);
    // A thread never started is started so that it can see the stop and end.
    while (::ResumeThread(thread_) > 1) {
    }
    ::WaitForSingleObject(thread_, INFINITE);
    ::CloseHandle(thread_);
    thread_ = nullptr;
    estado_->label = nullptr;
}

DWORD WINAPI TThreadLeStatus::Execute(void* parametro) {
    const std::unique_ptr<std::shared_ptr<TEstado>> doThread(static_cast<std::shared_ptr<TEstado>*>(parametro));
    const std::shared_ptr<TEstado> estado = *doThread;
    bool mostrou = false;
    std::string mostrada;
    while (::WaitForSingleObject(estado->parar, kIntervaloMs) == WAIT_TIMEOUT) {
        std::string linha;
        if (!LePrimeiraLinha(estado->arquivo, linha) || (mostrou && linha == mostrada)) continue;
        mostrou = true;
        mostrada = linha;
        // The label belongs to the interface thread: the line goes there, and
        // is dropped when the poller was stopped before it arrived.
        Application->Queue([estado, linha] {
            if (!estado->label) return;
            estado->label->SetText(linha);
            ::UpdateWindow(estado->label->Handle());
        });
    }
    return 0;
}
