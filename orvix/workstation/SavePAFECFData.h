#pragma once
#include "ParamDlg.h"

// The PAF-ECF software's and its developer's identification, kept in
// "PAFECF.dat". "Continuar" hands the typed values to the caller without
// storing them; only "Salvar" changes the file.
class SavePAFECFData : public CParamDlg<PafEcfParams> {
public:
    SavePAFECFData() : CParamDlg(IDD_PAFECF_DATA) {}

    BEGIN_MSG_MAP(SavePAFECFData)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        COMMAND_ID_HANDLER(IDC_PARAM_CONTINUAR, OnContinuar)
        COMMAND_ID_HANDLER(IDC_PARAM_LIMPAR, OnLimpar)
        CHAIN_MSG_MAP(CParamDlg)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    void OnContinuar();
    void OnLimpar();
};
