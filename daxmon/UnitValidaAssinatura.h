#pragma once
// The file-signature check window: the printer's signature of an MFD or TDM
// image, or of a CF-e XML file, against the printer's public key the user
// types (key and exponent), checked by the family-3 QuorMFD DLL.
#include <forms/Forms.h>

#include "resource.h"

class TFormValidaAssinatura : public TForm {
public:
    TFormValidaAssinatura();

    TLabel lblArquivoMFD{this, IDC_VALIDAASSINATURA_LBLARQUIVOMFD};
    TEdit tbArquivoMFD{this, IDC_VALIDAASSINATURA_TBARQUIVOMFD};
    TButton btBuscarMFD{this, IDC_VALIDAASSINATURA_BTBUSCARMFD};
    TLabel Label1{this, IDC_VALIDAASSINATURA_LABEL1};
    TEdit tbChaveImpressora{this, IDC_VALIDAASSINATURA_TBCHAVEIMPRESSORA};
    TLabel Label2{this, IDC_VALIDAASSINATURA_LABEL2};
    TEdit tbExpoente{this, IDC_VALIDAASSINATURA_TBEXPOENTE};
    TGroupBox gbTipoArquivo{this, IDC_VALIDAASSINATURA_GBTIPOARQUIVO};
    TRadioButton rdMFD_TDM{this, IDC_VALIDAASSINATURA_RDMFD_TDM};
    TRadioButton rdCFE{this, IDC_VALIDAASSINATURA_RDCFE};
    TButton btValida{this, IDC_VALIDAASSINATURA_BTVALIDA};
    TButton btCancela{this, IDC_VALIDAASSINATURA_BTCANCELA};
    TOpenDialog OpenMFDFileDialog;

protected:
    void FormCreate() override;
    void FormKeyPress(char& key) override;
    const TEventTable& Events() const override;

private:
    void btBuscarMFDClick();
    void btValidaClick();
    void btCancelaClick();
};

extern TFormValidaAssinatura* FormValidaAssinatura;
