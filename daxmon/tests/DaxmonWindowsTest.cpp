// Daxmon's small windows as real windows: the splash with its picture and
// version, the About box with the versions of the DLLs it finds and its links,
// and the text windows of the main window.
#include <windows.h>
#include <richedit.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DaxmonTestSupport.h"
#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "ScriptedUi.h"
#include "UnitAbout.h"
#include "UnitAnimacao.h"
#include "UnitCAT52.h"
#include "UnitDownloadMFD.h"
#include "UnitGeraRelatorio.h"
#include "UnitGeraXmlCfe.h"
#include "UnitGerarSintegra.h"
#include "UnitLeituraMemoriaFiscal.h"
#include "UnitFunctionsUtils.h"
#include "UnitQuorMFD.h"
#include "UnitRegistrosE.h"
#include "UnitRelatorioMF.h"
#include "UnitSped.h"
#include "UnitSplash.h"
#include "UnitTexto.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"
#include "res/daxmon_test_res.h"
#include "resource.h"

using formstest::PumpUntil;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedShellOpens;
using winui::test::UiScript;

namespace {

// The About box's caption, which the scripts use to find it.
const char kSobre[] = "Daxmon2 - Sobre";

// The main window the text windows belong to.
class TPrincipalTeste : public TForm {
public:
    // An MDI frame. The text windows open as its MDI children, and the tests count those children.
    TPrincipalTeste() : TForm(0, fsMDIForm) { SetCaption("Principal - Teste"); }
};

// The colours a label is painted with, as its panel answers for it.
struct Cores {
    COLORREF texto;
    COLORREF fundo;
};

// Sends the parent the same WM_CTLCOLORSTATIC that Windows sends before painting a static control,
// using a memory DC. The colours the handler sets on that DC are then read back, and the returned
// brush is ignored.
Cores CoresDe(HWND rotulo) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SendMessageA(::GetParent(rotulo), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(rotulo));
    const Cores cores{::GetTextColor(dc), ::GetBkColor(dc)};
    ::DeleteDC(dc);
    return cores;
}

// A control using the system font answers WM_GETFONT with null. GetObjectA then fails and every
// field stays zero.
LOGFONTA FonteDe(HWND controle) {
    LOGFONTA fonte = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(controle, WM_GETFONT, 0, 0)), sizeof(fonte), &fonte);
    return fonte;
}

// Compares twice the centres. For an area from 0 to 200, a window from 50 to 151 gives a
// difference of 1 and passes. A window from 51 to 151 gives 2 and fails, so the centres must be
// within half a pixel.
bool Centrada(HWND janela, const RECT& area) {
    RECT r;
    ::GetWindowRect(janela, &r);
    const LONG dx = (r.left + r.right) - (area.left + area.right), dy = (r.top + r.bottom) - (area.top + area.bottom);
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

LONG Estilo(HWND janela) { return ::GetWindowLongA(janela, GWL_STYLE); }

class DaxmonWindows : public testing::Test {
protected:
    void SetUp() override { daxmontest::IniciaAplicacao(); }
    // Frees the forms made by Faz first, then the main window if one was made.
    void TearDown() override {
        for (TForm* form : feitos_) Application->Free(form);
        if (principal_) Application->Free(principal_);
    }

    // Records the form as well as handing it to Application, so TearDown frees it even when a
    // check ends the test early.
    template <class T>
    T& Faz(T* form) {
        Application->Own(form);
        feitos_.push_back(form);
        return *form;
    }
    // Made only when a test asks for it. Tests that never ask, such as the splash ones, run with
    // no main window.
    TPrincipalTeste& Principal() {
        if (!principal_) {
            Application->CreateForm(principal_);
            principal_->Show();
        }
        return *principal_;
    }
    // A fresh simulator for every test, built before any form. impressora_ is declared before
    // sim_, so the reference binds to a built object.
    daxmontest::ImpressoraSimulada impressora_{"janelas-sim"};
    const quorsim::SimFolder& sim_ = impressora_.Sim();
    std::vector<TForm*> feitos_;
    TPrincipalTeste* principal_ = nullptr;
};

}  // namespace

