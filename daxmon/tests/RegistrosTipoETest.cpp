// The Registros Tipo E window against the simulated printer, opened from the
// main window's menu as the user opens it: each kind of source file, with no
// printer answering, generates its records with the exact arguments, into a
// temporary name beside the destination, signed and shown; with a printer,
// its identity and counters are read inside the same wait and reach the file;
// a read that fails stops with its message; family 3 with its printer key and
// fiscal-memory file; a failed generation or signing keeps the old file and
// is said, never followed by the text window; the window's refusals and its
// fields per kind and family.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <SimText.h>
#include <TestFiles.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ConvencaoDLL.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "Quorfi32.h"
#include "TipoETestSupport.h"
#include "UnitAnimacao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitRegistrosE.h"
#include "UnitTexto.h"

using daxmontest::Argumentos;
using daxmontest::ClicaMenu;
using formstest::SetPickerDate;
using quorsim::Memory;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using tipoetest::ArquivoLido;
using tipoetest::GravaImagem;
using tipoetest::Impressora;
using tipoetest::LeArquivo;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - Registros Tipo E";
const char kAguarde[] = "Aguarde...";
const Textos kMenuArquivo = {"&Arquivo"};
const char kItem[] = "A&to Cotepe 17/04 (Tipo E)";
const char kRazaoSocial[] = "MERCEARIA SAO JORGE LTDA";
const char kEndereco[] = "AV DAS PALMEIRAS, 900";
const char kAntigo[] = "ARQUIVO ANTIGO";
const Textos kNulos13 = Textos(13, "NULL");
const Textos kLeituras = {"Quorvane_FI_MarcaModeloTipoImpressoraMFD",
                          "Quorvane_FI_NumeroReducoes",
                          "Quorvane_FI_NumeroIntervencoes",
                          "Quorvane_FI_NumeroCupom",
                          "Quorvane_FI_NumeroOperacoesNaoFiscais",
                          "Quorvane_FI_ContadorCupomFiscalMFD",
                          "Quorvane_FI_ContadorRelatoriosGerenciaisMFD",
                          "Quorvane_FI_ContadorFitaDetalheMFD",
                          "Quorvane_FI_GrandeTotal",
                          "Quorvane_FI_NumeroCaixa",
                          "Quorvane_FI_VerificaTipoImpressora"};

Textos Mais(Textos a, const Textos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the user asks of the window.
struct Pedido {
    int tipo = 1;  // the kind's index; -1 none
    std::string origem, mf, destino;
    TDateTime inicio{2025, 6, 3, 9, 15, 0}, fim{2025, 6, 5, 17, 40, 0};
    std::string razaoSocial = kRazaoSocial, endereco = kEndereco;
    bool capturaChave = false;  // family 3: the key read from the printer instead
    bool ead = true;
    bool versao2 = false;
};

// What the user saw of a run.
struct Visto {
    size_t caixas = 0;  // the wait boxes shown meanwhile
    int textosAntes = 0;
};

class RegistrosTipoE : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormRegistroE); }
    void LiberaJanela() override {
        Application->Free(FormRegistroE);
        FormRegistroE = nullptr;
    }

    // Opens the window from the menu, fills it in and presses "Gerar
    // Registros"; `depois` then looks at the window (it is still open only when it refused).
    Visto Gera(const Pedido& pedido, const std::function<void(DialogHandle&)>& depois = nullptr) {
        Visto visto;
        visto.textosAntes = FormPrincipal->MDIChildCount();
        tipoetest::CaixasVistas caixas;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            if (pedido.tipo >= 0) janela.SelectCombo(IDC_REGE_CMD, pedido.tipo);
            janela.SetText(IDC_REGE_ORIGEM, pedido.origem);
            janela.SetText(IDC_REGE_ARQUIVO_MF, pedido.mf);
            janela.SetText(IDC_REGE_DESTINO, pedido.destino);
            SetPickerDate(janela.Item(IDC_REGE_DATA_INICIAL), pedido.inicio);
            SetPickerDate(janela.Item(IDC_REGE_DATA_FINAL), pedido.fim);
            if (pedido.capturaChave) {
                janela.Click(IDC_REGE_CAPTURAR_CHAVE);
            } else {
                janela.SetText(IDC_REGE_RAZAO_SOCIAL, pedido.razaoSocial);
                janela.SetText(IDC_REGE_ENDERECO, pedido.endereco);
            }
            if (janela.IsVisible(IDC_REGE_INCLUIR_EAD)) janela.SetChecked(IDC_REGE_INCLUIR_EAD, pedido.ead);
            janela.Click(pedido.versao2 ? IDC_REGE_VERSAO2 : IDC_REGE_VERSAO1);
            janela.Click(IDC_REGE_GERAR);
            if (depois) depois(janela);
        });
        ClicaMenu(kMenuArquivo, kItem);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_EQ(FormAnimacao, nullptr);
        visto.caixas = caixas.Abertas();
        return visto;
    }

    // The text window the run opened, showing the destination; null when none.
    TFormTexto* TextoAberto(const Visto& visto) {
        if (FormPrincipal->MDIChildCount() != visto.textosAntes + 1) return nullptr;
        return dynamic_cast<TFormTexto*>(FormPrincipal->ActiveMDIChild());
    }

    // Nothing of the run beside the destination: no temporary file, and no
    // progress file (the DLL writes one there while the box plays its animation).
    void SemTemporarios() {
        for (const std::string& arquivo : FilesIn(pasta_.Path())) {
            EXPECT_EQ(arquivo.rfind("~Daxmon_", 0), std::string::npos) << arquivo;
            EXPECT_NE(arquivo, "progresso.txt");
        }
    }

    // The calls the printer DLLs got, but those of the settings file.
    Textos Chamadas() {
        Textos nomes;
        for (const quorsim::JournalCall& chamada : sim_.Journal())
            if (chamada.name != "Quorvane_FI_SelecionaIniLocal" && chamada.name != "Quorvane_FI_ReloadINIFile")
                nomes.push_back(chamada.name);
        return nomes;
    }

    // A QUORFI32 answer as the window reads it.
    static std::string Contador(decltype(&Quorvane_FI_NumeroReducoes) funcao, size_t tamanho) {
        std::string valor;
        EXPECT_EQ(ChamaDLL(funcao, Saida(valor, tamanho)), kQuorfiOk);
        return valor;
    }

    std::string destino_ = pasta_.File("registros.txt");
    std::string temporario_ = pasta_.File("~Daxmon_registros.txt");
};

}  // namespace

