// The SINTEGRA window against the simulated printer, opened from the main
// window's menu as the user opens it: each family's generation with the typed
// data, the month and the record mask as its arguments, through a temporary
// name beside the chosen file, read back by the fiscal core's checker and
// shown in a text window; the establishment's data kept in the registry (also
// when the registry refuses them, said once); the fields refused before any
// call; a month without data keeps the old file.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <FiscalCheck.h>
#include <TestFiles.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ArquivosFiscaisTestSupport.h"
#include "DialogDriver.h"
#include "JanelasDoMenuTestSupport.h"
#include "UnitAnimacao.h"
#include "UnitGerarSintegra.h"
#include "UnitPrincipal.h"

using daxmontest::Argumentos;
using daxmontest::BaixaFita;
using daxmontest::ClicaMenu;
using daxmontest::ComoNaJanela;
using daxmontest::LeValorBruto;
using daxmontest::TextoAberto;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - Sintegra";
const Textos kMenuArquivo = {"&Arquivo"};
const char kItemSintegra[] = "S&integra";
const char kFiltroMfd[] = "Memória de Fita Detalhe (*.mfd)|*.mfd";
const char kFiltroTdm[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
const char kJunho[] = "6";  // the printer's three days are 3 to 5 June 2025

// The establishment's fields: the window's edit, its registry value, and what the user types.
struct Campo {
    int id;
    const char* valor;
    const char* digitado;
};
const Campo kCampos[] = {
    {IDC_GERARSINTEGRA_EDRAZAOSOCIAL, "RazaoSocial", "Mercado Boa Vista Ltda"},
    {IDC_GERARSINTEGRA_EDENDERECO, "Endereco", "Rua das Palmeiras"},
    {IDC_GERARSINTEGRA_EDNUMERO, "Numero", "00012"},
    {IDC_GERARSINTEGRA_EDCOMPLEMENTO, "Complemento", "Sala 3"},
    {IDC_GERARSINTEGRA_EDBAIRRO, "Bairro", "Centro"},
    {IDC_GERARSINTEGRA_EDCEP, "CEP", "01310-100"},
    {IDC_GERARSINTEGRA_EDMUNICIPIO, "Municipio", "Sao Paulo"},
    {IDC_GERARSINTEGRA_EDTELEFONE, "Telefone", "(11) 3333-4444"},
    {IDC_GERARSINTEGRA_EDFAX, "Fax", "(11) 3333-5555"},
    {IDC_GERARSINTEGRA_EDNOME, "Contato", "Ana Souza"},
};
// What QuorGeraSintegra gets of them, in its order (the number as an integer).
const Textos kArgumentosDados = {"Mercado Boa Vista Ltda", "Rua das Palmeiras", "12", "Sala 3", "Centro",
                                 "01310-100", "Sao Paulo", "(11) 3333-4444", "(11) 3333-5555", "Ana Souza"};

void Digita(DialogHandle& janela) {
    for (const Campo& campo : kCampos) janela.SetText(campo.id, campo.digitado);
}

// The records of each type ("10", "11", "60M", "60A" ... "75", "90") a SINTEGRA file holds.
std::map<std::string, int> Registros(const std::string& conteudo) {
    std::map<std::string, int> contagem;
    size_t inicio = 0;
    while (inicio < conteudo.size()) {
        const size_t fim = conteudo.find('\n', inicio);
        const std::string linha = conteudo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        ++contagem[linha.compare(0, 2, "60") == 0 ? linha.substr(0, 3) : linha.substr(0, 2)];
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return contagem;
}

class SintegraGeneration : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormGerarSintegra); }
    void LiberaJanela() override {
        Application->Free(FormGerarSintegra);
        FormGerarSintegra = nullptr;
    }

    // Opens the window from the menu and lets `acao` use it (it presses its buttons).
    void Abre(const std::function<void(DialogHandle&)>& acao) {
        UiScript roteiro;
        roteiro.OnWindow(kJanela, acao);
        ClicaMenu(kMenuArquivo, kItemSintegra);
        EXPECT_TRUE(roteiro.AllDone());
    }

    // The source chosen with its "...", the data typed, June 2025, the boxes
    // of `desmarcados` cleared; then "Gerar Registros".
    void Gera(const std::string& origem, const std::vector<int>& desmarcados = {},
              const std::function<void(DialogHandle&)>& ajusta = nullptr) {
        arquivos_.Choose(origem);
        Abre([&](DialogHandle& janela) {
            janela.Click(IDC_GERARSINTEGRA_SPEEDBUTTON1);
            Digita(janela);
            janela.SetText(IDC_GERARSINTEGRA_SPINANO, "2025");
            janela.SelectCombo(IDC_GERARSINTEGRA_CBMES, 5);
            for (int id : desmarcados) janela.SetChecked(id, false);
            if (ajusta) ajusta(janela);
            janela.Click(IDC_GERARSINTEGRA_BITBTN2);
        });
        EXPECT_FALSE(FormGerarSintegra->Visible()) << "the window closes with its run";
    }

    // The box the window shows as "Gerar Registros" is pressed, and where the
    // focus went; the window stays open until the user cancels it.
    struct Recusa {
        std::string texto;
        int foco = 0;
    };
    Recusa Recusada(const std::function<void(DialogHandle&)>& preenche) {
        Recusa recusa;
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Abre([&](DialogHandle& janela) {
            preenche(janela);
            janela.Click(IDC_GERARSINTEGRA_BITBTN2);
            recusa.foco = ::GetDlgCtrlID(::GetFocus());
            EXPECT_TRUE(FormGerarSintegra->Visible());
            janela.Click(IDCANCEL);
        });
        EXPECT_EQ(caixas_.Count(), antes + 1);
        if (caixas_.Count() > antes) recusa.texto = caixas_.Last().text;
        return recusa;
    }
};

}  // namespace

