#pragma once
// The detail-tape window: the range of a download of the detail-tape memory
// into the file chosen in the main window's save dialog (the MFD image, or the
// TDM on family 3), or of the print the printer makes of its own tape; then
// the calls behind the wait box, whose result is shown while the box is up.
#include <forms/Forms.h>

#include "Faixas.h"
#include "resource.h"

class TAguarde;

class TFormDownloadMFD : public TForm {
public:
    TFormDownloadMFD();

    TGroupBox GroupBox3{this, IDC_DOWNLOADMFD_GROUPBOX3};
    TRadioButton RbTotal{this, IDC_DOWNLOADMFD_RBTOTAL};
    TRadioButton RbPorCOO{this, IDC_DOWNLOADMFD_RBPORCOO};
    TPanel pnlCOO1{this, IDC_DOWNLOADMFD_PNLCOO1};
    TLabel Label3{this, IDC_DOWNLOADMFD_LABEL3};
    TEdit EdCooInicial{this, IDC_DOWNLOADMFD_EDCOOINICIAL};
    TLabel Label4{this, IDC_DOWNLOADMFD_LABEL4};
    TEdit EdCooFinal{this, IDC_DOWNLOADMFD_EDCOOFINAL};
    TLabel lbUsuario{this, IDC_DOWNLOADMFD_LBUSUARIO};
    TEdit EdUsuario{this, IDC_DOWNLOADMFD_EDUSUARIO};
    TRadioButton RbPorData{this, IDC_DOWNLOADMFD_RBPORDATA};
    TPanel pnlData1{this, IDC_DOWNLOADMFD_PNLDATA1};
    TLabel Label5{this, IDC_DOWNLOADMFD_LABEL5};
    TDateTimePicker DataInicial{this, IDC_DOWNLOADMFD_DATAINICIAL};
    TLabel Label6{this, IDC_DOWNLOADMFD_LABEL6};
    TDateTimePicker DataFinal{this, IDC_DOWNLOADMFD_DATAFINAL};
    TButton btnDownload{this, IDC_DOWNLOADMFD_BTNDOWNLOAD};
    TButton BitBtn2{this, IDCANCEL};

    // False: a download into the main window's chosen file; true: the
    // printer prints its tape. The opener sets it before every showing.
    bool FModoImpressao = false;

    // The counter range's captions: by Z reduction (CRZ) for a TDM download,
    // by document (COO) for everything else.
    void RotulaContadores(bool porCrz);

protected:
    void FormCreate() override;
    const TEventTable& Events() const override;

private:
    // The three choices of range: the fields of the chosen one are enabled, the others not.
    void HabilitaCampos();
    void EdCooInicialExit();
    void EdCooFinalExit();
    void EdUsuarioExit();
    void btnDownloadClick();

    // The chosen range, once every field it sends passed its checks; false
    // (the offending field refused) otherwise.
    bool LeFaixa(FaixaFitaDetalhe& faixa);
    void Baixa(TAguarde& espera, const FaixaFitaDetalhe& faixa, const std::string& usuario);
    void Imprime(TAguarde& espera, const FaixaFitaDetalhe& faixa, const std::string& usuario);
};

extern TFormDownloadMFD* FormDownloadMFD;
