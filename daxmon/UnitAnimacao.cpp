#include "UnitAnimacao.h"

#include <windows.h>

#include "UnitFunctionsUtils.h"

TFormAnimacao* FormAnimacao = nullptr;

namespace {
const char kAnimacao[] = "FILESINC.AVI";
const char kProgresso[] = "progresso.txt";
const char kAguarde[] = "Aguarde...";
const char kFonte[] = "MS Shell Dlg";
const int kAlturaFonte = 11;
// The frames played: the first 20.
const int kUltimoQuadro = 19;
}  // namespace

TFormAnimacao::TFormAnimacao() : TForm(IDD_ANIMACAO) { Position = poMainFormCenter; }

TFormAnimacao::~TFormAnimacao() {
    ParaProgresso();
    DescartaProgresso();
}

void TFormAnimacao::FormCreate() {
    const COLORREF fundo = ::GetSysColor(COLOR_ACTIVEBORDER);
    Panel1.SetColors(clDefault, fundo);
    Label1.SetColors(clDefault, fundo);
    Label1.SetFont(kFonte, kAlturaFonte, true);
    Animate1.Open(PastaPrograma() + "\\" + kAnimacao);
}

void TFormAnimacao::FormClose(TCloseAction& action) { action = caNone; }

void TFormAnimacao::IniciaAnimacao() {
    Animate1.SetVisible(true);
    Label1.SetVisible(false);
}

void TFormAnimacao::IniciaProgresso(const std::string& pasta) {
    ParaProgresso();
    RecolheProgresso(pasta);
    ::DeleteFileA(FArquivoProgresso.c_str());
    Animate1.SetVisible(false);
    Label1.SetText(kAguarde);
    Label1.SetVisible(true);
    try {
        threadLeStatus_ = std::make_unique<TThreadLeStatus>(Label1, FArquivoProgresso);
        threadLeStatus_->Start();
    } catch (const Exception&) {
        threadLeStatus_.reset();
    }
}

void TFormAnimacao::RecolheProgresso(const std::string& pasta) {
    DescartaProgresso();
    FArquivoProgresso = pasta + kProgresso;
    progressoExistia_ = ::GetFileAttributesA(FArquivoProgresso.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TFormAnimacao::DescartaProgresso() {
    if (!FArquivoProgresso.empty() && !progressoExistia_) ::DeleteFileA(FArquivoProgresso.c_str());
    FArquivoProgresso.clear();
}

void TFormAnimacao::IniciaRotulo(const std::string& texto) {
    ParaProgresso();
    ParaAnimacao();
    Animate1.SetVisible(false);
    Label1.SetText(texto);
    Label1.SetVisible(true);
    ::UpdateWindow(Handle());
}

void TFormAnimacao::ParaProgresso() {
    if (threadLeStatus_) threadLeStatus_->Para();
    threadLeStatus_.reset();
}

void TFormAnimacao::TocaAnimacao() {
    if (Animate1.Open(PastaPrograma() + "\\" + kAnimacao)) Animate1.Play(0, kUltimoQuadro);
}

void TFormAnimacao::ParaAnimacao() { Animate1.Stop(); }
