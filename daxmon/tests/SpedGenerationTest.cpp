// The SPED Fiscal window against the simulated printer, opened from the main
// window's menu as the user opens it: the profile captions of each family;
// from an MFD file, each family's ECF records or complete file with their
// arguments, read back by the fiscal core's checker against the profile the
// window names; from the printer, the download into the work file, the key
// and the generation in one wait; a failed download or, on family 3, a key
// the printer does not give stops before any file; the period's order.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <FiscalCheck.h>
#include <SpedFileCheck.h>
#include <TestFiles.h>

#include <functional>
#include <string>
#include <vector>

#include "ArquivosFiscaisTestSupport.h"
#include "Campos.h"
#include "ChaveImpressora.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "UnitFunctionsUtils.h"
#include "UnitAnimacao.h"
#include "UnitPrincipal.h"
#include "UnitSped.h"

using daxmontest::Argumentos;
using daxmontest::BaixaFita;
using daxmontest::ClicaMenu;
using daxmontest::ComoNaJanela;
using daxmontest::TextoAberto;
using formstest::SetPickerDate;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - Relatório SPED Fiscal MFD (C4xx)";
const Textos kMenuArquivo = {"&Arquivo"};
const char kItemSped[] = "S&ped Fiscal ECF";
// The printer's three days.
const TDateTime kInicio{2025, 6, 3, 9, 0, 0}, kFim{2025, 6, 5, 18, 0, 0};
const char kInicioTexto[] = "03/06/2025", kFimTexto[] = "05/06/2025";
const char kUf[] = "SP";

struct Familia {
    const char* modelo;
    const char* acao;
};
const Familia kFamilia2{"QR520FI", "AcQR520"}, kFamilia3{"QR570FIII", "AcQR570"};

// The window as the user leaves it before pressing "Gerar Registros".
using Escolha = std::function<void(DialogHandle&)>;

// What the user saw of the window.
struct Visto {
    Textos perfis;      // the three profiles' captions
    std::string perfil;  // the caption of the one chosen
};

class SpedGeneration : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormSped); }
    void LiberaJanela() override {
        Application->Free(FormSped);
        FormSped = nullptr;
    }

    // Opens the window from the menu, sets the printer's period, lets `escolha`
    // set the rest and presses "Gerar Registros" (unless `gera` is false).
    Visto Executa(const Escolha& escolha, int perfil = IDC_SPED_RBPERFILT, bool gera = true) {
        Visto visto;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            visto.perfis = {janela.Text(IDC_SPED_RBPERFILA), janela.Text(IDC_SPED_RBPERFILB),
                            janela.Text(IDC_SPED_RBPERFILT)};
            SetPickerDate(janela.Item(IDC_SPED_DTDATAINICIAL), kInicio);
            SetPickerDate(janela.Item(IDC_SPED_DTDATAFINAL), kFim);
            janela.Click(perfil);
            visto.perfil = janela.Text(perfil);
            escolha(janela);
            if (gera) janela.Click(IDC_SPED_BBGERAR);
        });
        ClicaMenu(kMenuArquivo, kItemSped);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_FALSE(FormSped->Visible()) << "the window closes with its run";
        return visto;
    }

    // The MFD file chosen with the source's "...", which proposes the destination.
    Escolha DoArquivo(const std::string& fita, bool completo, const Escolha& ajusta = nullptr) {
        return [this, fita, completo, ajusta](DialogHandle& janela) {
            janela.Click(IDC_SPED_RBORIGEMARQUIVOMFD);
            arquivos_.Choose(fita);
            janela.Click(IDC_SPED_SBPROCURARORIGEM);
            // The box keeps its state between showings.
            if (janela.IsChecked(IDC_SPED_CHKSPEDCOMPLETO) != completo) janela.Click(IDC_SPED_CHKSPEDCOMPLETO);
            if (completo) {
                janela.SetText(IDC_SPED_EDNOMEEMPRESA, "Mercado Boa Vista");
                janela.SetText(IDC_SPED_EDCODIBGE, "3550308");
            }
            janela.SetText(IDC_SPED_EDCOBS, "OBS01");
            janela.SetText(IDC_SPED_EDPIS, "1,65");
            if (ajusta) ajusta(janela);
        };
    }

    // The printer's key as the window passes it.
    static std::string ChaveDaImpressora() {
        ChaveImpressora lida;
        EXPECT_TRUE(LeChaveImpressora(lida));
        return JuntaChave(lida);
    }
};

}  // namespace

