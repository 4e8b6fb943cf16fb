#pragma once
// The splash shown while the program starts: its picture and the program's version.
#include <forms/Forms.h>

#include "resource.h"

class TFormSplash : public TForm {
public:
    // figura: the JPEG picture among the program's resources that the splash shows.
    explicit TFormSplash(int figura = IDR_JPEG_SPLASH);

    TImage Image1{this, IDC_SPLASH_IMAGE1};
    TLabel Label1{this, IDC_SPLASH_LABEL1};

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    int figura_;
};

extern TFormSplash* FormSplash;
