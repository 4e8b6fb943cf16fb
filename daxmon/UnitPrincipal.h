#pragma once
#include <forms/Forms.h>

// The MDI main window of Daxmon.
class TFormPrincipal : public TForm {
public:
    TFormPrincipal();
};

extern TFormPrincipal* FormPrincipal;
