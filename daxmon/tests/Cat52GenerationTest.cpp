// The CAT 52 window against the simulated printer, opened from the main
// window's menu as the user opens it: one file a day over a month's end from
// an MFD file, each named by the CAT 52 rule, generated with its arguments
// under that name in a private folder beside the destination, signed,
// checked and moved, under one wait box with a label per day, nothing of the
// run left beside them (a progress file the user had stays); from the
// printer, its tape downloaded first into a work file that never stays, the
// box following the download's progress; from
// an RFD file; a day that fails (generation or signing) stops the period and
// is named, the days before it staying; a serial or model that cannot make a
// name; the window's refusals, controls and choosers.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Caminhos.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "TipoETestSupport.h"
#include "UnitAnimacao.h"
#include "UnitCAT52.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"

using daxmontest::Argumentos;
using daxmontest::ClicaMenu;
using formstest::SetPickerDate;
using quorsim::Memory;
using testsupport::FilesIn;
using testsupport::TempFolder;
using tipoetest::ArquivoLido;
using tipoetest::ArquivosGerados;
using tipoetest::GravaImagem;
using tipoetest::Impressora;
using tipoetest::ImpressoraNaViradaDoMes;
using tipoetest::LeArquivo;
using tipoetest::UsaImpressora;
using winui::test::DialogHandle;
using winui::test::ScriptedCommonDialogs;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - CAT-52";
const char kAguarde[] = "Aguarde...";
const Textos kMenuArquivo = {"&Arquivo"};
const char kItem[] = "CAT-&52";
const char kTituloCAT52[] = "Geração da CAT-52";
const Textos kNulos13 = Textos(13, "NULL");

enum class Fonte { Impressora, MFD, RFD };

// What the user asks of the window.
struct Pedido {
    Fonte fonte = Fonte::MFD;
    std::string origem, destino;
    // Over a month's end; the last day's hour before the first's does not drop it.
    TDateTime inicio{2025, 5, 30, 10, 0, 0}, fim{2025, 6, 1, 9, 0, 0};
    bool versao2 = false;
};

// What the user saw of a run.
struct Visto {
    size_t caixas = 0;  // the wait boxes shown
    Textos rotulos;     // the texts their labels were given, in turn
};

Textos Ordenados(Textos textos) {
    std::sort(textos.begin(), textos.end());
    return textos;
}