TEST_F(RegistrosTipoE, WithoutAPrinterEachKindOfFileGivesItsRecordsSignedAndShown) {
    // Nothing answers on the port the settings name.
    sim_.Set("printer", "port", "COM2");
    struct Caso {
        int tipo;
        Memory memoria;
        const char* imagem;
        const char* comando;
        bool versao2, ead;
        Textos tem, naoTem;  // records
    };
    const Caso casos[] = {
        {0, Memory::Mf, "memoria.mf", "MF", false, true, {"E07", "E11", "E12", "E13"}, {"E14", "E21"}},
        {1, Memory::Mfd, "fita.mfd", "MFD", true, true, {"E14", "E15", "E16", "E21"}, {"E11", "E12"}},
        {2, Memory::Mfd, "fita.mfd", "TDM", false, false, {"E11", "E12", "E14", "E21"}, {}},
        {3, Memory::Rz, "reducoes.rz", "RZ", true, true, {"E12", "E13", "E14"}, {}},
        {4, Memory::Rfd, "fita.rfd", "RFD", false, true, {"E14", "E15"}, {"E12"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.comando);
        const std::string origem = pasta_.File(caso.imagem);
        ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora(), caso.memoria, origem));
        Pedido pedido;
        pedido.tipo = caso.tipo;
        pedido.origem = origem;
        pedido.destino = destino_;
        pedido.versao2 = caso.versao2;
        pedido.ead = caso.ead;
        const Visto visto = Gera(pedido);
        EXPECT_EQ(visto.caixas, 1u);

        const char* exportacao = caso.versao2 ? "QuorGeraRegistrosTipoE_V2" : "QuorGeraRegistrosTipoE";
        const auto geracoes = sim_.CallsTo(exportacao);
        ASSERT_EQ(geracoes.size(), 1u);
        EXPECT_EQ(Argumentos(geracoes[0]), Mais({origem, temporario_, "03/06/2025", "05/06/2025", kRazaoSocial,
                                                 kEndereco, "NULL", std::string(1, static_cast<char>('0' + caso.tipo))},
                                                kNulos13));
        const auto assinaturas = sim_.CallsTo("QuorDLLGeraRegistroEAD");
        ASSERT_EQ(assinaturas.size(), caso.ead ? 1u : 0u);
        if (caso.ead) {
            EXPECT_EQ(Argumentos(assinaturas[0]), Textos{temporario_});
        }
        Textos chamadas = {kLeituras[0], exportacao};
        if (caso.ead) chamadas.push_back("QuorDLLGeraRegistroEAD");
        EXPECT_EQ(Chamadas(), chamadas) << "no counter is read without a printer";

        const ArquivoLido lido = LeArquivo(destino_);
        EXPECT_EQ(lido.eadConfere, caso.ead);
        EXPECT_TRUE(lido.falhas.empty()) << ::testing::PrintToString(lido.falhas);
        EXPECT_EQ(lido.Campo("E01", "command"), caso.comando);
        EXPECT_EQ(lido.Campo("E01", "act"), caso.versao2 ? "AC1704 02.00.00" : "AC1704 01.00.00");
        EXPECT_EQ(lido.Campo("E01", "dateFirst"), "20250603");
        EXPECT_EQ(lido.Campo("E01", "dateLast"), "20250605");
        EXPECT_EQ(lido.Campo("E02", "name"), kRazaoSocial);
        EXPECT_EQ(lido.Campo("E02", "address"), kEndereco);
        for (const std::string& registro : caso.tem) EXPECT_TRUE(lido.registros.count(registro)) << registro;
        for (const std::string& registro : caso.naoTem) EXPECT_FALSE(lido.registros.count(registro)) << registro;

        TFormTexto* texto = TextoAberto(visto);
        ASSERT_NE(texto, nullptr) << "the file opens in a text window";
        EXPECT_EQ(texto->Caption(), "registros.txt");
        EXPECT_NE(texto->RichTexto.Text().find("E01"), std::string::npos);
        EXPECT_FALSE(FormRegistroE->Visible());
        SemTemporarios();
        sim_.ClearJournal();
    }
}

