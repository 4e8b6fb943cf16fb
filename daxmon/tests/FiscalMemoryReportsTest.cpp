// The fiscal-memory report window against the simulated QuorMFD DLLs, driven as
// a user drives it: by CRZ and by date, complete and simplified, text and RTF
// on families 1 and 2 and text on family 3, with the arguments the DLL
// received and the report shown; the ranges passed as they are, the chooser's
// entries and the names proposed, the CRZ fields' length and keys, the refused
// date range and CRZ fields, a generation cut short that keeps the old report,
// a report the DLL did not write or that cannot replace the old one, and a
// missing DLL.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <string>
#include <utility>
#include <vector>

#include "Caminhos.h"
#include "FormsTestKit.h"
#include "RegrasSaidaTemporaria.h"
#include "ReportsTestSupport.h"
#include "UnitAnimacao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitRelatorioMF.h"
#include "UnitTexto.h"
#include "resource.h"

using formstest::SetPickerDate;
using reportstest::ArgumentosDe;
using reportstest::Clica;
using reportstest::ComoMostrado;
using reportstest::ComoTextoMostrado;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;

namespace {

const char kTitulo[] = "Daxmon2 - Relatório da Memória Fiscal";

// What the user sets: the range (CRZ or dates, each as typed or picked) and
// the reading's kind.
struct Faixa {
    bool porData;
    const char* crzInicial;
    const char* crzFinal;
    TDateTime dataInicial, dataFinal;
    bool completa;
};

void DefineFaixa(DialogHandle& janela, const Faixa& faixa) {
    janela.Click(faixa.porData ? IDC_RELATORIOMF_RBPORDATA : IDC_RELATORIOMF_RBPORCOO);
    janela.Click(faixa.completa ? IDC_RELATORIOMF_RBCOMPLETA : IDC_RELATORIOMF_RADIOBUTTON1);
    if (faixa.porData) {
        SetPickerDate(janela.Item(IDC_RELATORIOMF_DATAINICIAL), faixa.dataInicial);
        SetPickerDate(janela.Item(IDC_RELATORIOMF_DATAFINAL), faixa.dataFinal);
    } else {
        janela.SetText(IDC_RELATORIOMF_EDCOOINICIAL, faixa.crzInicial);
        janela.SetText(IDC_RELATORIOMF_EDCOOFINAL, faixa.crzFinal);
    }
}

class FiscalMemoryReports : public reportstest::JanelaDeRelatorio {
protected:
    // Shows the window, sets the source, the range and, through the save
    // chooser with entry `entrada`, the destination; then asks for the report.
    void Gera(const std::string& origem, const Faixa& faixa, const std::string& destino, int entrada = 1) {
        arquivos_.Choose(destino, entrada);
        Executa(*FormRelatorioMF, kTitulo, IDC_RELATORIOMF_BITBTN1, [&](DialogHandle& janela) {
            janela.SetText(IDC_RELATORIOMF_EDARQUIVOORIGEM, origem);
            DefineFaixa(janela, faixa);
            janela.Click(IDC_RELATORIOMF_SPEEDBUTTON2);
        });
    }

    // The text window of the report just made: its caption and what it shows.
    std::string Mostrado(const std::string& destino) {
        TFormTexto* texto = TextoAberto();
        EXPECT_NE(texto, nullptr);
        if (!texto) return std::string();
        EXPECT_EQ(texto->Caption(), NomeDoArquivo(destino));
        const std::string mostrado = texto->RichTexto.Text();
        FechaTextos();
        return mostrado;
    }
};

const Faixa kCrz1a3Completa = {false, "1", "3", {}, {}, true};
const Faixa kCrz2a3Simplificada = {false, "2", "3", {}, {}, false};
const Faixa kDatasCompleta = {true, "", "", {2025, 6, 3, 9, 0, 0}, {2025, 6, 4, 18, 0, 0}, true};
const Faixa kDatasSimplificada = {true, "", "", {2025, 6, 4, 9, 0, 0}, {2025, 6, 5, 18, 0, 0}, false};

}  // namespace