Textos Mais(Textos a, const Textos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int IdDaFonte(Fonte fonte) {
    return fonte == Fonte::Impressora ? IDC_CAT52_IMPRESSORA : fonte == Fonte::MFD ? IDC_CAT52_ARQ_MFD : IDC_CAT52_ARQ_RFD;
}

class Cat52Generation : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormCAT52); }
    void LiberaJanela() override {
        Application->Free(FormCAT52);
        FormCAT52 = nullptr;
    }

    // Opens the window from the menu, fills it in and presses "Gerar
    // Registros"; `depois` then looks at the window, which stays open only
    // after a refusal or a stop (it is then cancelled).
    Visto Gera(const Pedido& pedido, const std::function<void(DialogHandle&)>& depois = nullptr) {
        tipoetest::CaixasVistas caixas;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            janela.Click(IdDaFonte(pedido.fonte));
            if (pedido.fonte != Fonte::Impressora) janela.SetText(IDC_CAT52_ORIGEM, pedido.origem);
            SetPickerDate(janela.Item(IDC_CAT52_DATA_INICIAL), pedido.inicio);
            SetPickerDate(janela.Item(IDC_CAT52_DATA_FINAL), pedido.fim);
            janela.SetText(IDC_CAT52_PATH_DESTINO, pedido.destino);
            ::SendMessageA(FormCAT52->rgVersion.ItemHandle(pedido.versao2 ? 1 : 0), BM_CLICK, 0, 0);
            janela.Click(IDC_CAT52_GERAR);
            if (depois) depois(janela);
            if (FormCAT52->Visible()) janela.Click(IDCANCEL);
        });
        ClicaMenu(kMenuArquivo, kItem);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_EQ(FormAnimacao, nullptr);
        return {caixas.Abertas(), caixas.Rotulos()};
    }

    // A run that stops with its error: the one box shown, after the wait box
    // went, with the error icon and the application's title, and the window
    // back for another attempt. The box's text.
    std::string Parada(const Pedido& pedido) {
        bool caixaFechada = false, visivel = false;
        caixas_.AnswerAfter(IDOK, [&] { caixaFechada = FormAnimacao == nullptr; });
        const size_t antes = caixas_.Count();
        Gera(pedido, [&](DialogHandle&) { visivel = FormCAT52->Visible(); });
        EXPECT_EQ(caixas_.Count(), antes + 1) << "the error alone, no success after it";
        if (caixas_.Count() != antes + 1) return std::string();
        EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
        EXPECT_EQ(caixas_.Last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(caixaFechada) << "the box went before the error";
        EXPECT_TRUE(visivel) << "the window comes back for another attempt";
        return caixas_.Last().text;
    }

    // The day's file read back: signed, checked, of that day alone.
    void ConfereDia(const std::string& nome, const std::string& dia, const char* comando, bool versao2) {
        SCOPED_TRACE(nome);
        const ArquivoLido lido = LeArquivo(destino_.File(nome));
        EXPECT_TRUE(lido.eadConfere);
        EXPECT_TRUE(lido.falhas.empty()) << ::testing::PrintToString(lido.falhas);
        EXPECT_EQ(lido.Campo("E01", "command"), comando);
        EXPECT_EQ(lido.Campo("E01", "act"), versao2 ? "AC1704 02.00.00" : "AC1704 01.00.00");
        EXPECT_EQ(lido.Campo("E01", "dateFirst"), dia);
        EXPECT_EQ(lido.Campo("E01", "dateLast"), dia);
        EXPECT_EQ(lido.Campo("E14", "date"), dia) << "the day's own coupons";
    }

    // The day's file as the DLL makes it: under its own name, in the private folder beside the destination.
    std::string NaPastaTemporaria(const std::string& nome) const { return destino_.File("~Daxmon\\" + nome); }

    // The day's generation as the window asks it: the source, the file, the
    // day twice, three nulls, the command, thirteen nulls.
    Textos ArgumentosDoDia(const std::string& origem, const std::string& nome, const std::string& ddmmyy,
                           const char* comando) {
        return Mais({origem, NaPastaTemporaria(nome), ddmmyy, ddmmyy, "NULL", "NULL", "NULL", comando}, kNulos13);
    }

    TempFolder destino_{"cat52-destino"};
    std::string origem_ = pasta_.File("fita.mfd");
};

}  // namespace

