#pragma once
// The PDF417 bitmap decoding window: a list of bitmaps of the printed tape's
// barcodes, which the family's QuorMFD DLL decodes in list order into one MFD
// file, behind the wait box. Every bitmap the DLL could not read is named to
// the user, and only a decoding that ended well closes the window.
#include <forms/Forms.h>

#include <string>
#include <vector>

#include "resource.h"

class TFormDecodificarBMP : public TForm {
public:
    TFormDecodificarBMP();

    TGroupBox GroupBox1{this, IDC_DECODIFICABMP_GROUPBOX1};
    TListBox ListBoxImagens{this, IDC_DECODIFICABMP_LISTBOXIMAGENS};
    TButton btnAdicionar{this, IDC_DECODIFICABMP_BTNADICIONAR};
    TButton btnRemover{this, IDC_DECODIFICABMP_BTNREMOVER};
    TButton btnLimpar{this, IDC_DECODIFICABMP_BTNLIMPAR};
    TLabel Label2{this, IDC_DECODIFICABMP_LABEL2};
    TEdit EdArquivoDestino{this, IDC_DECODIFICABMP_EDARQUIVODESTINO};
    TButton SpeedButton2{this, IDC_DECODIFICABMP_SPEEDBUTTON2};
    TButton BitBtn2{this, IDC_DECODIFICABMP_BITBTN2};
    TButton BitBtn1{this, IDCANCEL};
    TOpenPictureDialog OpenPDialog;
    TSaveDialog SaveDialogArquivos;

protected:
    void FormCreate() override;
    const TEventTable& Events() const override;

private:
    // "Remover" while a bitmap is chosen, "Limpar Lista" while the list holds one.
    void HabilitaBotoes();
    std::vector<std::string> Imagens() const;
    void btnAdicionarClick();
    void ListBoxImagensClick();
    void btnRemoverClick();
    void btnLimparClick();
    void SpeedButton2Click();
    void BitBtn2Click();
};

extern TFormDecodificarBMP* FormDecodificarBMP;
