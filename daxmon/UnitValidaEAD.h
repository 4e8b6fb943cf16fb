#pragma once
// The EAD record check window: the signature record at the end of a text file
// (a fiscal file the printers' DLLs generated) checked by QUORFI32.DLL with the
// maker's public EAD key, which the program's settings give (registry values
// "ChaveEAD" and "ExpoenteEAD"; by default the simulated printers' maker key).
#include <forms/Forms.h>

#include "resource.h"

class TFormValidaEAD : public TForm {
public:
    TFormValidaEAD();

    TGroupBox GroupBox2{this, IDC_VALIDAEAD_GROUPBOX2};
    TLabel Label1{this, IDC_VALIDAEAD_LABEL1};
    TEdit EdArquivoOrigem{this, IDC_VALIDAEAD_EDARQUIVOORIGEM};
    TButton SpeedButton1{this, IDC_VALIDAEAD_SPEEDBUTTON1};
    TButton BitBtn1{this, IDC_VALIDAEAD_BITBTN1};
    // The cancel button: it closes the window, Esc too.
    TButton BitBtn2{this, IDCANCEL};
    TOpenDialog OpenDialogArquivo;

protected:
    void FormKeyPress(char& key) override;
    const TEventTable& Events() const override;

private:
    void SpeedButton1Click();
    void BitBtn1Click();
};

extern TFormValidaEAD* FormValidaEAD;