TEST_F(SintegraGeneration, EachFamilyWritesTheMonthsRecordsOfTheMaskWithTheTypedData) {
    struct Caso {
        const char* nome;
        const char* modelo;
        const char* acao;
        const char* fita;  // the source the user picks
        const char* filtro;
        std::vector<int> desmarcados;
        const char* mascara;
        Textos ausentes;
    };
    const Caso casos[] = {
        {"família 1, tudo", "QR510FI", "AcQR510", "fita.mfd", kFiltroMfd, {}, "63", {}},
        {"família 2, sem 60D nem 75", "QR520FI", "AcQR520", "fita.mfd", kFiltroMfd,
         {IDC_GERARSINTEGRA_CHECK60D, IDC_GERARSINTEGRA_CHECK75}, "27", {"60D", "75"}},
        {"família 3, do TDM, só 60M", "QR570FIII", "AcQR570", "fita.tdm", kFiltroTdm,
         {IDC_GERARSINTEGRA_CHECK60A, IDC_GERARSINTEGRA_CHECK60D, IDC_GERARSINTEGRA_CHECK60I,
          IDC_GERARSINTEGRA_CHECK60R, IDC_GERARSINTEGRA_CHECK75},
         "1", {"60A", "60D", "60I", "60R", "75"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(TrocaModelo(caso.modelo, caso.acao));
        const std::string fita = pasta_.File(caso.fita), destino = pasta_.File("fita.txt");
        ASSERT_TRUE(BaixaFita(fita, std::string(caso.fita).find(".tdm") != std::string::npos));
        sim_.ClearJournal();

        Gera(fita, caso.desmarcados);
        const auto pedido = arquivos_.Requests().back();
        EXPECT_TRUE(pedido.open);
        EXPECT_EQ(pedido.filter, caso.filtro);

        const auto chamadas = sim_.CallsTo("QuorGeraSintegra");
        ASSERT_EQ(chamadas.size(), 1u);
        Textos esperados = {fita, pasta_.File("~Daxmon_fita.txt"), "2025", kJunho};
        esperados.insert(esperados.end(), kArgumentosDados.begin(), kArgumentosDados.end());
        esperados.push_back(caso.mascara);
        EXPECT_EQ(Argumentos(chamadas[0]), esperados) << "written beside the proposed file, then moved over it";

        const std::string conteudo = ReadFileText(destino);
        EXPECT_EQ(fiscal::CheckSintegra(conteudo), fiscal::Faults{});
        const std::map<std::string, int> registros = Registros(conteudo);
        EXPECT_EQ(registros.count("10"), 1u);
        EXPECT_EQ(registros.count("11"), 1u);
        EXPECT_EQ(registros.count("90"), 1u);
        EXPECT_EQ(registros.count("60M") ? registros.at("60M") : 0, 3) << "one a day";
        for (const std::string& ausente : caso.ausentes) EXPECT_EQ(registros.count(ausente), 0u) << ausente;
        EXPECT_NE(conteudo.find("Mercado Boa Vista Ltda"), std::string::npos);
        EXPECT_NE(conteudo.find("Rua das Palmeiras"), std::string::npos);

        const daxmontest::JanelaTexto janela = TextoAberto();
        EXPECT_EQ(janela.titulo, "fita.txt");
        EXPECT_EQ(janela.texto, ComoNaJanela(conteudo));
        for (const std::string& arquivo : FilesIn(pasta_.Path()))
            EXPECT_EQ(arquivo.rfind("~Daxmon_", 0), std::string::npos) << arquivo;
        EXPECT_EQ(caixas_.Count(), 0u);
        ::DeleteFileA(destino.c_str());
    }
}

TEST_F(SintegraGeneration, EmptyFieldsGoAsOneBlankWhileTheRegistryKeepsThemEmpty) {
    const std::string fita = pasta_.File("vazia.mfd");
    ASSERT_TRUE(BaixaFita(fita));
    sim_.ClearJournal();
    caixas_.Answer(IDOK);
    Gera(fita, {}, [](DialogHandle& janela) {
        for (const Campo& campo : kCampos)
            if (campo.id != IDC_GERARSINTEGRA_EDNUMERO) janela.SetText(campo.id, "");
        janela.SelectCombo(IDC_GERARSINTEGRA_CBMES, 11);
        janela.SetText(IDC_GERARSINTEGRA_SPINANO, "2024");
    });
    const auto chamadas = sim_.CallsTo("QuorGeraSintegra");
    ASSERT_EQ(chamadas.size(), 1u);
    const Textos argumentos = Argumentos(chamadas[0]);
    ASSERT_EQ(argumentos.size(), 15u);
    EXPECT_EQ(argumentos[2], "2024");
    EXPECT_EQ(argumentos[3], "12") << "Dezembro";
    EXPECT_EQ(Textos(argumentos.begin() + 4, argumentos.end() - 1),
              (Textos{" ", " ", "12", " ", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(FormGerarSintegra->EdRazaoSocial.Text(), " ") << "the blank stays in the window";
    for (const Campo& campo : kCampos)
        EXPECT_EQ(LeValorBruto(campo.valor).dados,
                  std::string(campo.id == IDC_GERARSINTEGRA_EDNUMERO ? "00012" : "") + std::string(1, '\0'))
            << campo.valor;
    // December 2024 has no day of this printer: nothing to write.
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Arquivo sem dados validos.");
}

TEST_F(SintegraGeneration, TheDataTypedComeBackFromTheRegistryAtTheNextRun) {
    // Kept before any check: the run refused for want of a source still keeps them.
    const Recusa recusa = Recusada([](DialogHandle& janela) { Digita(janela); });
    EXPECT_EQ(recusa.texto, "Preencha o arquivo de origem!");
    for (const Campo& campo : kCampos) {
        const daxmontest::ValorBruto valor = LeValorBruto(campo.valor);
        EXPECT_EQ(valor.tipo, static_cast<DWORD>(REG_SZ)) << campo.valor;
        EXPECT_EQ(valor.dados, std::string(campo.digitado) + std::string(1, '\0')) << campo.valor;
    }
    // The program's next run reads them as the window is made.
    LiberaJanela();
    CriaJanela();
    Abre([](DialogHandle& janela) {
        for (const Campo& campo : kCampos) EXPECT_EQ(janela.Text(campo.id), campo.digitado) << campo.valor;
        const TDateTime agora = Now();
        EXPECT_EQ(janela.Text(IDC_GERARSINTEGRA_SPINANO), std::to_string(agora.Year));
        EXPECT_EQ(FormGerarSintegra->cbMes.ItemIndex(), agora.Month - 1);
        EXPECT_TRUE(janela.IsChecked(IDC_GERARSINTEGRA_CHECK60M));
        EXPECT_FALSE(janela.IsEnabled(IDC_GERARSINTEGRA_CHECK60M));
        janela.Click(IDCANCEL);
    });
}

TEST_F(SintegraGeneration, ADeniedRegistryWriteIsReportedOnceAndTheGenerationGoesOn) {
    const std::string fita = pasta_.File("negado.mfd");
    ASSERT_TRUE(BaixaFita(fita));
    ASSERT_TRUE(daxmontest::DefineDireitosChaveDaxmon("D:(A;;KR;;;WD)"));
    sim_.ClearJournal();
    caixas_.Answer(IDOK);
    Gera(fita);
    ASSERT_EQ(caixas_.Count(), 1u) << "one box for the ten values";
    EXPECT_EQ(caixas_.Last().text,
              "Não foi possível gravar \"RazaoSocial\" no registro do Windows (\\Software\\Quorvane\\Daxmon\\). As "
              "configurações não serão mantidas.");
    EXPECT_EQ(sim_.CallsTo("QuorGeraSintegra").size(), 1u);
    EXPECT_EQ(fiscal::CheckSintegra(ReadFileText(pasta_.File("negado.txt"))), fiscal::Faults{});
    EXPECT_EQ(TextoAberto().titulo, "negado.txt");
    EXPECT_EQ(LeValorBruto("RazaoSocial").tipo, static_cast<DWORD>(REG_NONE));
}

TEST_F(SintegraGeneration, MissingFilesOrNumberAndAPastedNumberAreRefusedBeforeAnyCall) {
    const std::string fita = pasta_.File("campos.mfd");
    ASSERT_TRUE(WriteFileText(fita, "nada"));
    struct Caso {
        const char* nome;
        std::function<void(DialogHandle&)> preenche;
        const char* texto;
        int foco;
    };
    const auto comOrigem = [&fita](const std::string& destino, const std::string& numero) {
        return [&fita, destino, numero](DialogHandle& janela) {
            Digita(janela);
            janela.SetText(IDC_GERARSINTEGRA_EDARQUIVOORIGEM, fita);
            janela.SetText(IDC_GERARSINTEGRA_EDARQUIVODESTINO, destino);
            janela.SetText(IDC_GERARSINTEGRA_EDNUMERO, numero);
        };
    };
    const Caso casos[] = {
        {"sem destino", comOrigem("", "12"), "Preencha o arquivo de destino!", IDC_GERARSINTEGRA_EDARQUIVODESTINO},
        {"sem número", comOrigem(pasta_.File("campos.txt"), ""), "Preencha o campo número!",
         IDC_GERARSINTEGRA_EDNUMERO},
        // Only pasted text gets there: never a number the user did not type.
        {"número colado", comOrigem(pasta_.File("campos.txt"), "12a"), "O campo número deve conter somente dígitos!",
         IDC_GERARSINTEGRA_EDNUMERO},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Recusa recusa = Recusada(caso.preenche);
        EXPECT_EQ(recusa.texto, caso.texto);
        EXPECT_EQ(recusa.foco, caso.foco);
    }
    EXPECT_EQ(sim_.CallsTo("QuorGeraSintegra").size(), 0u);
}

TEST_F(SintegraGeneration, LettersTypedInTheNumberAreDroppedAndEachFieldTakesItsLength) {
    Abre([](DialogHandle& janela) {
        const HWND numero = janela.Item(IDC_GERARSINTEGRA_EDNUMERO);
        ::SetFocus(numero);
        for (char tecla : std::string("1a2-b3"))
            ::SendMessageA(numero, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(tecla)), 0);
        EXPECT_EQ(janela.Text(IDC_GERARSINTEGRA_EDNUMERO), "123");
        daxmontest::ConfereLimites(janela, {{IDC_GERARSINTEGRA_EDRAZAOSOCIAL, 35, false},
                                            {IDC_GERARSINTEGRA_EDENDERECO, 34, false},
                                            {IDC_GERARSINTEGRA_EDNUMERO, 5, true},
                                            {IDC_GERARSINTEGRA_EDCOMPLEMENTO, 22, false},
                                            {IDC_GERARSINTEGRA_EDBAIRRO, 15, false},
                                            {IDC_GERARSINTEGRA_EDCEP, 9, false},
                                            {IDC_GERARSINTEGRA_EDMUNICIPIO, 30, false},
                                            {IDC_GERARSINTEGRA_EDTELEFONE, 16, false},
                                            {IDC_GERARSINTEGRA_EDFAX, 16, false},
                                            {IDC_GERARSINTEGRA_EDNOME, 28, false}});
        janela.Click(IDCANCEL);
    });
}

// Each box of the records gives its own bit of the mask (60 M, always
// there, gives 1): with only that box cleared, only its bit is missing, and
// so are its records.
TEST_F(SintegraGeneration, EachRecordsBoxSetsItsOwnBit) {
    struct Caso {
        int caixa;
        const char* mascara;
        const char* registro;
    };
    const Caso casos[] = {
        {IDC_GERARSINTEGRA_CHECK60A, "61", "60A"}, {IDC_GERARSINTEGRA_CHECK60D, "59", "60D"},
        {IDC_GERARSINTEGRA_CHECK60I, "55", "60I"}, {IDC_GERARSINTEGRA_CHECK60R, "47", "60R"},
        {IDC_GERARSINTEGRA_CHECK75, "31", "75"},
    };
    const std::string fita = pasta_.File("mascara.mfd"), destino = pasta_.File("mascara.txt");
    ASSERT_TRUE(BaixaFita(fita));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.registro);
        sim_.ClearJournal();
        // The boxes keep their state between showings: all checked but the case's.
        Gera(fita, {}, [&caso](DialogHandle& janela) {
            for (const int caixa : {IDC_GERARSINTEGRA_CHECK60A, IDC_GERARSINTEGRA_CHECK60D, IDC_GERARSINTEGRA_CHECK60I,
                                    IDC_GERARSINTEGRA_CHECK60R, IDC_GERARSINTEGRA_CHECK75})
                janela.SetChecked(caixa, caixa != caso.caixa);
        });
        const auto chamadas = sim_.CallsTo("QuorGeraSintegra");
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(Argumentos(chamadas[0]).back(), caso.mascara);
        const std::map<std::string, int> registros = Registros(ReadFileText(destino));
        EXPECT_EQ(registros.count(caso.registro), 0u);
        EXPECT_EQ(registros.count("60M"), 1u);
        for (const Caso& outro : casos) {
            if (outro.caixa != caso.caixa) {
                EXPECT_EQ(registros.count(outro.registro), 1u) << outro.registro;
            }
        }
    }
    EXPECT_EQ(caixas_.Count(), 0u);
}

// The box follows the progress the DLL writes beside the file it makes, in
// the destination's folder (not the source's), and the progress file goes with it.
TEST_F(SintegraGeneration, TheBoxFollowsTheProgressInTheDestinationsFolder) {
    const std::string fita = pasta_.File("progresso.mfd");
    ASSERT_TRUE(BaixaFita(fita));
    testsupport::TempFolder saida("sintegra-saida");
    const std::string destino = saida.File("sintegra.txt");
    sim_.Set("QuorGeraSintegra", "progress_ms", "3000");
    std::string progresso;
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        Digita(janela);
        janela.SetText(IDC_GERARSINTEGRA_EDARQUIVOORIGEM, fita);
        janela.SetText(IDC_GERARSINTEGRA_EDARQUIVODESTINO, destino);
        janela.SetText(IDC_GERARSINTEGRA_SPINANO, "2025");
        janela.SelectCombo(IDC_GERARSINTEGRA_CBMES, 5);
        janela.Click(IDC_GERARSINTEGRA_BITBTN2);
    });
    roteiro.OnWindowWhen(
        "Aguarde...",
        [](DialogHandle& caixa) { return caixa.Text(IDC_ANIMACAO_LABEL1).rfind("Gerando arquivo: ", 0) == 0; },
        [&progresso](DialogHandle& caixa) { progresso = caixa.Text(IDC_ANIMACAO_LABEL1); });
    ClicaMenu(kMenuArquivo, kItemSintegra);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(progresso.rfind("Gerando arquivo: ", 0), 0u) << progresso;
    EXPECT_EQ(FilesIn(saida.Path()), Textos{"sintegra.txt"});
    EXPECT_EQ(FilesIn(pasta_.Path()), Textos{"progresso.mfd"});
    EXPECT_EQ(TextoAberto().titulo, "sintegra.txt");
}

