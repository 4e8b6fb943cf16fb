// The detail-tape report window against the simulated QuorMFD DLLs, driven as
// a user drives it: each kind and range of every family with the arguments the
// DLL received and the report shown (text, RTF, XML read back in its declared
// encoding; the database kinds through their arguments), the family-3 key and
// MF file and a key capture that fails, the layout of each family and a kind
// the family hides, the names the choosers propose (a folder with a dot among
// them), the overwrite question and a choice cancelled after it, the fields'
// lengths and keys, the refused ranges, a database of one document, one built
// in a temporary folder with an accented name and one that cannot be built, a
// generation held and cut short that keeps the old report, a report the DLL
// did not write or that cannot replace the old one, and a missing DLL.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <TestFiles.h>

#include <set>
#include <string>
#include <vector>

#include "Caminhos.h"
#include "FormsTestKit.h"
#include "RegrasSaidaTemporaria.h"
#include "ReportsTestSupport.h"
#include "UnitAnimacao.h"
#include "UnitDocumentos.h"
#include "UnitGeraRelatorio.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitRelatorioMF.h"
#include "UnitTexto.h"
#include "resource.h"

using daxmontest::ClicaMenu;
using formstest::SetPickerDate;
using reportstest::ArgumentosDe;
using reportstest::Clica;
using reportstest::ComoMostrado;
using reportstest::ComoTextoMostrado;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;

namespace {

const char kTitulo[] = "Daxmon2 - Relatórios da Memória Fita Detalhe";
const char kSerie[] = "QV051000000000012345";

// A range as the user sets it, and the arguments it gives the DLL after the
// source and the destination.
struct Periodo {
    const char* nome;
    int radio;
    std::vector<std::string> argumentos12;  // families 1 and 2
    std::vector<std::string> argumentos3;   // family 3, before the key
    const char* descricao;                  // as the report names it
};

const Periodo kPeriodos[] = {
    {"Total", IDC_RELATORIO_RBTOTAL, {}, {}, "TOTAL"},
    {"PorData", IDC_RELATORIO_RBPORDATA, {"04/06/2025", "05/06/2025"}, {"04/06/2025", "05/06/2025"},
     "04/06/2025 A 05/06/2025"},
    {"PorCOO", IDC_RELATORIO_RBPORCOO, {"#1", "#3", "#6"}, {"#3", "#6"}, "COO 000003 A 000006 - USUÁRIO 01"},
};

// The range's fields, set as the user sets them: 4 to 5 June 2025, COO 3 to 6 of user 1.
void DefinePeriodo(DialogHandle& janela, const Periodo& periodo) {
    janela.Click(periodo.radio);
    SetPickerDate(janela.Item(IDC_RELATORIO_DATAINICIAL), TDateTime{2025, 6, 4, 8, 0, 0});
    SetPickerDate(janela.Item(IDC_RELATORIO_DATAFINAL), TDateTime{2025, 6, 5, 9, 30, 0});
    janela.SetText(IDC_RELATORIO_EDCOOINICIAL, "3");
    janela.SetText(IDC_RELATORIO_EDCOOFINAL, "6");
    janela.SetText(IDC_RELATORIO_EDUSUARIO, "1");
}

// The COO numbers an XML report lists, its documents' dates, and its period
// as the parser gives it (UTF-8) after reading the file in its declared encoding.
struct DocumentosXml {
    std::vector<std::string> coos;
    std::set<std::string> datas;
    std::string periodo;
};

DocumentosXml LeXml(const std::string& arquivo, std::string& declaracao) {
    pugi::xml_document xml;
    const pugi::xml_parse_result lido = xml.load_file(arquivo.c_str(), pugi::parse_default | pugi::parse_declaration);
    EXPECT_TRUE(lido) << lido.description();
    declaracao = xml.first_child().attribute("encoding").value();
    const pugi::xml_node relatorio = xml.child("RelatorioMFD");
    EXPECT_STREQ(relatorio.child("ECF").attribute("NumeroSerie").value(), kSerie);
    DocumentosXml documentos;
    documentos.periodo = relatorio.child("Periodo").attribute("Descricao").value();
    for (pugi::xml_node doc : relatorio.child("Documentos").children("Documento")) {
        documentos.coos.push_back(doc.attribute("COO").value());
        documentos.datas.insert(doc.attribute("Data").value());
    }
    EXPECT_EQ(relatorio.child("Documentos").attribute("Quantidade").as_uint(), documentos.coos.size());
    return documentos;
}

class MfdReports : public reportstest::JanelaDeRelatorio {
protected:
    // Shows the window, sets it with `preenche` and asks for the report.
    void Gera(const std::function<void(DialogHandle&)>& preenche) {
        Executa(*FormRelatorio, kTitulo, IDC_RELATORIO_BITBTN1, preenche);
    }

    // The printer's key as "Capturar Chave" reads it into the two fields.
    std::string CapturaChave() {
        std::string chave;
        UiScript roteiro;
        roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
            janela.Click(IDC_RELATORIO_BTNCAPTURARCHAVE);
            chave = janela.Text(IDC_RELATORIO_EDRAZAOSOCIAL) + "|" + janela.Text(IDC_RELATORIO_EDENDERCO);
            FormRelatorio->Close();
        });
        FormRelatorio->ShowModal();
        EXPECT_TRUE(roteiro.AllDone());
        return chave;
    }

    std::string Temporario(const std::string& destino) const { return ArquivoTemporarioDe(destino); }
};

}  // namespace

