// The detail-tape window against the simulated printer, opened from the main
// window's menu as the user opens it: each kind of range downloads the image
// with its arguments through a temporary name beside the chosen file, the
// progress line in the box and the result while the box is up; family 3's TDM
// by CRZ; the tape print after the printer's mode; refused ranges and fields,
// also when the button is pressed without leaving them; a silent printer, a
// download that fails half-way and one given up keep the old file.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ConvencaoDLL.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "Quorfi32.h"
#include "UnitAnimacao.h"
#include "UnitDownloadMFD.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"

using daxmontest::Argumentos;
using daxmontest::ClicaMenu;
using formstest::SetPickerDate;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kAguarde[] = "Aguarde...";
const char kJanelaDownload[] = "Daxmon - Download Memória Fita Detalhe";
const char kJanelaImpressao[] = "Daxmon - Impressão da Memória Fita Detalhe";
const Textos kMenuDownload = {"&Comunicação", "&Download"};
const char kItemDownload[] = "M&emória de Fita-Detalhe";
const Textos kMenuComunicacao = {"&Comunicação"};
const char kItemImpressao[] = "&Impressão da fita detalhe";
const char kSucessoDownload[] = "Download da Memória Fita Detalhe Concluído com Sucesso!";
const char kSucessoImpressao[] = "Impressão da Memória Fita Detalhe Concluída com Sucesso!";
const char kFiltro[] = "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";
const char kFiltroTdm[] = "Memoria Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm|Todos os arquivos (*.*)|*.*";
const char kSerie[] = "QV051000000000012345";
const char kAbandonado[] = "A janela foi fechada durante a operação: o resultado foi descartado.";

// The window's range as the user sets it, before pressing its button.
using Escolha = std::function<void(DialogHandle&)>;

void Total(DialogHandle& janela) { janela.Click(IDC_DOWNLOADMFD_RBTOTAL); }

// The user field given a text while the counter range is chosen, then `escolha`:
// the field keeps it, disabled, for the other kinds of range.
Escolha ComUsuario(const std::string& usuario, const Escolha& escolha) {
    return [usuario, escolha](DialogHandle& janela) {
        janela.Click(IDC_DOWNLOADMFD_RBPORCOO);
        janela.SetText(IDC_DOWNLOADMFD_EDUSUARIO, usuario);
        escolha(janela);
    };
}

Escolha PorData(TDateTime inicial, TDateTime final) {
    return [inicial, final](DialogHandle& janela) {
        janela.Click(IDC_DOWNLOADMFD_RBPORDATA);
        SetPickerDate(janela.Item(IDC_DOWNLOADMFD_DATAINICIAL), inicial);
        SetPickerDate(janela.Item(IDC_DOWNLOADMFD_DATAFINAL), final);
    };
}

Escolha PorContador(const std::string& inicial, const std::string& final, const std::string& usuario = "1") {
    return [inicial, final, usuario](DialogHandle& janela) {
        janela.Click(IDC_DOWNLOADMFD_RBPORCOO);
        janela.SetText(IDC_DOWNLOADMFD_EDCOOINICIAL, inicial);
        janela.SetText(IDC_DOWNLOADMFD_EDCOOFINAL, final);
        janela.SetText(IDC_DOWNLOADMFD_EDUSUARIO, usuario);
    };
}

// The serial number the printer DLL reads from an image file; "" when it reads no image there.
std::string SerieDaImagem(const std::string& arquivo) {
    std::string modelo, serie;
    if (ChamaDLL(Quorvane_FI_ModeloNumeroSerieArquivoDownload, arquivo, Saida(modelo, kQuorfiFileModelChars),
                 Saida(serie, kQuorfiFileSerialChars)) != kQuorfiOk)
        return std::string();
    return serie.substr(0, serie.find_last_not_of(' ') + 1);
}

