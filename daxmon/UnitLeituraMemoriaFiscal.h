#pragma once
// The serial fiscal-memory reading: a range of Z reductions (CRZ) or of dates,
// the reading the printer DLL writes into "retorno.txt" of its result folder,
// and that file shown in a new text window.
#include <forms/Forms.h>

#include "resource.h"

class TFormLeituraMemoriaFiscal : public TForm {
public:
    TFormLeituraMemoriaFiscal();

    TGroupBox GroupBox3{this, IDC_LEITURAMF_GROUPBOX3};
    TRadioButton RbPorCOO{this, IDC_LEITURAMF_RBPORCOO};
    TPanel pnlCOO{this, IDC_LEITURAMF_PNLCOO};
    TLabel Label3{this, IDC_LEITURAMF_LABEL3};
    TEdit EdCooInicial{this, IDC_LEITURAMF_EDCOOINICIAL};
    TLabel Label4{this, IDC_LEITURAMF_LABEL4};
    TEdit EdCooFinal{this, IDC_LEITURAMF_EDCOOFINAL};
    TRadioButton RbPorData{this, IDC_LEITURAMF_RBPORDATA};
    TPanel pnlData{this, IDC_LEITURAMF_PNLDATA};
    TLabel Label5{this, IDC_LEITURAMF_LABEL5};
    TDateTimePicker DataInicial{this, IDC_LEITURAMF_DATAINICIAL};
    TLabel Label6{this, IDC_LEITURAMF_LABEL6};
    TDateTimePicker DataFinal{this, IDC_LEITURAMF_DATAFINAL};
    TButton BitBtn1{this, IDC_LEITURAMF_BITBTN1};
    TButton BitBtn2{this, IDCANCEL};

protected:
    void FormCreate() override;
    const TEventTable& Events() const override;

private:
    // The two choices of range: the fields of the chosen one are enabled, the others not.
    void HabilitaCampos();
    void EdCooInicialExit();
    void EdCooFinalExit();
    void BitBtn1Click();

    // The chosen range, once its fields passed their checks; false (the
    // offending field refused) otherwise.
    bool LeFaixa(std::string& inicio, std::string& fim);
};

extern TFormLeituraMemoriaFiscal* FormLeituraMemoriaFiscal;
