// The serial fiscal-memory reading against the simulated printer, opened from
// the main window's menu: each kind of range with its arguments, the result
// file in a new text window opened while the box is up; refused ranges and
// fields, also when the button's key presses it without leaving them; a
// silent printer, and a result the DLL says it wrote but did not (an earlier
// one is never shown).
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "JanelasDoMenuTestSupport.h"
#include "UnitAnimacao.h"
#include "UnitLeituraMemoriaFiscal.h"
#include "UnitPrincipal.h"
#include "UnitTexto.h"

using daxmontest::Argumentos;
using daxmontest::ClicaMenu;
using formstest::SetPickerDate;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - Leitura da Memória Fiscal";
const Textos kMenu = {"&Comunicação"};
const char kItem[] = "L&eitura da Memória Fiscal pela Serial";
const char kTitulo[] = "Leitura Memória Fiscal - retorno.txt";
const char kPorCrz[] = "Quorvane_FI_LeituraMemoriaFiscalSerialReducao";
const char kPorData[] = "Quorvane_FI_LeituraMemoriaFiscalSerialData";

using Escolha = std::function<void(DialogHandle&)>;

Escolha PorCrz(const std::string& inicial, const std::string& final) {
    return [inicial, final](DialogHandle& janela) {
        janela.Click(IDC_LEITURAMF_RBPORCOO);
        janela.SetText(IDC_LEITURAMF_EDCOOINICIAL, inicial);
        janela.SetText(IDC_LEITURAMF_EDCOOFINAL, final);
    };
}

Escolha PorData(TDateTime inicial, TDateTime final) {
    return [inicial, final](DialogHandle& janela) {
        janela.Click(IDC_LEITURAMF_RBPORDATA);
        SetPickerDate(janela.Item(IDC_LEITURAMF_DATAINICIAL), inicial);
        SetPickerDate(janela.Item(IDC_LEITURAMF_DATAFINAL), final);
    };
}

// The text a rich edit shows of a plain file: its line ends as one character.
std::string ComoMostrado(std::string texto) {
    texto.erase(std::remove(texto.begin(), texto.end(), '\n'), texto.end());
    return texto;
}

class FiscalMemoryReading : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormLeituraMemoriaFiscal); }
    void LiberaJanela() override {
        // The text windows the readings opened go first.
        while (FormPrincipal->MDIChildCount() > 0) Application->Free(FormPrincipal->MDIChildren(0));
        Application->Free(FormLeituraMemoriaFiscal);
        FormLeituraMemoriaFiscal = nullptr;
    }

    std::string Retorno() const { return retornos_.File("retorno.txt"); }

    // What the user saw of one run.
    struct Visto {
        bool caixaAnimada = false;
        bool caixaNoResultado = false;  // the box was still up as the result came
    };

    // How a reading ends: its text window, a box after the call, a box before it.
    enum class Fim { Janela, Caixa, CaixaSemChamada };

    // Opens the window from the menu, sets its range and presses "&Leitura".
    Visto Le(const Escolha& escolha, Fim fim = Fim::Janela) {
        Visto visto;
        if (fim != Fim::Janela)
            caixas_.AnswerAfter(IDOK, [&visto] { visto.caixaNoResultado = FormAnimacao != nullptr; });
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            escolha(janela);
            VigiaTextoMostrado::Inicia();
            janela.Click(IDC_LEITURAMF_BITBTN1);
            if (VigiaTextoMostrado::Fim()) visto.caixaNoResultado = VigiaTextoMostrado::comCaixa;
        });
        if (fim != Fim::CaixaSemChamada)
            roteiro.OnWindow("Aguarde...", [&](DialogHandle& caixa) {
                visto.caixaAnimada = caixa.IsVisible(IDC_ANIMACAO_ANIMATE1) && !caixa.IsVisible(IDC_ANIMACAO_LABEL1);
            });
        ClicaMenu(kMenu, kItem);
        EXPECT_TRUE(roteiro.AllDone());
        EXPECT_FALSE(FormLeituraMemoriaFiscal->Visible()) << "the window closes with its run";
        EXPECT_EQ(FormAnimacao, nullptr);
        EXPECT_EQ(VigiaTextoMostrado::visto, fim == Fim::Janela);
        return visto;
    }

    // Whether the wait box was up when a text window of the reading was shown.
    struct VigiaTextoMostrado {
        static void Inicia() {
            visto = comCaixa = false;
            gancho = ::SetWindowsHookExA(WH_CALLWNDPROC, &Vigia, nullptr, ::GetCurrentThreadId());
        }
        // True when a text window was shown.
        static bool Fim() {
            ::UnhookWindowsHookEx(gancho);
            return visto;
        }
        static LRESULT CALLBACK Vigia(int codigo, WPARAM wParam, LPARAM lParam) {
            const auto* mensagem = reinterpret_cast<const CWPSTRUCT*>(lParam);
            char titulo[64] = {};
            if (codigo == HC_ACTION && mensagem->message == WM_SHOWWINDOW && mensagem->wParam &&
                ::GetWindowTextA(mensagem->hwnd, titulo, sizeof(titulo)) && std::string(titulo) == kTitulo) {
                visto = true;
                comCaixa = FormAnimacao != nullptr;
            }
            return ::CallNextHookEx(nullptr, codigo, wParam, lParam);
        }
        static inline HHOOK gancho = nullptr;
        static inline bool visto = false, comCaixa = false;
    };
};

}  // namespace

