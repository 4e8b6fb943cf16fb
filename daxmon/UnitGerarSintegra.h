#pragma once
// The SINTEGRA window: the records of types 60 and 75 of one month, from a
// downloaded detail tape (or, on family 3, its TDM), with the establishment's
// data the window keeps in the registry between runs.
#include <forms/Forms.h>

#include "resource.h"

class TFormGerarSintegra : public TForm {
public:
    TFormGerarSintegra();

    TGroupBox GroupBox1{this, IDC_GERARSINTEGRA_GROUPBOX1};
    TEdit EdArquivoOrigem{this, IDC_GERARSINTEGRA_EDARQUIVOORIGEM};
    TButton SpeedButton1{this, IDC_GERARSINTEGRA_SPEEDBUTTON1};
    TEdit EdArquivoDestino{this, IDC_GERARSINTEGRA_EDARQUIVODESTINO};
    TButton SpeedButton2{this, IDC_GERARSINTEGRA_SPEEDBUTTON2};
    TGroupBox GroupBox2{this, IDC_GERARSINTEGRA_GROUPBOX2};
    TEdit EdRazaoSocial{this, IDC_GERARSINTEGRA_EDRAZAOSOCIAL};
    TEdit EdEndereco{this, IDC_GERARSINTEGRA_EDENDERECO};
    TEdit EdNumero{this, IDC_GERARSINTEGRA_EDNUMERO};
    TEdit EdComplemento{this, IDC_GERARSINTEGRA_EDCOMPLEMENTO};
    TEdit EdBairro{this, IDC_GERARSINTEGRA_EDBAIRRO};
    TEdit EdCEP{this, IDC_GERARSINTEGRA_EDCEP};
    TEdit EdMunicipio{this, IDC_GERARSINTEGRA_EDMUNICIPIO};
    TEdit EdTelefone{this, IDC_GERARSINTEGRA_EDTELEFONE};
    TEdit Edfax{this, IDC_GERARSINTEGRA_EDFAX};
    TEdit EdNome{this, IDC_GERARSINTEGRA_EDNOME};
    TGroupBox GroupBox3{this, IDC_GERARSINTEGRA_GROUPBOX3};
    TSpinEdit SpinAno{this, IDC_GERARSINTEGRA_SPINANO};
    TComboBox cbMes{this, IDC_GERARSINTEGRA_CBMES};
    TGroupBox GroupBox4{this, IDC_GERARSINTEGRA_GROUPBOX4};
    TCheckBox Check60M{this, IDC_GERARSINTEGRA_CHECK60M};
    TCheckBox Check60A{this, IDC_GERARSINTEGRA_CHECK60A};
    TCheckBox Check60D{this, IDC_GERARSINTEGRA_CHECK60D};
    TCheckBox Check60I{this, IDC_GERARSINTEGRA_CHECK60I};
    TCheckBox Check60R{this, IDC_GERARSINTEGRA_CHECK60R};
    TCheckBox Check75{this, IDC_GERARSINTEGRA_CHECK75};
    TButton BitBtn2{this, IDC_GERARSINTEGRA_BITBTN2};
    TButton BitBtn1{this, IDCANCEL};

    TOpenDialog OpenDialogArquivos;
    TSaveDialog SaveDialogArquivos;

protected:
    void FormCreate() override;
    const TEventTable& Events() const override;

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn2Click();
};

extern TFormGerarSintegra* FormGerarSintegra;