TEST_F(FiscalMemoryReports, EachRangeAndReadingOfFamilies1And2WritesItsTextOrRtfReportAndShowsIt) {
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    struct Caso {
        int familia;
        const Faixa& faixa;
        std::vector<std::string> argumentos;  // kind, start, end
        const char* titulo;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    };
    const Caso casos[] = {
        {1, kCrz1a3Completa, {"C", "000001", "000003"}, "LEITURA DA MEMÓRIA FISCAL - COMPLETA",
         {"PERÍODO: CRZ 000001 A 000003", "CRZ: 000001", "CRZ: 000003", "  01T1800", "USUÁRIOS"}, {"TOTAIS DO PERÍODO"}},
        {2, kCrz2a3Simplificada, {"c", "000002", "000003"}, "LEITURA DA MEMÓRIA FISCAL - SIMPLIFICADA",
         {"PERÍODO: CRZ 000002 A 000003", "000002  04/06/2025", "TOTAIS DO PERÍODO", "VENDA BRUTA DO PERÍODO"},
         {"000001  03/06/2025", "USUÁRIOS"}},
        {1, kDatasCompleta, {"D", "030625", "040625"}, "LEITURA DA MEMÓRIA FISCAL - COMPLETA",
         {"PERÍODO: 03/06/2025 A 04/06/2025", "MOVIMENTO: 03/06/2025", "MOVIMENTO: 04/06/2025"},
         {"MOVIMENTO: 05/06/2025"}},
        {2, kDatasSimplificada, {"d", "040625", "050625"}, "LEITURA DA MEMÓRIA FISCAL - SIMPLIFICADA",
         {"PERÍODO: 04/06/2025 A 05/06/2025", "04/06/2025", "05/06/2025", "TOTAIS DO PERÍODO"}, {"03/06/2025  COO"}},
    };
    for (const Caso& caso : casos) {
        DLLQuorMFD->FFamilia = caso.familia;
        std::string textoMostrado;
        for (const int entrada : {1, 2}) {
            const bool rtf = entrada == 2;
            const std::string destino =
                pasta_.File(std::string("memoria-") + caso.argumentos[0] + caso.argumentos[1] + (rtf ? ".rtf" : ".txt"));
            SCOPED_TRACE(destino);
            sim_.ClearJournal();
            Gera(memoria, caso.faixa, destino, entrada);
            std::vector<std::string> esperados = {memoria, ArquivoTemporarioDe(destino)};
            esperados.insert(esperados.end(), caso.argumentos.begin(), caso.argumentos.end());
            EXPECT_EQ(ArgumentosDe(sim_, rtf ? "QuorRelatorioMFRtf" : "QuorRelatorioMFTxt"), esperados);
            EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), caso.familia);
            EXPECT_EQ(caixas_.Count(), 0u);
            const std::string arquivo = ReadFileText(destino);
            const std::string mostrado = Mostrado(destino);
            if (rtf) {
                // Rich text, shown formatted: the lines of the text report.
                EXPECT_EQ(arquivo.rfind("{\\rtf1\\ansi", 0), 0u);
                EXPECT_EQ(ComoTextoMostrado(mostrado), textoMostrado);
                continue;
            }
            textoMostrado = mostrado;
            EXPECT_EQ(mostrado, ComoMostrado(arquivo));
            EXPECT_EQ(arquivo.rfind(std::string(caso.titulo) + "\r\n", 0), 0u);
            for (const char* trecho : caso.contem) EXPECT_NE(arquivo.find(trecho), std::string::npos) << trecho;
            for (const char* trecho : caso.naoContem) EXPECT_EQ(arquivo.find(trecho), std::string::npos) << trecho;
        }
    }
}