// Family 2 (QuorMFD2.dll) takes the same list, its RZ and RFD kinds included.
TEST_F(RegistrosTipoE, FamilyTwoGeneratesFromItsOwnDllWithTheSameArguments) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR520FI", "AcQR520"));
    sim_.Set("printer", "port", "COM2");
    const std::string origem = pasta_.File("reducoes.rz");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora("QR520FI"), Memory::Rz, origem));
    Pedido pedido;
    pedido.tipo = 3;
    pedido.origem = origem;
    pedido.destino = destino_;
    pedido.versao2 = true;
    const Visto visto = Gera(pedido);
    const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE_V2");
    ASSERT_EQ(geracoes.size(), 1u);
    EXPECT_EQ(Argumentos(geracoes[0]), Mais({origem, temporario_, "03/06/2025", "05/06/2025", kRazaoSocial, kEndereco,
                                             "NULL", "3"},
                                            kNulos13));
    const ArquivoLido lido = LeArquivo(destino_);
    EXPECT_TRUE(lido.eadConfere);
    EXPECT_TRUE(lido.falhas.empty()) << ::testing::PrintToString(lido.falhas);
    EXPECT_EQ(lido.Campo("E01", "command"), "RZ");
    EXPECT_EQ(lido.Campo("E01", "act"), "AC1704 02.00.00");
    EXPECT_NE(TextoAberto(visto), nullptr);
}

