#include "UnitTexto.h"

namespace {
const char kFonte[] = "Courier New";
const int kAlturaFonte = 11;
const int kMaximoCaracteres = 2147483632;
}  // namespace

TFormTexto::TFormTexto() : TForm(IDD_TEXTO, fsMDIChild) {}

TFormTexto* TFormTexto::Abre(const std::string& titulo, const std::string& arquivo) {
    auto* texto = new TFormTexto();
    Application->Own(texto);
    try {
        texto->SetCaption(titulo);
        texto->RichTexto.LoadFromFile(arquivo);
    } catch (...) {
        Application->Free(texto);
        throw;
    }
    texto->Show();
    return texto;
}

void TFormTexto::FormCreate() {
    SetAlign(IDC_TEXTO_RICHTEXTO, alClient);
    RichTexto.SetFont(kFonte, kAlturaFonte, false);
    RichTexto.SetMaxLength(kMaximoCaracteres);
}

void TFormTexto::FormClose(TCloseAction& action) { action = caFree; }
