// The wait box around long printer-DLL calls, as real windows: the call runs
// on a worker while the interface keeps handling messages, the box shows the
// animation or the first line of the folder's "progresso.txt", the program's
// windows are disabled meanwhile, and everything comes back however the call ends.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "Aguarde.h"
#include "UnitAnimacao.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"

using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

const char kAguarde[] = "Aguarde...";
// Generous: the poller reads every 600 ms, and the machine may be busy.
const DWORD kLimiteMs = 10000;

class TPrincipalTeste : public TForm {
public:
    TPrincipalTeste() : TForm(0, fsMDIForm) { SetCaption("Principal - Teste"); }
};

std::string Texto(HWND janela) {
    char texto[256] = {};
    ::GetWindowTextA(janela, texto, sizeof(texto));
    return texto;
}

// From the worker: waits until the window shows that text (the interface
// thread answers, since it keeps handling messages); false after the limit.
bool EsperaTexto(HWND janela, const std::string& esperado) {
    for (DWORD inicio = ::GetTickCount(); ::GetTickCount() - inicio < kLimiteMs; ::Sleep(20))
        if (Texto(janela) == esperado) return true;
    return false;
}

// What the interface looked like from inside a call.
struct Visto {
    bool caixa = false;
    std::string titulo;
    bool rotuloVisivel = false, animacaoVisivel = false, animando = false;
    bool principalHabilitada = true, caixaHabilitada = false, ampulheta = false;
};

Visto OlhaDeDentro(HWND principal) {
    Visto visto;
    const TFormAnimacao* caixa = FormAnimacao;
    visto.caixa = caixa && ::IsWindowVisible(caixa->Handle());
    if (!visto.caixa) return visto;
    visto.titulo = Texto(caixa->Handle());
    visto.rotuloVisivel = ::IsWindowVisible(caixa->Label1.Handle());
    visto.animacaoVisivel = ::IsWindowVisible(caixa->Animate1.Handle());
    visto.animando = caixa->Animate1.Active();
    visto.principalHabilitada = ::IsWindowEnabled(principal);
    visto.caixaHabilitada = ::IsWindowEnabled(caixa->Handle());
    visto.ampulheta = Application->WaitCursor();
    return visto;
}

class DaxmonWaitBox : public testing::Test {
protected:
    void SetUp() override {
        daxmontest::IniciaAplicacao();
        Application->CreateForm(principal_);
        principal_->Show();
    }
    void TearDown() override {
        TFormPrincipal::FinalizaAguarde();
        Application->Free(principal_);
    }
    HWND Principal() const { return principal_->Handle(); }

    // After a wait: no box, the windows enabled again, the usual pointer.
    void ConfereFim() const {
        EXPECT_EQ(FormAnimacao, nullptr);
        EXPECT_TRUE(::IsWindowEnabled(Principal()));
        EXPECT_FALSE(Application->WaitCursor());
    }

    TPrincipalTeste* principal_ = nullptr;
};