// Every text of every window shows whole with the font its template gets.
TEST_F(DaxmonWindows, EveryTemplateShowsItsWholeTexts) {
    // Each entry pairs a name for the failure message with the template's resource ID.
    winui::test::ExpectWholeTextsInTemplates(::GetModuleHandleA(nullptr),
                                             {
                                                 {"IDD_ABOUT", IDD_ABOUT},
                                                 {"IDD_ANIMACAO", IDD_ANIMACAO},
                                                 {"IDD_CAT52", IDD_CAT52},
                                                 {"IDD_DECODIFICABMP", IDD_DECODIFICABMP},
                                                 {"IDD_DOWNLOADMFD", IDD_DOWNLOADMFD},
                                                 {"IDD_FORM_FIXO", IDD_FORM_FIXO},
                                                 {"IDD_GERARSINTEGRA", IDD_GERARSINTEGRA},
                                                 {"IDD_GERAXMLCFE", IDD_GERAXMLCFE},
                                                 {"IDD_LEITURAMF", IDD_LEITURAMF},
                                                 {"IDD_LEITURASCANNER", IDD_LEITURASCANNER},
                                                 {"IDD_REGISTROE", IDD_REGISTROE},
                                                 {"IDD_RELATORIO", IDD_RELATORIO},
                                                 {"IDD_RELATORIO_MF", IDD_RELATORIO_MF},
                                                 {"IDD_SPED", IDD_SPED},
                                                 {"IDD_SPLASH", IDD_SPLASH},
                                                 {"IDD_TEXTO", IDD_TEXTO},
                                                 {"IDD_VALIDAASSINATURA", IDD_VALIDAASSINATURA},
                                                 {"IDD_VALIDAEAD", IDD_VALIDAEAD},
                                             },
                                             // This suite's own, and the browser's pages, which hold the grid
                                             // layer's controls and are made only by the browser itself.
                                             {IDD_TESTE_CAMPOS, IDD_TESTE_TEXTO, IDD_DOCUMENTOS, IDD_DOC_CANCELAMENTO, IDD_DOC_CDC_GERAL, IDD_DOC_CDC_OPERACAO, IDD_DOC_CDC_TEXTO, IDD_DOC_CNF_FECHAMENTO, IDD_DOC_CNF_GERAL, IDD_DOC_CNF_ITENS, IDD_DOC_CNF_TEXTO, IDD_DOC_CUPOM_FECHAMENTO, IDD_DOC_CUPOM_GERAL, IDD_DOC_CUPOM_ITENS, IDD_DOC_CUPOM_TEXTO, IDD_DOC_DOCUMENTOS, IDD_DOC_ESTORNO, IDD_DOC_GERENCIAL, IDD_DOC_INFORMACOES, IDD_DOC_MF_CARTOES, IDD_DOC_MF_GERAL, IDD_DOC_MF_IMPRESSOES, IDD_DOC_MF_MENSAIS, IDD_DOC_MF_PORUSUARIO, IDD_DOC_MF_REDUCOES, IDD_DOC_MF_REINICIO, IDD_DOC_MF_USUARIOS, IDD_DOC_MF_VERSOES, IDD_DOC_XZ_CONTADORES, IDD_DOC_XZ_GERENCIAIS, IDD_DOC_XZ_ICMS, IDD_DOC_XZ_ISSQN, IDD_DOC_XZ_MEIOSPGTO, IDD_DOC_XZ_NAOFISCAIS, IDD_DOC_XZ_NAOTRIBUTADOS, IDD_DOC_XZ_OUTROS, IDD_DOC_XZ_TOTALIZADORES});
}

// The same for the forms as they are made, with the fonts and the items they give their controls.
TEST_F(DaxmonWindows, EveryFormShowsItsWholeTexts) {
    struct Janela {
        const char* nome;
        // Captureless lambdas convert to these plain function pointers, so each window is made
        // only inside the loop.
        TForm* (*faz)();
    };
    const Janela janelas[] = {
        {"TFormAbout", []() -> TForm* { return new TFormAbout(); }},
        {"TFormAnimacao", []() -> TForm* { return new TFormAnimacao(); }},
        {"TFormCAT52", []() -> TForm* { return new TFormCAT52(); }},
        {"TFormDownloadMFD", []() -> TForm* { return new TFormDownloadMFD(); }},
        {"TFormGeraXmlCfe", []() -> TForm* { return new TFormGeraXmlCfe(); }},
        {"TFormGerarSintegra", []() -> TForm* { return new TFormGerarSintegra(); }},
        {"TFormLeituraMemoriaFiscal", []() -> TForm* { return new TFormLeituraMemoriaFiscal(); }},
        {"TFormRegistroE", []() -> TForm* { return new TFormRegistroE(); }},
        {"TFormRelatorio", []() -> TForm* { return new TFormRelatorio(); }},
        {"TFormRelatorioMF", []() -> TForm* { return new TFormRelatorioMF(); }},
        {"TFormSped", []() -> TForm* { return new TFormSped(); }},
        {"TFormSplash", []() -> TForm* { return new TFormSplash(); }},
        {"TFormValidaAssinatura", []() -> TForm* { return new TFormValidaAssinatura(); }},
        {"TFormValidaEAD", []() -> TForm* { return new TFormValidaEAD(); }},
    };
    for (const Janela& janela : janelas) {
        // Made through Faz, so each window is freed even when its check fails.
        TForm& form = Faz(janela.faz());
        // An empty list means no text was cut off. The class name tags any failure.
        EXPECT_EQ(winui::test::TextsCutOff(form.Handle()), std::vector<std::string>{}) << janela.nome;
    }
}

