#pragma once
// The About box: the versions of the program and of the printer DLLs, and the
// maker's site and e-mail, opened by the system when clicked.
#include <forms/Forms.h>

#include "UnitQuorSysFile.h"
#include "resource.h"

class TFormAbout : public TForm {
public:
    TFormAbout();

    TImage Image1{this, IDC_ABOUT_IMAGE1};
    TLabel Label5{this, IDC_ABOUT_LABEL5};
    TLabel lbVersaoQuorFI{this, IDC_ABOUT_VERSAOQUORFI};
    TLabel lbVersaoQuorMFD{this, IDC_ABOUT_VERSAOQUORMFD};
    TLabel lbVersaoQuorMFD2{this, IDC_ABOUT_VERSAOQUORMFD2};
    TLabel lbVersaoQuorMFD3{this, IDC_ABOUT_VERSAOQUORMFD3};
    TLabel Label10{this, IDC_ABOUT_LABEL10};
    TLabel Label11{this, IDC_ABOUT_LABEL11};
    TLabel Label3{this, IDC_ABOUT_LABEL3};
    TLabel lblSite{this, IDC_ABOUT_SITE};
    TLabel lblEmail{this, IDC_ABOUT_EMAIL};

    // Where the QuorMFD DLLs' versions are read, in order: the program's
    // folder, then the system folder on systems that keep the DLLs there.
    TPastas PastasDLL;

protected:
    void FormCreate() override;
    void FormShow() override;
    const TEventTable& Events() const override;

private:
    void lblSiteClick();
    void lblEmailClick();
};

extern TFormAbout* FormAbout;