class TapeDownload : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormDownloadMFD); }
    void LiberaJanela() override {
        Application->Free(FormDownloadMFD);
        FormDownloadMFD = nullptr;
    }

    // What the user saw of one run of the window.
    struct Visto {
        Textos rotulos;           // the counter range's three captions
        std::string botao;        // the run button's caption
        std::string progresso;    // the box's label once it showed the progress
        bool caixaAnimada = false;  // the box played its animation, without a label
        bool caixaNoResultado = false;  // the box was still up as the result was shown
        bool janelaOcultaNoResultado = false;
    };

    // Opens the window through the menu item, sets its range and presses its
    // button; the result box is answered with OK. `progresso`: the start of the
    // line the box is to show meanwhile (the download is made slow enough to see it).
    Visto Executa(const Textos& menu, const std::string& item, const std::string& titulo, const Escolha& escolha,
                  const std::string& progresso = std::string()) {
        Visto visto;
        caixas_.AnswerAfter(IDOK, [&visto] {
            visto.caixaNoResultado = FormAnimacao != nullptr;
            visto.janelaOcultaNoResultado = !FormDownloadMFD->Visible();
        });
        UiScript roteiro;
        roteiro.OnWindow(titulo, [&](DialogHandle& janela) {
            escolha(janela);
            visto.rotulos = {janela.Text(IDC_DOWNLOADMFD_RBPORCOO), janela.Text(IDC_DOWNLOADMFD_LABEL3),
                             janela.Text(IDC_DOWNLOADMFD_LABEL4)};
            visto.botao = janela.Text(IDC_DOWNLOADMFD_BTNDOWNLOAD);
            janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD);
        });
        roteiro.OnWindowWhen(
            kAguarde,
            [&](DialogHandle& caixa) {
                return progresso.empty() || caixa.Text(IDC_ANIMACAO_LABEL1).rfind(progresso, 0) == 0;
            },
            [&](DialogHandle& caixa) {
                visto.progresso = caixa.Text(IDC_ANIMACAO_LABEL1);
                visto.caixaAnimada = caixa.IsVisible(IDC_ANIMACAO_ANIMATE1) && !caixa.IsVisible(IDC_ANIMACAO_LABEL1);
            });
        ClicaMenu(menu, item);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_FALSE(FormDownloadMFD->Visible()) << "the window closes with its run";
        EXPECT_EQ(FormAnimacao, nullptr);
        return visto;
    }

    Visto Baixa(const std::string& alvo, const Escolha& escolha, const std::string& progresso = std::string()) {
        arquivos_.Choose(alvo);
        return Executa(kMenuDownload, kItemDownload, kJanelaDownload, escolha, progresso);
    }

    Visto Imprime(const Escolha& escolha) { return Executa(kMenuComunicacao, kItemImpressao, kJanelaImpressao, escolha); }

    // The window refuses the range as it is pressed: the box's text and where
    // the focus went; the window stays open until the user cancels it.
    struct Recusa {
        std::string texto;
        int foco = 0;
    };
    Recusa Recusada(const Escolha& escolha) {
        Recusa recusa;
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        UiScript roteiro;
        roteiro.OnWindow(kJanelaDownload, [&](DialogHandle& janela) {
            escolha(janela);
            janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD);
            recusa.foco = ::GetDlgCtrlID(::GetFocus());
            EXPECT_TRUE(FormDownloadMFD->Visible());
            janela.Click(IDCANCEL);
        });
        arquivos_.Choose(pasta_.File("recusada.mfd"));
        ClicaMenu(kMenuDownload, kItemDownload);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_EQ(caixas_.Count(), antes + 1);
        if (caixas_.Count() > antes) recusa.texto = caixas_.Last().text;
        return recusa;
    }

    // The image the download left in the chosen file, read back by the printer
    // DLL; no temporary file left beside it.
    void ConfereImagem(const std::string& alvo) {
        EXPECT_EQ(SerieDaImagem(alvo), kSerie);
        for (const std::string& arquivo : FilesIn(pasta_.Path()))
            EXPECT_EQ(arquivo.rfind("~Daxmon_", 0), std::string::npos) << arquivo;
    }
};

}  // namespace