TEST_F(DaxmonWindows, SplashShowsItsPictureAndTheProgramVersionCentredOnTheScreen) {
    TFormSplash& splash = Faz(new TFormSplash());
    EXPECT_EQ(Application->MainForm(), nullptr) << "the splash never becomes the main window";
    splash.Show();
    ASSERT_TRUE(splash.Visible());
    // None of the frame, title bar or system menu styles is set.
    EXPECT_EQ(Estilo(splash.Handle()) & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0) << "no border, no buttons";
    const SIZE figura = splash.Image1.PictureSize();
    EXPECT_EQ(figura.cx, 296);
    EXPECT_EQ(figura.cy, 102);
    EXPECT_EQ(splash.Label1.Text(), TDLLQuorMFD::VersaoPrograma());
    EXPECT_EQ(splash.Label1.Text(), "2.0.0.0");
    // The label's background is painted white.
    EXPECT_EQ(CoresDe(splash.Label1.Handle()).fundo, RGB(255, 255, 255));
    // The version stands over the picture.
    RECT rotulo, imagem, dentro;
    ::GetWindowRect(splash.Label1.Handle(), &rotulo);
    ::GetWindowRect(splash.Image1.Handle(), &imagem);
    // The label lies wholly inside the picture when its intersection with the picture equals the
    // label itself.
    EXPECT_TRUE(::IntersectRect(&dentro, &rotulo, &imagem) && ::EqualRect(&dentro, &rotulo));
    RECT tela;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &tela, 0);
    // Centred on the work area, which leaves out the taskbar, not on the whole screen.
    EXPECT_TRUE(Centrada(splash.Handle(), tela));
}

TEST_F(DaxmonWindows, SplashWithADamagedPictureShowsWithoutIt) {
    for (int figura : {IDR_TESTE_JPEG_CORTADO, IDR_TESTE_JPEG_LIXO}) {
        SCOPED_TRACE(figura);
        // These resources are pictures that cannot be decoded. The splash must still show, with no
        // picture and with the version.
        TFormSplash& splash = Faz(new TFormSplash(figura));
        splash.Show();
        EXPECT_TRUE(splash.Visible());
        EXPECT_EQ(splash.Image1.Picture(), nullptr);
        EXPECT_EQ(splash.Label1.Text(), TDLLQuorMFD::VersaoPrograma());
        // Hidden so that only one splash is up at a time across the iterations.
        splash.Hide();
    }
}