TEST_F(RegistrosTipoE, WithAPrinterItsIdentityAndCountersAreReadInTheSameWaitAndReachTheFile) {
    const std::string origem = pasta_.File("fita.mfd");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora(), Memory::Mfd, origem));
    struct Caso {
        const char* nome;
        const char* tipoImpressora;
        const char* tipoDocumento;
        bool leBilhetes;
    };
    const Caso casos[] = {{"cupons", "4", "C", false}, {"bilhetes de passagem", "5", "B", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The printer has moved on since the image: every counter of its own,
        // none equal to another, so that no two can trade places unseen.
        sim_.Reset();
        sim_.Set("state", "cro", "4");
        sim_.Set("state", "gnf", "21");
        sim_.Set("state", "ccf", "32");
        sim_.Set("state", "grg", "43");
        sim_.Set("state", "cfd", "54");
        sim_.Set("state", "cash_register", "12");
        sim_.Set("state", "cbp", "7");
        sim_.Set("state", "printer_kind", caso.tipoImpressora);
        const Textos esperados = {
            Contador(&Quorvane_FI_NumeroReducoes, kQuorfiCrzChars),
            Contador(&Quorvane_FI_NumeroIntervencoes, kQuorfiCroChars),
            Contador(&Quorvane_FI_NumeroCupom, kQuorfiCooChars),
            Contador(&Quorvane_FI_NumeroOperacoesNaoFiscais, kQuorfiGnfChars),
            Contador(&Quorvane_FI_ContadorCupomFiscalMFD, kQuorfiCcfChars),
            "000000",
            caso.leBilhetes ? Contador(&Quorvane_FI_ContadorBilhetePassagem, kQuorfiCbpChars) : "000000",
            Contador(&Quorvane_FI_ContadorRelatoriosGerenciaisMFD, kQuorfiGrgChars),
            "000000",
            Contador(&Quorvane_FI_ContadorFitaDetalheMFD, kQuorfiCfdChars),
            Contador(&Quorvane_FI_GrandeTotal, kQuorfiGrandTotalChars),
            "012",
            caso.tipoDocumento};
        EXPECT_EQ(esperados[1], "0004");
        std::set<long long> valores;
        for (const std::string& valor : esperados)
            if (!valor.empty() && valor != "000000" && valor.find_first_not_of("0123456789") == std::string::npos)
                valores.insert(std::stoll(valor));
        EXPECT_EQ(valores.size(), caso.leBilhetes ? 10u : 9u) << "every counter a value of its own";
        sim_.ClearJournal();
        Pedido pedido;
        pedido.tipo = 2;
        pedido.origem = origem;
        pedido.destino = destino_;
        const Visto visto = Gera(pedido);
        EXPECT_EQ(visto.caixas, 1u) << "one wait for the reads and the generation";

        Textos ordem = kLeituras;
        if (caso.leBilhetes) ordem.push_back("Quorvane_FI_ContadorBilhetePassagem");
        ordem.push_back("QuorGeraRegistrosTipoE");
        ordem.push_back("QuorDLLGeraRegistroEAD");
        EXPECT_EQ(Chamadas(), ordem);
        const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE");
        ASSERT_EQ(geracoes.size(), 1u);
        EXPECT_EQ(Argumentos(geracoes[0]), Mais({origem, temporario_, "03/06/2025", "05/06/2025", kRazaoSocial,
                                                 kEndereco, simcommon::Field("QR510FI", kQuorfiModelChars), "2"},
                                                esperados));

        const ArquivoLido lido = LeArquivo(destino_);
        EXPECT_TRUE(lido.eadConfere);
        EXPECT_TRUE(lido.falhas.empty()) << ::testing::PrintToString(lido.falhas);
        EXPECT_EQ(lido.Campo("E11", "cro"), "000004") << "the printer's counters, not the image's";
        EXPECT_EQ(lido.Campo("E11", "cbp"), caso.leBilhetes ? "000007" : "000000");
        EXPECT_EQ(lido.Campo("E11", "coo"), "0000" + esperados[2].substr(4));
        EXPECT_EQ(lido.Campo("E11", "gnf"), "000021");
        EXPECT_EQ(lido.Campo("E11", "ccf"), "000032");
        EXPECT_EQ(lido.Campo("E11", "grg"), "000043");
        EXPECT_EQ(lido.Campo("E11", "cfd"), "000054");
        EXPECT_EQ(lido.Campo("E01", "ecf"), "012");
        EXPECT_NE(TextoAberto(visto), nullptr);
        SemTemporarios();
    }
}

TEST_F(RegistrosTipoE, AReadThatFailsStopsWithItsMessageAndNothingIsGenerated) {
    const std::string origem = pasta_.File("fita.mfd");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora(), Memory::Mfd, origem));
    ASSERT_TRUE(WriteFileText(destino_, kAntigo));
    struct Caso {
        const char* exportacao;
        const char* retorno;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"Quorvane_FI_MarcaModeloTipoImpressoraMFD", "-13", "A impressora não responde."},
        {"Quorvane_FI_NumeroIntervencoes", "0", "Erro de comunicação com o ECF."},
        {"Quorvane_FI_NumeroCupom", "-5", "Erro ao abrir a porta de comunicação."},
        {"Quorvane_FI_GrandeTotal", "-8", "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT."},
        {"Quorvane_FI_VerificaTipoImpressora", "-4",
         "O arquivo de inicialização QuorFI32.ini não foi encontrado no diretório de sistema do Windows."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.exportacao);
        sim_.ClearSwitches();
        sim_.Set(caso.exportacao, "result", caso.retorno);
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Pedido pedido;
        pedido.origem = origem;
        pedido.destino = destino_;
        const Visto visto = Gera(pedido);
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.mensagem);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        const Textos chamadas = Chamadas();
        ASSERT_FALSE(chamadas.empty());
        EXPECT_EQ(chamadas.back(), caso.exportacao) << "nothing after the read that failed";
        EXPECT_EQ(TextoAberto(visto), nullptr);
        EXPECT_FALSE(FormRegistroE->Visible()) << "the window closes";
        EXPECT_EQ(ReadFileText(destino_), kAntigo);
        sim_.ClearJournal();
    }
    // -27 lets the generation go on, with what the read left in its buffer.
    sim_.ClearSwitches();
    sim_.Set("Quorvane_FI_ContadorFitaDetalheMFD", "result", "-27");
    Pedido pedido;
    pedido.origem = origem;
    pedido.destino = destino_;
    const size_t antes = caixas_.Count();
    const Visto visto = Gera(pedido);
    EXPECT_EQ(caixas_.Count(), antes);
    const auto geracoes = sim_.CallsTo("QuorGeraRegistrosTipoE");
    ASSERT_EQ(geracoes.size(), 1u);
    EXPECT_EQ(Argumentos(geracoes[0])[17], "      ");
    EXPECT_NE(TextoAberto(visto), nullptr);
    EXPECT_TRUE(LeArquivo(destino_).eadConfere);
}

