// The main window's commands against the simulated printer: the fiscal-memory
// and basic-software downloads through the wait box (progress, the question
// before a file is replaced, the default extension of the platform's chooser,
// a failed download, an image left out or that cannot replace the chosen file
// keeping the old one), the serial Leitura X, the result messages, and the
// save, print, find (both ways, with or without case) and help of the text
// windows. Every box and chooser is answered through the seams, but the one
// test of the platform's own chooser.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "Quorfi32.h"
#include "ScriptedUi.h"
#include "Substituicao.h"
#include "UnitAnimacao.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedCommonDialogs;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::ScriptedShellOpens;
using winui::test::UiScript;

namespace {

const char kAguarde[] = "Aguarde...";

std::string LocalIni() { return PastaPrograma() + "\\quorfi32.ini"; }

// A menu command, as the menu sends it.
void Executa(const TAction& acao) {
    ::SendMessageA(FormPrincipal->Handle(), WM_COMMAND, MAKEWPARAM(acao.CommandId(), 0), 0);
}

bool Habilitada(TAction& acao) {
    acao.Update();
    return acao.Enabled();
}

struct CasoDownload {
    TAction& (*acao)();
    const char* exportacao;
    const char* extensao;  // as the chooser gets it
    const char* filtro;
    const char* arquivo;
    const char* progresso;
    const char* sucesso;
};

const CasoDownload kDownloads[] = {
    {[]() -> TAction& { return FormPrincipal->AcDownloadMF; }, "Quorvane_FI_DownloadMF", "mf",
     "Memoria Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*", "memoria.mf", "Download da Memória Fiscal: ",
     "Download da Memória Fiscal Concluido com Sucesso!"},
    {[]() -> TAction& { return FormPrincipal->Action3; }, "Quorvane_FI_DownloadSB", "bin",
     "Software Básico (*.bin)|*.bin|Todos os arquivos (*.*)|*.*", "software.bin", "Download do Software Básico: ",
     "Download do Software Básico Concluido com Sucesso!"},
};

class DaxmonCommands : public testing::Test {
protected:
    void SetUp() override {
        daxmontest::IniciaAplicacao();
        daxmontest::ApagaChaveDaxmon();
        // The printer on COM1; the readings' results go to a folder of the test.
        ASSERT_TRUE(WriteFileText(LocalIni(), "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\nPath=" +
                                                  retornos_.Path() + "\\\r\n"));
        DefineAvisoIniQuorfi32();
        Application->CreateForm(FormPrincipal);
        FormPrincipal->Show();
        sim_.ClearJournal();
    }

    void TearDown() override {
        Application->Free(FormPrincipal);
        FormPrincipal = nullptr;
        ::DeleteFileA(LocalIni().c_str());
        DefineAvisoIniLocal(nullptr);
        daxmontest::ApagaChaveDaxmon();
        DLLQuorMFD->FFamilia = 0;
        DLLQuorMFD->FNomeAcaoModelo.clear();
    }

    // The box's label as it shows a line that starts with `inicio`, seen from
    // the interface while the call runs; "" when it never did.
    static void AnotaProgresso(UiScript& roteiro, const std::string& inicio, std::string& visto, bool& desabilitada) {
        roteiro.OnWindowWhen(
            kAguarde,
            [inicio](DialogHandle& caixa) { return caixa.Text(IDC_ANIMACAO_LABEL1).rfind(inicio, 0) == 0; },
            [&visto, &desabilitada](DialogHandle& caixa) {
                visto = caixa.Text(IDC_ANIMACAO_LABEL1);
                desabilitada = !::IsWindowEnabled(FormPrincipal->Handle());
            });
    }

    TempFolder retornos_{"comandos-retorno"};
    TempFolder pasta_{"comandos-arquivos"};
    daxmontest::ImpressoraSimulada impressora_{"comandos-sim"};
    const quorsim::SimFolder& sim_ = impressora_.Sim();
    ScriptedMessageBoxes caixas_;
    ScriptedFileDialogs arquivos_;
};

}  // namespace

