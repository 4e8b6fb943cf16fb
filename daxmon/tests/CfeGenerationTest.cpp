// The CF-e XML window against the simulated printer of family 3 and its sample
// history: by dates and by COO it writes one signed XML file per receipt of
// the range into the chosen folder, named by the receipt's access key, with
// the receipt's values, the wait box following the progress in that folder;
// invalid COO texts go as -1; a -1 of the DLL shows a text; a crafted access
// key never names a file, inside or outside the folder; the window's fields,
// choosers and keys.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <TestFiles.h>

#include <string>
#include <vector>

#include "CfeTestSupport.h"
#include "FormsTestKit.h"
#include "QuorvaneCrypto.h"
#include "QuorvaneImage.h"
#include "SampleHistory.h"
#include "UnitAnimacao.h"
#include "UnitGeraXmlCfe.h"
#include "UnitQuorMFD.h"

using daxmontest::Argumentos;
using cfetest::ArquivosGerados;
using formstest::SetPickerDate;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedCommonDialogs;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Geração de Cupons Fiscais Eletrtônicos em XML";
const char kAguarde[] = "Aguarde...";
const char kSucesso[] = "Arquivos Gerados com Sucesso!";
const char kExportaData[] = "QuorGeraXmlCfePorData";
const char kExportaCoo[] = "QuorGeraXmlCfePorCOO";

// The sample history's receipts: COO 3, 4, 6, 7 and 9 on 10 March 2025, COO 23 on the 11th.
// COO 9 was cancelled while still open: it sold nothing and gets no file.
const char kChaveCoo3[] = "35250311222333000181590001234560000010079196";
const char kChaveCoo4[] = "35250311222333000181590001234560000020158382";
const char kChaveCoo6[] = "35250311222333000181590001234560000030237579";
const char kChaveCoo7[] = "35250311222333000181590001234560000040316765";
const char kChaveCoo9[] = "35250311222333000181590001234560000050395951";
const char kChaveCoo23[] = "35250311222333000181590001234560000060475141";

std::string Arquivo(const char* chave) { return std::string("CFe") + chave + ".xml"; }

// The text of the element at the path below the root, "" when missing.
std::string Valor(const pugi::xml_document& xml, const char* caminho) {
    return xml.document_element().first_element_by_path(caminho).text().get();
}

class CfeGeneration : public cfetest::JanelasCfe {
protected:
    void SetUp() override {
        cfetest::JanelasCfe::SetUp();
        imagem_ = BaixaImagem("fita.mfd");
        sim_.ClearJournal();
    }

    // The window's source and folder, then its range, then the button; what
    // the box said.
    std::string Gera(const TUso& faixa, const std::string& pasta, const TPassos& passos = nullptr) {
        return TextoDaCaixa(*FormGeraXmlCfe, kJanela, IDC_GERAXMLCFE_BTCANCELA, [&](DialogHandle& janela) {
            janela.SetText(IDC_GERAXMLCFE_TBARQUIVOMFD, imagem_);
            janela.SetText(IDC_GERAXMLCFE_TBDIRETORIO, pasta);
            faixa(janela);
            janela.Click(IDC_GERAXMLCFE_BTGERA);
            for (const int botao : {IDC_GERAXMLCFE_BTGERA, IDC_GERAXMLCFE_BTCANCELA, IDC_GERAXMLCFE_BTBUSCARMFD,
                                    IDC_GERAXMLCFE_BTBUSCARTXT})
                EXPECT_TRUE(janela.IsEnabled(botao)) << "enabled again: " << botao;
        }, passos);
    }

    static TUso PorData(TDateTime inicial, TDateTime final) {
        return [inicial, final](DialogHandle& janela) {
            janela.Click(IDC_GERAXMLCFE_RBDATA);
            SetPickerDate(janela.Item(IDC_GERAXMLCFE_TBPAR1), inicial);
            SetPickerDate(janela.Item(IDC_GERAXMLCFE_TBPAR2), final);
        };
    }

    static TUso PorCoo(const std::string& inicial, const std::string& final) {
        return [inicial, final](DialogHandle& janela) {
            janela.Click(IDC_GERAXMLCFE_RBCOO);
            janela.SetText(IDC_GERAXMLCFE_TBCOOINI, inicial);
            janela.SetText(IDC_GERAXMLCFE_TBCOOFIM, final);
        };
    }