TEST_F(RegistrosTipoE, FamilyThreeTakesThePrintersKeyAndItsFiscalMemoryFileAndSignsItsOwnFile) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR570FIII", "AcQR570"));
    const quorsim::PrinterState impressora = Impressora("QR570FIII");
    const std::string mf = pasta_.File("memoria.mf"), mfd = pasta_.File("fita.mfd"), tdm = pasta_.File("fita.tdm");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(impressora, Memory::Mf, mf));
    ASSERT_NO_FATAL_FAILURE(GravaImagem(impressora, Memory::Mfd, mfd));
    ASSERT_NO_FATAL_FAILURE(GravaImagem(impressora, Memory::Tdm, tdm));
    std::string chave;
    ASSERT_EQ(ChamaDLL(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos, Saida(chave, kQuorfiKeyChars)), kQuorfiOk);
    chave = chave.substr(0, chave.find_last_not_of(' ') + 1);
    sim_.ClearJournal();
    struct Caso {
        const char* nome;
        int tipo;
        std::string origem, mf;
        const char* token;
        const char* comando;
        Textos tem, naoTem;
    };
    const Caso casos[] = {
        {"MF", 0, "", mf, "MF", "MF", {"E11", "E12"}, {"E14"}},
        {"MFD", 1, mfd, "", "MFD", "MFD", {"E14"}, {"E12"}},
        {"TDM", 2, tdm, "", "TDM", "TDM", {"E11", "E12", "E14"}, {}},
        {"MFD com MF", 2, mfd, mf, "TDM", "TDM", {"E11", "E12", "E14"}, {}},
    };
    bool versao2 = false;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Pedido pedido;
        pedido.tipo = caso.tipo;
        pedido.origem = caso.origem;
        pedido.mf = caso.mf;
        pedido.destino = destino_;
        pedido.capturaChave = true;
        pedido.versao2 = versao2 = !versao2;
        Gera(pedido);
        const char* exportacao = pedido.versao2 ? "QuorGeraRegistrosTipoE_V2" : "QuorGeraRegistrosTipoE";
        const auto geracoes = sim_.CallsTo(exportacao);
        ASSERT_EQ(geracoes.size(), 1u);
        EXPECT_EQ(Argumentos(geracoes[0]),
                  (Textos{caso.origem.empty() ? "NULL" : caso.origem, caso.mf.empty() ? "NULL" : caso.mf, temporario_,
                          "03/06/2025", "05/06/2025", caso.token, chave}));
        EXPECT_TRUE(sim_.CallsTo("QuorDLLGeraRegistroEAD").empty()) << "family 3 signs its own file";
        EXPECT_EQ(sim_.CallsTo("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos").size(), 1u);
        EXPECT_EQ(sim_.CallsTo("Quorvane_FI_NumeroReducoes").size(), 1u) << "the counters are read for every family";

        const ArquivoLido lido = LeArquivo(destino_);
        EXPECT_TRUE(lido.eadConfere);
        EXPECT_TRUE(lido.falhas.empty()) << ::testing::PrintToString(lido.falhas);
        EXPECT_EQ(lido.Campo("E01", "command"), caso.comando);
        for (const std::string& registro : caso.tem) EXPECT_TRUE(lido.registros.count(registro)) << registro;
        for (const std::string& registro : caso.naoTem) EXPECT_FALSE(lido.registros.count(registro)) << registro;
        SemTemporarios();
        sim_.ClearJournal();
    }
    // A key that is not the printer's: its images are not taken.
    ASSERT_TRUE(WriteFileText(destino_, kAntigo));
    caixas_.Answer(IDOK);
    Pedido pedido;
    pedido.tipo = 1;
    pedido.origem = mfd;
    pedido.destino = destino_;
    std::string outra = chave.substr(0, chave.find('|'));
    outra.back() = outra.back() == '0' ? '1' : '0';
    pedido.razaoSocial = outra;
    pedido.endereco = chave.substr(chave.find('|') + 1);
    Gera(pedido);
    EXPECT_EQ(caixas_.Last().text, "Erro desconhecido. iRetorno =\"10\"");
    EXPECT_EQ(ReadFileText(destino_), kAntigo);
}