TEST_F(FiscalMemoryReports, Family3WritesTextReportsByCrzAndByDate) {
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    DLLQuorMFD->FFamilia = 3;
    const Faixa crz3a9 = {false, "3", "9", {}, {}, false};
    struct Caso {
        const Faixa& faixa;
        const char* exportacao;
        std::vector<std::string> argumentos;
        const char* titulo;
    };
    const Caso casos[] = {
        {crz3a9, "QuorGeraTxtMFPorCRZ", {"#3", "#9", "#0"}, "LEITURA DA MEMÓRIA FISCAL - SIMPLIFICADA"},
        {kDatasCompleta, "QuorGeraTxtMFPorData", {"030625", "040625", "#1"}, "LEITURA DA MEMÓRIA FISCAL - COMPLETA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.exportacao);
        const std::string destino = pasta_.File(std::string(caso.exportacao) + ".txt");
        sim_.ClearJournal();
        Gera(memoria, caso.faixa, destino);
        EXPECT_EQ(arquivos_.Requests().back().filter, "Arquivo de Texto (*.txt)|*.txt");
        EXPECT_EQ(arquivos_.Requests().back().defaultExt, "txt");
        std::vector<std::string> esperados = {memoria, ArquivoTemporarioDe(destino)};
        esperados.insert(esperados.end(), caso.argumentos.begin(), caso.argumentos.end());
        EXPECT_EQ(ArgumentosDe(sim_, caso.exportacao), esperados);
        EXPECT_EQ(DLLQuorMFD->FamiliaCarregada(), 3);
        const std::string arquivo = ReadFileText(destino);
        EXPECT_EQ(arquivo.rfind(std::string(caso.titulo) + "\r\n", 0), 0u);
        EXPECT_EQ(Mostrado(destino), ComoMostrado(arquivo));
    }
}

TEST_F(FiscalMemoryReports, RangesArePassedAsTheyAreAndTheDllsAnswerIsSaid) {
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    struct Caso {
        int familia;
        Faixa faixa;
        int entrada;
        const char* exportacao;
        std::vector<std::string> argumentos;
        const char* texto;
    };
    const Caso casos[] = {
        // CRZ 7 to 12, complete, text: beyond the printer's three reductions.
        {2, {false, "7", "12", {}, {}, true}, 1, "QuorRelatorioMFTxt", {"C", "000007", "000012"},
         "Arquivo sem dados validos."},
        // March 2011, simplified, RTF: no reduction then either.
        {1, {true, "", "", {2011, 3, 1, 10, 0, 0}, {2011, 3, 31, 10, 0, 0}, false}, 2, "QuorRelatorioMFRtf",
         {"d", "010311", "310311"}, "Arquivo sem dados validos."},
        // The first CRZ above the last is not refused here: the DLL refuses it.
        {1, {false, "5", "2", {}, {}, true}, 1, "QuorRelatorioMFTxt", {"C", "000005", "000002"},
         "Erro desconhecido. iRetorno =\"9\""},
        // Family 3 says its answers in the same texts.
        {3, {false, "5", "2", {}, {}, false}, 1, "QuorGeraTxtMFPorCRZ", {"#5", "#2", "#0"},
         "Erro desconhecido. iRetorno =\"9\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.exportacao + std::string(" ") + caso.argumentos[1]);
        DLLQuorMFD->FFamilia = caso.familia;
        const std::string destino = pasta_.File("sem-dados.txt");
        sim_.ClearJournal();
        caixas_.Answer(IDOK);
        const size_t antes = caixas_.Count();
        Gera(memoria, caso.faixa, destino, caso.entrada);
        std::vector<std::string> esperados = {memoria, ArquivoTemporarioDe(destino)};
        esperados.insert(esperados.end(), caso.argumentos.begin(), caso.argumentos.end());
        EXPECT_EQ(ArgumentosDe(sim_, caso.exportacao), esperados);
        ASSERT_EQ(caixas_.Count(), antes + 1);
        EXPECT_EQ(caixas_.Last().text, caso.texto);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(TextoAberto(), nullptr);
    }
}

TEST_F(FiscalMemoryReports, TheChoosersEntryIsTheKindAndTheSourceProposesTheDestination) {
    struct Caso {
        int familia;
        const char* origem;
        int entrada;  // chosen in the save chooser before the source; 0: as the showing left it
        const char* destino;
    };
    const Caso casos[] = {
        {1, "memoria.mf", 0, "memoria.rtf"},  // the RTF entry, selected at every showing
        {2, "dump.bin", 0, "dump.rtf"},
        {1, "memoria.mf", 1, "memoria.txt"},
        {1, "fiscal.memoria", 1, "fiscal.txt"},
        // Family 3 writes text alone, whatever another family's showing chose.
        {3, "memoria.mf", 0, "memoria.txt"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.familia) + " " + caso.origem);
        DLLQuorMFD->FFamilia = caso.familia;
        if (caso.entrada) arquivos_.Choose(pasta_.File("escolhido"), caso.entrada);
        arquivos_.Choose(pasta_.File(caso.origem));
        const size_t antes = arquivos_.Requests().size() + (caso.entrada ? 2 : 1);
        UiScript roteiro;
        roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
            if (caso.entrada) janela.Click(IDC_RELATORIOMF_SPEEDBUTTON2);
            janela.Click(IDC_RELATORIOMF_SPEEDBUTTON1);
            EXPECT_EQ(janela.Text(IDC_RELATORIOMF_EDARQUIVOORIGEM), pasta_.File(caso.origem));
            EXPECT_EQ(janela.Text(IDC_RELATORIOMF_EDARQUIVODESTINO), pasta_.File(caso.destino));
            FormRelatorioMF->Close();
        });
        FormRelatorioMF->ShowModal();
        EXPECT_TRUE(roteiro.AllDone());
        const auto pedidos = arquivos_.Requests();
        ASSERT_EQ(pedidos.size(), antes);
        const auto& abertura = pedidos.back();
        EXPECT_TRUE(abertura.open);
        EXPECT_EQ(abertura.defaultExt, "mf");
        EXPECT_EQ(abertura.filter, "Memória Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*");
        if (caso.entrada) {
            const auto& salvamento = pedidos[pedidos.size() - 2];
            EXPECT_FALSE(salvamento.open);
            EXPECT_EQ(salvamento.defaultExt, caso.familia == 3 ? "txt" : "rtf");
            EXPECT_EQ(salvamento.filterIndex, caso.familia == 3 ? 1 : 2) << "selected at the showing";
            EXPECT_EQ(salvamento.filter, caso.familia == 3 ? "Arquivo de Texto (*.txt)|*.txt"
                                                           : "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto "
                                                             "Formatado (*.rtf)|*.rtf");
        }
    }
}