TEST_F(SpedGeneration, TheProfilesCaptionsAreThoseOfTheFamily) {
    struct Caso {
        Familia familia;
        Textos perfis;
    };
    const Caso casos[] = {
        {kFamilia2,
         {"Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
          "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"}},
        {kFamilia3,
         {"Perfil \"A\" (C400, C405, C420, C460, C465 e C490)", "Perfil \"B\" (C400, C405, C420 e C490)",
          "Todos os registros"}},
        // Back to a family 1 or 2 printer: the captions follow again.
        {kFamilia2,
         {"Perfil \"A\" (C400, C405, C410, C420, C460, C470 e C490)",
          "Perfil \"B\" (C400, C405, C410, C420, C425 e C490)", "Todos os registros (Inclui C495)"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.familia.modelo);
        ASSERT_NO_FATAL_FAILURE(TrocaModelo(caso.familia.modelo, caso.familia.acao));
        const Visto visto = Executa([](DialogHandle& janela) { janela.Click(IDCANCEL); }, IDC_SPED_RBPERFILT, false);
        EXPECT_EQ(visto.perfis, caso.perfis);
    }
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing is asked of the printer";
}

TEST_F(SpedGeneration, FromAFileEachFamilyWritesItsRecordsOfTheProfileWithItsArguments) {
    struct Caso {
        const char* nome;
        Familia familia;
        bool completo;
        int perfil;
        const char* codigo;
        const char* exportacao;
        Textos depois;  // the arguments after the profile code
    };
    const Caso casos[] = {
        {"família 2, ECF, perfil A", kFamilia2, false, IDC_SPED_RBPERFILA, "A", "QuorGeraSpedFiscalECF",
         {"5929", "OBS01", "1,65", "00,00"}},
        {"família 2, completo, perfil B", kFamilia2, true, IDC_SPED_RBPERFILB, "B", "QuorGeraSpedFiscalCompleto",
         {"5929", "OBS01", "1,65", "00,00", "Mercado Boa Vista", "3550308"}},
        // From a file the key is none: family 3 passes it empty.
        {"família 3, ECF, todos", kFamilia3, false, IDC_SPED_RBPERFILT, "T", "QuorGeraSpedFiscalECF",
         {"5929", "OBS01", "1,65", "00,00", "NULL"}},
        {"família 3, completo, perfil A", kFamilia3, true, IDC_SPED_RBPERFILA, "A", "QuorGeraSpedFiscalCompleto",
         {"5929", "OBS01", "1,65", "00,00", "Mercado Boa Vista", "3550308", "NULL"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(TrocaModelo(caso.familia.modelo, caso.familia.acao));
        const std::string fita = pasta_.File("sped.mfd"), destino = pasta_.File("sped.txt");
        ASSERT_TRUE(BaixaFita(fita));
        sim_.ClearJournal();

        const Visto visto = Executa(DoArquivo(fita, caso.completo), caso.perfil);
        const auto pedido = arquivos_.Requests().back();
        EXPECT_EQ(pedido.filter, "Memória de Fita Detalhe (*.mfd)|*.mfd");

        const auto chamadas = sim_.CallsTo(caso.exportacao);
        ASSERT_EQ(chamadas.size(), 1u);
        Textos esperados = {fita, pasta_.File("~Daxmon_sped.txt"), kInicioTexto, kFimTexto, caso.codigo};
        esperados.insert(esperados.end(), caso.depois.begin(), caso.depois.end());
        EXPECT_EQ(Argumentos(chamadas[0]), esperados);
        EXPECT_EQ(sim_.CallsTo("Quorvane_FI_DownloadMFD").size(), 0u);

        const std::string conteudo = ReadFileText(destino);
        ASSERT_FALSE(conteudo.empty());
        // The file holds only the records the window's caption names.
        EXPECT_EQ(caso.completo ? fiscal::CheckSpedFile(conteudo, visto.perfil)
                                : fiscal::CheckSped(conteudo, {visto.perfil, kUf}),
                  fiscal::Faults{});
        EXPECT_EQ(conteudo.rfind(caso.completo ? "|0000|" : "|C001|", 0), 0u);
        const daxmontest::JanelaTexto janela = TextoAberto();
        EXPECT_EQ(janela.titulo, "sped.txt");
        EXPECT_EQ(janela.texto, ComoNaJanela(conteudo));
        EXPECT_EQ(caixas_.Count(), 0u);
        ::DeleteFileA(destino.c_str());
    }
}

TEST_F(SpedGeneration, EmptiedFieldsGoAsOneBlank) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    const std::string fita = pasta_.File("branco.mfd");
    ASSERT_TRUE(BaixaFita(fita));
    sim_.ClearJournal();
    Executa(DoArquivo(fita, false, [](DialogHandle& janela) {
        for (int id : {IDC_SPED_EDPIS, IDC_SPED_EDCOFINS, IDC_SPED_EDCFOP, IDC_SPED_EDCOBS}) janela.SetText(id, "");
    }));
    const auto chamadas = sim_.CallsTo("QuorGeraSpedFiscalECF");
    ASSERT_EQ(chamadas.size(), 1u);
    const Textos argumentos = Argumentos(chamadas[0]);
    EXPECT_EQ(Textos(argumentos.begin() + 5, argumentos.end()), (Textos{" ", " ", " ", " "}))
        << "not \"00,00\"";
    EXPECT_EQ(FormSped->EdPis.Text(), " ");

    // The complete file's establishment name and IBGE code alike (the DLL then refuses the code).
    sim_.ClearJournal();
    caixas_.Answer(IDOK);
    Executa(DoArquivo(fita, true, [](DialogHandle& janela) {
        janela.SetText(IDC_SPED_EDNOMEEMPRESA, "");
        janela.SetText(IDC_SPED_EDCODIBGE, "");
    }));
    const auto completos = sim_.CallsTo("QuorGeraSpedFiscalCompleto");
    ASSERT_EQ(completos.size(), 1u);
    const Textos completo = Argumentos(completos[0]);
    ASSERT_EQ(completo.size(), 11u);
    EXPECT_EQ(Textos(completo.begin() + 9, completo.end()), (Textos{" ", " "}));
    EXPECT_EQ(FormSped->edNomeEmpresa.Text(), " ");
    EXPECT_EQ(FormSped->edCodIBGE.Text(), " ");
}

TEST_F(SpedGeneration, EachFieldTakesItsLength) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    Executa(
        [](DialogHandle& janela) {
            janela.Click(IDC_SPED_CHKSPEDCOMPLETO);
            daxmontest::ConfereLimites(janela, {{IDC_SPED_EDPIS, 5, false},
                                                {IDC_SPED_EDCOFINS, 5, false},
                                                {IDC_SPED_EDCFOP, 4, false},
                                                {IDC_SPED_EDCOBS, 6, false},
                                                {IDC_SPED_EDNOMEEMPRESA, 80, false},
                                                {IDC_SPED_EDCODIBGE, 7, false}});
            janela.Click(IDC_SPED_CHKSPEDCOMPLETO);
            janela.Click(IDCANCEL);
        },
        IDC_SPED_RBPERFILT, false);
    EXPECT_TRUE(sim_.Journal().empty());
}

// Each wait follows the progress the DLL writes beside the file it makes: the
// download's in the program's folder, beside the work file, then the
// generation's in the destination's; neither progress file stays.
TEST_F(SpedGeneration, EachWaitFollowsTheProgressWhereItsFileIsWritten) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    const std::string programa = PastaPrograma() + "\\";
    // None left there from elsewhere: one that was there would stay.
    ::DeleteFileA((programa + "progresso.txt").c_str());
    testsupport::TempFolder saida("sped-saida");
    const std::string destino = saida.File("sped.txt");
    sim_.Set("Quorvane_FI_DownloadMFD", "progress_ms", "3000");
    sim_.Set("QuorGeraSpedFiscalECF", "progress_ms", "3000");
    Textos progressos;
    auto segue = [&progressos](UiScript& roteiro, const std::string& inicio) {
        roteiro.OnWindowWhen(
            "Aguarde...",
            [inicio](DialogHandle& caixa) { return caixa.Text(IDC_ANIMACAO_LABEL1).rfind(inicio, 0) == 0; },
            [&progressos](DialogHandle& caixa) { progressos.push_back(caixa.Text(IDC_ANIMACAO_LABEL1)); });
    };
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&destino](DialogHandle& janela) {
        SetPickerDate(janela.Item(IDC_SPED_DTDATAINICIAL), kInicio);
        SetPickerDate(janela.Item(IDC_SPED_DTDATAFINAL), kFim);
        janela.Click(IDC_SPED_RBORIGEMIMPRESSORA);
        janela.SetText(IDC_SPED_EDARQUIVODESTINO, destino);
        janela.Click(IDC_SPED_BBGERAR);
    });
    segue(roteiro, "Download da MFD: ");
    segue(roteiro, "Gerando arquivo: ");
    ClicaMenu(kMenuArquivo, kItemSped);
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(progressos.size(), 2u);
    EXPECT_EQ(progressos[0].rfind("Download da MFD: ", 0), 0u) << progressos[0];
    EXPECT_EQ(progressos[1].rfind("Gerando arquivo: ", 0), 0u) << progressos[1];
    EXPECT_EQ(TextoAberto().titulo, "sped.txt");
    EXPECT_EQ(FilesIn(saida.Path()), Textos{"sped.txt"});
    EXPECT_EQ(::GetFileAttributesA((programa + "progresso.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(caixas_.Count(), 0u);
    ::DeleteFileA((programa + "download.mfd").c_str());
}

TEST_F(SpedGeneration, FromThePrinterTheTapeThenTheKeyThenTheFileInTheProgramsFolder) {
    struct Caso {
        Familia familia;
        bool comChave;
    };
    const std::string pasta = PastaPrograma() + "\\";
    const std::string trabalho = pasta + "download.mfd", destino = pasta + "download.txt";
    for (const Caso& caso : {Caso{kFamilia2, false}, Caso{kFamilia3, true}}) {
        SCOPED_TRACE(caso.familia.modelo);
        ASSERT_NO_FATAL_FAILURE(TrocaModelo(caso.familia.modelo, caso.familia.acao));
        const std::string chave = ChaveDaImpressora();
        sim_.ClearJournal();

        // A destination chosen before is forgotten as the printer is chosen again.
        Executa([this](DialogHandle& janela) {
            janela.Click(IDC_SPED_RBORIGEMARQUIVOMFD);
            janela.SetText(IDC_SPED_EDARQUIVODESTINO, pasta_.File("esquecido.txt"));
            janela.Click(IDC_SPED_RBORIGEMIMPRESSORA);
            EXPECT_EQ(janela.Text(IDC_SPED_EDARQUIVODESTINO), "");
            EXPECT_FALSE(janela.IsEnabled(IDC_SPED_EDARQUIVOORIGEM));
            EXPECT_FALSE(janela.IsEnabled(IDC_SPED_SBPROCURARORIGEM));
        });

        Textos nomes;
        for (const quorsim::JournalCall& chamada : sim_.Journal())
            if (chamada.name != "Quorvane_FI_SelecionaIniLocal" && chamada.name != "Quorvane_FI_ReloadINIFile")
                nomes.push_back(chamada.name);
        EXPECT_EQ(nomes, (Textos{"Quorvane_FI_DownloadMFD", "Quorvane_FI_RetornaChavePublicaAssinaturaArquivos",
                                 "QuorGeraSpedFiscalECF"}));
        const auto download = sim_.CallsTo("Quorvane_FI_DownloadMFD");
        ASSERT_EQ(download.size(), 1u);
        EXPECT_EQ(Argumentos(download[0]), (Textos{trabalho, "1", "030625", "050625", "1"}));
        const auto chamadas = sim_.CallsTo("QuorGeraSpedFiscalECF");
        ASSERT_EQ(chamadas.size(), 1u);
        Textos esperados = {trabalho, pasta + "~Daxmon_download.txt", kInicioTexto, kFimTexto, "T", "5929", " ",
                            "00,00", "00,00"};
        if (caso.comChave) esperados.push_back(chave);
        EXPECT_EQ(Argumentos(chamadas[0]), esperados);

        const std::string conteudo = ReadFileText(destino);
        EXPECT_EQ(fiscal::CheckSped(conteudo, {FormSped->RbPerfilT.Text(), kUf}), fiscal::Faults{});
        EXPECT_EQ(TextoAberto().titulo, "download.txt");
        EXPECT_EQ(caixas_.Count(), 0u);
        EXPECT_NE(::GetFileAttributesA(trabalho.c_str()), INVALID_FILE_ATTRIBUTES) << "the work file stays";
        ::DeleteFileA(destino.c_str());
        ::DeleteFileA(trabalho.c_str());
    }
}

TEST_F(SpedGeneration, AFailedDownloadSaysSoStillAsksForTheKeyAndGeneratesNothing) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia3.modelo, kFamilia3.acao));
    sim_.Set("Quorvane_FI_DownloadMFD", "result", "-13");
    caixas_.Answer(IDOK);
    Executa([](DialogHandle&) {});
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Erro no download da MFD: -13");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    EXPECT_EQ(caixas_.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(sim_.CallsTo("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos").size(), 1u);
    EXPECT_EQ(sim_.CallsTo("QuorGeraSpedFiscalECF").size(), 0u);
    EXPECT_EQ(TextoAberto().titulo, "");
}

