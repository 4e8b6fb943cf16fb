#pragma once
// The MDI child in which every text or rich-text result is shown; any number
// may be open, and each is freed when closed.
#include <forms/Forms.h>

#include <string>

#include "resource.h"

class TFormTexto : public TForm {
public:
    TFormTexto();

    // A new text window of the main window, captioned `titulo`, showing the
    // file: formatted when it is rich text, else as plain text. A file that
    // cannot be read frees the window and raises the error.
    static TFormTexto* Abre(const std::string& titulo, const std::string& arquivo);

    TRichEdit RichTexto{this, IDC_TEXTO_RICHTEXTO};

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& action) override;
};