TEST_F(Cat52Generation, OneSignedFilePerDayAcrossAMonthEndEachNamedByTheRule) {
    ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, ImpressoraNaViradaDoMes()));
    ASSERT_NO_FATAL_FAILURE(GravaImagem(ImpressoraNaViradaDoMes(), Memory::Mfd, origem_));
    caixas_.AnswerAfter(IDOK, [] { EXPECT_EQ(FormAnimacao, nullptr) << "the box went before the result"; });
    Pedido pedido;
    pedido.origem = origem_;
    pedido.destino = destino_.Path();  // typed without its last "\"
    pedido.versao2 = true;
    const Visto visto = Gera(pedido);

    const Textos nomes = {"QVD12345.U5P", "QVD12345.V5P", "QVD12345.16P"};
    EXPECT_EQ(ArquivosGerados(destino_.Path()), Ordenados(nomes))
        << "one file a day; no temporary folder nor progress file left";
    ConfereDia(nomes[0], "20250530", "TDM", true);
    ConfereDia(nomes[1], "20250531", "TDM", true);
    ConfereDia(nomes[2], "20250601", "TDM", true);

    const auto identidade = sim_.CallsTo("Quorvane_FI_ModeloNumeroSerieArquivoDownload");
    ASSERT_EQ(identidade.size(), 1u);
    EXPECT_EQ(Argumentos(identidade[0]), (Textos{origem_, "OUT", "OUT"}));
    const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52_V2");
    ASSERT_EQ(geracoes.size(), 3u);
    EXPECT_EQ(Argumentos(geracoes[0]), ArgumentosDoDia(origem_, nomes[0], "300525", "2"));
    EXPECT_EQ(Argumentos(geracoes[1]), ArgumentosDoDia(origem_, nomes[1], "310525", "2"));
    EXPECT_EQ(Argumentos(geracoes[2]), ArgumentosDoDia(origem_, nomes[2], "010625", "2"));
    const auto assinaturas = sim_.CallsTo("QuorDLLGeraRegistroEAD");
    ASSERT_EQ(assinaturas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Argumentos(assinaturas[i]), Textos{NaPastaTemporaria(nomes[i])});
    }
    EXPECT_TRUE(sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52").empty());

    EXPECT_EQ(visto.caixas, 1u) << "one box over the days";
    EXPECT_EQ(visto.rotulos, (Textos{"Gerando arquivo de 30/05/2025", "Gerando arquivo de 31/05/2025",
                                     "Gerando arquivo de 01/06/2025"}));
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Arquivos gerados com sucesso.");
    EXPECT_EQ(caixas_.Last().caption, kTituloCAT52);
    EXPECT_EQ(caixas_.Last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_FALSE(FormCAT52->Visible()) << "the window closes";
    EXPECT_EQ(FormCAT52->EdPathDestino.Text(), destino_.Path() + "\\");
}

TEST_F(Cat52Generation, FromThePrinterItsTapeIsDownloadedFirstAndNoWorkFileStays) {
    ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, ImpressoraNaViradaDoMes()));
    const std::string trabalho = PastaPrograma() + "\\download.mfd";
    ASSERT_TRUE(testsupport::WriteFileText(trabalho, "DE UMA VEZ ANTERIOR"));
    // Slow enough to see the download's progress, which the DLL writes beside
    // the work file (where none is left from elsewhere: one that was there would stay).
    sim_.Set("Quorvane_FI_DownloadMFD", "progress_ms", "3000");
    ::DeleteFileA((PastaPrograma() + "\\progresso.txt").c_str());
    caixas_.Answer(IDOK);
    Pedido pedido;
    pedido.fonte = Fonte::Impressora;
    pedido.inicio = {2025, 5, 31, 8, 0, 0};
    pedido.fim = {2025, 5, 31, 8, 0, 0};
    pedido.destino = destino_.Path() + "\\";
    const Visto visto = Gera(pedido);

    const auto download = sim_.CallsTo("Quorvane_FI_DownloadMFD");
    ASSERT_EQ(download.size(), 1u);
    EXPECT_EQ(Argumentos(download[0]), (Textos{trabalho, "1", "310525", "310525", " "}));
    EXPECT_EQ(Argumentos(sim_.CallsTo("Quorvane_FI_ModeloNumeroSerieArquivoDownload").at(0))[0], trabalho);
    const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52");
    ASSERT_EQ(geracoes.size(), 1u);
    EXPECT_EQ(Argumentos(geracoes[0]), ArgumentosDoDia(trabalho, "QVD12345.V5P", "310525", "2"));
    EXPECT_EQ(ArquivosGerados(destino_.Path()), Textos{"QVD12345.V5P"});
    ConfereDia("QVD12345.V5P", "20250531", "TDM", false);
    EXPECT_EQ(::GetFileAttributesA(trabalho.c_str()), INVALID_FILE_ATTRIBUTES) << "no work file stays";
    EXPECT_EQ(visto.caixas, 2u) << "the download's box, then the days'";
    ASSERT_GE(visto.rotulos.size(), 2u);
    EXPECT_EQ(visto.rotulos.front(), "Aguarde...");
    EXPECT_TRUE(std::any_of(visto.rotulos.begin(), visto.rotulos.end(),
                            [](const std::string& r) { return r.rfind("Download da MFD: ", 0) == 0; }))
        << ::testing::PrintToString(visto.rotulos);
    EXPECT_EQ(visto.rotulos.back(), "Gerando arquivo de 31/05/2025");
    EXPECT_EQ(::GetFileAttributesA((PastaPrograma() + "\\progresso.txt").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the download's progress file goes with its box";
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Arquivo gerado com sucesso.");
}

// The DLL writes its progress beside the file it makes, in the private
// folder: a progress file the user keeps in the destination is left as it was.
TEST_F(Cat52Generation, AProgressFileTheDestinationHadStaysAsItWas) {
    ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, ImpressoraNaViradaDoMes()));
    ASSERT_NO_FATAL_FAILURE(GravaImagem(ImpressoraNaViradaDoMes(), Memory::Mfd, origem_));
    ASSERT_TRUE(testsupport::WriteFileText(destino_.File("progresso.txt"), "DO USUARIO"));
    caixas_.Answer(IDOK);
    Pedido pedido;
    pedido.origem = origem_;
    pedido.inicio = pedido.fim = {2025, 5, 31, 8, 0, 0};
    pedido.destino = destino_.Path();
    Gera(pedido);
    EXPECT_EQ(caixas_.Last().text, "Arquivo gerado com sucesso.");
    EXPECT_EQ(ArquivosGerados(destino_.Path()), (Textos{"QVD12345.V5P", "progresso.txt"}));
    EXPECT_EQ(testsupport::ReadFileText(destino_.File("progresso.txt")), "DO USUARIO");
}