TEST_F(FiscalMemoryReading, EachKindOfRangeReadsIntoANewTextWindow) {
    struct Caso {
        const char* nome;
        Escolha escolha;
        const char* exportacao;
        Textos argumentos;
    };
    const Caso casos[] = {
        // As typed, not padded.
        {"por CRZ", PorCrz("2", "000003"), kPorCrz, {"2", "000003"}},
        {"uma CRZ", PorCrz("2", "2"), kPorCrz, {"2", "2"}},
        // Four-digit years, unlike the detail tape's.
        {"por data", PorData({2025, 6, 3, 16, 0, 0}, {2025, 6, 4, 9, 0, 0}), kPorData, {"03062025", "04062025"}},
    };
    int janelas = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Visto visto = Le(caso.escolha);
        EXPECT_TRUE(visto.caixaAnimada) << "no file to follow: the box plays its animation";
        EXPECT_TRUE(visto.caixaNoResultado) << "the text window opens while the box is up";
        const auto chamadas = sim_.CallsTo(caso.exportacao);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(Argumentos(chamadas[0]), caso.argumentos);
        EXPECT_TRUE(sim_.CallsTo(caso.exportacao == kPorCrz ? kPorData : kPorCrz).empty());
        // One more window each time, the earlier ones still open, all with one caption.
        ASSERT_EQ(FormPrincipal->MDIChildCount(), ++janelas);
        auto* texto = dynamic_cast<TFormTexto*>(FormPrincipal->ActiveMDIChild());
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->Caption(), kTitulo);
        const std::string retorno = ReadFileText(Retorno());
        EXPECT_NE(retorno.find("LEITURA DA MEMÓRIA FISCAL"), std::string::npos);
        EXPECT_EQ(texto->RichTexto.Text(), ComoMostrado(retorno));
        EXPECT_TRUE(caixas_.Calls().empty());
        sim_.ClearJournal();
    }
    for (int i = 0; i < janelas; ++i) EXPECT_EQ(FormPrincipal->MDIChildren(i)->Caption(), kTitulo);
}

// As first shown: by CRZ, both counters enabled holding "1", the pickers
// disabled at the moment the window was made; each counter takes at most six
// characters, and only digits.
TEST_F(FiscalMemoryReading, AtFirstByCrzWithItsCountersAtOneAndEachCountersLimits) {
    const Criacao criacao = RecriaJanela();
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        EXPECT_TRUE(janela.IsChecked(IDC_LEITURAMF_RBPORCOO));
        EXPECT_FALSE(janela.IsChecked(IDC_LEITURAMF_RBPORDATA));
        for (const int campo : {IDC_LEITURAMF_EDCOOINICIAL, IDC_LEITURAMF_EDCOOFINAL}) {
            EXPECT_TRUE(janela.IsEnabled(campo)) << campo;
            EXPECT_EQ(janela.Text(campo), "1") << campo;
        }
        EXPECT_FALSE(janela.IsEnabled(IDC_LEITURAMF_DATAINICIAL));
        EXPECT_FALSE(janela.IsEnabled(IDC_LEITURAMF_DATAFINAL));
        EXPECT_TRUE(criacao.Durante(FormLeituraMemoriaFiscal->DataInicial.DateTime()));
        EXPECT_TRUE(criacao.Durante(FormLeituraMemoriaFiscal->DataFinal.DateTime()));
        daxmontest::ConfereLimites(janela,
                                   {{IDC_LEITURAMF_EDCOOINICIAL, 6, true}, {IDC_LEITURAMF_EDCOOFINAL, 6, true}});
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenu, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(FiscalMemoryReading, ARefusedRangeKeepsTheWindowOpenWithTheFocusOnItsField) {
    struct Caso {
        const char* nome;
        Escolha escolha;
        const char* texto;
        int foco;
    };
    const Caso casos[] = {
        // It says COO of this CRZ range.
        {"CRZ", PorCrz("12", "9"), "COO inicial maior que COO final", IDC_LEITURAMF_EDCOOINICIAL},
        {"datas", PorData({2025, 6, 5, 0, 0, 0}, {2025, 6, 4, 23, 59, 59}), "Data inicial maior que data final",
         IDC_LEITURAMF_DATAINICIAL},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caixas_.Answer(IDOK);
        int foco = 0;
        bool aberta = false;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            caso.escolha(janela);
            janela.Click(IDC_LEITURAMF_BITBTN1);
            foco = ::GetDlgCtrlID(::GetFocus());
            aberta = FormLeituraMemoriaFiscal->Visible();
            janela.Click(IDCANCEL);
        });
        ClicaMenu(kMenu, kItem);
        ASSERT_TRUE(roteiro.AllDone());
        EXPECT_EQ(caixas_.Last().text, caso.texto);
        EXPECT_EQ(caixas_.Last().caption, "Erro");
        EXPECT_EQ(foco, caso.foco);
        EXPECT_TRUE(aberta);
    }
    EXPECT_EQ(caixas_.Count(), 2u);
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing sent to the printer";
}