TEST_F(MfdReports, TheMainMenuOpensBothReportWindows) {
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [](DialogHandle&) { FormRelatorio->Close(); });
    roteiro.OnWindow("Daxmon2 - Relatório da Memória Fiscal", [](DialogHandle&) { FormRelatorioMF->Close(); });
    ClicaMenu({"&Arquivo"}, "R&elatório da Memória Fita-Detalhe");
    ClicaMenu({"&Arquivo"}, "Re&latório da Memória Fiscal");
    EXPECT_TRUE(roteiro.AllDone());
}

TEST_F(MfdReports, EachKindAndRangeOfFamilies1And2WritesItsReportAndShowsIt) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    struct Tipo {
        const char* nome;
        int radio;
        const char* extensao;
    };
    const Tipo tipos[] = {{"Txt", IDC_RELATORIO_RBARQUIVOTEXTO, "txt"},
                          {"Rtf", IDC_RELATORIO_RBARQUIVORTF, "rtf"},
                          {"Xml", IDC_RELATORIO_RBARQUIVOXML, "xml"}};
    for (const int familia : {1, 2}) {
        DLLQuorMFD->FFamilia = familia;
        for (const Periodo& periodo : kPeriodos) {
            std::string textoMostrado;  // the text report of the range, as shown
            for (const Tipo& tipo : tipos) {
                const std::string destino = pasta_.File(std::string("relatorio-") + std::to_string(familia) + "-" +
                                                        periodo.nome + "." + tipo.extensao);
                SCOPED_TRACE(destino);
                sim_.ClearJournal();
                Gera([&](DialogHandle& janela) {
                    janela.Click(tipo.radio);
                    DefinePeriodo(janela, periodo);
                    janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
                    janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
                });
                std::vector<std::string> esperados = {fita, Temporario(destino)};
                esperados.insert(esperados.end(), periodo.argumentos12.begin(), periodo.argumentos12.end());
                EXPECT_EQ(ArgumentosDe(sim_, std::string("QuorGera") + tipo.nome + periodo.nome), esperados);
                EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), familia);
                EXPECT_EQ(caixas_.Count(), 0u);

                const std::string arquivo = ReadFileText(destino);
                TFormTexto* texto = TextoAberto();
                ASSERT_NE(texto, nullptr);
                EXPECT_EQ(texto->Caption(), NomeDoArquivo(destino));
                const std::string mostrado = texto->RichTexto.Text();
                if (tipo.radio == IDC_RELATORIO_RBARQUIVOTEXTO) {
                    EXPECT_EQ(mostrado, ComoMostrado(arquivo));
                    EXPECT_EQ(arquivo.rfind("RELATÓRIO DA MEMÓRIA FITA DETALHE\r\n", 0), 0u);
                    EXPECT_NE(arquivo.find(std::string("PERÍODO: ") + periodo.descricao + "\r\n"), std::string::npos);
                    EXPECT_NE(arquivo.find(kSerie), std::string::npos);
                    textoMostrado = mostrado;
                } else if (tipo.radio == IDC_RELATORIO_RBARQUIVORTF) {
                    // A rich-text document, shown formatted: the same lines as the text report.
                    EXPECT_EQ(arquivo.rfind("{\\rtf1\\ansi", 0), 0u);
                    EXPECT_EQ(ComoTextoMostrado(mostrado), textoMostrado);
                } else {
                    EXPECT_EQ(mostrado, ComoMostrado(arquivo));
                    std::string declaracao;
                    const DocumentosXml documentos = LeXml(destino, declaracao);
                    EXPECT_EQ(declaracao, "ISO-8859-1");
                    if (periodo.radio == IDC_RELATORIO_RBPORCOO) {
                        EXPECT_EQ(documentos.coos, (std::vector<std::string>{"000003", "000004", "000005", "000006"}));
                        EXPECT_EQ(documentos.periodo, u8"COO 000003 A 000006 - USUÁRIO 01");
                    } else if (periodo.radio == IDC_RELATORIO_RBPORDATA) {
                        EXPECT_EQ(documentos.datas, (std::set<std::string>{"04/06/2025", "05/06/2025"}));
                    } else {
                        EXPECT_EQ(documentos.coos.size(), 14u);
                    }
                }
                // The temporary name is gone, the report in its place.
                EXPECT_EQ(::GetFileAttributesA(Temporario(destino).c_str()), INVALID_FILE_ATTRIBUTES);
                FechaTextos();
            }
        }
    }
}

TEST_F(MfdReports, TheDatabaseKindOfFamilies1And2PassesItsArgumentsAndOpensTheBrowser) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 2;
    for (const Periodo& periodo : kPeriodos) {
        SCOPED_TRACE(periodo.nome);
        const std::string destino = pasta_.File(std::string("banco-") + periodo.nome + ".mdb");
        sim_.ClearJournal();
        const size_t antes = caixas_.Count();
        Gera([&](DialogHandle& janela) {
            janela.Click(IDC_RELATORIO_RBARQUIVOMDB);
            DefinePeriodo(janela, periodo);
            janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
            janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
        });
        std::vector<std::string> esperados = {fita, Temporario(destino)};
        esperados.insert(esperados.end(), periodo.argumentos12.begin(), periodo.argumentos12.end());
        EXPECT_EQ(ArgumentosDe(sim_, std::string("QuorGeraMdb") + periodo.nome), esperados);
        // The database opens in a new browser, with the range's documents and no box.
        EXPECT_EQ(caixas_.Count(), antes);
        EXPECT_EQ(TextoAberto(), nullptr);
        auto* navegador = dynamic_cast<TFormDocumento*>(FormPrincipal->ActiveMDIChild());
        ASSERT_NE(navegador, nullptr);
        EXPECT_EQ(navegador->Caption(), "Daxmon2 - Documentos");
        EXPECT_GT(navegador->GVDocumentos.RowCount(), 0);
        if (std::string(periodo.nome) == "PorCOO") {
            EXPECT_EQ(navegador->GVDocumentos.Cell(0, 1), "3");
        }
        FechaTextos();
    }
}

