#include "UnitSplash.h"

#include "UnitQuorMFD.h"

TFormSplash* FormSplash = nullptr;

namespace {
const COLORREF kBranco = RGB(255, 255, 255);
}  // namespace

TFormSplash::TFormSplash(int figura) : TForm(IDD_SPLASH), figura_(figura) {
    // Centred on the main window, or on the screen while there is none.
    Position = poMainFormCenter;
}

void TFormSplash::FormCreate() {
    // A picture that cannot be decoded leaves the splash without it.
    Image1.LoadJpegResource(figura_);
    Label1.SetColors(clDefault, kBranco);
}

void TFormSplash::FormShow() { Label1.SetText(TDLLQuorMFD::VersaoPrograma()); }