TEST_F(FiscalMemoryReading, CountersBelowOneOrEmptyAreRefusedAsTheyAreLeftAndWhenTheButtonsKeyPressesIt) {
    struct Caso {
        int campo;
        int proximo;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {IDC_LEITURAMF_EDCOOINICIAL, IDC_LEITURAMF_EDCOOFINAL, "0", "CRZ inicial não pode ser menor que 1"},
        {IDC_LEITURAMF_EDCOOFINAL, IDC_LEITURAMF_EDCOOINICIAL, "0", "CRZ final não pode ser menor que 1"},
        // Not a conversion error: the same words.
        {IDC_LEITURAMF_EDCOOINICIAL, IDC_LEITURAMF_EDCOOFINAL, "", "CRZ inicial não pode ser menor que 1"},
    };
    Textos deixados, pelaTecla;
    std::vector<int> focosDeixados, focosPelaTecla;
    bool abertaNoFim = false;
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        for (const Caso& caso : casos) {
            janela.SetText(caso.campo, caso.texto);
            ::SetFocus(janela.Item(caso.campo));
            ::SetFocus(janela.Item(caso.proximo));
            Application->ProcessMessages();
            deixados.push_back(caixas_.Count() ? caixas_.Last().text : "");
            focosDeixados.push_back(::GetDlgCtrlID(::GetFocus()));
            // Alt+L presses "&Leitura" with the focus still in the field.
            const size_t antes = caixas_.Count();
            ::PostMessageA(janela.Item(caso.campo), WM_SYSCHAR, 'l', 1 << 29);
            Application->ProcessMessages();
            pelaTecla.push_back(caixas_.Count() == antes + 1 ? caixas_.Last().text : "");
            focosPelaTecla.push_back(::GetDlgCtrlID(::GetFocus()));
            janela.SetText(caso.campo, "1");
        }
        abertaNoFim = FormLeituraMemoriaFiscal->Visible();
        janela.Click(IDCANCEL);
    });
    for (size_t i = 0; i < 2 * std::size(casos); ++i) caixas_.Answer(IDOK);
    ClicaMenu(kMenu, kItem);
    ASSERT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 2 * std::size(casos)) << "one box each time";
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(deixados[i], casos[i].mensagem);
        EXPECT_EQ(focosDeixados[i], casos[i].campo) << "back in the field";
        EXPECT_EQ(pelaTecla[i], casos[i].mensagem);
        EXPECT_EQ(focosPelaTecla[i], casos[i].campo);
    }
    EXPECT_TRUE(abertaNoFim);
    EXPECT_TRUE(sim_.Journal().empty()) << "nothing sent to the printer";
}

TEST_F(FiscalMemoryReading, ASilentPrinterIsSaidAndOpensNoWindow) {
    sim_.Set("printer", "connected", "0");
    const Visto visto = Le(PorCrz("1", "3"), Fim::Caixa);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "A impressora não responde.");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_TRUE(visto.caixaNoResultado);
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 0);
}

TEST_F(FiscalMemoryReading, AnEarlierResultIsNeverShownForAReadingThatLeftNone) {
    // The DLL answers success without writing its result; an earlier one is there.
    ASSERT_TRUE(WriteFileText(Retorno(), "LEITURA ANTERIOR\r\n"));
    sim_.Set(kPorCrz, "omit", "retorno.txt");
    const Visto visto = Le(PorCrz("1", "3"), Fim::Caixa);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, "Não foi possível ler o resultado da leitura em \"" + Retorno() + "\".");
    EXPECT_EQ(caixas_.Last().caption, "Erro");
    EXPECT_TRUE(visto.caixaNoResultado);
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 0);
    EXPECT_EQ(::GetFileAttributesA(Retorno().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(sim_.CallsTo(kPorCrz).size(), 1u);
}

TEST_F(FiscalMemoryReading, AnEarlierResultThatCannotBeRemovedStopsTheReadingBeforeTheCall) {
    // Something that is not a file holds the result's name.
    ASSERT_TRUE(::CreateDirectoryA(Retorno().c_str(), nullptr));
    Le(PorCrz("1", "3"), Fim::CaixaSemChamada);
    ::RemoveDirectoryA(Retorno().c_str());
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text,
              "Não foi possível remover o resultado de uma leitura anterior, \"" + Retorno() + "\".");
    EXPECT_TRUE(sim_.CallsTo(kPorCrz).empty()) << "no reading";
    EXPECT_EQ(FormPrincipal->MDIChildCount(), 0);
}
