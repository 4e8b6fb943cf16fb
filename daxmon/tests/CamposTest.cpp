// The checks Daxmon's windows make on their fields, on a window of the test's
// own: the box with the window's message and the focus back in the field, as
// a user meets them; the date of a picker; the printer's key read into two
// fields from the simulated printer.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Campos.h"
#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "Quorfi32.h"
#include "ScriptedUi.h"
#include "UnitFunctionsUtils.h"
#include "res/daxmon_test_res.h"

using formstest::SetPickerDate;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kCampos[] = "Campos - Teste";

class TFormCamposTeste : public TForm {
public:
    TFormCamposTeste() : TForm(IDD_TESTE_CAMPOS) {}
    TEdit EdCooInicial{this, IDC_TESTE_COO_INICIAL};
    TEdit EdCooFinal{this, IDC_TESTE_COO_FINAL};
    TDateTimePicker DataInicial{this, IDC_TESTE_DATA_INICIAL};
    TDateTimePicker DataFinal{this, IDC_TESTE_DATA_FINAL};
    TEdit EdChave{this, IDC_TESTE_CHAVE};
    TEdit EdExpoente{this, IDC_TESTE_EXPOENTE};

protected:
    const TEventTable& Events() const override {
        static const TEventTable tabela = {On(IDC_TESTE_COO_INICIAL, evExit, &TFormCamposTeste::EdCooInicialExit)};
        return tabela;
    }

private:
    void EdCooInicialExit() { ConfereMinimo(EdCooInicial, 1, "COO inicial não pode ser menor que 1"); }
};

class DaxmonFieldChecks : public testing::Test {
protected:
    void SetUp() override {
        daxmontest::IniciaAplicacao();
        form_ = new TFormCamposTeste();
        Application->Own(form_);
    }
    void TearDown() override { Application->Free(form_); }

    TFormCamposTeste* form_ = nullptr;
};

bool SoHexadecimais(const std::string& texto) {
    for (char c : texto)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return !texto.empty();
}

}  // namespace

