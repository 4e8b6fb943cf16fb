// The wait around long printer-DLL calls, as real windows: each call runs on
// a worker while the interface keeps handling messages, the box shows the
// animation, the first line of the folder's "progresso.txt" or the caller's
// own label over several calls, a result can be shown while it is up, the
// program's windows are disabled meanwhile, the family's QuorMFD DLL is loaded
// before a call is handed over, a run whose window is closed is given up, and
// everything comes back however the wait ends.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Aguarde.h"
#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
#include "ScriptedUi.h"
#include "UnitAnimacao.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "resource.h"

using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The box's caption, and also the label's text before any progress line is read.
const char kAguarde[] = "Aguarde...";
// Generous: the poller reads every 600 ms, and the machine may be busy.
const DWORD kLimiteMs = 10000;

// An MDI frame stands in for the program's main window, giving the wait a window to disable and to
// centre on.
class TPrincipalTeste : public TForm {
public:
    TPrincipalTeste() : TForm(0, fsMDIForm) { SetCaption("Principal - Teste"); }
};

std::string Texto(HWND janela) {
    // Texts past 255 characters are cut off; the labels compared here are shorter.
    char texto[256] = {};
    ::GetWindowTextA(janela, texto, sizeof(texto));
    return texto;
}

// From the worker: waits until the window shows that text (the interface
// thread answers, since it keeps handling messages); false after the limit.
bool EsperaTexto(HWND janela, const std::string& esperado) {
    // Polls every 20 ms. The unsigned difference stays correct when the tick count wraps. Each
    // GetWindowTextA on another thread's window waits for that thread to answer.
    for (DWORD inicio = ::GetTickCount(); ::GetTickCount() - inicio < kLimiteMs; ::Sleep(20))
        if (Texto(janela) == esperado) return true;
    return false;
}

// What the interface looked like from inside a call.
struct Visto {
    // Set only when the box exists and is visible; if it is false, the other fields keep their
    // defaults.
    bool caixa = false;
    std::string titulo;
    bool rotuloVisivel = false, animacaoVisivel = false, animando = false;
    // The defaults are the opposite of what a running wait shows (main window enabled, box
    // disabled, no hourglass), so a look that found no box cannot pass these checks.
    bool principalHabilitada = true, caixaHabilitada = false, ampulheta = false;
};