    // The arguments of the one generating call made.
    Textos ArgumentosDe(const char* exportacao) {
        const std::vector<quorsim::JournalCall> chamadas = sim_.CallsTo(exportacao);
        EXPECT_EQ(chamadas.size(), 1u);
        return chamadas.empty() ? Textos() : Argumentos(chamadas.front());
    }

    // The file is well-formed, names its key, and its signature holds under the printer's key.
    void ConfereArquivo(const std::string& arquivo, const std::string& chave, pugi::xml_document& xml) {
        SCOPED_TRACE(arquivo);
        const std::string texto = ReadFileText(arquivo);
        ASSERT_TRUE(xml.load_buffer(texto.data(), texto.size())) << "well-formed";
        EXPECT_EQ(std::string(xml.document_element().name()), "CFe");
        EXPECT_EQ(std::string(xml.document_element().child("infCFe").attribute("Id").value()), "CFe" + chave);
        EXPECT_EQ(Valor(xml, "infCFe/ide/cDV"), chave.substr(43));
        EXPECT_EQ(DLLQuorMFD->QuorValidaCFe(arquivo, JuntaChave(ChaveDaImpressora())), kQuorMfdOk);
    }

    std::string imagem_;
    TempFolder saida_{"cfe-saida"};
};

}  // namespace

