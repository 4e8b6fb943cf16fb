#pragma once
// The wait around long printer-DLL work. The box (UnitAnimacao) opens when the
// object is made and closes when it ends, however the code leaves, and the
// program's windows but the box stay disabled meanwhile. Each call handed to
// Executa runs on a worker while the interface keeps handling messages, so
// the box animates and shows the progress line; between calls the label can
// change, and a result (a message box, a text window) can be shown while the
// box is still up. The user sees the same sequence as if the calls blocked.
#include <forms/Forms.h>

#include <functional>
#include <string>
#include <vector>

// What the wait needs of the main window, which keeps the box: its operations
// that open the box in progress or animation mode (TFormPrincipal::IniciaAguarde)
// or in label mode (IniciaAguardeComRotulo) and close it (FinalizaAguarde).
// The main window's unit gives them (UnitPrincipal.cpp); the wait knows
// nothing else of it, so that the main window includes the wait and not the
// other way round.
struct TCaixaAguarde {
    void (*inicia)(const std::string& pasta);
    void (*iniciaComRotulo)(const std::string& rotulo);
    void (*finaliza)();
};
extern const TCaixaAguarde CaixaAguarde;

// A run given up because its window was closed (or the program asked to end)
// while a call was inside the DLL: nothing of its result is to be used. Its
// text is the one box the user gets for it.
class EAguardeAbandonado : public Exception {
public:
    EAguardeAbandonado();
};

class TAguarde {
public:
    // Chooses the label mode: the box shows the caller's own texts.
    struct TComRotulo {};
    static constexpr TComRotulo ComRotulo{};

    // Progress mode for the folder (ending in a separator) where the DLL writes
    // "progresso.txt", animation mode for an empty text. `janela`: the modal
    // window whose command waits; closing it during a call gives the run up.
    explicit TAguarde(const std::string& pasta, TForm* janela = nullptr);
    // Label mode, showing `rotulo` at first.
    TAguarde(TComRotulo, const std::string& rotulo, TForm* janela = nullptr);
    // The box goes and the windows come back.
    ~TAguarde();
    TAguarde(const TAguarde&) = delete;
    TAguarde& operator=(const TAguarde&) = delete;

    // Runs the call on a worker and gives its result once the worker has left
    // it (a DLL call cannot be stopped; no thread is ever killed). The family's
    // QuorMFD DLL is loaded first, here, on the interface thread. An exception
    // raised by the call is raised again here; EAguardeAbandonado when the
    // window or the program was closed meanwhile; Exception when no worker can start.
    int Executa(const std::function<int()>& chamada);
    // The label shows `texto` at once (label mode from then on).
    void Rotulo(const std::string& texto);
    // Progress mode (again) for another folder: the next call writes its file there.
    void Progresso(const std::string& pasta);
    // The next calls write their progress file in that folder (ending in a
    // separator) while the box shows its animation or labels: the file is
    // removed when the wait ends, unless the folder had one before.
    void RecolheProgresso(const std::string& pasta);

private:
    void Abre(const std::function<void()>& abreCaixa);

    TForm* janela_;
    std::vector<HWND> desabilitadas_;
};

// A window closed when its command ends, however it ends (a modal window's
// run ends with it). Made after the TAguarde, so that the window goes before the box.
class TFechaAoFim {
public:
    explicit TFechaAoFim(TForm& janela) : janela_(janela) {}
    ~TFechaAoFim() { janela_.Close(); }
    TFechaAoFim(const TFechaAoFim&) = delete;
    TFechaAoFim& operator=(const TFechaAoFim&) = delete;

private:
    TForm& janela_;
};

// The same window hidden meanwhile, while its command waits.
class TOcultaAteOFim : public TFechaAoFim {
public:
    explicit TOcultaAteOFim(TForm& janela) : TFechaAoFim(janela) { janela.Hide(); }
};
