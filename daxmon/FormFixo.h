#pragma once
// The windows the main menu opens that are made once, at start-up, and whose
// contents come with their own commands: until then each is an empty window
// with its caption, centred on the main window, that its close box ends.
#include <forms/Forms.h>

#include "resource.h"

class TFormFixo : public TForm {
protected:
    explicit TFormFixo(const char* titulo) : TForm(IDD_FORM_FIXO) {
        SetCaption(titulo);
        Position = poMainFormCenter;
    }
};

// The class of such a window and its global, made at start-up.
#define DAXMON_FORM_FIXO(Classe, global, titulo) \
    class Classe : public TFormFixo {            \
    public:                                      \
        Classe() : TFormFixo(titulo) {}          \
    };                                           \
    inline Classe* global = nullptr