TEST_F(CfeGeneration, ByDateEachReceiptOfTheDaysBecomesASignedXmlNamedByItsKeyWithItsValues) {
    // Slow enough to see the progress that the DLL writes in the output folder.
    sim_.Set(kExportaData, "progress_ms", "3000");
    std::string progresso;
    const TPassos caixa = [&progresso](UiScript& roteiro) {
        roteiro.OnWindowWhen(
            kAguarde,
            [](DialogHandle& aguarde) { return aguarde.Text(IDC_ANIMACAO_LABEL1).rfind("Gerando arquivo: ", 0) == 0; },
            [&progresso](DialogHandle& aguarde) { progresso = aguarde.Text(IDC_ANIMACAO_LABEL1); });
    };
    EXPECT_EQ(Gera(PorData({2025, 3, 10, 14, 30, 0}, {2025, 3, 10, 8, 0, 0}), saida_.Path(), caixa), kSucesso);
    EXPECT_EQ(progresso.rfind("Gerando arquivo: ", 0), 0u) << progresso;
    EXPECT_EQ(ArgumentosDe(kExportaData), (Textos{imagem_, saida_.Path(), "10/03/2025", "10/03/2025", "NULL"}));
    EXPECT_EQ(ArquivosGerados(saida_.Path()),
              (Textos{Arquivo(kChaveCoo3), Arquivo(kChaveCoo4), Arquivo(kChaveCoo6), Arquivo(kChaveCoo7)}));

    // The named buyer's coupon: two items, one with a discount, one sold by weight with a surcharge, and change.
    pugi::xml_document xml;
    ConfereArquivo(saida_.File(Arquivo(kChaveCoo3)), kChaveCoo3, xml);
    const std::vector<std::pair<const char*, const char*>> valores = {
        {"infCFe/ide/cUF", "35"},
        {"infCFe/ide/mod", "59"},
        {"infCFe/ide/nserieSAT", "000123456"},
        {"infCFe/ide/nCFe", "000001"},
        {"infCFe/ide/cNF", "007919"},
        {"infCFe/ide/dEmi", "20250310"},
        {"infCFe/ide/hEmi", "080130"},
        {"infCFe/ide/numeroCaixa", "003"},
        {"infCFe/emit/CNPJ", "11222333000181"},
        {"infCFe/emit/IE", "220033449568"},
        {"infCFe/emit/IM", "778899"},
        {"infCFe/dest/CPF", "12345678909"},
        {"infCFe/dest/xNome", "MARIA DA SILVA"},
        {"infCFe/det/prod/cProd", "7891000100103"},
        {"infCFe/det/prod/xProd", "ARROZ TIPO 1 5KG"},
        {"infCFe/det/prod/qCom", "2.0000"},
        {"infCFe/det/prod/vUnCom", "12.50"},
        {"infCFe/det/prod/vProd", "25.00"},
        {"infCFe/det/prod/vDesc", "2.50"},
        {"infCFe/det/prod/vItem", "22.50"},
        {"infCFe/det/imposto/ICMS/ICMS00/pICMS", "18.00"},
        {"infCFe/det/imposto/ICMS/ICMS00/vICMS", "4.05"},
        {"infCFe/total/ICMSTot/vProd", "37.00"},
        {"infCFe/total/ICMSTot/vDesc", "2.50"},
        {"infCFe/total/ICMSTot/vOutro", "0.40"},
        {"infCFe/total/vCFe", "34.90"},
        {"infCFe/pgto/MP/cMP", "01"},
        {"infCFe/pgto/MP/vMP", "40.00"},
        {"infCFe/pgto/vTroco", "5.10"},
    };
    for (const auto& [caminho, valor] : valores) EXPECT_EQ(Valor(xml, caminho), valor) << caminho;
    const pugi::xml_node queijo = xml.document_element().child("infCFe").find_child_by_attribute("det", "nItem", "2");
    EXPECT_EQ(std::string(queijo.first_element_by_path("prod/xProd").text().get()), "QUEIJO MINAS");
    EXPECT_EQ(std::string(queijo.first_element_by_path("prod/uCom").text().get()), "KG");
    EXPECT_EQ(std::string(queijo.first_element_by_path("prod/qCom").text().get()), "1.5000");
    EXPECT_EQ(std::string(queijo.first_element_by_path("prod/vOutro").text().get()), "0.40");
    EXPECT_EQ(std::string(queijo.first_element_by_path("prod/vItem").text().get()), "12.40");

    // The coupon with items cancelled: the one cancelled whole is left out, the
    // one cancelled in part keeps what was sold; its subtotal surcharge.
    ConfereArquivo(saida_.File(Arquivo(kChaveCoo6)), kChaveCoo6, xml);
    EXPECT_EQ(Valor(xml, "infCFe/ide/nCFe"), "000003");
    Textos produtos;
    for (const pugi::xml_node det : xml.document_element().child("infCFe").children("det"))
        produtos.push_back(std::string(det.first_element_by_path("prod/xProd").text().get()) + " " +
                           det.first_element_by_path("prod/qCom").text().get());
    EXPECT_EQ(produtos, (Textos{"FEIJAO CARIOCA 1KG 2.0000", "AGUA MINERAL 500ML 1.0000"}));
    EXPECT_EQ(Valor(xml, "infCFe/total/DescAcrEntr/vAcresSubtot"), "1.00");
    EXPECT_EQ(Valor(xml, "infCFe/total/vCFe"), "10.00");
    for (const char* chave : {kChaveCoo4, kChaveCoo7}) ConfereArquivo(saida_.File(Arquivo(chave)), chave, xml);

    // Another day, another run: the one receipt of 11 March joins the folder.
    sim_.ClearJournal();
    EXPECT_EQ(Gera(PorData({2025, 3, 11}, {2025, 3, 11}), saida_.Path() + "\\"), kSucesso);
    ConfereArquivo(saida_.File(Arquivo(kChaveCoo23)), kChaveCoo23, xml);
    EXPECT_EQ(Valor(xml, "infCFe/ide/dEmi"), "20250311");
    EXPECT_EQ(Valor(xml, "infCFe/total/vCFe"), "12.50");
    EXPECT_EQ(ArquivosGerados(saida_.Path()).size(), 5u);
}

TEST_F(CfeGeneration, ByCooTheReceiptsOfTheCouponsInTheRangeAsNumbers) {
    struct Caso {
        const char* inicial;
        const char* final;
        const char* primeiro;
        const char* ultimo;
        Textos arquivos;
    };
    const Caso casos[] = {
        {"4", "000009", "4", "9", {Arquivo(kChaveCoo4), Arquivo(kChaveCoo6), Arquivo(kChaveCoo7)}},
        {"23", "1000000", "23", "1000000", {Arquivo(kChaveCoo23)}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.inicial);
        TempFolder pasta("cfe-coo");
        sim_.ClearJournal();
        EXPECT_EQ(Gera(PorCoo(caso.inicial, caso.final), pasta.Path()), kSucesso);
        EXPECT_EQ(ArgumentosDe(kExportaCoo), (Textos{imagem_, pasta.Path(), caso.primeiro, caso.ultimo, "NULL"}));
        EXPECT_EQ(ArquivosGerados(pasta.Path()), caso.arquivos);
    }
}

