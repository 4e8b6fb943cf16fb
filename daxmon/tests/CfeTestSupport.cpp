/*
 * Test fixture for the CF-e windows. SetUp builds on the menu fixture, switches the simulated
 * printer's model and seeds its state. CriaJanela creates the three windows and LiberaJanela frees
 * them in reverse order and clears their global pointers. Usa shows a window modally and drives it
 * from a UI script: when the titled window appears, the test's actions run, the window is checked
 * to be still open, and the cancel control is clicked. TextoDaCaixa wraps Usa to capture the one
 * message box raised. Failures of the DLL helpers are recorded as non-fatal expectations, and the
 * helpers still return a value.
 */
#include "CfeTestSupport.h"

#include <forms/Forms.h>

#include <algorithm>
#include <initializer_list>

#include "Campos.h"
#include "Quorfi32.h"
#include "UnitGeraXmlCfe.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"

namespace cfetest {

void JanelasCfe::SetUp() {
    daxmontest::JanelaDoMenu::SetUp();
    // If the model switch fails fatally, SetUp stops here, so the seeds below are never written
    // over the wrong model.
    ASSERT_NO_FATAL_FAILURE(TrocaModelo("QR570FIII", "AcQR570II"));
    // Seeds of the fresh printer, which no call has made yet.
    sim_.Set("state", "history", "sample");
    sim_.Set("*", "progress_ms", "0");
}

void JanelasCfe::CriaJanela() {
    Application->CreateForm(FormGeraXmlCfe);
    Application->CreateForm(FormValidaAssinatura);
    Application->CreateForm(FormValidaEAD);
}

void JanelasCfe::LiberaJanela() {
    // Frees in the reverse of the order CriaJanela used.
    for (TForm* janela : std::initializer_list<TForm*>{FormValidaEAD, FormValidaAssinatura, FormGeraXmlCfe})
        Application->Free(janela);
    // Clearing the globals keeps a later test from reaching a freed window through them.
    FormValidaEAD = nullptr;
    FormValidaAssinatura = nullptr;
    FormGeraXmlCfe = nullptr;
}

std::string JanelasCfe::BaixaImagem(const std::string& nome) {
    const std::string arquivo = pasta_.File(nome);
    // "fita.tdm" (8 characters) ends in ".tdm" and takes the TDM download; a bare ".tdm" (4
    // characters) fails the size test and takes the MFD one.
    const bool tdm = nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".tdm") == 0;
    // Both downloads take the same arguments, so the conditional only picks the function; a result
    // other than 1 is recorded, and the path is still returned.
    EXPECT_EQ((tdm ? Quorvane_FI_DownloadTDM : Quorvane_FI_DownloadMFD)(arquivo.c_str(), "0", "0", "0", "1"), 1);
    return arquivo;
}

ChaveImpressora JanelasCfe::ChaveDaImpressora() {
    ChaveImpressora chave;
    // A failed read is only recorded; the key is returned as it was constructed.
    EXPECT_TRUE(LeChaveImpressora(chave));
    return chave;
}

void JanelasCfe::Usa(TForm& janela, const std::string& titulo, int cancela, const TUso& usa,
                     const TPassos& passos) {
    winui::test::UiScript roteiro;
    // The handler runs inside ShowModal below, when a window with this title appears; it captures
    // by reference, which holds because ShowModal returns before Usa does.
    roteiro.OnWindow(titulo, [&](winui::test::DialogHandle& dialogo) {
        usa(dialogo);
        EXPECT_TRUE(janela.Visible()) << "the window stays open";
        dialogo.Click(cancela);
    });
    // Extra steps are registered after the main window's handler, for boxes that appear while it
    // is in use.
    if (passos) passos(roteiro);
    // Blocks until the handler's cancel click closes the window.
    janela.ShowModal();
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_FALSE(janela.Visible());
}

std::string JanelasCfe::TextoDaCaixa(TForm& janela, const std::string& titulo, int cancela, const TUso& usa,
                                     const TPassos& passos) {
    // The next box is answered with OK, so the modal loop is not left waiting on it.
    caixas_.Answer(IDOK);
    const size_t antes = caixas_.Count();
    Usa(janela, titulo, cancela, usa, passos);
    EXPECT_EQ(caixas_.Count(), antes + 1);
    // With no new box, "" is returned rather than the text of an older box; with several, the
    // newest wins.
    return caixas_.Count() > antes ? caixas_.Last().text : std::string();
}

std::vector<std::string> ArquivosGerados(const std::string& pasta) {
    std::vector<std::string> arquivos = testsupport::FilesIn(pasta);
    // Only entries named exactly "progresso.txt" are dropped; sorting makes the list comparable
    // regardless of listing order.
    arquivos.erase(std::remove(arquivos.begin(), arquivos.end(), "progresso.txt"), arquivos.end());
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

}  // namespace cfetest
