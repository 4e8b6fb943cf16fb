#include "UnitPrincipal.h"

TFormPrincipal* FormPrincipal = nullptr;

TFormPrincipal::TFormPrincipal() : TForm(0, fsMDIForm) {
    SetCaption("Quorvane - Daxmon2");
    WindowState = wsMaximized;
}