TEST_F(MfdReports, Family3TextReportsPassThePrintersKeyAndShowTheReport) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 3;
    const std::string chave = CapturaChave();
    ASSERT_GT(chave.size(), 200u) << chave;
    EXPECT_EQ(chave.substr(chave.size() - 3), "|03");
    for (const Periodo& periodo : kPeriodos) {
        SCOPED_TRACE(periodo.nome);
        const std::string destino = pasta_.File(std::string("relatorio3-") + periodo.nome + ".txt");
        sim_.ClearJournal();
        Gera([&](DialogHandle& janela) {
            janela.Click(IDC_RELATORIO_RBARQUIVOTEXTO);
            DefinePeriodo(janela, periodo);
            janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
            janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
        });
        std::vector<std::string> esperados = {fita, Temporario(destino)};
        esperados.insert(esperados.end(), periodo.argumentos3.begin(), periodo.argumentos3.end());
        esperados.push_back(chave);
        const std::string exportacao = std::string("QuorGeraTxt") + periodo.nome;
        EXPECT_EQ(ArgumentosDe(sim_, exportacao), esperados);
        EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), 3);
        TFormTexto* texto = TextoAberto();
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->Caption(), NomeDoArquivo(destino));
        const std::string arquivo = ReadFileText(destino);
        EXPECT_EQ(texto->RichTexto.Text(), ComoMostrado(arquivo));
        EXPECT_NE(arquivo.find("ASSINATURA DIGITAL: VÁLIDA\r\n"), std::string::npos);
        EXPECT_NE(arquivo.find(std::string("PERÍODO: ") + periodo.descricao), std::string::npos);
        FechaTextos();
    }

    // Empty key fields pass "|": nothing to check the image with.
    const std::string semChave = pasta_.File("sem-chave.txt");
    sim_.ClearJournal();
    Gera([&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_RBTOTAL);
        janela.SetText(IDC_RELATORIO_EDRAZAOSOCIAL, "");
        janela.SetText(IDC_RELATORIO_EDENDERCO, "");
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, semChave);
    });
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraTxtTotal"), (std::vector<std::string>{fita, Temporario(semChave), "|"}));
    ASSERT_NE(TextoAberto(), nullptr);
    EXPECT_EQ(ReadFileText(semChave).find("ASSINATURA DIGITAL"), std::string::npos);
    FechaTextos();

    // Another printer's key: the DLL refuses the image, in the family-3 texts.
    std::string outra = chave;
    outra[10] = outra[10] == 'A' ? 'B' : 'A';
    const std::string recusado = pasta_.File("recusado.txt");
    caixas_.Answer(IDOK);
    Gera([&](DialogHandle& janela) {
        janela.SetText(IDC_RELATORIO_EDRAZAOSOCIAL, outra.substr(0, outra.find('|')));
        janela.SetText(IDC_RELATORIO_EDENDERCO, "03");
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, recusado);
    });
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Assinatura Inválida.");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    EXPECT_EQ(TextoAberto(), nullptr);
    EXPECT_EQ(::GetFileAttributesA(recusado.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MfdReports, Family3SqliteKindPassesTheFiscalMemoryFileAndConfirmsTheDatabase) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    DLLQuorMFD->FFamilia = 3;
    for (const Periodo& periodo : kPeriodos) {
        SCOPED_TRACE(periodo.nome);
        const std::string destino = pasta_.File(std::string("banco-") + periodo.nome + ".sqlite");
        sim_.ClearJournal();
        arquivos_.Choose(memoria);
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Gera([&](DialogHandle& janela) {
            EXPECT_EQ(janela.Text(IDC_RELATORIO_RBARQUIVORTF), "Banco de Dados (SqLite)");
            janela.Click(IDC_RELATORIO_RBARQUIVORTF);
            EXPECT_TRUE(janela.IsVisible(IDC_RELATORIO_TBARQUIVOMF));
            janela.Click(IDC_RELATORIO_BTBUSCARMF);
            DefinePeriodo(janela, periodo);
            janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
            janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
        });
        EXPECT_EQ(arquivos_.Requests().back().filter, "Memória Fiscal (*.mf)|*.mf");
        std::vector<std::string> esperados = {fita, memoria, Temporario(destino)};
        esperados.insert(esperados.end(), periodo.argumentos3.begin(), periodo.argumentos3.end());
        EXPECT_EQ(ArgumentosDe(sim_, std::string("QuorGeraSqliteDB") + periodo.nome), esperados);
        // The database is written, and said so.
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, "Arquivo Gerado com Sucesso!");
        EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    }

    // A TDM image holds the fiscal memory: its source hides and empties the MF field.
    const std::string tdm = pasta_.File("fita.tdm");
    ASSERT_TRUE(::CopyFileA(fita.c_str(), tdm.c_str(), FALSE));
    const std::string destino = pasta_.File("banco.sqlite");
    arquivos_.Choose(tdm, 2);
    // The DLL is held until its database is there, then answers that it is done.
    sim_.ClearJournal();
    sim_.Set("QuorGeraSqliteDBTotal", "block", "1");
    sim_.Set("QuorGeraSqliteDBTotal", "result", "0");
    caixas_.Answer(IDOK);
    bool escondido = false;
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        janela.SetText(IDC_RELATORIO_TBARQUIVOMF, memoria);
        janela.Click(IDC_RELATORIO_RBTOTAL);
        janela.Click(IDC_RELATORIO_SPEEDBUTTON1);
        escondido = !janela.IsVisible(IDC_RELATORIO_TBARQUIVOMF) && janela.Text(IDC_RELATORIO_TBARQUIVOMF).empty();
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), pasta_.File("fita.sqlite"));
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
        Clica(janela, IDC_RELATORIO_BITBTN1);
    });
    roteiro.OnWindowWhen(
        "Aguarde...", [this](DialogHandle&) { return !sim_.CallsTo("QuorGeraSqliteDBTotal").empty(); },
        [&](DialogHandle&) {
            EXPECT_TRUE(WriteFileText(Temporario(destino), "SQLite format 3"));
            sim_.Release("QuorGeraSqliteDBTotal");
        });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_TRUE(escondido);
    EXPECT_EQ(arquivos_.Requests().back().filter, "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm");
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraSqliteDBTotal"),
              (std::vector<std::string>{tdm, "<NULL>", Temporario(destino)}));
    EXPECT_EQ(caixas_.Last().text, "Arquivo Gerado com Sucesso!");
    EXPECT_EQ(caixas_.Last().caption, daxmontest::kTitulo);
    EXPECT_EQ(ReadFileText(destino), "SQLite format 3");
    EXPECT_EQ(TextoAberto(), nullptr);
}

