/*
 * The SPED parameter dialog: CParamDlg<SpedParams> on IDD_SPED_DATA, loading at init and
 * exchanging five text fields.
 */
#pragma once
#include "ParamDlg.h"

// The SPED parameters, kept in "sped.dat".
class SaveSPEDdata : public CParamDlg<SpedParams> {
public:
    SaveSPEDdata() : CParamDlg(IDD_SPED_DATA) {}

    BEGIN_MSG_MAP(SaveSPEDdata)
        COMMAND_ID_HANDLER(IDC_PARAM_CONTINUAR, OnContinuar)
        CHAIN_MSG_MAP(CParamDlg)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