TEST_F(RegistrosTipoE, AFailedGenerationOrSigningKeepsTheOldFileAndIsSaidWithoutTheTextWindow) {
    sim_.Set("printer", "port", "COM2");
    const std::string origem = pasta_.File("fita.mfd");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora(), Memory::Mfd, origem));
    struct Caso {
        const char* nome;
        std::string origem;
        Textos ajuste;  // a switch of the simulator: export, key, value
        const char* mensagem;
        bool assina;
    };
    const Caso casos[] = {
        {"sem origem", pasta_.File("nenhuma.mfd"), {}, "Erro na abertura do arquivo MFD!", false},
        {"parte do arquivo", origem, {"QuorGeraRegistrosTipoE", "partial", "50"}, "Erro desconhecido. iRetorno =\"7\"",
         false},
        {"sem DLL", origem, {"QuorGeraRegistrosTipoE", "result", "-1"}, "Erro durante execução.", false},
        {"assinatura", origem, {"QuorDLLGeraRegistroEAD", "result", "4"},
         "Não foi possível incluir a assinatura EAD no arquivo destino: Erro na abertura do arquivo TXT.", true},
        {"assinatura parcial", origem, {"QuorDLLGeraRegistroEAD", "fail_at", "50"},
         "Não foi possível incluir a assinatura EAD no arquivo destino: Erro desconhecido. iRetorno =\"7\"", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(destino_, kAntigo));
        sim_.ClearSwitches();
        sim_.Set("printer", "port", "COM2");
        if (!caso.ajuste.empty()) sim_.Set(caso.ajuste[0], caso.ajuste[1], caso.ajuste[2]);
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Pedido pedido;
        pedido.origem = caso.origem;
        pedido.destino = destino_;
        const Visto visto = Gera(pedido);
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.mensagem);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(sim_.CallsTo("QuorDLLGeraRegistroEAD").size(), caso.assina ? 1u : 0u)
            << "a failed generation is never signed";
        EXPECT_EQ(TextoAberto(visto), nullptr) << "no text window after a failure";
        EXPECT_EQ(ReadFileText(destino_), kAntigo) << "the old file stays";
        SemTemporarios();
        sim_.ClearJournal();
    }
}

// The generation and the signing write "progresso.txt" beside the destination
// while the box plays its animation: it goes with the box, unless the folder
// had one before the run.
TEST_F(RegistrosTipoE, TheDllsProgressFileGoesWithTheBoxUnlessTheFolderHadOne) {
    sim_.Set("printer", "port", "COM2");
    const std::string origem = pasta_.File("fita.mfd"), progresso = pasta_.File("progresso.txt");
    ASSERT_NO_FATAL_FAILURE(GravaImagem(Impressora(), Memory::Mfd, origem));
    for (const bool tinha : {false, true}) {
        SCOPED_TRACE(tinha ? "com um antes" : "sem");
        if (tinha) {
            ASSERT_TRUE(WriteFileText(progresso, "DO USUARIO"));
        }
        Pedido pedido;
        pedido.origem = origem;
        pedido.destino = destino_;
        const Visto visto = Gera(pedido);
        EXPECT_NE(TextoAberto(visto), nullptr);
        EXPECT_EQ(::GetFileAttributesA(progresso.c_str()) != INVALID_FILE_ATTRIBUTES, tinha);
    }
}