TEST_F(MfdReports, EachShowingLaysTheWindowOutForTheFamilyAndNeverUsesAKindItHides) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 1;
    arquivos_.Cancel();
    const std::string xml = pasta_.File("relatorio.xml");
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        for (int id : {IDC_RELATORIO_RBARQUIVOMDB, IDC_RELATORIO_RBARQUIVOXML, IDC_RELATORIO_EDUSUARIO})
            EXPECT_TRUE(janela.IsVisible(id)) << id;
        for (int id : {IDC_RELATORIO_GROUPBOX4, IDC_RELATORIO_EDRAZAOSOCIAL, IDC_RELATORIO_TBARQUIVOMF})
            EXPECT_FALSE(janela.IsVisible(id)) << id;
        EXPECT_EQ(janela.Text(IDC_RELATORIO_RBARQUIVORTF), "Arquivo de Texto Formatado (*.rtf)");
        // "Total": no range field to fill in.
        for (int id : {IDC_RELATORIO_DATAINICIAL, IDC_RELATORIO_DATAFINAL, IDC_RELATORIO_EDUSUARIO})
            EXPECT_FALSE(janela.IsEnabled(id)) << id;
        janela.Click(IDC_RELATORIO_SPEEDBUTTON1);
        janela.Click(IDC_RELATORIO_RBARQUIVOXML);
        janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, xml);
        janela.Click(IDC_RELATORIO_RBPORCOO);
        EXPECT_EQ(janela.Text(IDC_RELATORIO_LBINICIAL), "COO Inicial:");
        EXPECT_TRUE(janela.IsVisible(IDC_RELATORIO_EDCOOINICIAL));
        EXPECT_FALSE(janela.IsVisible(IDC_RELATORIO_DATAINICIAL));
        EXPECT_TRUE(janela.IsEnabled(IDC_RELATORIO_EDUSUARIO));
        janela.Click(IDC_RELATORIO_RBPORDATA);
        EXPECT_EQ(janela.Text(IDC_RELATORIO_LBFINAL), "Data Final:");
        EXPECT_TRUE(janela.IsEnabled(IDC_RELATORIO_DATAFINAL));
        EXPECT_FALSE(janela.IsEnabled(IDC_RELATORIO_EDUSUARIO));
        janela.Click(IDC_RELATORIO_RBTOTAL);
        FormRelatorio->Close();
    });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(arquivos_.Requests().size(), 1u);
    EXPECT_EQ(arquivos_.Requests()[0].filter,
              "Memoria Fita Detalhe (*.mfd)|*.mfd|Registro Fita Detalhe (*.rfd)|*.rfd|Todos os arquivos (*.*)|*.*");

    // The model changes to family 3 with the XML kind checked: the window
    // shows the family's kinds, the text one checked, and makes a text report.
    DLLQuorMFD->FFamilia = 3;
    sim_.ClearJournal();
    const std::string texto = pasta_.File("relatorio.txt");
    Gera([&](DialogHandle& janela) {
        EXPECT_TRUE(janela.IsChecked(IDC_RELATORIO_RBARQUIVOTEXTO));
        for (int id : {IDC_RELATORIO_RBARQUIVOMDB, IDC_RELATORIO_RBARQUIVOXML, IDC_RELATORIO_EDUSUARIO,
                       IDC_RELATORIO_LBUSUARIO, IDC_RELATORIO_TBARQUIVOMF})
            EXPECT_FALSE(janela.IsVisible(id)) << id;
        for (int id : {IDC_RELATORIO_GROUPBOX4, IDC_RELATORIO_EDRAZAOSOCIAL, IDC_RELATORIO_EDENDERCO,
                       IDC_RELATORIO_BTNCAPTURARCHAVE})
            EXPECT_TRUE(janela.IsVisible(id)) << id;
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), texto);
    });
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraTxtTotal"), (std::vector<std::string>{fita, Temporario(texto), "|"}));
    EXPECT_TRUE(sim_.CallsTo("QuorGeraSqliteDBTotal").empty());
    TFormTexto* janelaTexto = TextoAberto();
    ASSERT_NE(janelaTexto, nullptr);
    EXPECT_EQ(janelaTexto->Caption(), "relatorio.txt");
}