// The TDM holds the same receipts: the same files, byte for byte.
TEST_F(CfeGeneration, ATdmImageGivesTheSameFilesAsTheMfd) {
    const std::string tdm = BaixaImagem("fita.tdm");
    TempFolder daMfd("cfe-mfd");
    EXPECT_EQ(Gera(PorCoo("3", "9"), daMfd.Path()), kSucesso);
    sim_.ClearJournal();
    imagem_ = tdm;
    EXPECT_EQ(Gera(PorCoo("3", "9"), saida_.Path()), kSucesso);
    EXPECT_EQ(ArgumentosDe(kExportaCoo), (Textos{tdm, saida_.Path(), "3", "9", "NULL"}));
    const Textos arquivos = ArquivosGerados(saida_.Path());
    EXPECT_EQ(arquivos, (Textos{Arquivo(kChaveCoo3), Arquivo(kChaveCoo4), Arquivo(kChaveCoo6), Arquivo(kChaveCoo7)}));
    EXPECT_EQ(ArquivosGerados(daMfd.Path()), arquivos);
    for (const std::string& arquivo : arquivos)
        EXPECT_EQ(ReadFileText(saida_.File(arquivo)), ReadFileText(daMfd.File(arquivo))) << arquivo;
}

TEST_F(CfeGeneration, CooTextsThatAreNoNumbersGoAsMinusOneAndTheDllSaysWhy) {
    for (const auto& [inicial, final] : std::vector<std::pair<const char*, const char*>>{{"12", ""}, {"x", "30"}}) {
        SCOPED_TRACE(inicial);
        sim_.ClearJournal();
        EXPECT_EQ(Gera(PorCoo(inicial, final), saida_.Path()), "Erro de Parâmetro Inválido.");
        EXPECT_EQ(ArgumentosDe(kExportaCoo), (Textos{imagem_, saida_.Path(), "-1", "-1", "NULL"}));
    }
    EXPECT_TRUE(ArquivosGerados(saida_.Path()).empty());
}