TEST_F(FiscalMemoryReports, ARefusedDateRangeOrCrzKeepsTheWindowOpenAndTheFocusOnTheField) {
    DLLQuorMFD->FFamilia = 1;
    for (int i = 0; i < 4; ++i) caixas_.Answer(IDOK);
    std::vector<HWND> focos;
    bool inicio = false;
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        // As the window starts: by CRZ from 1 to 1, the pickers on 9 May 2005 and disabled.
        inicio = janela.IsChecked(IDC_RELATORIOMF_RBPORCOO) && janela.IsChecked(IDC_RELATORIOMF_RBCOMPLETA) &&
                 janela.Text(IDC_RELATORIOMF_EDCOOINICIAL) == "1" && janela.Text(IDC_RELATORIOMF_EDCOOFINAL) == "1" &&
                 !janela.IsEnabled(IDC_RELATORIOMF_DATAINICIAL) && !janela.IsEnabled(IDC_RELATORIOMF_DATAFINAL) &&
                 FormRelatorioMF->DataInicial.DateTime() == TDateTime{2005, 5, 9, 10, 1, 12};
        janela.Click(IDC_RELATORIOMF_RBPORDATA);
        EXPECT_FALSE(janela.IsEnabled(IDC_RELATORIOMF_EDCOOINICIAL));
        SetPickerDate(janela.Item(IDC_RELATORIOMF_DATAINICIAL), TDateTime{2025, 6, 5, 10, 0, 1});
        SetPickerDate(janela.Item(IDC_RELATORIOMF_DATAFINAL), TDateTime{2025, 6, 5, 10, 0, 0});
        Clica(janela, IDC_RELATORIOMF_BITBTN1);
    });
    // Each CRZ field left below 1, or empty, says so in its own words.
    const std::pair<int, const char*> campos[] = {
        {IDC_RELATORIOMF_EDCOOINICIAL, "0"}, {IDC_RELATORIOMF_EDCOOFINAL, "0"}, {IDC_RELATORIOMF_EDCOOFINAL, ""}};
    for (size_t i = 0; i < 3; ++i) {
        roteiro.OnWindowWhen(
            kTitulo, [this, i](DialogHandle&) { return caixas_.Count() == i + 1; },
            [&, i](DialogHandle& janela) {
                focos.push_back(::GetFocus());
                janela.Click(IDC_RELATORIOMF_RBPORCOO);
                if (i > 0) janela.SetText(campos[i - 1].first, "1");
                janela.SetText(campos[i].first, campos[i].second);
                ::SetFocus(janela.Item(campos[i].first));
                ::SetFocus(janela.Item(IDC_RELATORIOMF_EDARQUIVOORIGEM));
            });
    }
    roteiro.OnWindowWhen(
        kTitulo, [this](DialogHandle&) { return caixas_.Count() == 4; },
        [&](DialogHandle&) {
            focos.push_back(::GetFocus());
            FormRelatorioMF->Close();
        });
    FormRelatorioMF->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_TRUE(inicio);
    ConfereRecusas(*FormRelatorioMF, focos,
                   {{"Data inicial maior que data final", IDC_RELATORIOMF_DATAINICIAL},
                    {"CRZ inicial não pode ser menor que 1", IDC_RELATORIOMF_EDCOOINICIAL},
                    {"CRZ final não pode ser menor que 1", IDC_RELATORIOMF_EDCOOFINAL},
                    {"CRZ final não pode ser menor que 1", IDC_RELATORIOMF_EDCOOFINAL}});
}