TEST_F(RegistrosTipoE, DatesOutOfOrderOrNoKindAreRefusedWithTheWindowOpen) {
    struct Caso {
        const char* nome;
        int tipo;
        TDateTime inicio, fim;
        const char* mensagem;
        int foco;
    };
    // No kind is chosen until the user picks one (and none can be unpicked).
    const Caso casos[] = {
        {"sem tipo", -1, {2025, 6, 3, 9, 0, 0}, {2025, 6, 5, 9, 0, 0}, "Selecione o tipo de arquivo de origem.",
         IDC_REGE_CMD},
        {"datas", 1, {2025, 6, 5, 9, 0, 1}, {2025, 6, 5, 9, 0, 0}, "Data inicial maior que data final",
         IDC_REGE_DATA_INICIAL},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Pedido pedido;
        pedido.tipo = caso.tipo;
        pedido.inicio = caso.inicio;
        pedido.fim = caso.fim;
        pedido.destino = destino_;
        int foco = 0;
        bool aberta = false;
        Gera(pedido, [&](DialogHandle& janela) {
            foco = ::GetDlgCtrlID(::GetFocus());
            aberta = FormRegistroE->Visible();
            janela.Click(IDCANCEL);
        });
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.mensagem);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(foco, caso.foco);
        EXPECT_TRUE(aberta);
        EXPECT_TRUE(Chamadas().empty()) << "no printer call";
    }
}