TEST_F(CfeGeneration, EveryFailureShowsItsTextAMinusOneIncluded) {
    struct Caso {
        const char* nome;
        const char* resultado;  // forced, or none
        std::string pasta;
        const char* texto;
    };
    const Caso casos[] = {
        {"the DLL or its export missing", "-1", saida_.Path(), "Erro desconhecido. iRetorno =\"-1\""},
        {"no receipt in the range", nullptr, saida_.Path(), "Arquivo sem dados válidos"},
        {"no folder", nullptr, "", "Erro na Abertura do arquivo TXT."},
        {"a folder that is not there", nullptr, saida_.File("nenhuma"), "Erro na Abertura do arquivo TXT."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        sim_.ClearSwitches();
        if (caso.resultado) sim_.Set(kExportaData, "result", caso.resultado);
        EXPECT_EQ(Gera(PorData({2025, 3, 12}, {2025, 3, 31}), caso.pasta), caso.texto);
    }
    EXPECT_TRUE(ArquivosGerados(saida_.Path()).empty());
}

// The coupon cancelled while still open (3,98 of soap, no payment) has no
// receipt of its own to write: alone in the range, there is nothing to write.
TEST_F(CfeGeneration, ACouponCancelledWhileOpenGetsNoCfe) {
    EXPECT_EQ(Gera(PorCoo("9", "9"), saida_.Path()), "Arquivo sem dados válidos");
    EXPECT_EQ(ArgumentosDe(kExportaCoo), (Textos{imagem_, saida_.Path(), "9", "9", "NULL"}));
    EXPECT_EQ(FilesIn(saida_.Path()), Textos{});
    // Cancelled once closed, COO 7 keeps its own.
    sim_.ClearJournal();
    EXPECT_EQ(Gera(PorCoo("7", "9"), saida_.Path()), kSucesso);
    EXPECT_EQ(FilesIn(saida_.Path()), Textos{Arquivo(kChaveCoo7)});
    EXPECT_EQ(::GetFileAttributesA(saida_.File(Arquivo(kChaveCoo9)).c_str()), INVALID_FILE_ATTRIBUTES);
}

// A file that cannot be written once the first was: the run fails and leaves
// nothing of its own; the file an earlier run left under the first name is
// put back as it was.
TEST_F(CfeGeneration, AFileThatCannotBeWrittenLeavesNothingOfTheRun) {
    const std::string anterior = saida_.File(Arquivo(kChaveCoo3));
    ASSERT_TRUE(WriteFileText(anterior, "DE UMA VEZ ANTERIOR"));
    // A folder holds the second receipt's name.
    ASSERT_TRUE(::CreateDirectoryA(saida_.File(Arquivo(kChaveCoo4)).c_str(), nullptr));
    EXPECT_EQ(Gera(PorData({2025, 3, 10}, {2025, 3, 10}), saida_.Path()), "Erro na Abertura do arquivo TXT.");
    EXPECT_EQ(FilesIn(saida_.Path()), Textos{Arquivo(kChaveCoo3)});
    EXPECT_EQ(ReadFileText(anterior), "DE UMA VEZ ANTERIOR");
    // With the way clear, the same run writes them all.
    ASSERT_TRUE(::RemoveDirectoryA(saida_.File(Arquivo(kChaveCoo4)).c_str()));
    EXPECT_EQ(Gera(PorData({2025, 3, 10}, {2025, 3, 10}), saida_.Path()), kSucesso);
    EXPECT_EQ(ArquivosGerados(saida_.Path()).size(), 4u);
    pugi::xml_document xml;
    ConfereArquivo(anterior, kChaveCoo3, xml);
}

// The four buttons cannot start another run, nor choose files, while one runs.
TEST_F(CfeGeneration, TheButtonsAreDisabledWhileAGenerationRuns) {
    sim_.Set(kExportaData, "block", "1");
    std::vector<bool> habilitados;
    const TPassos caixa = [&](UiScript& roteiro) {
        roteiro.OnWindowWhen(
            kAguarde, [this](DialogHandle&) { return !sim_.CallsTo(kExportaData).empty(); },
            [&](DialogHandle&) {
                for (const TButton* botao : {&FormGeraXmlCfe->btGera, &FormGeraXmlCfe->btCancela,
                                             &FormGeraXmlCfe->btBuscarMFD, &FormGeraXmlCfe->btBuscarTXT})
                    habilitados.push_back(::IsWindowEnabled(botao->Handle()) != FALSE);
                sim_.Release(kExportaData);
            });
    };
    EXPECT_EQ(Gera(PorData({2025, 3, 11}, {2025, 3, 11}), saida_.Path(), caixa), kSucesso);
    EXPECT_EQ(habilitados, std::vector<bool>(4, false));
}

// An image whose receipt holds a crafted key: the generation writes nothing,
// neither in the folder nor beside it.
TEST_F(CfeGeneration, ACraftedAccessKeyNeverNamesAFile) {
    struct Caso {
        const char* nome;
        std::string chave;
        const char* texto;
    };
    const Caso casos[] = {
        // The image's reader refuses a key that is not digits.
        {"a path", "..\\..\\..\\..\\..\\Windows\\fora" + std::string(22, '1'), "Erro na Abertura do Arquivo MFD."},
        {"a path, short", "..\\fora", "Erro na Abertura do Arquivo MFD."},
        // Digits, but not an access key: its check digit is wrong.
        {"a check digit", std::string(kChaveCoo3).substr(0, 43) + "7", "Arquivo sem dados válidos"},
    };
    TempFolder acima("cfe-acima");
    const std::string pasta = acima.File("saida");
    ASSERT_TRUE(::CreateDirectoryA(pasta.c_str(), nullptr));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        quorsim::PrinterState impressora = quorsim::DefaultState();
        impressora.identity.model = "QR570FIII";
        impressora.history = fiscal::SampleHistory(true);
        impressora.history.cfe.front().key = caso.chave;
        quorsim::DownloadRange tudo;
        ASSERT_TRUE(quorsim::ParseDownloadRange("0", "0", "0", "1", false, tudo));
        const std::string corpo = quorsim::SignedBody(impressora, quorsim::Memory::Mfd, tudo);
        ASSERT_TRUE(WriteFileText(
            imagem_, quorsim::ImageFile(impressora, quorsim::Memory::Mfd, tudo, corpo,
                                        quorsim::SignHex(quorsim::KeySeedOf(impressora), corpo))));
        EXPECT_EQ(Gera(PorData({2025, 3, 10}, {2025, 3, 10}), pasta), caso.texto);
        EXPECT_EQ(FilesIn(pasta), Textos{});
        EXPECT_EQ(FilesIn(acima.Path()), Textos{});
    }
}