// Runs on the worker thread. It reads window state and application flags without handling
// messages, and returns early with the defaults when there is no box.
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
    // Each test starts with the application set up and a shown main window for the wait to
    // disable.
    void SetUp() override {
        daxmontest::IniciaAplicacao();
        Application->CreateForm(principal_);
        principal_->Show();
    }
    void TearDown() override {
        // Any wait still open is ended before the main form is freed.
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
    // Moves the animation file aside, replacing any copy left by an earlier run. Movido records
    // whether the move happened, so the destructor restores only a file it moved.
    TSemAnimacao() : arquivo_(PastaPrograma() + "\\FILESINC.AVI"), guardado_(arquivo_ + ".guardado") {
        movido_ = ::MoveFileExA(arquivo_.c_str(), guardado_.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~TSemAnimacao() {
        if (movido_) ::MoveFileExA(guardado_.c_str(), arquivo_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    // Copying is deleted so that one move is never undone twice.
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
    // Each case is one wait on one folder. Line i of linhas must appear after file i of arquivos
    // is written.
    struct Caso {
        const TempFolder* pasta;
        std::vector<std::string> arquivos;  // written one after the other
        std::vector<std::string> linhas;    // what the label must show for each
        bool fica;                          // the folder had its own file: one stays after the wait
    };
    const Caso casos[] = {
        {&primeira, {"Download da MFD: 10%\r\n", "Download da MFD: 60%\r\nLinha seguinte\r\n"},
         {"Download da MFD: 10%", "Download da MFD: 60%"}, true},
        {&segunda, {"Download da TDM: 30%\r\n", "\r\nDepois da linha vazia\r\n"}, {"Download da TDM: 30%", ""}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pasta->Path());
        Visto inicio;
        std::string primeiroRotulo;
        std::vector<bool> mostrados;
        // The folder is passed with its trailing separator. Other tests pass "" for a wait with no
        // folder.
        const int retorno = TAguarde(caso.pasta->Path() + "\\").Executa([&] {
            inicio = OlhaDeDentro(principal);
            const HWND rotulo = FormAnimacao->Label1.Handle();
            // Read at the start of the call, before any file of this case is written, so it shows
            // what the box began with.
            primeiroRotulo = Texto(rotulo);
            for (size_t i = 0; i < caso.arquivos.size(); ++i) {
                WriteFileText(caso.pasta->File("progresso.txt"), caso.arquivos[i]);
                // A file that starts with an empty line has an empty first line, so the second
                // case expects "".
                mostrados.push_back(EsperaTexto(rotulo, caso.linhas[i]));
            }
            // Any value works; the check only needs Executa to hand back what the call returned.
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
        // The file exists after the wait exactly when the folder had one before. It stays in the
        // first folder and is absent from the second.
        EXPECT_EQ(::GetFileAttributesA(caso.pasta->File("progresso.txt").c_str()) != INVALID_FILE_ATTRIBUTES, caso.fica);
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
    // The client area is 279 by 83, within 2 pixels.
    EXPECT_NEAR(cliente.right, 279, 2);
    EXPECT_NEAR(cliente.bottom, 83, 2);
    // The sums of opposite edges are twice the centres, so a tolerance of 2 on them means the
    // centres differ by at most one pixel.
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
    // The file's text is unchanged, so the wait with no folder neither read it into the label nor
    // rewrote it.
    EXPECT_EQ(ReadFileText(solto), "Nada\r\n");
    ::DeleteFileA(solto.c_str());
    ConfereFim();
}

TEST_F(DaxmonWaitBox, WithoutTheAnimationFileTheBoxShowsAndTheCallGoesOn) {
    TSemAnimacao semAnimacao;
    ASSERT_TRUE(semAnimacao.Movido());
    const HWND principal = Principal();
    Visto visto;
    // The missing animation does not stop the call; its result, -13, still comes back.
    EXPECT_EQ(TAguarde("").Executa([&] {
                  visto = OlhaDeDentro(principal);
                  return -13;
              }),
              -13);
    EXPECT_TRUE(visto.caixa);
    // The box still shows, but nothing plays.
    EXPECT_FALSE(visto.animando);
    ConfereFim();
}

TEST_F(DaxmonWaitBox, TheBoxGoesAndTheWindowsComeBackWhenTheCallRaises) {
    bool dentro = false;
    // The exception is thrown on the worker, yet EXPECT_THROW sees it at the caller, so Executa
    // carries it back to the interface thread.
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
        // Proves that a failed open did not stop the poller.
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

TEST_F(DaxmonWaitBox, OneBoxOverSeveralCallsWithItsLabelChangedBetweenThem) {
    const HWND principal = Principal();
    const std::vector<std::string> dias = {"03/06/2025", "04/06/2025", "05/06/2025"};
    std::vector<std::string> rotulos, vistosEntre;
    std::vector<Visto> vistos;
    std::vector<bool> mesmaCaixa, principalHabilitada;
    {
        // This constructor shows the box with the label before any call is made. The box then
        // stays for the object's whole lifetime.
        TAguarde espera(TAguarde::ComRotulo, "Gerando arquivo de " + dias[0]);
        const TFormAnimacao* caixa = FormAnimacao;
        for (const std::string& dia : dias) {
            espera.Rotulo("Gerando arquivo de " + dia);
            // Read on the interface thread right after Rotulo, outside any call, so the new label
            // must already be in the window.
            vistosEntre.push_back(Texto(FormAnimacao->Label1.Handle()));
            const int retorno = espera.Executa([&] {
                vistos.push_back(OlhaDeDentro(principal));
                rotulos.push_back(Texto(FormAnimacao->Label1.Handle()));
                return 0;
            });
            EXPECT_EQ(retorno, 0);
            // The same FormAnimacao pointer as when the object was built, and still visible, after
            // each call.
            mesmaCaixa.push_back(FormAnimacao == caixa && ::IsWindowVisible(caixa->Handle()));
            principalHabilitada.push_back(::IsWindowEnabled(principal) != FALSE);
        }
    }
    const std::vector<std::string> esperados = {"Gerando arquivo de 03/06/2025", "Gerando arquivo de 04/06/2025",
                                                "Gerando arquivo de 05/06/2025"};
    EXPECT_EQ(vistosEntre, esperados) << "painted at once, before the call";
    EXPECT_EQ(rotulos, esperados);
    EXPECT_EQ(mesmaCaixa, std::vector<bool>(3, true)) << "one box for the whole wait";
    EXPECT_EQ(principalHabilitada, std::vector<bool>(3, false)) << "the windows stay disabled between the calls";
    for (const Visto& visto : vistos) {
        EXPECT_TRUE(visto.rotuloVisivel);
        EXPECT_FALSE(visto.animacaoVisivel);
        EXPECT_FALSE(visto.principalHabilitada);
        EXPECT_TRUE(visto.ampulheta);
    }
    ConfereFim();
}

TEST_F(DaxmonWaitBox, AResultIsShownWhileTheBoxIsStillUp) {
    ScriptedMessageBoxes caixas;
    bool caixaVisivel = false;
    HWND caixaDaEspera = nullptr;
    // The hook runs when the message box appears, before it is answered with IDOK, so caixaVisivel
    // records the box's state at that moment.
    caixas.AnswerAfter(IDOK, [&] { caixaVisivel = FormAnimacao && ::IsWindowVisible(FormAnimacao->Handle()); });
    {
        TAguarde espera("");
        caixaDaEspera = FormAnimacao->Handle();
        // The result of -13 is shown while espera still lives, so its box is the message box's
        // owner.
        TFormPrincipal::MostraErroRetorno(espera.Executa([] { return -13; }));
    }
    ASSERT_EQ(caixas.Count(), 1u);
    EXPECT_TRUE(caixaVisivel);
    EXPECT_EQ(caixas.Last().text, "A impressora não responde.");
    EXPECT_EQ(caixas.Last().owner, caixaDaEspera) << "over the box, the one window that takes input";
    ConfereFim();
}

// The exception is thrown after the call but inside espera's scope. Only the destructor, during
// unwinding, can close the box here.
TEST_F(DaxmonWaitBox, TheBoxGoesWhenTheCodeBetweenTheCallsRaises) {
    TempFolder pasta("espera-entre");
    EXPECT_THROW(
        {
            TAguarde espera(pasta.Path() + "\\");
            espera.Executa([] { return 1; });
            throw std::runtime_error("falhou depois da chamada");
        },
        std::runtime_error);
    ConfereFim();
}

TEST_F(DaxmonWaitBox, TheFamilysDllIsLoadedOnTheInterfaceThreadBeforeTheCallIsHandedOver) {
    daxmontest::ImpressoraSimulada impressora("espera-dll-sim");
    struct TRestauraFamilia {
        // A destructor resets the family even when a fatal assertion ends the test early.
        ~TRestauraFamilia() { DLLQuorMFD->FFamilia = 0; }
    } restaura;
    for (const int familia : {3, 1}) {
        SCOPED_TRACE(familia);
        DLLQuorMFD->FFamilia = familia;
        int familiaVista = 0;
        bool carregadaVista = false;
        const int retorno = TAguarde("").Executa([&] {
            // Read inside the worker: the family loaded must already match the one just set.
            familiaVista = DLLQuorMFD->FamiliaCarregada();
            carregadaVista = DLLQuorMFD->DLLCarregada();
            return familia == 3 ? DLLQuorMFD->QuorGeraTxtTotal_MFD3("", "", "") : DLLQuorMFD->QuorGeraTxtTotal("", "");
        });
        EXPECT_TRUE(carregadaVista);
        EXPECT_EQ(familiaVista, familia) << "loaded before the worker started";
        // Both exports return 1 when given empty names.
        EXPECT_EQ(retorno, 1) << "the export's own result: no source file";
    }
    // One call per family, and the simulator counts both under this name.
    EXPECT_EQ(impressora.Sim().CallsTo("QuorGeraTxtTotal").size(), 2u);
}

TEST_F(DaxmonWaitBox, AProgressLineOnItsWayWhenTheBoxClosesReachesNoLabel) {
    TempFolder pasta("espera-em-voo"), outra("espera-depois");
    {
        TAguarde espera(pasta.Path() + "\\");
        // Handles what is already queued, so the wait below only sees the poller's post.
        Application->ProcessMessages();
        ASSERT_TRUE(WriteFileText(pasta.File("progresso.txt"), "Download da MFD: 40%\r\n"));
        // The poller reads the line and hands it to the interface thread, which
        // is not handling messages now: the box closes with the line on its way.
        EXPECT_EQ(::MsgWaitForMultipleObjects(0, nullptr, FALSE, kLimiteMs, QS_POSTMESSAGE), WAIT_OBJECT_0);
        // The line is on its way but not handled, so the label still shows the initial text when
        // the box closes.
        EXPECT_EQ(Texto(FormAnimacao->Label1.Handle()), kAguarde);
    }
    // A new box, then the line handled: it reaches neither the old box nor the new one.
    TAguarde depois(outra.Path() + "\\");
    // Now the old line is dispatched, after the new box exists.
    Application->ProcessMessages();
    EXPECT_EQ(Texto(FormAnimacao->Label1.Handle()), kAguarde);
}

// A window with a command that waits, shown modally as the menu shows its windows.
class TJanelaQueEspera : public TForm {
public:
    // Built from the IDD_FORM_FIXO template. kTitulo is how the script finds the window once it is
    // shown.
    TJanelaQueEspera() : TForm(IDD_FORM_FIXO) { SetCaption(kTitulo); }
    static constexpr char kTitulo[] = "Janela que espera";
};

TEST_F(DaxmonWaitBox, AWindowClosedDuringACallGivesTheRunUpWithOneBoxAfterTheWorkerLeft) {
    auto* janela = new TJanelaQueEspera();
    Application->Own(janela);
    ScriptedMessageBoxes caixas;
    caixas.Answer(IDOK);
    bool chamadaTerminou = false, seguiu = false, caixaNaSaida = false;
    UiScript roteiro;
    roteiro.OnWindow(TJanelaQueEspera::kTitulo, [&](DialogHandle&) {
        Application->Guard([&] {
            // The wait is tied to janela, so closing janela abandons this run.
            TAguarde espera("", janela);
            espera.Executa([&] {
                // The close arrives while the call is inside the DLL.
                ::SendMessageA(janela->Handle(), WM_CLOSE, 0, 0);
                caixaNaSaida = FormAnimacao != nullptr;
                chamadaTerminou = true;
                return 1;
            });
            // Reached only if Executa returns normally. The test expects that never to happen
            // after the close.
            seguiu = true;
        });
    });
    // The WM_CLOSE sent during the call ends the modal loop with mrCancel.
    EXPECT_EQ(janela->ShowModal(), mrCancel);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_TRUE(chamadaTerminou) << "the worker is never stopped";
    EXPECT_TRUE(caixaNaSaida) << "the box stays while the worker is inside";
    EXPECT_FALSE(seguiu) << "nothing of the run is used";
    ASSERT_EQ(caixas.Count(), 1u);
    // Exactly one message box, shown only after the worker has left, telling the user the result
    // was thrown away.
    EXPECT_EQ(caixas.Last().text, "A janela foi fechada durante a operação: o resultado foi descartado.");
    ConfereFim();
    // janela was handed to Application with Own, so it is freed through Application.
    Application->Free(janela);
}

TEST_F(DaxmonWaitBox, ClosingTheMainWindowDuringACallGivesTheRunUpAndTheProgramEndsAfterIt) {
    bool chamadaTerminou = false;
    EXPECT_THROW(TAguarde("").Executa([&] {
        ::SendMessageA(Principal(), WM_CLOSE, 0, 0);
        chamadaTerminou = true;
        return 1;
    }),
                 EAguardeAbandonado);
    EXPECT_TRUE(chamadaTerminou);
    // The application is marked as ending, but the program does not quit in the middle of the
    // call.
    EXPECT_TRUE(Application->Terminated());
    ConfereFim();
    // The end of the program was kept for its message loop.
    MSG fim = {};
    // Removing the WM_QUIT also keeps it from ending a later message loop on this thread.
    EXPECT_TRUE(::PeekMessageA(&fim, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