TEST_F(DaxmonWindows, AboutShowsTheVersionsOfTheDllsItFindsAtEachShowing) {
    TempFolder programa("janelas-programa"), sistema("janelas-sistema");
    for (const char* dll : {"QuorMFD.dll", "QuorMFD2.dll", "QuorMFD3.dll"})
        ASSERT_TRUE(daxmontest::CopiaDoPrograma(dll, programa)) << dll;
    TPrincipalTeste& principal = Principal();
    TFormAbout& about = Faz(new TFormAbout());
    // By default the DLLs are looked for in the program's folder and then the system folder. The
    // test points both at temporary folders.
    EXPECT_EQ(about.PastasDLL, (TPastas{PastaPrograma(), DiretorioSistemaPorVersao()}));
    about.PastasDLL = {programa.Path(), sistema.Path()};
    const SIZE banner = about.Image1.PictureSize();
    EXPECT_EQ(banner.cx, 383);
    EXPECT_EQ(banner.cy, 89);

    std::vector<std::vector<std::string>> vistos, cortados;
    auto mostra = [&] {
        UiScript script;
        // Each showing centres the box on the main window, reads the five version lines and what
        // is cut off, then closes with OK.
        script.OnWindow(kSobre, [&](DialogHandle& caixa) {
            RECT janelaPrincipal;
            ::GetWindowRect(principal.Handle(), &janelaPrincipal);
            EXPECT_TRUE(Centrada(caixa.Hwnd(), janelaPrincipal));
            vistos.push_back({caixa.Text(IDC_ABOUT_LABEL5), caixa.Text(IDC_ABOUT_VERSAOQUORFI),
                              caixa.Text(IDC_ABOUT_VERSAOQUORMFD), caixa.Text(IDC_ABOUT_VERSAOQUORMFD2),
                              caixa.Text(IDC_ABOUT_VERSAOQUORMFD3)});
            cortados.push_back(winui::test::TextsCutOff(caixa.Hwnd()));
            caixa.Click(IDOK);
        });
        // Each call of mostra shows the box modally and closes it through the script.
        EXPECT_EQ(about.ShowModal(), mrOk);
        EXPECT_TRUE(script.AllDone());
    };

    mostra();
    // "QuorMFD2.dll" gone; "QuorMFD3.dll" only in the system folder.
    ASSERT_TRUE(::DeleteFileA(programa.File("QuorMFD2.dll").c_str()));
    // QuorMFD3.dll is still found, now in the second folder, so both folders are searched.
    ASSERT_TRUE(::MoveFileA(programa.File("QuorMFD3.dll").c_str(), sistema.File("QuorMFD3.dll").c_str()));
    mostra();
    // A system that keeps no DLLs in its system folder ("": no folder).
    about.PastasDLL = {programa.Path(), ""};
    mostra();
    // QUORFI32.DLL leaving its buffer as it was given: eleven blanks.
    sim_.Set("Quorvane_FI_VersaoDll", "omit", "1");
    mostra();

    const std::string programaVersao = "Quorvane Daxmon versão: 2.0.0.0";
    const std::string quorfi = "QuorFI32.dll versão: 01.00.00";
    ASSERT_EQ(vistos.size(), 4u);
    EXPECT_EQ(vistos[0], (std::vector<std::string>{programaVersao, quorfi, "QuorMFD.dll versão: 1.4.2.11",
                                                   "QuorMFD2.dll versão: 2.6.1.23", "QuorMFD3.dll versão: 3.2.0.35"}));
    EXPECT_EQ(vistos[1], (std::vector<std::string>{programaVersao, quorfi, "QuorMFD.dll versão: 1.4.2.11",
                                                   "QuorMFD2.dll versão: ", "QuorMFD3.dll versão: 3.2.0.35"}));
    EXPECT_EQ(vistos[2], (std::vector<std::string>{programaVersao, quorfi, "QuorMFD.dll versão: 1.4.2.11",
                                                   "QuorMFD2.dll versão: ", "QuorMFD3.dll versão: "}));
    EXPECT_EQ(vistos[3][1], "QuorFI32.dll versão: " + std::string(11, ' '));
    // Each line shows whole, in the fonts the box gives its labels.
    EXPECT_EQ(cortados, std::vector<std::vector<std::string>>(4));
    const auto versoes = sim_.CallsTo("Quorvane_FI_VersaoDll");
    // The versions are read again at each of the four showings, not kept from the first.
    ASSERT_EQ(versoes.size(), 4u) << "asked at each showing";
    EXPECT_EQ(versoes[0].args, std::vector<std::string>{"OUT"});
}