TEST_F(DaxmonCommands, ResultCodesShowTheirTextsInAnErrorBox) {
    // Every code's text is DaxmonTextRules'; here the box that shows one.
    caixas_.Answer(IDOK);
    TFormPrincipal::MostraErroRetorno(-13);
    EXPECT_EQ(caixas_.Last().text, "A impressora não responde.");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_EQ(caixas_.Last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(DaxmonCommands, DownloadsShowTheSimulatorsProgressAndReplaceTheChosenFileWhenDone) {
    for (const CasoDownload& caso : kDownloads) {
        SCOPED_TRACE(caso.exportacao);
        const std::string alvo = pasta_.File(caso.arquivo);
        sim_.Set(caso.exportacao, "progress_ms", "4000");
        arquivos_.Choose(alvo);
        caixas_.Answer(IDOK);
        const size_t caixasAntes = caixas_.Count();
        std::string progresso;
        bool desabilitada = false;
        UiScript roteiro;
        AnotaProgresso(roteiro, caso.progresso, progresso, desabilitada);
        Executa(caso.acao());
        EXPECT_TRUE(roteiro.AllDone()) << "the progress line never showed";
        EXPECT_EQ(progresso.rfind(caso.progresso, 0), 0u) << progresso;
        EXPECT_TRUE(desabilitada);
        EXPECT_EQ(FormAnimacao, nullptr);

        const auto pedido = arquivos_.Requests().back();
        EXPECT_FALSE(pedido.open);
        EXPECT_EQ(pedido.defaultExt, caso.extensao);
        EXPECT_EQ(pedido.filter, caso.filtro);
        ASSERT_EQ(caixas_.Count(), caixasAntes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.sucesso);
        EXPECT_EQ(caixas_.Last().caption, "Informação");
        // The DLL wrote beside the chosen file; the whole image took its place.
        const auto chamadas = sim_.CallsTo(caso.exportacao);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(quorsim::JournalText(chamadas[0].args[0]), pasta_.File(std::string("~Daxmon_") + caso.arquivo));
        EXPECT_FALSE(ReadFileText(alvo).empty());
        EXPECT_EQ(FilesIn(pasta_.Path()), std::vector<std::string>{caso.arquivo})
            << "no temporary or progress file left";
        ::DeleteFileA(alvo.c_str());
        sim_.ClearJournal();
    }
}

TEST_F(DaxmonCommands, EachCommandOpensTheChooserWithoutTheNameChosenForTheLastOne) {
    arquivos_.Choose(pasta_.File("memoria.mf"));
    caixas_.Answer(IDOK);
    Executa(FormPrincipal->AcDownloadMF);
    ASSERT_EQ(arquivos_.Requests().size(), 1u);
    const struct {
        const char* nome;
        TAction& acao;
    } seguintes[] = {{"Action3", FormPrincipal->Action3}, {"Action2", FormPrincipal->Action2}};
    for (const auto& seguinte : seguintes) {
        SCOPED_TRACE(seguinte.nome);
        arquivos_.Cancel();
        Executa(seguinte.acao);
        EXPECT_EQ(arquivos_.Requests().back().initialName, "");
    }
}

TEST_F(DaxmonCommands, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    const std::string alvo = pasta_.File("Memoria Antiga.mf");
    ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
    const std::string pergunta = "O arquivo \"Memoria Antiga.mf\" será substítuido, deseja continuar?";
    // No keeps the chooser open; the user then gives up.
    arquivos_.Choose(alvo).Cancel();
    caixas_.Answer(IDNO);
    Executa(FormPrincipal->AcDownloadMF);
    EXPECT_EQ(arquivos_.Requests().size(), 2u);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, pergunta);
    EXPECT_EQ(caixas_.Last().caption, "Confirmação");
    EXPECT_EQ(caixas_.Last().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(sim_.CallsTo("Quorvane_FI_DownloadMF").empty());
    EXPECT_EQ(ReadFileText(alvo), "ANTIGO");

    // Yes goes on; a new name is not asked about.
    arquivos_.Choose(alvo);
    caixas_.Answer(IDYES).Answer(IDOK);
    Executa(FormPrincipal->AcDownloadMF);
    ASSERT_EQ(caixas_.Count(), 3u);
    EXPECT_EQ(caixas_.Calls()[1].text, pergunta);
    EXPECT_EQ(caixas_.Last().text, "Download da Memória Fiscal Concluido com Sucesso!");
    EXPECT_NE(ReadFileText(alvo), "ANTIGO");
    arquivos_.Choose(pasta_.File("nova.bin"));
    caixas_.Answer(IDOK);
    Executa(FormPrincipal->Action3);
    ASSERT_EQ(caixas_.Count(), 4u);
    EXPECT_EQ(caixas_.Last().text, "Download do Software Básico Concluido com Sucesso!");
}

TEST_F(DaxmonCommands, AFailedDownloadKeepsTheOldFileAndSaysWhy) {
    const std::string alvo = pasta_.File("memoria.mf");
    ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
    // Half the image written, then the DLL gives up; then a printer that is off.
    const std::pair<std::pair<const char*, const char*>, const char*> casos[] = {
        {{"partial", "50"}, "Erro durante execução."},
        {{"result", "0"}, "Erro desconhecido. iRetorno =\"0\""},
    };
    for (const auto& [chave, texto] : casos) {
        SCOPED_TRACE(chave.first);
        sim_.ClearSwitches();
        sim_.Set("Quorvane_FI_DownloadMF", chave.first, chave.second);
        arquivos_.Choose(alvo);
        caixas_.Answer(IDYES).Answer(IDOK);
        Executa(FormPrincipal->AcDownloadMF);
        EXPECT_EQ(caixas_.Last().text, texto);
        EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
        EXPECT_EQ(::GetFileAttributesA(pasta_.File("~Daxmon_memoria.mf").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    sim_.ClearSwitches();
    sim_.Set("printer", "connected", "0");
    arquivos_.Choose(alvo);
    caixas_.Answer(IDYES).Answer(IDOK);
    Executa(FormPrincipal->AcDownloadMF);
    EXPECT_EQ(caixas_.Last().text, "A impressora não responde.");
    EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
}

TEST_F(DaxmonCommands, TheWindowAnswersWhileTheSimulatorHoldsADownload) {
    sim_.Set("Quorvane_FI_DownloadMF", "block", "1");
    arquivos_.Choose(pasta_.File("memoria.mf"));
    caixas_.Answer(IDOK);
    bool respondeu = false, aindaDentro = false;
    UiScript roteiro;
    roteiro.OnWindowWhen(
        kAguarde, [this](DialogHandle&) { return !sim_.CallsTo("Quorvane_FI_DownloadMF").empty(); },
        [&](DialogHandle&) {
            DWORD_PTR resposta = 0;
            respondeu = ::SendMessageTimeoutA(FormPrincipal->Handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                              &resposta) != 0;
            aindaDentro = FormAnimacao != nullptr;
            sim_.Release("Quorvane_FI_DownloadMF");
        });
    Executa(FormPrincipal->AcDownloadMF);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_TRUE(respondeu);
    EXPECT_TRUE(aindaDentro);
    EXPECT_EQ(caixas_.Last().text, "Download da Memória Fiscal Concluido com Sucesso!");
}

TEST_F(DaxmonCommands, LeituraXOpensItsResultOrSaysWhyNot) {
    Executa(FormPrincipal->AcLeituraXSerial);
    ASSERT_EQ(FormPrincipal->MDIChildCount(), 1);
    auto* texto = dynamic_cast<TFormTexto*>(FormPrincipal->ActiveMDIChild());
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->Caption(), "Leitura X - retorno.txt");
    const std::string retorno = ReadFileText(retornos_.File("retorno.txt"));
    ASSERT_FALSE(retorno.empty());
    std::string esperado = retorno;
    esperado.erase(std::remove(esperado.begin(), esperado.end(), '\n'), esperado.end());
    EXPECT_EQ(texto->RichTexto.Text(), esperado);
    ASSERT_EQ(sim_.CallsTo("Quorvane_FI_LeituraXSerial").size(), 1u);

    sim_.Set("printer", "connected", "0");
    caixas_.Answer(IDOK);
    Executa(FormPrincipal->AcLeituraXSerial);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "A impressora não responde.");
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 1) << "no window for a reading that failed";
}

TEST_F(DaxmonCommands, SavePrintAndFindActOnTheActiveTextWindowOnly) {
    EXPECT_FALSE(Habilitada(FormPrincipal->AcSalvarComo));
    EXPECT_FALSE(Habilitada(FormPrincipal->AcImprimir));
    const std::string origem = pasta_.File("relatorio.txt");
    ASSERT_TRUE(WriteFileText(origem, "Leitura X\r\nCOO 000123\r\nCOO 000124\r\n"));
    TFormTexto* texto = TFormTexto::Abre("Relatório", origem);
    EXPECT_TRUE(Habilitada(FormPrincipal->AcImprimir));
    ASSERT_TRUE(Habilitada(FormPrincipal->AcSalvarComo));

    // Saved as rich text, whatever the name says.
    const std::string salvo = pasta_.File("salvo.txt");
    arquivos_.Choose(salvo);
    Executa(FormPrincipal->AcSalvarComo);
    const auto pedido = arquivos_.Requests().back();
    EXPECT_EQ(pedido.defaultExt, "txt");
    EXPECT_EQ(pedido.filter, "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto Formatado (*.rtf)|*.rtf");
    const std::string conteudo = ReadFileText(salvo);
    EXPECT_EQ(conteudo.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(conteudo.find("COO 000124"), std::string::npos);

    // Found: the hit selected; not found (or nothing to find): a warning.
    ScriptedCommonDialogs procura;
    procura.Accept("coo", FR_DOWN).Accept("COO 9", FR_DOWN).Accept("", FR_DOWN);
    Executa(FormPrincipal->SearchFind1);
    EXPECT_EQ(texto->RichTexto.SelStart(), 10);
    EXPECT_EQ(texto->RichTexto.SelLength(), 3);
    caixas_.Answer(IDOK).Answer(IDOK);
    Executa(FormPrincipal->SearchFind1);
    Executa(FormPrincipal->SearchFind1);
    ASSERT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(caixas_.Calls()[0].text, "Texto não encontrado.");
    EXPECT_EQ(caixas_.Calls()[0].caption, "Aviso");
    EXPECT_EQ(caixas_.Calls()[1].text, "Texto não encontrado.");
    EXPECT_EQ(texto->RichTexto.SelStart(), 10) << "the selection stays";

    // Closed: nothing to save, print or search.
    ::SendMessageA(texto->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(formstest::PumpUntil([] { return FormPrincipal->MDIChildCount() == 0; }));
    EXPECT_FALSE(Habilitada(FormPrincipal->AcSalvarComo));
    EXPECT_FALSE(Habilitada(FormPrincipal->AcImprimir));
}

TEST_F(DaxmonCommands, HelpOpensTheProgramsHelpFile) {
    ScriptedShellOpens shell;
    Executa(FormPrincipal->Action6);
    const auto abertos = shell.Calls();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].target, PastaPrograma() + "\\DAXMON.chm");
    EXPECT_EQ(abertos[0].owner, FormPrincipal->Handle());
    EXPECT_EQ(abertos[0].show, SW_SHOWNORMAL);
}

TEST_F(DaxmonCommands, ANameTypedWithoutExtensionInThePlatformsChooserGetsTheDefaultOne) {
    // The platform's own chooser, as the user sees it: the scripted answers stand aside.
    struct TChooserReal {
        winui::FileDialogHandler roteirizado = winui::SetFileDialogHandler(nullptr);
        ~TChooserReal() { winui::SetFileDialogHandler(roteirizado); }
    } chooserReal;
    caixas_.Answer(IDOK);
    UiScript roteiro;
    roteiro.OnWindow("Salvar &Como", [this](DialogHandle& escolha) {
        // Every file shown, and the name typed without its extension.
        escolha.SelectComboText(cmb1, "Todos os arquivos (*.*)");
        // A pick with the mouse also ends with this notice, which the chooser waits for.
        ::SendMessageA(escolha.Hwnd(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK),
                       reinterpret_cast<LPARAM>(escolha.Item(cmb1)));
        escolha.SetText(cmb13, pasta_.File("memoria"));
        escolha.Click(IDOK);
    });
    Executa(FormPrincipal->AcDownloadMF);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(caixas_.Last().text, "Download da Memória Fiscal Concluido com Sucesso!");
    const auto chamadas = sim_.CallsTo("Quorvane_FI_DownloadMF");
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(quorsim::JournalText(chamadas[0].args[0]), pasta_.File("~Daxmon_memoria.mf"));
    EXPECT_FALSE(ReadFileText(pasta_.File("memoria.mf")).empty());
}

TEST_F(DaxmonCommands, ADownloadThatLeavesNoImageKeepsTheOldFileAndNeverTakesALeftoverForIt) {
    const std::string alvo = pasta_.File("memoria.mf"), temporario = pasta_.File("~Daxmon_memoria.mf");
    ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
    // The DLL answers success without writing the image; once with the
    // temporary of an earlier run still there, once without.
    sim_.Set("Quorvane_FI_DownloadMF", "omit", "1");
    for (const bool sobra : {true, false}) {
        SCOPED_TRACE(sobra);
        if (sobra) {
            ASSERT_TRUE(WriteFileText(temporario, "SOBRA DE OUTRA EXECUCAO"));
        }
        arquivos_.Choose(alvo);
        caixas_.Answer(IDYES).Answer(IDOK);
        const size_t antes = caixas_.Count();
        Executa(FormPrincipal->AcDownloadMF);
        ASSERT_EQ(caixas_.Count(), antes + 2);
        EXPECT_EQ(caixas_.Last().text, "O arquivo \"" + alvo + "\" não foi gerado.");
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
        EXPECT_EQ(::GetFileAttributesA(temporario.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(sim_.CallsTo("Quorvane_FI_DownloadMF").size(), sobra ? 1u : 2u);
    }
}

TEST_F(DaxmonCommands, AnImageThatCannotReplaceTheChosenFileIsKeptUnderItsTemporaryName) {
    const std::string alvo = pasta_.File("memoria.mf"), temporario = pasta_.File("~Daxmon_memoria.mf");
    ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
    // Another program holds the chosen file open, sharing nothing.
    HANDLE preso = ::CreateFileA(alvo.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(preso, INVALID_HANDLE_VALUE);
    arquivos_.Choose(alvo);
    caixas_.Answer(IDYES).Answer(IDOK);
    Executa(FormPrincipal->AcDownloadMF);
    ::CloseHandle(preso);
    ASSERT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(caixas_.Last().text, "Não foi possível substituir o arquivo \"" + alvo + "\". O resultado foi mantido em \"" +
                                       temporario + "\".");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
    const std::string mantido = ReadFileText(temporario);
    EXPECT_FALSE(mantido.empty());
    EXPECT_NE(mantido, "ANTIGO");
}

TEST_F(DaxmonCommands, FindUpwardsAndWithMatchCaseInTheActiveTextWindow) {
    const std::string origem = pasta_.File("busca.txt");
    ASSERT_TRUE(WriteFileText(origem, "abc ABC abc ABC"));
    TFormTexto* texto = TFormTexto::Abre("Busca", origem);
    const struct {
        const char* procurado;
        DWORD opcoes;
        int selecaoInicio, selecaoTamanho;
        int achado;  // -1: not found, the selection stays
    } casos[] = {
        {"ABC", FR_MATCHCASE, 12, 3, 4},           // up, case as typed: "abc" at 8 is passed over
        {"ABC", 0, 12, 3, 8},                      // up, any case
        {"ABC", FR_MATCHCASE | FR_DOWN, 0, 0, 4},  // down from the start, case as typed
        {"ABC", FR_DOWN, 0, 0, 0},                 // down, any case
        {"ABC", FR_MATCHCASE, 4, 3, -1},           // up from the first "ABC": nothing before it
        {"abc", FR_MATCHCASE, 12, 3, 8},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.procurado) + " " + std::to_string(caso.opcoes) + " from " +
                     std::to_string(caso.selecaoInicio));
        texto->RichTexto.SetSelection(caso.selecaoInicio, caso.selecaoTamanho);
        ScriptedCommonDialogs procura;
        procura.Accept(caso.procurado, caso.opcoes);
        const size_t caixasAntes = caixas_.Count();
        if (caso.achado < 0) caixas_.Answer(IDOK);
        Executa(FormPrincipal->SearchFind1);
        if (caso.achado < 0) {
            ASSERT_EQ(caixas_.Count(), caixasAntes + 1);
            EXPECT_EQ(caixas_.Last().text, "Texto não encontrado.");
            EXPECT_EQ(texto->RichTexto.SelStart(), caso.selecaoInicio);
            EXPECT_EQ(texto->RichTexto.SelLength(), caso.selecaoTamanho);
        } else {
            EXPECT_EQ(caixas_.Count(), caixasAntes);
            EXPECT_EQ(texto->RichTexto.SelStart(), caso.achado);
            EXPECT_EQ(texto->RichTexto.SelLength(), 3);
        }
    }
}

TEST_F(DaxmonCommands, AWindowsOwnSaveChooserAsksTheSameQuestionBeforeAFileIsReplaced) {
    const std::string existente = pasta_.File("Registros E.txt"), novo = pasta_.File("novo.txt");
    ASSERT_TRUE(WriteFileText(existente, "ANTIGO"));
    TSaveDialog escolha;
    escolha.OnCanClose = ConfirmaSubstituicao;
    // No keeps the chooser up; Yes takes the name.
    arquivos_.Choose(existente).Choose(existente).Choose(novo);
    caixas_.Answer(IDNO).Answer(IDYES);
    ASSERT_TRUE(escolha.Execute());
    EXPECT_EQ(escolha.FileName, existente);
    ASSERT_EQ(caixas_.Count(), 2u);
    for (const auto& caixa : caixas_.Calls()) {
        EXPECT_EQ(caixa.text, "O arquivo \"Registros E.txt\" será substítuido, deseja continuar?");
        EXPECT_EQ(caixa.caption, "Confirmação");
        EXPECT_EQ(caixa.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    }
    // A new name is not asked about.
    ASSERT_TRUE(escolha.Execute());
    EXPECT_EQ(escolha.FileName, novo);
    EXPECT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(ReadFileText(existente), "ANTIGO") << "the question alone writes nothing";
}

// The simulator's switches seen through a download: the box shows the
// progress where the printer stops (block_at holds it there while the window
// answers), then the failure of fail_at or partial, or of a cancel, keeps the
// old file; released, a plain hold ends in the new image.
TEST_F(DaxmonCommands, ADownloadHeldFailedOrCutShortShowsItsProgressAndKeepsTheOldFile) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> chaves;
        const char* retida;  // the progress the box shows while the printer holds
        bool libera;         // released (else cancelled) once seen there
        const char* texto;
        bool substitui;  // the new image takes the old file's place
    };
    const Caso casos[] = {
        {"fail_at", {{"fail_at", "40"}, {"block_at", "40"}}, "40%", true, "Erro durante execução.", false},
        {"partial", {{"partial", "50"}, {"block_at", "50"}}, "50%", true, "Erro durante execução.", false},
        {"cancel", {{"block_at", "30"}}, "30%", false, "Erro durante execução.", false},
        {"release", {{"block_at", "30"}}, "30%", true, "Download da Memória Fiscal Concluido com Sucesso!", true},
    };
    const std::string alvo = pasta_.File("memoria.mf");
    const std::string linha = "Download da Memória Fiscal: ";
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
        sim_.ClearSwitches();
        for (const auto& [chave, valor] : caso.chaves) sim_.Set("Quorvane_FI_DownloadMF", chave, valor);
        arquivos_.Choose(alvo);
        caixas_.Answer(IDYES).Answer(IDOK);
        std::string vista;
        bool respondeu = false, desabilitada = false;
        UiScript roteiro;
        roteiro.OnWindowWhen(
            kAguarde,
            [&](DialogHandle& caixa) { return caixa.Text(IDC_ANIMACAO_LABEL1) == linha + caso.retida; },
            [&](DialogHandle& caixa) {
                DWORD_PTR resposta = 0;
                respondeu = ::SendMessageTimeoutA(FormPrincipal->Handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                                  &resposta) != 0;
                desabilitada = !::IsWindowEnabled(FormPrincipal->Handle());
                // Still held: the line stays as it was.
                vista = caixa.Text(IDC_ANIMACAO_LABEL1);
                if (caso.libera)
                    sim_.Release("Quorvane_FI_DownloadMF");
                else
                    sim_.Cancel("Quorvane_FI_DownloadMF");
            });
        Executa(FormPrincipal->AcDownloadMF);
        EXPECT_TRUE(roteiro.AllDone()) << "the progress never stopped there";
        EXPECT_EQ(vista, linha + caso.retida);
        EXPECT_TRUE(respondeu);
        EXPECT_TRUE(desabilitada);
        EXPECT_EQ(FormAnimacao, nullptr);
        EXPECT_EQ(caixas_.Last().text, caso.texto);
        if (caso.substitui) {
            EXPECT_EQ(ReadFileText(alvo).rfind("QVIMAGE", 0), 0u);
        } else {
            EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
        }
        EXPECT_EQ(::GetFileAttributesA(pasta_.File("~Daxmon_memoria.mf").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}
