#include "UnitAbout.h"

#include <winui/ShellSeam.h>

#include <string>

#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "UnitFunctionsUtils.h"
#include "UnitQuorMFD.h"

TFormAbout* FormAbout = nullptr;

namespace {

const char kFonteAviso[] = "Tahoma";
const char kFonteSinal[] = "Symbol";
const int kAlturaFonte = 11;
const COLORREF kAzul = RGB(0, 0, 255);

struct TLinhaVersao {
    const char* arquivo;
    TLabel TFormAbout::*rotulo;
};

const TLinhaVersao kVersoesQuorMFD[] = {
    {"QuorMFD.dll", &TFormAbout::lbVersaoQuorMFD},
    {"QuorMFD2.dll", &TFormAbout::lbVersaoQuorMFD2},
    {"QuorMFD3.dll", &TFormAbout::lbVersaoQuorMFD3},
};

// The address without the blanks that place the caption.
std::string SemBrancos(const std::string& texto) {
    const size_t inicio = texto.find_first_not_of(' ');
    return inicio == std::string::npos ? std::string() : texto.substr(inicio, texto.find_last_not_of(' ') + 1 - inicio);
}

}  // namespace

TFormAbout::TFormAbout() : TForm(IDD_ABOUT), PastasDLL{PastaPrograma(), DiretorioSistemaPorVersao()} {
    Position = poMainFormCenter;
}

void TFormAbout::FormCreate() {
    Image1.LoadJpegResource(IDR_JPEG_ABOUT);
    Label10.SetFont(kFonteAviso, kAlturaFonte, false);
    Label11.SetFont(kFonteSinal, kAlturaFonte, false);
    Label3.SetFont(kFonteAviso, kAlturaFonte, true);
    for (const TLabel* link : {&lblSite, &lblEmail}) {
        link->SetFont(kFonteAviso, kAlturaFonte, false, true);
        link->SetColors(kAzul, clDefault);
        link->SetCursor(IDC_HAND);
    }
}

void TFormAbout::FormShow() {
    Label5.SetText("Quorvane Daxmon versão: " + TDLLQuorMFD::VersaoPrograma());
    std::string versaoQuorFI;
    ChamaDLL(Quorvane_FI_VersaoDll, Saida(versaoQuorFI, kQuorfiVersionChars));
    lbVersaoQuorFI.SetText("QuorFI32.dll versão: " + versaoQuorFI);
    for (const TLinhaVersao& linha : kVersoesQuorMFD) {
        const std::string arquivo = ArquivoNasPastas(PastasDLL, linha.arquivo);
        const std::string versao = arquivo.empty() ? std::string() : TDLLQuorMFD::VersaoArquivo(arquivo);
        (this->*linha.rotulo).SetText(std::string(linha.arquivo) + " versão: " + versao);
    }
}

const TEventTable& TFormAbout::Events() const {
    static const TEventTable eventos = {
        On(IDC_ABOUT_SITE, evClick, &TFormAbout::lblSiteClick),
        On(IDC_ABOUT_EMAIL, evClick, &TFormAbout::lblEmailClick),
    };
    return eventos;
}

// Failures to open are ignored: the box stays as it is.
void TFormAbout::lblSiteClick() { winui::ShellOpen(Handle(), lblSite.Text()); }

void TFormAbout::lblEmailClick() { winui::ShellOpen(Handle(), "mailto:" + SemBrancos(lblEmail.Text())); }