TEST_F(TapeDownload, EachKindOfRangeDownloadsTheImageWithItsArgumentsIntoTheChosenFile) {
    struct Caso {
        const char* nome;
        Escolha escolha;
        Textos argumentos;  // after the file name
    };
    // The user field's text goes with every kind of range (a range of COO only
    // the printer's user's, the first).
    const Caso casos[] = {
        {"total", ComUsuario("7", Total), {"0", "0", "0", "7"}},
        {"por data", ComUsuario("12", PorData({2025, 6, 4, 10, 30, 0}, {2025, 6, 5, 8, 15, 0})),
         {"1", "040625", "050625", "12"}},
        {"num só dia", ComUsuario("1", PorData({2025, 6, 4, 10, 30, 0}, {2025, 6, 4, 10, 30, 0})),
         {"1", "040625", "040625", "1"}},
        {"por COO, como digitado", PorContador("3", "000009", "1"), {"2", "3", "000009", "1"}},
    };
    bool primeiro = true;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string alvo = pasta_.File("fita.mfd");
        // The first one slow enough to see its progress.
        sim_.Set("Quorvane_FI_DownloadMFD", "progress_ms", primeiro ? "3000" : "200");
        const Visto visto = Baixa(alvo, caso.escolha, primeiro ? "Download da MFD: " : "");
        if (primeiro) {
            EXPECT_EQ(visto.progresso.rfind("Download da MFD: ", 0), 0u) << visto.progresso;
            const auto pedido = arquivos_.Requests().back();
            EXPECT_FALSE(pedido.open);
            EXPECT_EQ(pedido.defaultExt, "mfd");
            EXPECT_EQ(pedido.filter, kFiltro);
        }
        primeiro = false;
        EXPECT_EQ(visto.rotulos, (Textos{"Por COO", "COO Inicial", "COO Final"}));
        EXPECT_EQ(visto.botao, "Download");
        ASSERT_GE(caixas_.Count(), 1u);
        EXPECT_EQ(caixas_.Last().text, kSucessoDownload);
        EXPECT_EQ(caixas_.Last().caption, "Informação");
        EXPECT_TRUE(visto.caixaNoResultado) << "the result is shown while the box is up";
        EXPECT_TRUE(visto.janelaOcultaNoResultado);

        const auto chamadas = sim_.CallsTo("Quorvane_FI_DownloadMFD");
        ASSERT_EQ(chamadas.size(), 1u);
        Textos esperados = {pasta_.File("~Daxmon_fita.mfd")};
        esperados.insert(esperados.end(), caso.argumentos.begin(), caso.argumentos.end());
        EXPECT_EQ(Argumentos(chamadas[0]), esperados) << "written beside the chosen file, then moved over it";
        ConfereImagem(alvo);
        ::DeleteFileA(alvo.c_str());
        sim_.ClearJournal();
    }
}

TEST_F(TapeDownload, FamilyThreeDownloadsTheTdmByCrzForAnExactTdmNameOnly) {
    struct Caso {
        const char* nome;
        bool familia3;
        const char* arquivo;
        const char* exportacao;
        Textos rotulos;
    };
    const Textos coo = {"Por COO", "COO Inicial", "COO Final"}, crz = {"Por CRZ", "CRZ Inicial", "CRZ Final"};
    // Families 1 and 2 have no TDM: their range counts documents whatever the name says.
    const Caso casos[] = {
        {"família 1", false, "fita.tdm", "Quorvane_FI_DownloadMFD", coo},
        {"TDM", true, "fita.tdm", "Quorvane_FI_DownloadTDM", crz},
        {"maiúsculas", true, "fita.TDM", "Quorvane_FI_DownloadMFD", coo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.familia3 && DLLQuorMFD->FFamilia != 3) {
            ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR570FIII", "AcQR570"));
        }
        const std::string alvo = pasta_.File(caso.arquivo);
        const Visto visto = Baixa(alvo, PorContador("1", "2"));
        EXPECT_EQ(arquivos_.Requests().back().filter, caso.familia3 ? kFiltroTdm : kFiltro);
        EXPECT_EQ(visto.rotulos, caso.rotulos);
        EXPECT_EQ(caixas_.Last().text, kSucessoDownload);
        const auto chamadas = sim_.CallsTo(caso.exportacao);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(Argumentos(chamadas[0]), (Textos{pasta_.File(std::string("~Daxmon_") + caso.arquivo), "2", "1", "2", "1"}));
        EXPECT_EQ(sim_.Journal().size(), 1u) << "one download, nothing else";
        ConfereImagem(alvo);
        ::DeleteFileA(alvo.c_str());
        sim_.ClearJournal();
    }
}

TEST_F(TapeDownload, ThePrintCountsDocumentsWhateverTheLastDownloadCounted) {
    // A TDM download leaves its CRZ captions, then family 2 may print its tape.
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR570FIII", "AcQR570"));
    EXPECT_EQ(Baixa(pasta_.File("fita.tdm"), Total).rotulos, (Textos{"Por CRZ", "CRZ Inicial", "CRZ Final"}));
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR520FI", "AcQR520"));
    const Visto visto = Imprime(PorContador("3", "9"));
    EXPECT_EQ(visto.rotulos, (Textos{"Por COO", "COO Inicial", "COO Final"}));
    EXPECT_EQ(caixas_.Last().text, kSucessoImpressao);
}

