#pragma once
// What the suites of the printer windows the main menu opens share: the main
// window as the program makes it, with its fixed window under test, over a
// fresh simulated printer on COM1 whose readings go to a folder of the test;
// the menu clicked as the user clicks it; the arguments a call got.
#include <forms/DateTime.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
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

    // The window under test made again, and when: a value it takes from the
    // clock as it is made lies between the two moments (to the second).
    struct Criacao {
        TDateTime antes, depois;
        bool Durante(const TDateTime& momento) const { return !(momento < antes) && !(depois < momento); }
    };
    Criacao RecriaJanela();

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

// What an edit field of a window takes as the user types: at most `maximo`
// characters, and only the digits for a number field.
struct LimiteCampo {
    int id;
    size_t maximo;
    bool soDigitos;
};
// Types into each field of the table, in turn, more than it takes (digits and
// other keys mixed), expects what it kept, and gives it its text back.
void ConfereLimites(const winui::test::DialogHandle& janela, const std::vector<LimiteCampo>& campos);

}  // namespace daxmontest
