#pragma once
// The fiscal-memory report window: a downloaded fiscal-memory image (".mf")
// turned by the family's QuorMFD DLL into a text or (families 1 and 2) RTF
// report of a range of Z reductions or of dates, complete or simplified, and
// shown in a text window.
#include <forms/Forms.h>

#include "resource.h"

class TFormRelatorioMF : public TForm {
public:
    TFormRelatorioMF();

    TGroupBox GroupBox2{this, IDC_RELATORIOMF_GROUPBOX2};
    TLabel Label1{this, IDC_RELATORIOMF_LABEL1};
    TEdit EdArquivoOrigem{this, IDC_RELATORIOMF_EDARQUIVOORIGEM};
    TButton SpeedButton1{this, IDC_RELATORIOMF_SPEEDBUTTON1};
    TLabel Label2{this, IDC_RELATORIOMF_LABEL2};
    TEdit EdArquivoDestino{this, IDC_RELATORIOMF_EDARQUIVODESTINO};
    TButton SpeedButton2{this, IDC_RELATORIOMF_SPEEDBUTTON2};
    TGroupBox GroupBox3{this, IDC_RELATORIOMF_GROUPBOX3};
    TRadioButton RbPorCOO{this, IDC_RELATORIOMF_RBPORCOO};
    TPanel pnlCOO{this, IDC_RELATORIOMF_PNLCOO};
    TLabel Label3{this, IDC_RELATORIOMF_LABEL3};
    TEdit EdCooInicial{this, IDC_RELATORIOMF_EDCOOINICIAL};
    TLabel Label4{this, IDC_RELATORIOMF_LABEL4};
    TEdit EdCooFinal{this, IDC_RELATORIOMF_EDCOOFINAL};
    TRadioButton RbPorData{this, IDC_RELATORIOMF_RBPORDATA};
    TPanel pnlData{this, IDC_RELATORIOMF_PNLDATA};
    TLabel Label5{this, IDC_RELATORIOMF_LABEL5};
    TDateTimePicker DataInicial{this, IDC_RELATORIOMF_DATAINICIAL};
    TLabel Label6{this, IDC_RELATORIOMF_LABEL6};
    TDateTimePicker DataFinal{this, IDC_RELATORIOMF_DATAFINAL};
    TGroupBox GroupBox1{this, IDC_RELATORIOMF_GROUPBOX1};
    TRadioButton RbCompleta{this, IDC_RELATORIOMF_RBCOMPLETA};
    TRadioButton RadioButton1{this, IDC_RELATORIOMF_RADIOBUTTON1};
    TButton BitBtn1{this, IDC_RELATORIOMF_BITBTN1};

    TOpenDialog OpenDialogArquivos;
    // Its chosen entry is the report kind on families 1 and 2: text (1) or RTF (2).
    TSaveDialog SaveDialogArquivos;

protected:
    void FormCreate() override;
    void FormShow() override;
    const TEventTable& Events() const override;

private:
    void RbPorCOOClick();
    void RbPorDataClick();
    void EdCooInicialExit();
    void EdCooFinalExit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();

    // The range's fields enabled, the other range's disabled.
    void AtualizaControles();
};

extern TFormRelatorioMF* FormRelatorioMF;