// Without the model or the serial number the file holds no name can be made:
// the run stops with its box before any day is generated, and the window comes back.
TEST_F(Cat52Generation, AModelOrSerialThatCannotBeReadStopsTheRunWithItsBox) {
    struct Caso {
        const char* nome;
        const char* chave;
        const char* valor;
    };
    const Caso casos[] = {
        {"leitura que falha", "result", "0"},
        {"sem o modelo", "omit", "2"},
        {"sem a série", "omit", "3"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, ImpressoraNaViradaDoMes()));
        ASSERT_NO_FATAL_FAILURE(GravaImagem(ImpressoraNaViradaDoMes(), Memory::Mfd, origem_));
        sim_.Set("Quorvane_FI_ModeloNumeroSerieArquivoDownload", caso.chave, caso.valor);
        Pedido pedido;
        pedido.origem = origem_;
        pedido.destino = destino_.Path();
        EXPECT_EQ(Parada(pedido), "Arquivo não compatível com a impressora selecionada.");
        EXPECT_EQ(sim_.CallsTo("Quorvane_FI_ModeloNumeroSerieArquivoDownload").size(), 1u);
        EXPECT_TRUE(sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52").empty());
        EXPECT_TRUE(sim_.CallsTo("QuorDLLGeraRegistroEAD").empty());
        EXPECT_EQ(ArquivosGerados(destino_.Path()), Textos{});
    }
}

// On family 2 (QuorMFD2.dll), whose model gives its own character.
TEST_F(Cat52Generation, FromAnRfdFileTheCommandIsFourAndThePickersStillBoundTheDays) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR520FI", "AcQR520"));
    quorsim::PrinterState impressora = ImpressoraNaViradaDoMes();
    impressora.identity.model = "QR520FI";
    ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, impressora));
    const std::string rfd = pasta_.File("fita.rfd");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(impressora, Memory::Rfd, rfd));
    caixas_.Answer(IDOK);
    Pedido pedido;
    pedido.fonte = Fonte::RFD;
    pedido.origem = rfd;
    pedido.inicio = {2025, 5, 31, 8, 0, 0};
    pedido.destino = destino_.Path();
    Gera(pedido);
    const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52");
    ASSERT_EQ(geracoes.size(), 2u);
    EXPECT_EQ(Argumentos(geracoes[0]), ArgumentosDoDia(rfd, "QVE12345.V5P", "310525", "4"));
    EXPECT_EQ(Argumentos(geracoes[1]), ArgumentosDoDia(rfd, "QVE12345.16P", "010625", "4"));
    ConfereDia("QVE12345.V5P", "20250531", "RFD", false);
    ConfereDia("QVE12345.16P", "20250601", "RFD", false);
    // Two files, said as two.
    EXPECT_EQ(caixas_.Last().text, "Arquivos gerados com sucesso.");
}