TEST_F(MfdReports, TheChoosersProposeTheNameAndKindEvenInAFolderWithADot) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    TempFolder pontuada("relatorios.2024");
    const std::string semExtensao = pontuada.File("fita");
    ASSERT_TRUE(::CopyFileA(fita.c_str(), semExtensao.c_str(), FALSE));
    DLLQuorMFD->FFamilia = 1;
    // Sources: the kind's extension takes the place of the real one, whatever its length.
    struct Caso {
        int tipo;
        std::string origem, destino;
    };
    const Caso casos[] = {
        {IDC_RELATORIO_RBARQUIVOMDB, pasta_.File("fita.mfd"), pasta_.File("fita.mdb")},
        {IDC_RELATORIO_RBARQUIVOTEXTO, pasta_.File("memoria.mf"), pasta_.File("memoria.txt")},
        {IDC_RELATORIO_RBARQUIVOXML, pasta_.File("fita.rfd1"), pasta_.File("fita.xml")},
        {IDC_RELATORIO_RBARQUIVORTF, semExtensao, pontuada.File("fita.rtf")},
    };
    for (const Caso& caso : casos) arquivos_.Choose(caso.origem);
    // The destination chooser's entry is the kind, with its extension.
    arquivos_.Choose(pontuada.File("escolhido.txt"), 4);
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        for (const Caso& caso : casos) {
            janela.Click(caso.tipo);
            janela.Click(IDC_RELATORIO_SPEEDBUTTON1);
            EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVOORIGEM), caso.origem);
            EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), caso.destino);
        }
        janela.Click(IDC_RELATORIO_SPEEDBUTTON2);
        EXPECT_TRUE(janela.IsChecked(IDC_RELATORIO_RBARQUIVOXML));
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), pontuada.File("escolhido.xml"));
        // A name typed without extension in that folder: the kind adds its own.
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, pontuada.File("relatorio"));
        janela.Click(IDC_RELATORIO_RBARQUIVOTEXTO);
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), pontuada.File("relatorio.txt"));
        janela.Click(IDC_RELATORIO_RBARQUIVORTF);
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), pontuada.File("relatorio.rtf"));
        janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, semExtensao);
        Clica(janela, IDC_RELATORIO_BITBTN1);
    });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    const auto pedidos = arquivos_.Requests();
    ASSERT_EQ(pedidos.size(), 5u);
    EXPECT_FALSE(pedidos[4].open);
    EXPECT_EQ(pedidos[4].defaultExt, "txt");
    EXPECT_EQ(pedidos[4].filter,
              "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto Formatado (*.rtf)|*.rtf|Arquivo de Dados (*.mdb)|*.mdb|"
              "Arquivo XML (*.xml)|*.xml");
    // The report went into the folder with the dot, under the name shown.
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraRtfTotal"),
              (std::vector<std::string>{semExtensao, Temporario(pontuada.File("relatorio.rtf"))}));
    EXPECT_EQ(ReadFileText(pontuada.File("relatorio.rtf")).rfind("{\\rtf1", 0), 0u);
    ASSERT_NE(TextoAberto(), nullptr);
    EXPECT_EQ(TextoAberto()->Caption(), "relatorio.rtf");
    FechaTextos();
}

TEST_F(MfdReports, ARangeInTheWrongOrderOrAFieldBelowOneIsRefusedWithTheWindowOpen) {
    DLLQuorMFD->FFamilia = 1;
    for (int i = 0; i < 5; ++i) caixas_.Answer(IDOK);
    std::vector<HWND> focos;
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_RBPORDATA);
        SetPickerDate(janela.Item(IDC_RELATORIO_DATAINICIAL), TDateTime{2025, 6, 5, 10, 0, 0});
        SetPickerDate(janela.Item(IDC_RELATORIO_DATAFINAL), TDateTime{2025, 6, 5, 9, 59, 59});
        Clica(janela, IDC_RELATORIO_BITBTN1);
    });
    roteiro.OnWindowWhen(
        kTitulo, [this](DialogHandle&) { return caixas_.Count() == 1; },
        [&](DialogHandle& janela) {
            focos.push_back(::GetFocus());
            janela.Click(IDC_RELATORIO_RBPORCOO);
            janela.SetText(IDC_RELATORIO_EDCOOINICIAL, "000010");
            janela.SetText(IDC_RELATORIO_EDCOOFINAL, "9");
            Clica(janela, IDC_RELATORIO_BITBTN1);
        });
    // Each field left below 1 says so and takes the focus back.
    const int campos[] = {IDC_RELATORIO_EDCOOINICIAL, IDC_RELATORIO_EDCOOFINAL, IDC_RELATORIO_EDUSUARIO};
    for (size_t i = 0; i < 3; ++i) {
        roteiro.OnWindowWhen(
            kTitulo, [this, i](DialogHandle&) { return caixas_.Count() == i + 2; },
            [&, i](DialogHandle& janela) {
                focos.push_back(::GetFocus());
                if (i > 0) janela.SetText(campos[i - 1], "1");
                janela.SetText(campos[i], "0");
                ::SetFocus(janela.Item(campos[i]));
                ::SetFocus(janela.Item(IDC_RELATORIO_EDARQUIVOORIGEM));
            });
    }
    roteiro.OnWindowWhen(
        kTitulo, [this](DialogHandle&) { return caixas_.Count() == 5; },
        [&](DialogHandle&) {
            focos.push_back(::GetFocus());
            FormRelatorio->Close();
        });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    ConfereRecusas(*FormRelatorio, focos,
                   {{"Data inicial maior que data final", IDC_RELATORIO_DATAINICIAL},
                    {"COO inicial maior que COO final", IDC_RELATORIO_EDCOOINICIAL},
                    {"COO inicial não pode ser menor que 1", IDC_RELATORIO_EDCOOINICIAL},
                    {"COO final não pode ser menor que 1", IDC_RELATORIO_EDCOOFINAL},
                    {"Usuário não pode ser menor que 1", IDC_RELATORIO_EDUSUARIO}});
}