TEST_F(DaxmonFieldChecks, LeavingAFieldBelowItsMinimumShowsTheMessageAndTheFocusComesBack) {
    ScriptedMessageBoxes caixas;
    caixas.Answer(IDOK).Answer(IDOK);
    HWND focoDepoisDaRecusa = nullptr, focoDepoisDoAceite = nullptr;
    UiScript roteiro;
    roteiro.OnWindow(kCampos, [&](DialogHandle& d) {
        d.SetText(IDC_TESTE_COO_INICIAL, "0");
        ::SetFocus(d.Item(IDC_TESTE_COO_INICIAL));
        ::SetFocus(d.Item(IDC_TESTE_COO_FINAL));
    });
    roteiro.OnWindowWhen(
        kCampos, [&](DialogHandle&) { return caixas.Count() == 1; },
        [&](DialogHandle& d) {
            focoDepoisDaRecusa = ::GetFocus();
            d.SetText(IDC_TESTE_COO_INICIAL, "000007");
            ::SetFocus(d.Item(IDC_TESTE_COO_FINAL));
            d.SetText(IDC_TESTE_COO_FINAL, "marca");  // set once the check has run
        });
    roteiro.OnWindowWhen(
        kCampos, [](DialogHandle& d) { return d.Text(IDC_TESTE_COO_FINAL) == "marca"; },
        [&](DialogHandle& d) {
            focoDepoisDoAceite = ::GetFocus();
            // An empty field is no number: the application says so.
            d.SetText(IDC_TESTE_COO_INICIAL, "");
            ::SetFocus(d.Item(IDC_TESTE_COO_INICIAL));
            ::SetFocus(d.Item(IDC_TESTE_COO_FINAL));
        });
    roteiro.OnWindowWhen(
        kCampos, [&](DialogHandle&) { return caixas.Count() == 2; }, [&](DialogHandle&) { form_->Close(); });
    form_->ShowModal();
    ASSERT_EQ(caixas.Count(), 2u);
    EXPECT_EQ(caixas.Calls()[0].text, "COO inicial não pode ser menor que 1");
    EXPECT_EQ(caixas.Calls()[0].caption, "Erro");
    EXPECT_EQ(caixas.Calls()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(focoDepoisDaRecusa, form_->EdCooInicial.Handle()) << "back in the refused field";
    EXPECT_EQ(focoDepoisDoAceite, form_->EdCooFinal.Handle()) << "7 is not below 1: no box, the focus stays where it went";
    EXPECT_EQ(caixas.Calls()[1].text, "'' não é um valor inteiro válido.");
    EXPECT_EQ(caixas.Calls()[1].caption, daxmontest::kTitulo);
}

TEST_F(DaxmonFieldChecks, NumbersWithinTheirRangeInOrderAndFieldsFilledIn) {
    form_->Show();
    struct Caso {
        const char* nome;
        const char* inicial;
        const char* final;
        std::function<bool(TFormCamposTeste&)> confere;
        bool aceito;
    };
    const std::string mensagem = "Mensagem da janela";
    auto faixa = [&](int minimo, int maximo) {
        return [=](TFormCamposTeste& f) { return ConfereFaixa(f.EdCooInicial, minimo, maximo, mensagem); };
    };
    auto minimo = [&](int valor) {
        return [=](TFormCamposTeste& f) { return ConfereMinimo(f.EdCooInicial, valor, mensagem); };
    };
    auto ordem = [&](TFormCamposTeste& f) { return ConfereOrdem(f.EdCooInicial, f.EdCooFinal, mensagem); };
    auto preenchido = [&](TFormCamposTeste& f) { return ConferePreenchido(f.EdCooInicial, mensagem); };
    const Caso casos[] = {
        {"no mínimo", "1", "", minimo(1), true},
        {"abaixo do mínimo", "0", "", minimo(1), false},
        {"o maior int", "2147483647", "", minimo(1), true},
        {"no máximo", "12", "", faixa(1, 12), true},
        {"acima do máximo", "13", "", faixa(1, 12), false},
        {"abaixo da faixa", "-1", "", faixa(0, 12), false},
        {"iguais", "5", "5", ordem, true},
        {"como números", "000010", "9", ordem, false},
        {"em ordem", "9", "000010", ordem, true},
        {"preenchido", " ", "", preenchido, true},
        {"vazio", "", "", preenchido, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        form_->EdCooInicial.SetText(caso.inicial);
        form_->EdCooFinal.SetText(caso.final);
        form_->EdCooFinal.SetFocus();
        ScriptedMessageBoxes caixas;
        if (!caso.aceito) caixas.Answer(IDOK);
        EXPECT_EQ(caso.confere(*form_), caso.aceito);
        EXPECT_EQ(caixas.Count(), caso.aceito ? 0u : 1u);
        if (caso.aceito) continue;
        EXPECT_EQ(caixas.Last().text, mensagem);
        EXPECT_EQ(caixas.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(::GetFocus(), form_->EdCooInicial.Handle());
    }
    form_->EdCooInicial.SetText("12a");
    EXPECT_THROW(ConfereMinimo(form_->EdCooInicial, 1, mensagem), EConvertError) << "no box of its own";
}

TEST_F(DaxmonFieldChecks, DatesInOrderAndTheDayNumberOfAPicker) {
    form_->Show();
    SetPickerDate(form_->DataInicial.Handle(), TDateTime{2024, 2, 29, 18, 45, 0});
    SetPickerDate(form_->DataFinal.Handle(), TDateTime{2024, 2, 29, 18, 45, 0});
    ScriptedMessageBoxes caixas;
    EXPECT_TRUE(ConfereDatas(form_->DataInicial, form_->DataFinal, "Data inicial maior que data final"))
        << "equal dates pass";
    SetPickerDate(form_->DataInicial.Handle(), TDateTime{2024, 2, 29, 18, 45, 1});
    form_->EdCooFinal.SetFocus();
    caixas.Answer(IDOK);
    EXPECT_FALSE(ConfereDatas(form_->DataInicial, form_->DataFinal, "Data inicial maior que data final"));
    EXPECT_EQ(caixas.Last().text, "Data inicial maior que data final");
    EXPECT_EQ(::GetFocus(), form_->DataInicial.Handle());

    const DataHora dia = DataHoraDe(form_->DataFinal);
    EXPECT_EQ(FormataDataHora(dia, "ddmmyy"), "290224");
    EXPECT_EQ(FormataDataHora(dia, "dd/mm/yyyy hh:mm:ss"), "29/02/2024 18:45:00");
    EXPECT_EQ(dia.dia, 45351);
}

TEST_F(DaxmonFieldChecks, ThePrintersKeyFillsItsTwoFieldsOrEmptiesThem) {
    daxmontest::ImpressoraSimulada impressora("campos-sim");
    const quorsim::SimFolder& sim = impressora.Sim();
    // The printer on COM1, through the settings file beside the program.
    const std::string ini = PastaPrograma() + "\\quorfi32.ini";
    ASSERT_TRUE(WriteFileText(ini, "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\n"));
    Quorvane_FI_SelecionaIniLocal();
    Quorvane_FI_ReloadINIFile();
    // What the DLL answers, read here without the program's code.
    std::vector<char> bruto(kQuorfiKeyChars + 1, ' ');
    bruto.back() = '\0';
    ASSERT_EQ(Quorvane_FI_RetornaChavePublicaAssinaturaArquivos(bruto.data()), 1);
    const std::string resposta(bruto.data());

    form_->EdChave.SetText("antiga");
    form_->EdExpoente.SetText("99");
    CapturaChave(form_->EdChave, form_->EdExpoente);
    const std::string chave = form_->EdChave.Text(), expoente = form_->EdExpoente.Text();
    EXPECT_EQ(chave + "|" + expoente, resposta);
    EXPECT_EQ(chave.size(), 256u) << "a key of 256 hexadecimal digits";
    EXPECT_TRUE(SoHexadecimais(chave));
    EXPECT_EQ(expoente.size(), 2u);
    EXPECT_TRUE(SoHexadecimais(expoente));
    const auto chamadas = sim.CallsTo("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos");
    ASSERT_FALSE(chamadas.empty());

    // A printer that does not answer, and one that answers without writing: both fields empty, no message.
    for (const auto& [chaveSim, valor] : std::vector<std::pair<std::string, std::string>>{{"result", "-13"}, {"omit", "1"}}) {
        SCOPED_TRACE(chaveSim);
        sim.ClearSwitches();
        sim.Set("Quorvane_FI_RetornaChavePublicaAssinaturaArquivos", chaveSim, valor);
        form_->EdChave.SetText(chave);
        form_->EdExpoente.SetText(expoente);
        ChaveImpressora lida{"x", "y"};
        EXPECT_FALSE(LeChaveImpressora(lida));
        EXPECT_EQ(JuntaChave(lida), "|");
        CapturaChave(form_->EdChave, form_->EdExpoente);
        EXPECT_EQ(form_->EdChave.Text(), "");
        EXPECT_EQ(form_->EdExpoente.Text(), "");
    }
    sim.ClearSwitches();
    ::DeleteFileA(ini.c_str());
    Quorvane_FI_ReloadINIFile();
}
