#pragma once
// The wait box shown while long printer-DLL work runs (TAguarde, Aguarde.h): an
// animation, the first line of the progress file the DLL writes in the folder
// of the file it makes, kept up to date by a poller, or the caller's own label.
#include <forms/Forms.h>

#include <memory>
#include <string>

#include "ThreadLeStatus.h"
#include "resource.h"

class TFormAnimacao : public TForm {
public:
    TFormAnimacao();
    ~TFormAnimacao() override;

    // The animation shown, the label hidden.
    void IniciaAnimacao();
    // The label shows "Aguarde..." and then, within a poll, each first line of
    // the folder's "progresso.txt" (deleted first, so that nothing of an
    // earlier run shows); the animation is hidden. A poller that cannot start
    // leaves the label on "Aguarde...". The file is removed again when the box
    // goes, unless the folder had one before.
    void IniciaProgresso(const std::string& pasta);
    // The folder where the next calls write "progresso.txt" while the box
    // shows something else (its animation or the caller's labels): the file
    // is not shown, but removed when the box goes, as in progress mode, unless
    // the folder had one before.
    void RecolheProgresso(const std::string& pasta);
    // The label shows the caller's text and nothing else (no poller), the
    // animation is hidden; painted at once.
    void IniciaRotulo(const std::string& texto);
    // Stops the poller, if any; the label keeps its last line.
    void ParaProgresso();
    // Opens the program folder's "FILESINC.AVI" and plays it; a file that is
    // missing or cannot be played leaves the box without an animation.
    void TocaAnimacao();
    void ParaAnimacao();

    // The progress file the DLL writes: the folder followed by "progresso.txt";
    // polled in progress mode.
    std::string FArquivoProgresso;

    TPanel Panel1{this, IDC_ANIMACAO_PANEL1};
    TLabel Label1{this, IDC_ANIMACAO_LABEL1};
    TAnimate Animate1{this, IDC_ANIMACAO_ANIMATE1};

protected:
    void FormCreate() override;
    // Only the one who opened the box closes it, when the call has ended.
    void FormClose(TCloseAction& action) override;

private:
    // Removes the polled file the DLL left, when the folder had none before.
    void DescartaProgresso();

    std::unique_ptr<TThreadLeStatus> threadLeStatus_;
    bool progressoExistia_ = false;
};

// The open box; null when none.
extern TFormAnimacao* FormAnimacao;
