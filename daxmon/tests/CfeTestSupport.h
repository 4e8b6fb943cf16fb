#pragma once
// What the CF-e and signature suites share: the main window and the three
// windows as the program makes them, over a fresh simulated printer of family
// 3 (the model "QR-570 TF II" chosen in the menu) with the sample history (its
// coupons with their CF-e receipts); the printer's image and key as its DLL
// gives them; a window shown and used as the user does; the files a folder holds.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ChaveImpressora.h"
#include "DialogDriver.h"
#include "JanelasDoMenuTestSupport.h"

class TForm;

namespace cfetest {

class JanelasCfe : public daxmontest::JanelaDoMenu {
protected:
    void SetUp() override;
    void CriaJanela() override;
    void LiberaJanela() override;

    // The detail tape downloaded whole from the printer into the test's folder:
    // its MFD image, or its TDM for a name ending in ".tdm".
    std::string BaixaImagem(const std::string& nome);
    // The printer's file key, as QUORFI32.DLL gives it.
    ChaveImpressora ChaveDaImpressora();
    // What a test does with a window once it is up, and the steps it adds for
    // the windows that come up meanwhile (the wait box).
    using TUso = std::function<void(winui::test::DialogHandle&)>;
    using TPassos = std::function<void(winui::test::UiScript&)>;
    // Shows the window modally; `usa` acts on it once it is up, then its
    // cancel button closes it (it must have stayed open).
    void Usa(TForm& janela, const std::string& titulo, int cancela, const TUso& usa,
             const TPassos& passos = nullptr);
    // The box's text after `usa` (answered with OK); "" when none was shown.
    std::string TextoDaCaixa(TForm& janela, const std::string& titulo, int cancela, const TUso& usa,
                             const TPassos& passos = nullptr);
};

// The files of a folder but the progress file the DLL writes there, sorted.
std::vector<std::string> ArquivosGerados(const std::string& pasta);

}  // namespace cfetest
