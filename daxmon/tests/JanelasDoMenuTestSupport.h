#pragma once
// What the suites of the printer windows the main menu opens share: the main
// window as the program makes it, with its fixed window under test, over a
// fresh simulated printer on COM1 whose readings go to a folder of the test;
// the menu clicked as the user clicks it; the arguments a call got.
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "ScriptedUi.h"

namespace daxmontest {

class JanelaDoMenu : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the fixed window under test after the main window (CriaFormulariosFixos' order).
    virtual void CriaJanela() = 0;
    virtual void LiberaJanela() = 0;

    // A fresh printer that is the model (its "model" seed) and the main
    // window's model chosen from its menu, as the user chooses it.
    void TrocaModelo(const std::string& modeloImpressora, const std::string& acao);

    testsupport::TempFolder retornos_{"janela-retorno"};
    testsupport::TempFolder pasta_{"janela-arquivos"};
    ImpressoraSimulada impressora_{"janela-sim"};
    const quorsim::SimFolder& sim_ = impressora_.Sim();
    winui::test::ScriptedMessageBoxes caixas_;
    winui::test::ScriptedFileDialogs arquivos_;
};

// Clicks the item of the main window's menu shown with `item`, in the submenu
// reached through `caminho` from the menu bar; it must be there.
void ClicaMenu(const std::vector<std::string>& caminho, const std::string& item);

// The call's arguments as texts ("NULL", "OUT" and numbers as the journal has them).
std::vector<std::string> Argumentos(const quorsim::JournalCall& chamada);

}  // namespace daxmontest
