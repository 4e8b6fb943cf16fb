#pragma once
#include "ParamDlg.h"

// The taxpayer's company data for the SINTEGRA file, kept in "sintegra.dat".
class cSaveSintegraData : public CParamDlg<SintegraParams> {
public:
    cSaveSintegraData() : CParamDlg(IDD_SINTEGRA_DATA) {}

    BEGIN_MSG_MAP(cSaveSintegraData)
        COMMAND_ID_HANDLER(IDC_PARAM_CONTINUAR, OnContinuar)
        CHAIN_MSG_MAP(CParamDlg)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
