#pragma once
// The CF-e XML generation window: from a downloaded MFD or TDM image, the
// family-3 QuorMFD DLL writes one XML file per electronic fiscal receipt
// (CF-e) of a range of dates or of COO numbers into an output folder.
#include <forms/Forms.h>

#include "resource.h"

class TFormGeraXmlCfe : public TForm {
public:
    TFormGeraXmlCfe();

    TLabel lblArquivoMFD{this, IDC_GERAXMLCFE_LBLARQUIVOMFD};
    TEdit tbArquivoMFD{this, IDC_GERAXMLCFE_TBARQUIVOMFD};
    TButton btBuscarMFD{this, IDC_GERAXMLCFE_BTBUSCARMFD};
    TLabel lblArquivoTXT{this, IDC_GERAXMLCFE_LBLARQUIVOTXT};
    TEdit tbDiretorio{this, IDC_GERAXMLCFE_TBDIRETORIO};
    TButton btBuscarTXT{this, IDC_GERAXMLCFE_BTBUSCARTXT};
    TGroupBox gbTipoParametro{this, IDC_GERAXMLCFE_GBTIPOPARAMETRO};
    TRadioButton rbData{this, IDC_GERAXMLCFE_RBDATA};
    TRadioButton rbCOO{this, IDC_GERAXMLCFE_RBCOO};
    TLabel lblPar1{this, IDC_GERAXMLCFE_LBLPAR1};
    TLabel lblPar2{this, IDC_GERAXMLCFE_LBLPAR2};
    TDateTimePicker tbPar1{this, IDC_GERAXMLCFE_TBPAR1};
    TDateTimePicker tbPar2{this, IDC_GERAXMLCFE_TBPAR2};
    TEdit tbCooIni{this, IDC_GERAXMLCFE_TBCOOINI};
    TEdit tbCooFim{this, IDC_GERAXMLCFE_TBCOOFIM};
    TButton btGera{this, IDC_GERAXMLCFE_BTGERA};
    TButton btCancela{this, IDC_GERAXMLCFE_BTCANCELA};
    TOpenDialog OpenMFDFileDialog;

protected:
    void FormCreate() override;
    void FormKeyPress(char& key) override;
    const TEventTable& Events() const override;

private:
    // The fields of the chosen kind of range shown, the others hidden, and the
    // four buttons enabled unless a generation runs.
    void AjustaControles();
    void TipoSelected();
    void btBuscarMFDClick();
    void btBuscarTXTClick();
    void btCancelaClick();
    void btGeraClick();

    bool FGerando = false;
};

extern TFormGeraXmlCfe* FormGeraXmlCfe;