TEST_F(DaxmonWindows, AboutLinksOpenTheSiteAndMailToTheAddress) {
    // Shell opens are recorded, so clicking the links opens nothing.
    ScriptedShellOpens shell;
    TFormAbout& about = Faz(new TFormAbout());
    const HWND site = about.lblSite.Handle(), email = about.lblEmail.Handle();
    for (HWND link : {site, email}) {
        // Both links are painted blue and underlined.
        EXPECT_EQ(CoresDe(link).texto, RGB(0, 0, 255));
        EXPECT_TRUE(FonteDe(link).lfUnderline);
    }
    UiScript script;
    script.OnWindow(kSobre, [](DialogHandle& caixa) {
        caixa.Click(IDC_ABOUT_SITE);
        caixa.Click(IDC_ABOUT_EMAIL);
        caixa.Click(IDOK);
    });
    EXPECT_EQ(about.ShowModal(), mrOk);
    const auto abertos = shell.Calls();
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_EQ(abertos[0].verb, "open");
    // The site opens with the label's own text as its target.
    EXPECT_EQ(abertos[0].target, about.lblSite.Text());
    EXPECT_EQ(abertos[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(abertos[1].verb, "open");
    EXPECT_EQ(abertos[1].target, "mailto:suporte@quorvane.com.br");
    // The label shows a leading blank that the mailto target does not have.
    EXPECT_EQ(about.lblEmail.Text(), " suporte@quorvane.com.br");
}

TEST_F(DaxmonWindows, TextWindowShowsRichTextFormattedAndOtherFilesAsTheyAre) {
    TPrincipalTeste& principal = Principal();
    TempFolder pasta("janelas-texto");
    const std::string rtf = pasta.File("relatorio.rtf"), txt = pasta.File("retorno.txt");
    // A minimal RTF document: "X" is in bold, and \par breaks the line.
    ASSERT_TRUE(WriteFileText(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Leitura {\\b X}\\par COO 000123\\par}"));
    // RTF control words in a .txt file must be shown as written, not applied.
    ASSERT_TRUE(WriteFileText(txt, "{\\b nada}\r\nRedu\xE7\xE3o Z"));

    TFormTexto* formatado = TFormTexto::Abre("Relatório - relatorio.rtf", rtf);
    TFormTexto* simples = TFormTexto::Abre("Leitura X - retorno.txt", txt);
    EXPECT_EQ(principal.MDIChildCount(), 2);
    // The window opened last is the active child.
    EXPECT_EQ(principal.ActiveMDIChild(), simples);
    EXPECT_TRUE(formatado->Visible());
    EXPECT_EQ(formatado->Caption(), "Relatório - relatorio.rtf");
    EXPECT_EQ(simples->Caption(), "Leitura X - retorno.txt");

    // The rich edit returns line breaks as a single \r.
    EXPECT_EQ(formatado->RichTexto.Text().substr(0, 20), "Leitura X\rCOO 000123");
    // Offset 8 is the "X": L0 e1 i2 t3 u4 r5 a6, blank 7, X 8.
    formatado->RichTexto.SetSelection(8, 1);
    CHARFORMATA negrito = {};
    negrito.cbSize = sizeof(negrito);
    ::SendMessageA(formatado->RichTexto.Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&negrito));
    EXPECT_TRUE((negrito.dwMask & CFM_BOLD) && (negrito.dwEffects & CFE_BOLD)) << "rich text shown formatted";
    EXPECT_EQ(simples->RichTexto.Text(), "{\\b nada}\rRedu\xE7\xE3o Z");

    // Courier New of 11 pixels, read-only, no horizontal scrolling, room for 2,147,483,632 characters.
    HWND rich = simples->RichTexto.Handle();
    CHARFORMATA fonte = {};
    fonte.cbSize = sizeof(fonte);
    ::SendMessageA(rich, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&fonte));
    EXPECT_STREQ(fonte.szFaceName, "Courier New");
    // EM_GETCHARFORMAT gives the height in twips: 11 pixels at 96 per inch is 11 * 1440 / 96 =
    // 165.
    EXPECT_EQ(fonte.yHeight, 11 * 1440 / 96);
    // The reports' columns line up.
    HFONT courier = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, fonte.szFaceName);
    EXPECT_TRUE(winui::test::IsFixedPitch(courier));
    ::DeleteObject(courier);
    EXPECT_NE(Estilo(rich) & ES_READONLY, 0);
    EXPECT_EQ(Estilo(rich) & (WS_HSCROLL | ES_AUTOHSCROLL), 0);
    EXPECT_EQ(::SendMessageA(rich, EM_GETLIMITTEXT, 0, 0), 2147483632);
    // It fills its window, which can be minimised but not maximised.
    RECT janela, controle;
    ::GetClientRect(simples->Handle(), &janela);
    ::GetClientRect(rich, &controle);
    // The control's client area has the same size as the window's.
    EXPECT_EQ(controle.right, janela.right);
    EXPECT_EQ(controle.bottom, janela.bottom);
    EXPECT_NE(Estilo(simples->Handle()) & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(Estilo(simples->Handle()) & WS_MAXIMIZEBOX, 0);
}

TEST_F(DaxmonWindows, TextWindowIsFreedWhenClosedAndNotLeftForAFileThatCannotBeRead) {
    TPrincipalTeste& principal = Principal();
    TempFolder pasta("janelas-fechar");
    const std::string txt = pasta.File("retorno.txt");
    ASSERT_TRUE(WriteFileText(txt, "Leitura X"));

    // A file that cannot be read raises Exception. Handling messages then lets any pending close
    // finish, and no child window is left.
    EXPECT_THROW(TFormTexto::Abre("Leitura X - retorno.txt", pasta.File("ausente.txt")), Exception);
    Application->ProcessMessages();
    EXPECT_EQ(principal.MDIChildCount(), 0);

    TFormTexto* texto = TFormTexto::Abre("Leitura X - retorno.txt", txt);
    const HWND janela = texto->Handle();
    ::PostMessageA(janela, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(janela); }));
    // No form is mapped to the handle any more once the window is gone.
    EXPECT_EQ(TForm::FromHandle(janela), nullptr);
    EXPECT_EQ(principal.MDIChildCount(), 0);
}
