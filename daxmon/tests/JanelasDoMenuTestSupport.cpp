#include "JanelasDoMenuTestSupport.h"

#include <windows.h>

#include <forms/Forms.h>

#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"

namespace daxmontest {

namespace {

std::string IniLocal() { return PastaPrograma() + "\\quorfi32.ini"; }

}  // namespace

void JanelaDoMenu::SetUp() {
    IniciaAplicacao();
    ApagaChaveDaxmon();
    ASSERT_TRUE(testsupport::WriteFileText(
        IniLocal(), "[Sistema]\r\nPorta=COM1\r\nControlePorta=1\r\nProtocoloUnico=0\r\nPath=" + retornos_.Path() + "\\\r\n"));
    DefineAvisoIniQuorfi32();
    Application->CreateForm(FormPrincipal);
    CriaJanela();
    FormPrincipal->Show();
    sim_.ClearJournal();
}

void JanelaDoMenu::TearDown() {
    LiberaJanela();
    Application->Free(FormPrincipal);
    FormPrincipal = nullptr;
    ::DeleteFileA(IniLocal().c_str());
    DefineAvisoIniLocal(nullptr);
    ApagaChaveDaxmon();
    DLLQuorMFD->FFamilia = 0;
    DLLQuorMFD->FNomeAcaoModelo.clear();
}

void JanelaDoMenu::TrocaModelo(const std::string& modeloImpressora, const std::string& acao) {
    sim_.Reset();
    sim_.Set("state", "model", modeloImpressora);
    for (TAction* modelo : FormPrincipal->AcModelos)
        if (modelo->Name() == acao)
            ::SendMessageA(FormPrincipal->Handle(), WM_COMMAND, MAKEWPARAM(modelo->CommandId(), 0), 0);
    ASSERT_EQ(DLLQuorMFD->FNomeAcaoModelo, acao);
    sim_.ClearJournal();
}

JanelaDoMenu::Criacao JanelaDoMenu::RecriaJanela() {
    LiberaJanela();
    Criacao criacao;
    criacao.antes = Now();
    CriaJanela();
    criacao.depois = Now();
    return criacao;
}

void ClicaMenu(const std::vector<std::string>& caminho, const std::string& item) { Clica(Submenu(caminho), item); }

std::vector<std::string> Argumentos(const quorsim::JournalCall& chamada) {
    std::vector<std::string> textos;
    for (const std::string& argumento : chamada.args) textos.push_back(quorsim::JournalText(argumento).value_or(argumento));
    return textos;
}

void ConfereLimites(const winui::test::DialogHandle& janela, const std::vector<LimiteCampo>& campos) {
    for (const LimiteCampo& campo : campos) {
        SCOPED_TRACE(campo.id);
        const HWND edit = janela.Item(campo.id);
        const std::string antes = janela.Text(campo.id);
        janela.SetText(campo.id, "");
        ::SetFocus(edit);
        // A digit and another key by turns, past the limit.
        std::string digitado, digitos;
        for (size_t i = 0; digitos.size() < campo.maximo + 2; ++i) {
            const char digito = static_cast<char>('1' + i % 9), outra = "a-Z ,/"[i % 6];
            digitado += {digito, outra};
            digitos += digito;
        }
        for (const char tecla : digitado)
            ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(tecla)), 0);
        EXPECT_EQ(janela.Text(campo.id), (campo.soDigitos ? digitos : digitado).substr(0, campo.maximo));
        janela.SetText(campo.id, antes);
    }
}

}  // namespace daxmontest