TEST_F(SpedGeneration, OnFamilyThreeAKeyThePrinterDoesNotGiveStopsBeforeAnyFile) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia3.modelo, kFamilia3.acao));
    sim_.Set("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos", "result", "0");
    caixas_.Answer(IDOK);
    Executa([](DialogHandle&) {});
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text,
              "Não foi possível ler a chave de assinatura da impressora. O arquivo SPED não foi gerado.");
    EXPECT_EQ(sim_.CallsTo("Quorvane_FI_DownloadMFD").size(), 1u);
    EXPECT_EQ(sim_.CallsTo("QuorGeraSpedFiscalECF").size(), 0u);
    EXPECT_EQ(::GetFileAttributesA((PastaPrograma() + "\\download.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileA((PastaPrograma() + "\\download.mfd").c_str());
}

TEST_F(SpedGeneration, AStartAfterTheEndIsRefusedAndTheWindowStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    caixas_.Answer(IDOK);
    Executa(
        [this](DialogHandle& janela) {
            SetPickerDate(janela.Item(IDC_SPED_DTDATAINICIAL), kFim);
            SetPickerDate(janela.Item(IDC_SPED_DTDATAFINAL), kInicio);
            janela.Click(IDC_SPED_BBGERAR);
            EXPECT_TRUE(FormSped->Visible());
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_SPED_DTDATAINICIAL);
            EXPECT_EQ(caixas_.Count(), 1u);
            janela.Click(IDCANCEL);
        },
        IDC_SPED_RBPERFILT, false);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Data inicial maior que data final");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(SpedGeneration, TheCompleteFilesFieldsShowOnlyWithItsBox) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    Executa(
        [](DialogHandle& janela) {
            const int campos[] = {IDC_SPED_LABEL10, IDC_SPED_EDNOMEEMPRESA, IDC_SPED_LABEL11, IDC_SPED_EDCODIBGE};
            for (bool marcado : {false, true, false}) {
                if (marcado != janela.IsChecked(IDC_SPED_CHKSPEDCOMPLETO)) janela.Click(IDC_SPED_CHKSPEDCOMPLETO);
                for (int id : campos) EXPECT_EQ(janela.IsVisible(id), marcado) << id;
                EXPECT_EQ(janela.IsEnabled(IDC_SPED_EDNOMEEMPRESA), marcado);
                EXPECT_EQ(janela.IsEnabled(IDC_SPED_EDCODIBGE), marcado);
            }
            EXPECT_EQ(janela.Text(IDC_SPED_EDPIS), "00,00");
            EXPECT_EQ(janela.Text(IDC_SPED_EDCOFINS), "00,00");
            EXPECT_EQ(janela.Text(IDC_SPED_EDCFOP), "5929");
            EXPECT_TRUE(janela.IsChecked(IDC_SPED_RBORIGEMIMPRESSORA));
            janela.Click(IDCANCEL);
        },
        IDC_SPED_RBPERFILT, false);
}