TEST_F(TapeDownload, TheTapeIsPrintedOnlyInTheModeThatAllowsItAndASilentPrinterIsSaid) {
    struct Caso {
        const char* nome;
        Textos ajuste;  // the simulator's switch: target, key, value
        const char* texto;
        const char* legenda;
        bool imprime;
    };
    const Caso casos[] = {
        {"modo 0", {}, kSucessoImpressao, "Informação", true},
        {"outro modo", {"state", "mode", "1"}, "Comando não executado por restrições legais!", "Informação", false},
        // Its mode unknown, the printer's own failure is said.
        {"impressora calada", {"printer", "connected", "0"}, "A impressora não responde.", "Erro", false},
        // The print's own failure, and no success after it.
        {"impressão que falha", {"Quorvane_FI_ImpressaoFitaDetalhe", "result", "-1"}, "Erro durante execução.", "Erro",
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        sim_.Reset();
        if (!caso.ajuste.empty()) sim_.Set(caso.ajuste[0], caso.ajuste[1], caso.ajuste[2]);
        const size_t antes = caixas_.Count();
        const Visto visto = Imprime(PorContador("3", "000009", "1"));
        EXPECT_EQ(visto.botao, "Imprimir");
        EXPECT_TRUE(visto.caixaAnimada) << "no file: the box plays its animation";
        EXPECT_TRUE(visto.caixaNoResultado);
        EXPECT_TRUE(visto.janelaOcultaNoResultado) << "the window hides while the printer works";
        ASSERT_EQ(caixas_.Count(), antes + 1) << "one box, never a success after a failure";
        EXPECT_EQ(caixas_.Last().text, caso.texto);
        EXPECT_EQ(caixas_.Last().caption, caso.legenda);
        const auto modo = sim_.CallsTo("Quorvane_FI_VerificaModoOperacao");
        ASSERT_EQ(modo.size(), 1u);
        EXPECT_EQ(modo[0].args, (Textos{"OUT"}));
        const auto impressao = sim_.CallsTo("Quorvane_FI_ImpressaoFitaDetalhe");
        ASSERT_EQ(impressao.size(), caso.imprime ? 1u : 0u);
        if (caso.imprime) {
            EXPECT_EQ(Argumentos(impressao[0]), (Textos{"2", "3", "000009", "1"}));
        }
    }
    EXPECT_TRUE(arquivos_.Requests().empty()) << "the print asks for no file";
}

// As first shown, for the print as for the download: the whole memory, the
// counter fields disabled holding "1", the pickers disabled at the moment the
// window was made; each range field takes at most its length, and only digits.
TEST_F(TapeDownload, AtFirstTheWholeMemoryWithItsFieldsDisabledAndEachFieldsLimits) {
    const Criacao criacao = RecriaJanela();
    UiScript roteiro;
    roteiro.OnWindow(kJanelaImpressao, [&](DialogHandle& janela) {
        EXPECT_TRUE(janela.IsChecked(IDC_DOWNLOADMFD_RBTOTAL));
        EXPECT_FALSE(janela.IsChecked(IDC_DOWNLOADMFD_RBPORCOO));
        EXPECT_FALSE(janela.IsChecked(IDC_DOWNLOADMFD_RBPORDATA));
        for (const int campo : {IDC_DOWNLOADMFD_EDCOOINICIAL, IDC_DOWNLOADMFD_EDCOOFINAL, IDC_DOWNLOADMFD_EDUSUARIO}) {
            EXPECT_FALSE(janela.IsEnabled(campo)) << campo;
            EXPECT_EQ(janela.Text(campo), "1") << campo;
        }
        EXPECT_FALSE(janela.IsEnabled(IDC_DOWNLOADMFD_DATAINICIAL));
        EXPECT_FALSE(janela.IsEnabled(IDC_DOWNLOADMFD_DATAFINAL));
        EXPECT_TRUE(criacao.Durante(FormDownloadMFD->DataInicial.DateTime()));
        EXPECT_TRUE(criacao.Durante(FormDownloadMFD->DataFinal.DateTime()));
        janela.Click(IDC_DOWNLOADMFD_RBPORCOO);
        daxmontest::ConfereLimites(janela, {{IDC_DOWNLOADMFD_EDCOOINICIAL, 6, true},
                                            {IDC_DOWNLOADMFD_EDCOOFINAL, 6, true},
                                            {IDC_DOWNLOADMFD_EDUSUARIO, 2, true}});
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenuComunicacao, kItemImpressao);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(TapeDownload, ARefusedRangeKeepsTheWindowOpenWithTheFocusOnItsField) {
    struct Caso {
        const char* nome;
        Escolha escolha;
        const char* texto;
        int foco;
    };
    const Caso casos[] = {
        {"datas", PorData({2025, 6, 5, 0, 0, 0}, {2025, 6, 4, 23, 59, 59}), "Data inicial maior que data final",
         IDC_DOWNLOADMFD_DATAINICIAL},
        // Compared as numbers: 000010 is above 9.
        {"COO", PorContador("000010", "9"), "COO inicial maior que COO final", IDC_DOWNLOADMFD_EDCOOINICIAL},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Recusa recusa = Recusada(caso.escolha);
        EXPECT_EQ(recusa.texto, caso.texto);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(recusa.foco, caso.foco);
    }
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing sent to the printer";
}

TEST_F(TapeDownload, FieldsBelowOneOrEmptyAreRefusedAsTheyAreLeftAndAgainWhenTheButtonIsPressed) {
    struct Caso {
        int campo;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {IDC_DOWNLOADMFD_EDCOOINICIAL, "0", "COO inicial não pode ser menor que 1"},
        {IDC_DOWNLOADMFD_EDCOOFINAL, "0", "COO final não pode ser menor que 1"},
        {IDC_DOWNLOADMFD_EDUSUARIO, "0", "Usuário não pode ser menor que 1"},
        // An empty field is said the same way, not as a number that failed to convert.
        {IDC_DOWNLOADMFD_EDCOOINICIAL, "", "COO inicial não pode ser menor que 1"},
        {IDC_DOWNLOADMFD_EDUSUARIO, "", "Usuário não pode ser menor que 1"},
    };
    Textos deixados, pressionados;
    std::vector<int> focosDeixados, focosPressionados;
    UiScript roteiro;
    roteiro.OnWindow(kJanelaDownload, [&](DialogHandle& janela) {
        janela.Click(IDC_DOWNLOADMFD_RBPORCOO);
        for (const Caso& caso : casos) {
            // Typed and left for the next field.
            janela.SetText(caso.campo, caso.texto);
            ::SetFocus(janela.Item(caso.campo));
            ::SetFocus(janela.Item(IDC_DOWNLOADMFD_EDCOOFINAL == caso.campo ? IDC_DOWNLOADMFD_EDUSUARIO
                                                                          : IDC_DOWNLOADMFD_EDCOOFINAL));
            Application->ProcessMessages();
            deixados.push_back(caixas_.Count() ? caixas_.Last().text : "");
            focosDeixados.push_back(::GetDlgCtrlID(::GetFocus()));
            // Then left as it is, the button pressed with the focus in it.
            const size_t antes = caixas_.Count();
            janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD);
            Application->ProcessMessages();
            pressionados.push_back(caixas_.Count() == antes + 1 ? caixas_.Last().text : "");
            focosPressionados.push_back(::GetDlgCtrlID(::GetFocus()));
            janela.SetText(caso.campo, "1");
        }
        // A disabled field keeps the text it had: the user field goes with every range.
        janela.Click(IDC_DOWNLOADMFD_RBTOTAL);
        Application->ProcessMessages();
        janela.SetText(IDC_DOWNLOADMFD_EDUSUARIO, "0");
        const size_t antes = caixas_.Count();
        janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD);
        Application->ProcessMessages();
        pressionados.push_back(caixas_.Count() == antes + 1 ? caixas_.Last().text : "");
        janela.SetText(IDC_DOWNLOADMFD_EDUSUARIO, "1");
        janela.Click(IDCANCEL);
    });
    for (size_t i = 0; i < 2 * std::size(casos) + 1; ++i) caixas_.Answer(IDOK);
    arquivos_.Choose(pasta_.File("fita.mfd"));
    ClicaMenu(kMenuDownload, kItemDownload);
    ASSERT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 2 * std::size(casos) + 1) << "one box each time, none for the conversion";
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(deixados[i], casos[i].mensagem);
        EXPECT_EQ(focosDeixados[i], casos[i].campo) << "back in the field";
        EXPECT_EQ(pressionados[i], casos[i].mensagem);
        EXPECT_EQ(focosPressionados[i], casos[i].campo);
    }
    EXPECT_EQ(pressionados.back(), "Usuário não pode ser menor que 1");
    for (const auto& caixa : caixas_.Calls()) EXPECT_EQ(caixa.caption, "Erro");
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing sent to the printer";
}

