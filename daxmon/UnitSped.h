#pragma once
// The SPED Fiscal window: the ECF records (block C4xx) of a period, or the
// whole SPED Fiscal file, from the printer (its detail tape downloaded into a
// work file first) or from an MFD file, in the profile the user picks among
// those the printer's family offers.
#include <forms/Forms.h>

#include "resource.h"

class TFormSped : public TForm {
public:
    TFormSped();

    TGroupBox GroupBox1{this, IDC_SPED_GROUPBOX1};
    TRadioButton rbOrigemImpressora{this, IDC_SPED_RBORIGEMIMPRESSORA};
    TRadioButton rbOrigemArquivoMFD{this, IDC_SPED_RBORIGEMARQUIVOMFD};
    TEdit edArquivoOrigem{this, IDC_SPED_EDARQUIVOORIGEM};
    TButton SbProcurarOrigem{this, IDC_SPED_SBPROCURARORIGEM};
    TEdit edArquivoDestino{this, IDC_SPED_EDARQUIVODESTINO};
    TButton SbProcurarDestino{this, IDC_SPED_SBPROCURARDESTINO};
    TDateTimePicker DtDataInicial{this, IDC_SPED_DTDATAINICIAL};
    TDateTimePicker DtDataFinal{this, IDC_SPED_DTDATAFINAL};
    TGroupBox GbPerfil{this, IDC_SPED_GBPERFIL};
    // Their captions are the family's, set by the main window before every showing.
    TRadioButton RbPerfilA{this, IDC_SPED_RBPERFILA};
    TRadioButton RbPerfilB{this, IDC_SPED_RBPERFILB};
    TRadioButton RbPerfilT{this, IDC_SPED_RBPERFILT};
    TEdit EdPis{this, IDC_SPED_EDPIS};
    TEdit EdCofins{this, IDC_SPED_EDCOFINS};
    TEdit EdCFOP{this, IDC_SPED_EDCFOP};
    TEdit EdCOBS{this, IDC_SPED_EDCOBS};
    TCheckBox chkSpedCompleto{this, IDC_SPED_CHKSPEDCOMPLETO};
    TLabel Label10{this, IDC_SPED_LABEL10};
    TEdit edNomeEmpresa{this, IDC_SPED_EDNOMEEMPRESA};
    TLabel Label11{this, IDC_SPED_LABEL11};
    TEdit edCodIBGE{this, IDC_SPED_EDCODIBGE};
    TButton BbGerar{this, IDC_SPED_BBGERAR};
    TButton BbCancelar{this, IDCANCEL};

    // For the source and the destination alike.
    TOpenDialog OpenDialogArquivos;

protected:
    void FormCreate() override;
    const TEventTable& Events() const override;

private:
    // The source's fields with the file source, the complete file's with its box.
    void HabilitaControles();
    void rbOrigemImpressoraClick();
    void rbOrigemArquivoMFDClick();
    void SbProcurarOrigemClick();
    void SbProcurarDestinoClick();
    void chkSpedCompletoClick();
    void BbGerarClick();
};

extern TFormSped* FormSped;
