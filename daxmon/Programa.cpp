#include "Programa.h"

#include <forms/Forms.h>

#include "UnitAbout.h"
#include "UnitCAT52.h"
#include "UnitDecodificaBMP.h"
#include "UnitDownloadMFD.h"
#include "UnitGeraRelatorio.h"
#include "UnitGeraXmlCfe.h"
#include "UnitGerarSintegra.h"
#include "UnitLeituraMemoriaFiscal.h"
#include "UnitLeituraScanner.h"
#include "UnitPrincipal.h"
#include "UnitRegistrosE.h"
#include "UnitRelatorioMF.h"
#include "UnitSped.h"
#include "UnitSplash.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"

namespace {

const DWORD kTempoSplashMs = 3000;

// Keeps the splash on the screen, painted, for that long.
void EsperaComSplash(DWORD tempoMs) {
    const DWORD inicio = ::GetTickCount();
    for (DWORD passou; (passou = ::GetTickCount() - inicio) < tempoMs;) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, tempoMs - passou, QS_ALLINPUT);
        Application->ProcessMessages();
    }
}

// Hides and frees the splash however start-up ends.
class TFechaSplash {
public:
    TFechaSplash() = default;
    TFechaSplash(const TFechaSplash&) = delete;
    TFechaSplash& operator=(const TFechaSplash&) = delete;
    ~TFechaSplash() {
        FormSplash->Hide();
        Application->Free(FormSplash);
        FormSplash = nullptr;
    }
};

}  // namespace

void CriaFormulariosFixos() {
    Application->CreateForm(FormPrincipal);
    Application->CreateForm(FormRelatorio);
    Application->CreateForm(FormDownloadMFD);
    Application->CreateForm(FormLeituraMemoriaFiscal);
    Application->CreateForm(FormRelatorioMF);
    Application->CreateForm(FormGerarSintegra);
    Application->CreateForm(FormLeituraScanner);
    Application->CreateForm(FormAbout);
    Application->CreateForm(FormRegistroE);
    Application->CreateForm(FormDecodificarBMP);
    Application->CreateForm(FormCAT52);
    Application->CreateForm(FormSped);
    Application->CreateForm(FormGeraXmlCfe);
    Application->CreateForm(FormValidaAssinatura);
    Application->CreateForm(FormValidaEAD);
}

int ExecutaPrograma(HINSTANCE instance) {
    Application->Initialize(instance);
    Application->Title = "Daxmon2";
    DefineAvisoIniQuorfi32();
    try {
        FormSplash = new TFormSplash();
        Application->Own(FormSplash);
        const TFechaSplash fechaSplash;
        FormSplash->Show();
        ::UpdateWindow(FormSplash->Handle());
        CriaFormulariosFixos();
        EsperaComSplash(kTempoSplashMs);
    } catch (...) {
        Application->HandleException();
        return kFalhaInicio;
    }
    return Application->Run();
}