TEST_F(RegistrosTipoE, TheSourceFieldsAndChoosersFollowTheKindAndTheFamily) {
    const std::string mfd = pasta_.File("fita.mfd"), tdm = pasta_.File("fita.TDM"), mf = pasta_.File("memoria.mf");
    struct Visao {
        Textos itens;
        std::string rotulo3, rotulo4;
        bool ead = false, chave = false, linhaMF = false;
        int maximoChave = 0;
    };
    // Shows the window, lets `age` act on it, and cancels it.
    auto mostra = [&](const std::function<void(DialogHandle&, Visao&)>& age) {
        Visao visao;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            for (int i = 0; i < FormRegistroE->cbCMD.Count(); ++i) visao.itens.push_back(FormRegistroE->cbCMD.Item(i));
            visao.rotulo3 = janela.Text(IDC_REGE_LABEL3);
            visao.rotulo4 = janela.Text(IDC_REGE_LABEL4);
            visao.ead = janela.IsVisible(IDC_REGE_INCLUIR_EAD);
            visao.chave = janela.IsVisible(IDC_REGE_CAPTURAR_CHAVE);
            visao.maximoChave = FormRegistroE->EdRazaoSocial.MaxLength();
            age(janela, visao);
            janela.Click(IDCANCEL);
        });
        ClicaMenu(kMenuArquivo, kItem);
        EXPECT_TRUE(roteiro.AllDone());
        return visao;
    };
    const std::string filtroTdm =
        "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm|Todos os arquivos (*.*)|*.*";
    const std::string filtroRfd =
        "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo RFD (*.rfd)|*.rfd|Todos os arquivos (*.*)|*.*";
    const std::string filtroMf = "Memória Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*";

    // Families 1 and 2: the company's name and address, the RFD kind, its chooser, the destination proposed.
    Visao visao = mostra([&](DialogHandle& janela, Visao&) {
        daxmontest::ConfereLimites(janela, {{IDC_REGE_RAZAO_SOCIAL, 35, false}, {IDC_REGE_ENDERECO, 34, false}});
        janela.SelectCombo(IDC_REGE_CMD, 4);
        EXPECT_EQ(janela.Text(IDC_REGE_LABEL1), "Arquivo MFD / RFD");
        arquivos_.Choose(pasta_.File("fita.rfd"));
        janela.Click(IDC_REGE_BUSCA_ORIGEM);
        EXPECT_EQ(arquivos_.Requests().back().filter, filtroRfd);
        EXPECT_EQ(arquivos_.Requests().back().defaultExt, "mfd");
        EXPECT_EQ(janela.Text(IDC_REGE_DESTINO), pasta_.File("fita.txt"));
        janela.SetText(IDC_REGE_ARQUIVO_MF, mf);
        janela.SelectCombo(IDC_REGE_CMD, 0);
        EXPECT_EQ(janela.Text(IDC_REGE_LABEL1), "Arquivo MF");
        // A new kind empties the three file fields.
        EXPECT_EQ(janela.Text(IDC_REGE_ORIGEM), "");
        EXPECT_EQ(janela.Text(IDC_REGE_ARQUIVO_MF), "");
        EXPECT_EQ(janela.Text(IDC_REGE_DESTINO), "");
        arquivos_.Choose(mf);
        janela.Click(IDC_REGE_BUSCA_ORIGEM);
        EXPECT_EQ(arquivos_.Requests().back().filter, filtroMf);
        EXPECT_EQ(janela.Text(IDC_REGE_DESTINO), pasta_.File("memoria.txt"));
        // The destination's own chooser asks before replacing a file.
        ASSERT_TRUE(WriteFileText(destino_, kAntigo));
        arquivos_.Choose(destino_);
        caixas_.Answer(IDYES);
        janela.Click(IDC_REGE_BUSCA_DESTINO);
        EXPECT_EQ(caixas_.Last().text, "O arquivo \"registros.txt\" será substítuido, deseja continuar?");
        EXPECT_EQ(arquivos_.Requests().back().filter, "Arquivo de Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");
        EXPECT_EQ(janela.Text(IDC_REGE_DESTINO), destino_);
        EXPECT_FALSE(janela.IsVisible(IDC_REGE_ARQUIVO_MF));
        EXPECT_EQ(FormRegistroE->rbVersao2.Hint(),
                  "Utilizar versão 1 até disposição contrária do fisco para versão 2 (desenvolvido para ECFs 09/09).");
    });
    EXPECT_EQ(visao.itens, (Textos{"0 - MF", "1 - MFD", "2 - TDM", "3 - RZ", "4 - RFD"}));
    EXPECT_EQ(visao.rotulo3, "Razão Social:");
    EXPECT_EQ(visao.rotulo4, "Endereço:");
    EXPECT_TRUE(visao.ead);
    EXPECT_FALSE(visao.chave);
    EXPECT_EQ(visao.maximoChave, 35);

    // Family 3: three kinds, the key's fields, the MF file asked for an MFD source only.
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR570FIII", "AcQR570"));
    visao = mostra([&](DialogHandle& janela, Visao&) {
        daxmontest::ConfereLimites(janela, {{IDC_REGE_RAZAO_SOCIAL, 256, false}, {IDC_REGE_ENDERECO, 8, false}});
        janela.SelectCombo(IDC_REGE_CMD, 0);
        EXPECT_FALSE(janela.IsVisible(IDC_REGE_ORIGEM));
        EXPECT_TRUE(janela.IsVisible(IDC_REGE_ARQUIVO_MF));
        arquivos_.Choose(mf);
        janela.Click(IDC_REGE_BUSCA_MF);
        EXPECT_EQ(arquivos_.Requests().back().filter, filtroMf);
        EXPECT_EQ(janela.Text(IDC_REGE_ARQUIVO_MF), mf);
        janela.SelectCombo(IDC_REGE_CMD, 2);
        EXPECT_EQ(janela.Text(IDC_REGE_ARQUIVO_MF), "") << "a new kind empties the MF file";
        EXPECT_EQ(janela.Text(IDC_REGE_LABEL1), "Arquivo MFD / TDM");
        EXPECT_FALSE(janela.IsVisible(IDC_REGE_ARQUIVO_MF));
        arquivos_.Choose(mfd);
        janela.Click(IDC_REGE_BUSCA_ORIGEM);
        EXPECT_EQ(arquivos_.Requests().back().filter, filtroTdm);
        EXPECT_TRUE(janela.IsVisible(IDC_REGE_ARQUIVO_MF)) << "an MFD file needs its MF file";
        arquivos_.Choose(tdm);
        janela.Click(IDC_REGE_BUSCA_ORIGEM);
        EXPECT_FALSE(janela.IsVisible(IDC_REGE_ARQUIVO_MF)) << "a TDM file, whatever its case, holds both";
        EXPECT_EQ(janela.Text(IDC_REGE_DESTINO), pasta_.File("fita.txt"));
    });
    EXPECT_EQ(visao.itens, (Textos{"0 - MF", "1 - MFD", "2 - TDM"}));
    EXPECT_EQ(visao.rotulo3, "Chave Impressora:");
    EXPECT_EQ(visao.rotulo4, "Expoente:");
    EXPECT_FALSE(visao.ead);
    EXPECT_TRUE(visao.chave);
    EXPECT_EQ(visao.maximoChave, 256);

    // Back on family 1, the two kinds come back at their places, and the company's lengths.
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR510FI", "AcQR510"));
    visao = mostra([](DialogHandle& janela, Visao&) {
        daxmontest::ConfereLimites(janela, {{IDC_REGE_RAZAO_SOCIAL, 35, false}, {IDC_REGE_ENDERECO, 34, false}});
    });
    EXPECT_EQ(visao.itens, (Textos{"0 - MF", "1 - MFD", "2 - TDM", "3 - RZ", "4 - RFD"}));
    EXPECT_TRUE(visao.ead);
}
