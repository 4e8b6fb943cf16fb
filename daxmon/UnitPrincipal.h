#pragma once
#include <forms/Forms.h>

#include <string>

// The MDI main window of Daxmon.
class TFormPrincipal : public TForm {
public:
    TFormPrincipal();
    // The printer DLL's result folder: "Path" of section "Sistema" of the INI in
    // use ("c:" when missing), without one trailing "\".
    static std::string LePathRetorno();
};

extern TFormPrincipal* FormPrincipal;