TEST_F(MfdReports, AGenerationHeldShowsItsProgressAndOneCutShortKeepsTheOldReport) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 1;
    const std::string destino = pasta_.File("relatorio.txt");
    ASSERT_TRUE(WriteFileText(destino, "ANTIGO"));
    sim_.Set("QuorGeraTxtTotal", "partial", "50");
    sim_.Set("QuorGeraTxtTotal", "block_at", "50");
    caixas_.Answer(IDOK);
    std::string progresso;
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_RBARQUIVOTEXTO);
        janela.Click(IDC_RELATORIO_RBTOTAL);
        janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
        Clica(janela, IDC_RELATORIO_BITBTN1);
    });
    roteiro.OnWindowWhen(
        "Aguarde...", [](DialogHandle& caixa) { return caixa.Text(IDC_ANIMACAO_LABEL1) == "Gerando arquivo: 50%"; },
        [&](DialogHandle& caixa) {
            progresso = caixa.Text(IDC_ANIMACAO_LABEL1);
            EXPECT_FALSE(FormRelatorio->Visible()) << "the window hides while the DLL works";
            sim_.Release("QuorGeraTxtTotal");
        });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(progresso, "Gerando arquivo: 50%");
    EXPECT_EQ(FormAnimacao, nullptr);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Erro desconhecido. iRetorno =\"7\"");
    EXPECT_EQ(ReadFileText(destino), "ANTIGO");
    EXPECT_EQ(::GetFileAttributesA(Temporario(destino).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TextoAberto(), nullptr);

    // The same run let through replaces the old report.
    sim_.ClearSwitches();
    sim_.Set("*", "progress_ms", "0");
    Gera([&](DialogHandle&) {});
    EXPECT_EQ(ReadFileText(destino).rfind("RELATÓRIO DA MEMÓRIA FITA DETALHE", 0), 0u);
    ASSERT_NE(TextoAberto(), nullptr);
}

TEST_F(MfdReports, AMissingDllShowsATextInEveryFamily) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    sim_.ClearJournal();
    // The program's wrapper, looking for the DLLs in an empty folder.
    TempFolder vazia("relatorios-sem-dlls");
    TDLLQuorMFD semDlls(TPastas{vazia.Path()});
    struct TTroca {
        TDLLQuorMFD* original = DLLQuorMFD;
        ~TTroca() { DLLQuorMFD = original; }
    } troca;
    DLLQuorMFD = &semDlls;
    const std::pair<int, const char*> casos[] = {{1, "Erro durante execução."},
                                                 {3, "Erro desconhecido. iRetorno =\"-1\""}};
    for (const auto& [familia, texto] : casos) {
        SCOPED_TRACE(familia);
        DLLQuorMFD->FFamilia = familia;
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Gera([&](DialogHandle& janela) {
            janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
            janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, pasta_.File("relatorio.txt"));
        });
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, texto);
        EXPECT_EQ(TextoAberto(), nullptr);
    }
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(MfdReports, ADestinationChoiceCancelledAfterRefusingToReplaceAFileKeepsTheKindAndTheName) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 1;
    const std::string banco = pasta_.File("relatorio.mdb"), texto = pasta_.File("relatorio.txt");
    ASSERT_TRUE(WriteFileText(texto, "ANTIGO"));
    // The user picks the old text report, says No to replacing it, then cancels.
    arquivos_.Choose(texto, 1).Cancel();
    caixas_.Answer(IDNO);
    bool mantidos = false;
    Gera([&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_RBARQUIVOMDB);
        janela.Click(IDC_RELATORIO_RBTOTAL);
        janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, banco);
        janela.Click(IDC_RELATORIO_SPEEDBUTTON2);
        mantidos = janela.IsChecked(IDC_RELATORIO_RBARQUIVOMDB) && !janela.IsChecked(IDC_RELATORIO_RBARQUIVOTEXTO) &&
                   janela.Text(IDC_RELATORIO_EDARQUIVODESTINO) == banco;
    });
    EXPECT_TRUE(mantidos) << "the kind and the destination the window showed";
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "O arquivo \"relatorio.txt\" será substítuido, deseja continuar?");
    EXPECT_EQ(caixas_.Last().caption, "Confirmação");
    EXPECT_EQ(caixas_.Last().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    const auto pedidos = arquivos_.Requests();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].initialName, texto) << "asked again on the name refused";
    // "Gerar" makes the kind the window shows, where it shows it.
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraMdbTotal"), (std::vector<std::string>{fita, Temporario(banco)}));
    EXPECT_TRUE(sim_.CallsTo("QuorGeraTxtTotal").empty());
    EXPECT_EQ(ReadFileText(texto), "ANTIGO");
    EXPECT_NE(dynamic_cast<TFormDocumento*>(FormPrincipal->ActiveMDIChild()), nullptr);
    FechaTextos();

    // Yes replaces it: the chooser's entry is the kind, its file the destination.
    arquivos_.Choose(texto, 1);
    caixas_.Answer(IDYES);
    sim_.ClearJournal();
    Gera([&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_SPEEDBUTTON2);
        EXPECT_TRUE(janela.IsChecked(IDC_RELATORIO_RBARQUIVOTEXTO));
        EXPECT_EQ(janela.Text(IDC_RELATORIO_EDARQUIVODESTINO), texto);
    });
    EXPECT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraTxtTotal"), (std::vector<std::string>{fita, Temporario(texto)}));
    EXPECT_EQ(ReadFileText(texto).rfind("RELATÓRIO DA MEMÓRIA FITA DETALHE", 0), 0u);
    ASSERT_NE(TextoAberto(), nullptr);
    FechaTextos();
}

