#pragma once
#include <framework/Dialog.h>

#include "resource.h"

// Has the printer DLL split an Ato COTEPE 17/04 file into one file per fiscal
// day, named by the DLL (or by the CAT 52 rule when the box is ticked) and
// written by it. No port is opened; the dialog stays open for further splits.
class CCotepeBreaker : public CDialog {
public:
    CCotepeBreaker() : CDialog(IDD_COTEPE_BREAKER) {}

    BEGIN_MSG_MAP(CCotepeBreaker)
        COMMAND_ID_HANDLER(IDC_COTEPE_BREAKER_START, OnIniciarSeparacao)
        COMMAND_ID_HANDLER(IDC_COTEPE_BREAKER_CAT52, OnSepararCat52)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

    int m_nCheck = 0;         // the naming box, by data exchange
    int m_bCat52Naming = 0;   // 0 or 1, handed to the DLL

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnIniciarSeparacao();
    void OnSepararCat52();
};