TEST_F(FiscalMemoryReports, AReportCutShortKeepsTheOldOneAndAMissingDllIsSaid) {
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    DLLQuorMFD->FFamilia = 1;
    const std::string destino = pasta_.File("relatorio.rtf");
    ASSERT_TRUE(WriteFileText(destino, "ANTIGO"));
    sim_.Set("QuorRelatorioMFRtf", "partial", "60");
    caixas_.Answer(IDYES).Answer(IDOK);
    Gera(memoria, kCrz1a3Completa, destino, 2);
    ASSERT_EQ(caixas_.Count(), 2u);
    EXPECT_EQ(caixas_.Calls()[0].text, "O arquivo \"relatorio.rtf\" será substítuido, deseja continuar?");
    EXPECT_EQ(caixas_.Last().text, "Erro desconhecido. iRetorno =\"7\"");
    EXPECT_EQ(ReadFileText(destino), "ANTIGO");
    EXPECT_EQ(::GetFileAttributesA(ArquivoTemporarioDe(destino).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TextoAberto(), nullptr);
    EXPECT_EQ(FormAnimacao, nullptr);

    // No QuorMFD DLL where the program looks for it.
    sim_.ClearJournal();
    TempFolder vazia("relatorios-mf-sem-dlls");
    TDLLQuorMFD semDlls(TPastas{vazia.Path()});
    struct TTroca {
        TDLLQuorMFD* original = DLLQuorMFD;
        ~TTroca() { DLLQuorMFD = original; }
    } troca;
    DLLQuorMFD = &semDlls;
    for (const int familia : {2, 3}) {
        DLLQuorMFD->FFamilia = familia;
        caixas_.Answer(IDYES).Answer(IDOK);
        const size_t antes = caixas_.Count();
        Gera(memoria, kCrz1a3Completa, destino);
        ASSERT_EQ(caixas_.Count(), antes + 2);
        EXPECT_EQ(caixas_.Last().text, "Erro durante execução.") << familia;
    }
    EXPECT_TRUE(sim_.Journal().empty());
    EXPECT_EQ(ReadFileText(destino), "ANTIGO");
}

TEST_F(FiscalMemoryReports, AReportTheDllDidNotWriteOrThatCannotReplaceTheOldOneShowsOnlyItsErrorBox) {
    const std::string memoria = BaixaMemoriaFiscal("memoria.mf");
    struct Caso {
        const char* nome;
        int familia;
        int entrada;
        const char* exportacao;
    };
    const Caso casos[] = {
        {"relatorio.txt", 1, 1, "QuorRelatorioMFTxt"},
        {"relatorio.rtf", 2, 2, "QuorRelatorioMFRtf"},
        {"relatorio3.txt", 3, 1, "QuorGeraTxtMFPorCRZ"},
    };
    for (const Caso& caso : casos) {
        for (const bool naoEscrito : {true, false}) {
            SCOPED_TRACE(std::string(caso.nome) + (naoEscrito ? " not written" : " held open"));
            const std::string destino = pasta_.File(caso.nome);
            DLLQuorMFD->FFamilia = caso.familia;
            PreparaFalha(destino, naoEscrito, caso.exportacao, "2");
            caixas_.Answer(IDYES).Answer(IDOK);
            const size_t antes = caixas_.Count();
            Gera(memoria, kCrz1a3Completa, destino, caso.entrada);
            // The question before replacing it, then the one error box.
            EXPECT_EQ(caixas_.Count(), antes + 2);
            ConfereFalha(destino, naoEscrito, caso.exportacao);
        }
    }
}

TEST_F(FiscalMemoryReports, EachCrzFieldTakesSixDigitsAndOnlyDigits) {
    DLLQuorMFD->FFamilia = 1;
    const int campos[] = {IDC_RELATORIOMF_EDCOOINICIAL, IDC_RELATORIOMF_EDCOOFINAL};
    UiScript roteiro;
    roteiro.OnWindow(kTitulo, [&](DialogHandle& janela) {
        for (const int campo : campos) {
            SCOPED_TRACE(campo);
            janela.SetText(campo, "");
            // A letter, a sign and a digit erased, then more than the field takes.
            janela.Type(campo, "a1-2\b7777777777");
            EXPECT_EQ(janela.Text(campo), "177777");
        }
        FormRelatorioMF->Close();
    });
    FormRelatorioMF->ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(caixas_.Count(), 0u);
}