TEST_F(MfdReports, Family3SavesTextAndAFailedKeyCaptureEmptiesBothFieldsWithoutABox) {
    DLLQuorMFD->FFamilia = 3;
    sim_.Set("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos", "result", "0");
    arquivos_.Cancel();
    std::vector<std::string> campos;
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        janela.SetText(IDC_RELATORIO_EDRAZAOSOCIAL, "C0FFEE");
        janela.SetText(IDC_RELATORIO_EDENDERCO, "03");
        janela.Click(IDC_RELATORIO_BTNCAPTURARCHAVE);
        campos = {janela.Text(IDC_RELATORIO_EDRAZAOSOCIAL), janela.Text(IDC_RELATORIO_EDENDERCO)};
        janela.Click(IDC_RELATORIO_SPEEDBUTTON2);
        FormRelatorio->Close();
    });
    FormRelatorio->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(campos, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_EQ(sim_.CallsTo("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos").size(), 1u);
    const auto pedidos = arquivos_.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_FALSE(pedidos[0].open);
    EXPECT_EQ(pedidos[0].filter, "Arquivo de Texto (*.txt)|*.txt");
    EXPECT_EQ(pedidos[0].defaultExt, "txt");
}

TEST_F(MfdReports, ADatabaseOfOneDocumentLeavesTheBrowserOnItsInformationPage) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    DLLQuorMFD->FFamilia = 2;
    const std::string destino = pasta_.File("um.mdb");
    Gera([&](DialogHandle& janela) {
        janela.Click(IDC_RELATORIO_RBARQUIVOMDB);
        janela.Click(IDC_RELATORIO_RBPORCOO);
        janela.SetText(IDC_RELATORIO_EDCOOINICIAL, "4");
        janela.SetText(IDC_RELATORIO_EDCOOFINAL, "4");
        janela.SetText(IDC_RELATORIO_EDUSUARIO, "1");
        janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
        janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
    });
    EXPECT_EQ(ArgumentosDe(sim_, "QuorGeraMdbPorCOO"),
              (std::vector<std::string>{fita, Temporario(destino), "#1", "#4", "#4"}));
    EXPECT_EQ(caixas_.Count(), 0u);
    auto* navegador = dynamic_cast<TFormDocumento*>(FormPrincipal->ActiveMDIChild());
    ASSERT_NE(navegador, nullptr);
    ASSERT_EQ(navegador->GVDocumentos.RowCount(), 1);
    EXPECT_EQ(navegador->GVDocumentos.Cell(0, 1), "4");
    EXPECT_EQ(navegador->PageControl2.ActivePageIndex(), 0);
    EXPECT_EQ(DialogHandle(navegador->Handle()).Text(IDC_DOC_SERIAL), kSerie);
    FechaTextos();
}

TEST_F(MfdReports, AReportTheDllDidNotWriteOrThatCannotReplaceTheOldOneShowsOnlyItsErrorBox) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    struct Caso {
        const char* nome;
        int familia;
        int tipo;
        const char* exportacao;
        const char* destino;  // the DLL's argument that names it
    };
    const Caso casos[] = {
        {"relatorio.txt", 1, IDC_RELATORIO_RBARQUIVOTEXTO, "QuorGeraTxtTotal", "2"},
        {"banco.mdb", 2, IDC_RELATORIO_RBARQUIVOMDB, "QuorGeraMdbTotal", "2"},
        {"relatorio3.txt", 3, IDC_RELATORIO_RBARQUIVOTEXTO, "QuorGeraTxtTotal", "2"},
        {"banco.sqlite", 3, IDC_RELATORIO_RBARQUIVORTF, "QuorGeraSqliteDBTotal", "3"},
    };
    for (const Caso& caso : casos) {
        for (const bool naoEscrito : {true, false}) {
            SCOPED_TRACE(std::string(caso.nome) + (naoEscrito ? " not written" : " held open"));
            const std::string destino = pasta_.File(caso.nome);
            DLLQuorMFD->FFamilia = caso.familia;
            PreparaFalha(destino, naoEscrito, caso.exportacao, caso.destino);
            caixas_.Answer(IDOK);
            const size_t antes = caixas_.Count();
            Gera([&](DialogHandle& janela) {
                janela.Click(caso.tipo);
                janela.Click(IDC_RELATORIO_RBTOTAL);
                janela.SetText(IDC_RELATORIO_EDRAZAOSOCIAL, "");
                janela.SetText(IDC_RELATORIO_EDENDERCO, "");
                janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
                janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
            });
            EXPECT_EQ(caixas_.Count(), antes + 1);
            ConfereFalha(destino, naoEscrito, caso.exportacao);
        }
    }
}