TEST_F(SintegraGeneration, AFailedGenerationShowsItsResultAndKeepsTheOldFile) {
    const std::string fita = pasta_.File("falha.mfd"), destino = pasta_.File("falha.txt");
    ASSERT_TRUE(BaixaFita(fita));
    ASSERT_TRUE(WriteFileText(destino, "arquivo anterior"));
    sim_.Set("QuorGeraSintegra", "partial", "50");
    sim_.Set("QuorGeraSintegra", "fail_code", "4");
    caixas_.Answer(IDOK);
    Gera(fita);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Erro na abertura do arquivo TXT.");
    EXPECT_EQ(ReadFileText(destino), "arquivo anterior");
    EXPECT_EQ(TextoAberto().titulo, "");
    for (const std::string& arquivo : FilesIn(pasta_.Path()))
        EXPECT_EQ(arquivo.rfind("~Daxmon_", 0), std::string::npos) << arquivo;
}


TEST_F(SintegraGeneration, TheDestinationsChooserListsTextFilesAndAsksBeforeAnExistingOne) {
    const std::string existente = pasta_.File("Sintegra Antigo.txt");
    ASSERT_TRUE(WriteFileText(existente, "ANTIGO"));
    // No keeps the chooser open; the user then gives up, and then says Yes.
    arquivos_.Choose(existente).Cancel().Choose(existente);
    caixas_.Answer(IDNO).Answer(IDYES);
    Abre([&existente](DialogHandle& janela) {
        janela.Click(IDC_GERARSINTEGRA_SPEEDBUTTON2);
        EXPECT_EQ(janela.Text(IDC_GERARSINTEGRA_EDARQUIVODESTINO), "");
        janela.Click(IDC_GERARSINTEGRA_SPEEDBUTTON2);
        EXPECT_EQ(janela.Text(IDC_GERARSINTEGRA_EDARQUIVODESTINO), existente);
        janela.Click(IDCANCEL);
    });
    ASSERT_EQ(caixas_.Count(), 2u);
    for (const auto& caixa : caixas_.Calls())
        EXPECT_EQ(caixa.text, "O arquivo \"Sintegra Antigo.txt\" será substítuido, deseja continuar?");
    EXPECT_EQ(ReadFileText(existente), "ANTIGO") << "only a generation replaces it";
    const auto pedido = arquivos_.Requests().back();
    EXPECT_FALSE(pedido.open);
    EXPECT_EQ(pedido.defaultExt, "txt");
    // "Todos os arquivos" lists every file, not those named "(*.*)".
    EXPECT_EQ(pedido.filter, "Arquivo de Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");
}