TEST_F(TapeDownload, CancellingTheChooserOpensNoWindow) {
    arquivos_.Cancel();
    ClicaMenu(kMenuDownload, kItemDownload);
    EXPECT_FALSE(FormDownloadMFD->Visible());
    EXPECT_EQ(arquivos_.Requests().size(), 1u);
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(TapeDownload, AFailedDownloadKeepsTheOldFileAndSaysWhy) {
    const std::string alvo = pasta_.File("fita.mfd");
    struct Caso {
        const char* nome;
        const char* alvoDoAjuste;
        const char* chave;
        const char* valor;
        const char* texto;
    };
    const Caso casos[] = {
        {"impressora calada", "printer", "connected", "0", "A impressora não responde."},
        // The DLL gives up half-way, having written nothing, or half the image
        // under the temporary name.
        {"parada no meio", "Quorvane_FI_DownloadMFD", "fail_at", "50", "Erro durante execução."},
        {"pela metade", "Quorvane_FI_DownloadMFD", "partial", "50", "Erro durante execução."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
        sim_.ClearSwitches();
        sim_.Set(caso.alvoDoAjuste, caso.chave, caso.valor);
        caixas_.Answer(IDYES);
        const size_t antes = caixas_.Count();
        const Visto visto = Baixa(alvo, Total);
        ASSERT_EQ(caixas_.Count(), antes + 2) << "the question, then the error";
        EXPECT_EQ(caixas_.Last().text, caso.texto);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_TRUE(visto.caixaNoResultado);
        EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
        EXPECT_EQ(::GetFileAttributesA(pasta_.File("~Daxmon_fita.mfd").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// Last: closing the main window ends the application object for this process.
TEST_F(TapeDownload, ADownloadGivenUpShowsNothingMoreAndKeepsTheOldFile) {
    const std::string alvo = pasta_.File("fita.mfd");
    struct Caso {
        const char* nome;
        std::function<void()> fecha;
    };
    const Caso casos[] = {
        {"janela fechada", [] { FormDownloadMFD->Close(); }},
        {"programa fechado", [] { ::SendMessageA(FormPrincipal->Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
        sim_.Set("Quorvane_FI_DownloadMFD", "block", "1");
        arquivos_.Choose(alvo);
        caixas_.Answer(IDYES).Answer(IDOK);
        const size_t antes = caixas_.Count();
        UiScript roteiro;
        roteiro.OnWindow(kJanelaDownload, [](DialogHandle& janela) { janela.Click(IDC_DOWNLOADMFD_BTNDOWNLOAD); });
        roteiro.OnWindowWhen(
            kAguarde, [this](DialogHandle&) { return !sim_.CallsTo("Quorvane_FI_DownloadMFD").empty(); },
            [&](DialogHandle&) {
                caso.fecha();
                sim_.Release("Quorvane_FI_DownloadMFD");
            });
        ClicaMenu(kMenuDownload, kItemDownload);
        EXPECT_TRUE(roteiro.AllDone());
        ASSERT_EQ(caixas_.Count(), antes + 2) << "the question, then the one box of a run given up";
        EXPECT_EQ(caixas_.Last().text, kAbandonado);
        EXPECT_EQ(FormAnimacao, nullptr);
        EXPECT_FALSE(FormDownloadMFD->Visible());
        EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
        EXPECT_EQ(::GetFileAttributesA(pasta_.File("~Daxmon_fita.mfd").c_str()), INVALID_FILE_ATTRIBUTES)
            << "the image the DLL wrote meanwhile is dropped";
        sim_.ClearSwitches();
        sim_.ClearJournal();
    }
    // The end of the program was kept for its message loop.
    MSG fim = {};
    EXPECT_TRUE(::PeekMessageA(&fim, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