TEST_F(SpedGeneration, AFileSourceWithoutDestinationIsRefusedAndWithoutFileClosesSilently) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    const std::string fita = pasta_.File("semdestino.mfd");
    ASSERT_TRUE(BaixaFita(fita));
    sim_.ClearJournal();
    caixas_.Answer(IDOK);
    // A file to read and nowhere to write: said while the window is still open.
    Executa(
        [this, &fita](DialogHandle& janela) {
            janela.Click(IDC_SPED_RBORIGEMARQUIVOMFD);
            janela.SetText(IDC_SPED_EDARQUIVOORIGEM, fita);
            arquivos_.Choose(pasta_.File("escolhido"));
            janela.Click(IDC_SPED_SBPROCURARDESTINO);
            EXPECT_EQ(janela.Text(IDC_SPED_EDARQUIVODESTINO), pasta_.File("escolhido"));
            janela.SetText(IDC_SPED_EDARQUIVODESTINO, "");
            janela.Click(IDC_SPED_BBGERAR);
            EXPECT_TRUE(FormSped->Visible());
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_SPED_EDARQUIVODESTINO);
            // No source either: the window closes without a word.
            janela.SetText(IDC_SPED_EDARQUIVOORIGEM, "");
            janela.Click(IDC_SPED_BBGERAR);
        },
        IDC_SPED_RBPERFILT, false);
    const auto pedido = arquivos_.Requests().back();
    EXPECT_EQ(pedido.filter, "Arquivo Texto (*.txt)|*.txt");
    EXPECT_EQ(pedido.defaultExt, "txt");
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Preencha o arquivo de destino!");
    EXPECT_TRUE(sim_.Journal().empty());
}

