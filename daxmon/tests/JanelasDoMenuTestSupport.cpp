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

void ClicaMenu(const std::vector<std::string>& caminho, const std::string& item) { Clica(Submenu(caminho), item); }

std::vector<std::string> Argumentos(const quorsim::JournalCall& chamada) {
    std::vector<std::string> textos;
    for (const std::string& argumento : chamada.args) textos.push_back(quorsim::JournalText(argumento).value_or(argumento));
    return textos;
}

}  // namespace daxmontest