TEST_F(MfdReports, ADatabaseBuiltInATemporaryFolderWithAnAccentedNameOpensAndOneThatCannotBeBuiltIsSaid) {
    const std::string fita = BaixaFitaDetalhe("fita.mfd");
    const std::string temporaria = pasta_.File("João");
    ASSERT_TRUE(::CreateDirectoryA(temporaria.c_str(), nullptr));
    const testsupport::ProcessTempFolder temporariaDasDlls(temporaria);
    struct Caso {
        int familia;
        int tipo;
        const char* extensao;
        const char* falha;  // the box of a database that cannot be built
        const char* titulo;
    };
    const Caso casos[] = {
        {1, IDC_RELATORIO_RBARQUIVOMDB, "mdb", "Erro na abertura do arquivo MDB.", "Erro"},
        {3, IDC_RELATORIO_RBARQUIVORTF, "sqlite", "Erro na Abertura do arquivo DB.", daxmontest::kTitulo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.extensao);
        DLLQuorMFD->FFamilia = caso.familia;
        const auto gera = [&](const std::string& destino) {
            Gera([&](DialogHandle& janela) {
                janela.Click(caso.tipo);
                janela.Click(IDC_RELATORIO_RBTOTAL);
                janela.SetText(IDC_RELATORIO_EDARQUIVOORIGEM, fita);
                janela.SetText(IDC_RELATORIO_EDARQUIVODESTINO, destino);
            });
        };
        const std::string destino = pasta_.File(std::string("banco.") + caso.extensao);
        if (caso.familia == 3) caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        gera(destino);
        const std::string banco = ReadFileText(destino);
        EXPECT_EQ(banco.substr(0, 16), std::string("SQLite format 3", 16));
        EXPECT_NE(banco.find(kSerie), std::string::npos);
        if (caso.familia == 3) {
            ASSERT_EQ(caixas_.Count(), antes + 1);
            EXPECT_EQ(caixas_.Last().text, "Arquivo Gerado com Sucesso!");
        } else {
            EXPECT_EQ(caixas_.Count(), antes) << caixas_.Last().text;
            auto* navegador = dynamic_cast<TFormDocumento*>(FormPrincipal->ActiveMDIChild());
            ASSERT_NE(navegador, nullptr);
            EXPECT_EQ(navegador->GVDocumentos.RowCount(), 14);
            FechaTextos();
        }
        EXPECT_TRUE(FilesIn(temporaria).empty());

        // A database that cannot be built: the DLL's failure, and nothing else.
        sim_.Set("database", "fail", "1");
        const std::string falho = pasta_.File(std::string("falho.") + caso.extensao);
        caixas_.Answer(IDOK);
        const size_t antesDaFalha = caixas_.Count();
        gera(falho);
        sim_.ClearSwitches();
        sim_.Set("*", "progress_ms", "0");
        ASSERT_EQ(caixas_.Count(), antesDaFalha + 1);
        EXPECT_EQ(caixas_.Last().text, caso.falha);
        EXPECT_EQ(caixas_.Last().caption, caso.titulo);
        EXPECT_EQ(FormPrincipal->MDIChildCount(), 0);
        EXPECT_EQ(::GetFileAttributesA(falho.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(::GetFileAttributesA(Temporario(falho).c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(MfdReports, EachFieldTakesItsLengthAndTheRangeFieldsOnlyDigits) {
    struct Campo {
        int id;
        int familia;  // the family that shows it
        int maximo;
        bool digitos;
    };
    const Campo campos[] = {
        {IDC_RELATORIO_EDCOOINICIAL, 1, 6, true}, {IDC_RELATORIO_EDCOOFINAL, 1, 6, true},
        {IDC_RELATORIO_EDUSUARIO, 1, 2, true},    {IDC_RELATORIO_EDRAZAOSOCIAL, 3, 256, false},
        {IDC_RELATORIO_EDENDERCO, 3, 34, false},
    };
    for (const int familia : {1, 3}) {
        DLLQuorMFD->FFamilia = familia;
        UiScript roteiro;
        roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
            janela.Click(IDC_RELATORIO_RBPORCOO);
            for (const Campo& campo : campos) {
                if (campo.familia != familia) continue;
                SCOPED_TRACE(campo.id);
                ASSERT_TRUE(janela.IsVisible(campo.id) && janela.IsEnabled(campo.id));
                janela.SetText(campo.id, "");
                // A letter, a sign and a digit erased, then more than the field takes.
                janela.Type(campo.id, "a1-2\b" + std::string(campo.maximo + 3, '7'));
                const std::string esperado = campo.digitos ? "1" + std::string(campo.maximo - 1, '7')
                                                           : "a1-" + std::string(campo.maximo - 3, '7');
                EXPECT_EQ(janela.Text(campo.id), esperado);
            }
            FormRelatorio->Close();
        });
        FormRelatorio->ShowModal();
        EXPECT_TRUE(roteiro.AllDone());
    }
    EXPECT_EQ(caixas_.Count(), 0u);
}