// The animation file of the programs' folder set aside for one test.
class TSemAnimacao {
public:
    TSemAnimacao() : arquivo_(PastaPrograma() + "\\FILESINC.AVI"), guardado_(arquivo_ + ".guardado") {
        movido_ = ::MoveFileExA(arquivo_.c_str(), guardado_.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~TSemAnimacao() {
        if (movido_) ::MoveFileExA(guardado_.c_str(), arquivo_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    TSemAnimacao(const TSemAnimacao&) = delete;
    TSemAnimacao& operator=(const TSemAnimacao&) = delete;
    bool Movido() const { return movido_; }

private:
    std::string arquivo_, guardado_;
    bool movido_ = false;
};

}  // namespace

TEST_F(DaxmonWaitBox, ProgressShowsEachFirstLineOfItsOwnFolderAndNothingLeftFromBefore) {
    TempFolder primeira("espera-um"), segunda("espera-dois");
    const HWND principal = Principal();
    // Two waits one after the other, each on its folder; the first with a file left from before.
    ASSERT_TRUE(WriteFileText(primeira.File("progresso.txt"), "Antigo: 99%\r\n"));
    struct Caso {
        const TempFolder* pasta;
        std::vector<std::string> arquivos;  // written one after the other
        std::vector<std::string> linhas;    // what the label must show for each
    };
    const Caso casos[] = {
        {&primeira, {"Download da MFD: 10%\r\n", "Download da MFD: 60%\r\nLinha seguinte\r\n"},
         {"Download da MFD: 10%", "Download da MFD: 60%"}},
        {&segunda, {"Download da TDM: 30%\r\n", "\r\nDepois da linha vazia\r\n"}, {"Download da TDM: 30%", ""}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pasta->Path());
        Visto inicio;
        std::string primeiroRotulo;
        std::vector<bool> mostrados;
        const int retorno = TAguarde(caso.pasta->Path() + "\\").Executa([&] {
            inicio = OlhaDeDentro(principal);
            const HWND rotulo = FormAnimacao->Label1.Handle();
            primeiroRotulo = Texto(rotulo);
            for (size_t i = 0; i < caso.arquivos.size(); ++i) {
                WriteFileText(caso.pasta->File("progresso.txt"), caso.arquivos[i]);
                mostrados.push_back(EsperaTexto(rotulo, caso.linhas[i]));
            }
            return 7;
        });
        EXPECT_EQ(retorno, 7);
        EXPECT_TRUE(inicio.caixa);
        EXPECT_EQ(inicio.titulo, kAguarde);
        EXPECT_TRUE(inicio.rotuloVisivel);
        EXPECT_FALSE(inicio.animacaoVisivel);
        EXPECT_FALSE(inicio.principalHabilitada) << "the program's windows are disabled while the call runs";
        EXPECT_TRUE(inicio.caixaHabilitada);
        EXPECT_TRUE(inicio.ampulheta);
        EXPECT_EQ(primeiroRotulo, kAguarde) << "nothing of an earlier run is shown";
        EXPECT_EQ(mostrados, std::vector<bool>(caso.linhas.size(), true));
        ConfereFim();
    }
}

TEST_F(DaxmonWaitBox, TheBoxCentresOnTheMainWindowWithItsSizeAndTheLabelInBold) {
    TempFolder pasta("espera-caixa");
    RECT caixa = {}, cliente = {}, principal = {};
    LOGFONTA fonte = {};
    TAguarde(pasta.Path() + "\\").Executa([&] {
        ::GetWindowRect(FormAnimacao->Handle(), &caixa);
        ::GetClientRect(FormAnimacao->Handle(), &cliente);
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(FormAnimacao->Label1.Handle(), WM_GETFONT, 0, 0)),
                     sizeof(fonte), &fonte);
        return 1;
    });
    ::GetWindowRect(Principal(), &principal);
    EXPECT_NEAR(cliente.right, 279, 2);
    EXPECT_NEAR(cliente.bottom, 83, 2);
    EXPECT_NEAR(caixa.left + caixa.right, principal.left + principal.right, 2);
    EXPECT_NEAR(caixa.top + caixa.bottom, principal.top + principal.bottom, 2);
    EXPECT_EQ(fonte.lfWeight, FW_BOLD);
}

TEST_F(DaxmonWaitBox, AnEmptyFolderPlaysTheAnimationAndTouchesNoProgressFile) {
    // A progress file where an empty folder would point: it must stay.
    const std::string solto = "progresso.txt";
    ASSERT_TRUE(WriteFileText(solto, "Nada\r\n"));
    const HWND principal = Principal();
    Visto visto;
    EXPECT_EQ(TAguarde("").Executa([&] {
                  visto = OlhaDeDentro(principal);
                  return 1;
              }),
              1);
    EXPECT_TRUE(visto.caixa);
    EXPECT_TRUE(visto.animacaoVisivel);
    EXPECT_TRUE(visto.animando);
    EXPECT_FALSE(visto.rotuloVisivel);
    EXPECT_FALSE(visto.principalHabilitada);
    EXPECT_EQ(ReadFileText(solto), "Nada\r\n");
    ::DeleteFileA(solto.c_str());
    ConfereFim();
}

TEST_F(DaxmonWaitBox, WithoutTheAnimationFileTheBoxShowsAndTheCallGoesOn) {
    TSemAnimacao semAnimacao;
    ASSERT_TRUE(semAnimacao.Movido());
    const HWND principal = Principal();
    Visto visto;
    EXPECT_EQ(TAguarde("").Executa([&] {
                  visto = OlhaDeDentro(principal);
                  return -13;
              }),
              -13);
    EXPECT_TRUE(visto.caixa);
    EXPECT_FALSE(visto.animando);
    ConfereFim();
}

TEST_F(DaxmonWaitBox, TheBoxGoesAndTheWindowsComeBackWhenTheCallRaises) {
    bool dentro = false;
    EXPECT_THROW(TAguarde("").Executa([&]() -> int {
                     dentro = FormAnimacao != nullptr && !::IsWindowEnabled(Principal());
                     throw std::runtime_error("falhou");
                 }),
                 std::runtime_error);
    EXPECT_TRUE(dentro);
    ConfereFim();
}

TEST_F(DaxmonWaitBox, ThePollerKeepsReadingAfterTheFileCouldNotBeOpened) {
    TempFolder pasta("espera-preso");
    const std::string arquivo = pasta.File("progresso.txt");
    bool antes = false, depois = false;
    TAguarde(pasta.Path() + "\\").Executa([&] {
        const HWND rotulo = FormAnimacao->Label1.Handle();
        WriteFileText(arquivo, "Primeira\r\n");
        antes = EsperaTexto(rotulo, "Primeira");
        // Held by another program, with no sharing, for more than a turn of the poller.
        HANDLE preso = ::CreateFileA(arquivo.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ::Sleep(2 * TThreadLeStatus::kIntervaloMs);
        ::CloseHandle(preso);
        WriteFileText(arquivo, "Segunda\r\n");
        depois = EsperaTexto(rotulo, "Segunda");
        return 1;
    });
    EXPECT_TRUE(antes);
    EXPECT_TRUE(depois);
}

TEST_F(DaxmonWaitBox, TheBoxCannotBeClosedWhileTheCallRuns) {
    bool visivel = false;
    TAguarde("").Executa([&] {
        const HWND caixa = FormAnimacao->Handle();
        ::SendMessageA(caixa, WM_CLOSE, 0, 0);
        visivel = ::IsWindowVisible(caixa) && FormAnimacao != nullptr;
        return 1;
    });
    EXPECT_TRUE(visivel);
    ConfereFim();
}
