#include "UnitValidaEAD.h"

#include <string>

#include "Aguarde.h"
#include "ChaveEAD.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "QuorvaneEadKey.h"
#include "UnitFunctionsUtils.h"

TFormValidaEAD* FormValidaEAD = nullptr;

namespace {

const char kPreencha[] = "Preencha o campo arquivo!";
const char kChaveInvalida[] =
    "A chave pública EAD configurada no registro do Windows (valores \"ChaveEAD\" e \"ExpoenteEAD\" de "
    "\\Software\\Quorvane\\Daxmon\\) não é válida: a assinatura não foi validada.";
const char kValorChave[] = "ChaveEAD";
const char kValorExpoente[] = "ExpoenteEAD";
const char kEsc = 27;

// The key the checks use, read from the settings at each check (the printers'
// maker key unless the shop set its own); false, with the key empty, when the
// settings hold one that is not a key.
bool LeChaveEADConfigurada(ChaveEAD& chave) {
    const std::string modulo = LeRegistroString(HKEY_LOCAL_MACHINE, kChaveRegistroDaxmon, kValorChave,
                                                std::string(kQuorvaneEadModulusFirst) + kQuorvaneEadModulusSecond);
    const std::string expoente =
        LeRegistroString(HKEY_LOCAL_MACHINE, kChaveRegistroDaxmon, kValorExpoente, kQuorvaneEadExponent);
    return LeChaveEAD(modulo, expoente, chave);
}

}  // namespace

TFormValidaEAD::TFormValidaEAD() : TForm(IDD_VALIDAEAD) {
    Position = poMainFormCenter;
    // The chooser wants an extension alone: a name typed without one is a ".txt".
    OpenDialogArquivo.DefaultExt = "*.txt";
    OpenDialogArquivo.Filter = "Arquivo Texto (*.txt)|*.txt|Todos os Arquivos|*.*";
}

const TEventTable& TFormValidaEAD::Events() const {
    static const TEventTable eventos = {
        On(IDC_VALIDAEAD_SPEEDBUTTON1, evClick, &TFormValidaEAD::SpeedButton1Click),
        On(IDC_VALIDAEAD_BITBTN1, evClick, &TFormValidaEAD::BitBtn1Click),
    };
    return eventos;
}

void TFormValidaEAD::SpeedButton1Click() {
    if (OpenDialogArquivo.Execute()) EdArquivoOrigem.SetText(OpenDialogArquivo.FileName);
}

void TFormValidaEAD::BitBtn1Click() {
    const std::string arquivo = EdArquivoOrigem.Text();
    if (arquivo.empty()) return ShowMessage(kPreencha);
    ChaveEAD chave;
    if (!LeChaveEADConfigurada(chave)) {
        MessageDlg(kChaveInvalida, mtError, mbOK);
        return;
    }
    int retorno = 0;
    {
        TAguarde espera(std::string(), this);
        retorno = espera.Executa([arquivo, chave] {
            return ChamaDLL(Quorvane_FI_CheckEADSignatureEECFC, arquivo, chave.modulo, chave.expoente);
        });
    }
    // A check that could not be made is no invalid signature: it says why.
    if (EADVerificado(retorno))
        ShowMessage(TextoValidacaoEAD(retorno));
    else
        MessageDlg(TextoValidacaoEAD(retorno), mtError, mbOK);
}

void TFormValidaEAD::FormKeyPress(char& key) {
    if (key == kEsc) Close();
}