// Last: closing the main window ends the application object for this process.
TEST_F(SpedGeneration, AGenerationGivenUpAsTheProgramClosesKeepsTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(TrocaModelo(kFamilia2.modelo, kFamilia2.acao));
    const std::string fita = pasta_.File("fechada.mfd"), destino = pasta_.File("fechada.txt");
    ASSERT_TRUE(BaixaFita(fita));
    ASSERT_TRUE(testsupport::WriteFileText(destino, "ANTIGO"));
    sim_.ClearJournal();
    sim_.Set("QuorGeraSpedFiscalECF", "block", "1");
    caixas_.Answer(IDOK);
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [this, &fita](DialogHandle& janela) {
        DoArquivo(fita, false)(janela);
        janela.Click(IDC_SPED_BBGERAR);
    });
    roteiro.OnWindowWhen(
        "Aguarde...", [this](DialogHandle&) { return !sim_.CallsTo("QuorGeraSpedFiscalECF").empty(); },
        [this](DialogHandle&) {
            ::SendMessageA(FormPrincipal->Handle(), WM_CLOSE, 0, 0);
            sim_.Release("QuorGeraSpedFiscalECF");
        });
    ClicaMenu(kMenuArquivo, kItemSped);
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 1u) << "the one box of a run given up";
    EXPECT_EQ(caixas_.Last().text, "A janela foi fechada durante a operação: o resultado foi descartado.");
    EXPECT_EQ(ReadFileText(destino), "ANTIGO");
    EXPECT_EQ(::GetFileAttributesA(pasta_.File("~Daxmon_fechada.txt").c_str()), INVALID_FILE_ATTRIBUTES)
        << "what the DLL wrote meanwhile is dropped";
    EXPECT_EQ(TextoAberto().titulo, "");
    sim_.ClearSwitches();
    // The end of the program was kept for its message loop.
    MSG fim = {};
    EXPECT_TRUE(::PeekMessageA(&fim, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