TEST_F(CfeGeneration, TheRangeKindShowsItsFieldsAndTheChoosersFillTheirs) {
    ScriptedCommonDialogs pastas;
    pastas.Accept(saida_.Path());
    arquivos_.Choose(imagem_);
    Usa(*FormGeraXmlCfe, kJanela, IDC_GERAXMLCFE_BTCANCELA, [&](DialogHandle& janela) {
        // As made: by dates, from 1 November 2010 until the user chooses.
        EXPECT_TRUE(janela.IsChecked(IDC_GERAXMLCFE_RBDATA));
        EXPECT_EQ(FormGeraXmlCfe->tbPar1.DateTime(), (TDateTime{2010, 11, 1}));
        EXPECT_EQ(FormGeraXmlCfe->tbPar2.DateTime(), (TDateTime{2010, 11, 1}));
        struct Visto {
            std::string inicial, final;
            bool datas, coo;
        };
        auto ve = [&janela] {
            return Visto{janela.Text(IDC_GERAXMLCFE_LBLPAR1), janela.Text(IDC_GERAXMLCFE_LBLPAR2),
                         janela.IsVisible(IDC_GERAXMLCFE_TBPAR1) && janela.IsVisible(IDC_GERAXMLCFE_TBPAR2),
                         janela.IsVisible(IDC_GERAXMLCFE_TBCOOINI) && janela.IsVisible(IDC_GERAXMLCFE_TBCOOFIM)};
        };
        Visto visto = ve();
        EXPECT_EQ(visto.inicial, "Data Inicial");
        EXPECT_EQ(visto.final, "Data Final");
        EXPECT_TRUE(visto.datas);
        EXPECT_FALSE(visto.coo);
        janela.Click(IDC_GERAXMLCFE_RBCOO);
        visto = ve();
        EXPECT_EQ(visto.inicial, "COO Inicial");
        EXPECT_EQ(visto.final, "COO Final");
        EXPECT_FALSE(visto.datas);
        EXPECT_TRUE(visto.coo);
        EXPECT_EQ(FormGeraXmlCfe->tbCooIni.MaxLength(), 7);
        EXPECT_EQ(FormGeraXmlCfe->tbCooFim.MaxLength(), 7);

        janela.Click(IDC_GERAXMLCFE_BTBUSCARMFD);
        EXPECT_EQ(janela.Text(IDC_GERAXMLCFE_TBARQUIVOMFD), imagem_);
        janela.Click(IDC_GERAXMLCFE_BTBUSCARTXT);
        EXPECT_EQ(janela.Text(IDC_GERAXMLCFE_TBDIRETORIO), saida_.Path());
    });
    ASSERT_EQ(arquivos_.Requests().size(), 1u);
    EXPECT_EQ(arquivos_.Requests()[0].filter, "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm");
    ASSERT_EQ(pastas.Requests().size(), 1u);
    EXPECT_TRUE(pastas.Requests()[0].newFolder);
    EXPECT_EQ(caixas_.Count(), 0u);
}

TEST_F(CfeGeneration, EscClosesTheWindowFromAnyOfItsFields) {
    for (const int campo : {IDC_GERAXMLCFE_TBARQUIVOMFD, IDC_GERAXMLCFE_TBDIRETORIO, IDC_GERAXMLCFE_TBPAR1}) {
        SCOPED_TRACE(campo);
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [campo](DialogHandle& janela) {
            janela.Activate();
            ::SetFocus(janela.Item(campo));
            ::PostMessageA(janela.Item(campo), WM_KEYDOWN, VK_ESCAPE, 0);
        });
        FormGeraXmlCfe->ShowModal();
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_FALSE(FormGeraXmlCfe->Visible());
    }
}
