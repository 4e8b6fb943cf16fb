#pragma once
#include <framework/Dialog.h>

#include "resource.h"

// The program's name and version, and the version the printer DLL reports.
class CAbout : public CDialog {
public:
    CAbout() : CDialog(IDD_ABOUT) {}

    BEGIN_MSG_MAP(CAbout)
        COMMAND_ID_HANDLER(IDOK, OnSair)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;

private:
    void OnSair() { EndDialog(IDOK); }
};