TEST_F(Cat52Generation, AFailedDayStopsThePeriodAndIsNamedTheDaysBeforeItStay) {
    struct Caso {
        const char* nome;
        const char* exportacao;
        const char* chamada;  // fail_on
        const char* mensagem;
        Textos ficam;
    };
    const Caso casos[] = {
        {"geração do terceiro dia", "QuorGeraRegistrosTipoE_CAT52", "3",
         "Erro na geração do arquivo CAT-52: 7\nDia: 01/06/2025", {"QVD12345.U5P", "QVD12345.V5P"}},
        {"assinatura do segundo dia", "QuorDLLGeraRegistroEAD", "2",
         "Erro na assinatura EAD do arquivo CAT-52: 7\nDia: 31/05/2025", {"QVD12345.U5P"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(UsaImpressora(sim_, ImpressoraNaViradaDoMes()));
        ASSERT_NO_FATAL_FAILURE(GravaImagem(ImpressoraNaViradaDoMes(), Memory::Mfd, origem_));
        for (const std::string& arquivo : FilesIn(destino_.Path())) ::DeleteFileA(destino_.File(arquivo).c_str());
        sim_.Set(caso.exportacao, "fail_on", caso.chamada);
        Pedido pedido;
        pedido.origem = origem_;
        pedido.destino = destino_.Path();
        EXPECT_EQ(Parada(pedido), caso.mensagem);
        EXPECT_EQ(ArquivosGerados(destino_.Path()), Ordenados(caso.ficam));
    }
}

TEST_F(Cat52Generation, ASerialOrModelFromTheFileCannotSteerOrMakeAName) {
    struct Caso {
        const char* nome;
        std::string modelo, serie;
        Textos arquivos;
        const char* mensagem;  // null: the success
    };
    const Caso casos[] = {
        {"série com caminho", "QR510FI", "QV0510000\\..\\..", {"QVD10000.V5P"}, nullptr},
        {"série com dispositivo", "QR540FI", "ABC:12\\..\\CON", {"QVF12CON.V5P"}, nullptr},
        {"série sem letras nem dígitos", "QR510FI", "\\..\\..\\", {}, "Arquivo não compatível com a impressora selecionada."},
        {"modelo desconhecido", "QR999FI", "QV051000000000012345", {}, "Arquivo não compatível com a impressora selecionada."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const std::string& arquivo : FilesIn(destino_.Path())) ::DeleteFileA(destino_.File(arquivo).c_str());
        quorsim::PrinterState impressora = ImpressoraNaViradaDoMes();
        impressora.identity.model = caso.modelo;
        impressora.identity.serial = caso.serie;
        ASSERT_NO_FATAL_FAILURE(GravaImagem(impressora, Memory::Mfd, origem_));
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Pedido pedido;
        pedido.origem = origem_;
        pedido.inicio = {2025, 5, 31, 8, 0, 0};
        pedido.fim = pedido.inicio;
        pedido.destino = destino_.Path();
        Gera(pedido);
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.mensagem ? caso.mensagem : "Arquivo gerado com sucesso.");
        EXPECT_EQ(caixas_.Last().caption, caso.mensagem ? daxmontest::kTitulo : kTituloCAT52);
        EXPECT_EQ(ArquivosGerados(destino_.Path()), caso.arquivos) << "only in the chosen folder";
        // Nothing beside it nor above it.
        for (const std::string& acima : FilesIn(PastaDe(destino_.Path())))
            EXPECT_EQ(acima.find(".V5P"), std::string::npos) << acima;
        EXPECT_EQ(FilesIn(pasta_.Path()), Textos{"fita.mfd"});
        if (!caso.mensagem) {
            EXPECT_TRUE(LeArquivo(destino_.File(caso.arquivos[0])).eadConfere);
        }
    }
}

TEST_F(Cat52Generation, ADownloadThatFailsClosesTheWindowWithItsCode) {
    sim_.Set("Quorvane_FI_DownloadMFD", "result", "-1");
    caixas_.Answer(IDOK);
    Pedido pedido;
    pedido.fonte = Fonte::Impressora;
    pedido.destino = destino_.Path();
    Gera(pedido);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Erro no download da MFD: -1");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    EXPECT_EQ(caixas_.Last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(FormCAT52->Visible());
    EXPECT_TRUE(sim_.CallsTo("QuorGeraRegistrosTipoE_CAT52").empty());
    EXPECT_TRUE(ArquivosGerados(destino_.Path()).empty());
    EXPECT_EQ(::GetFileAttributesA((PastaPrograma() + "\\download.mfd").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Cat52Generation, TheWindowsSourcesChoosersAndRefusals) {
    ScriptedCommonDialogs pastas;
    const std::string rfd = pasta_.File("dados.rfd");
    struct Estado {
        bool origem, busca, inicial, final;
    };
    auto estado = [](DialogHandle& janela) {
        return Estado{janela.IsEnabled(IDC_CAT52_ORIGEM), janela.IsEnabled(IDC_CAT52_BUSCA_ORIGEM),
                      janela.IsEnabled(IDC_CAT52_DATA_INICIAL), janela.IsEnabled(IDC_CAT52_DATA_FINAL)};
    };
    auto igual = [](const Estado& a, const Estado& b) {
        return a.origem == b.origem && a.busca == b.busca && a.inicial == b.inicial && a.final == b.final;
    };
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        // At first: the printer, version 1, the program's folder.
        EXPECT_TRUE(janela.IsChecked(IDC_CAT52_IMPRESSORA));
        EXPECT_EQ(FormCAT52->rgVersion.ItemIndex(), 0);
        EXPECT_EQ(FormCAT52->rgVersion.Item(1), "Versão 2");
        EXPECT_EQ(janela.Text(IDC_CAT52_PATH_DESTINO), PastaPrograma() + "\\");
        EXPECT_TRUE(igual(estado(janela), {false, false, true, true}));
        janela.Click(IDC_CAT52_ARQ_RFD);
        EXPECT_TRUE(igual(estado(janela), {true, true, false, false}));
        arquivos_.Choose(rfd);
        janela.Click(IDC_CAT52_BUSCA_ORIGEM);
        EXPECT_EQ(arquivos_.Requests().back().filter, "Registro de Fita Detalhe (*.rfd)|*.rfd");
        EXPECT_EQ(arquivos_.Requests().back().defaultExt, "mfd");
        EXPECT_EQ(janela.Text(IDC_CAT52_ORIGEM), rfd);
        EXPECT_EQ(janela.Text(IDC_CAT52_PATH_DESTINO), pasta_.Path() + "\\");
        janela.Click(IDC_CAT52_ARQ_MFD);
        EXPECT_TRUE(igual(estado(janela), {true, true, true, true}));
        EXPECT_EQ(janela.Text(IDC_CAT52_ORIGEM), "") << "a new source empties the file";
        arquivos_.Choose(origem_);
        janela.Click(IDC_CAT52_BUSCA_ORIGEM);
        EXPECT_EQ(arquivos_.Requests().back().filter, "Memória de Fita Detalhe (*.mfd)|*.mfd");
        pastas.Accept(destino_.Path());
        janela.Click(IDC_CAT52_BUSCA_PATH);
        EXPECT_EQ(pastas.Requests().back().title, "Selecione o path de destino dos arquivos");
        EXPECT_EQ(janela.Text(IDC_CAT52_PATH_DESTINO), destino_.Path());

        struct Recusa {
            TDateTime inicio, fim;
            const char* destino;
            const char* mensagem;
            int foco;
        };
        const Recusa recusas[] = {
            {{2025, 6, 2, 8, 0, 1}, {2025, 6, 2, 8, 0, 0}, "C:\\x", "Data inicial maior que data final",
             IDC_CAT52_DATA_INICIAL},
            {{2025, 6, 1, 8, 0, 0}, {2025, 6, 2, 8, 0, 0}, "", "Selecione o path de destino dos arquivos",
             IDC_CAT52_PATH_DESTINO},
        };
        for (const Recusa& recusa : recusas) {
            SCOPED_TRACE(recusa.mensagem);
            SetPickerDate(janela.Item(IDC_CAT52_DATA_INICIAL), recusa.inicio);
            SetPickerDate(janela.Item(IDC_CAT52_DATA_FINAL), recusa.fim);
            janela.SetText(IDC_CAT52_PATH_DESTINO, recusa.destino);
            caixas_.Answer(IDOK);
            janela.Click(IDC_CAT52_GERAR);
            EXPECT_EQ(caixas_.Last().text, recusa.mensagem);
            EXPECT_EQ(caixas_.Last().caption, kTituloCAT52);
            EXPECT_EQ(caixas_.Last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), recusa.foco);
            EXPECT_TRUE(FormCAT52->Visible());
        }
        ::SendMessageA(FormCAT52->rgVersion.ItemHandle(1), BM_CLICK, 0, 0);
        janela.Click(IDC_CAT52_ARQ_RFD);
        janela.Click(IDCANCEL);
    });
    // Shown again: the printer and version 1 again; the period and destination as they were.
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        EXPECT_TRUE(janela.IsChecked(IDC_CAT52_IMPRESSORA));
        EXPECT_FALSE(janela.IsChecked(IDC_CAT52_ARQ_RFD));
        EXPECT_TRUE(igual(estado(janela), {false, false, true, true})) << "the printer's controls";
        EXPECT_EQ(FormCAT52->rgVersion.ItemIndex(), 0);
        EXPECT_EQ(janela.Text(IDC_CAT52_PATH_DESTINO), "");
        EXPECT_EQ(FormCAT52->rgVersion.Hint(),
                  "Utilizar versão 1 até disposição contrária do fisco para versão 2 (desenvolvido para ECFs 09/09).");
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenuArquivo, kItem);
    ClicaMenu(kMenuArquivo, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing asked of the printer";
}
