#include "UnitValidaAssinatura.h"

#include <string>

#include "Aguarde.h"
#include "ChaveImpressora.h"
#include "UnitQuorMFD.h"

TFormValidaAssinatura* FormValidaAssinatura = nullptr;

namespace {

const char kFiltroImagem[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
const char kFiltroCfe[] = "Cupom Fiscal Eletrônico (*.xml)|*.xml";
const char kPreencha[] = "Preencha todos os campos!";
const char kValida[] = "Assinatura Válida!";
const char kEsc = 27;

}  // namespace

TFormValidaAssinatura::TFormValidaAssinatura() : TForm(IDD_VALIDAASSINATURA) {
    Position = poMainFormCenter;
    KeyPreview = true;
    OpenMFDFileDialog.Filter = "Arquivo MFD|*.mfd";
}

void TFormValidaAssinatura::FormCreate() { rdMFD_TDM.SetChecked(true); }

const TEventTable& TFormValidaAssinatura::Events() const {
    static const TEventTable eventos = {
        On(IDC_VALIDAASSINATURA_BTBUSCARMFD, evClick, &TFormValidaAssinatura::btBuscarMFDClick),
        On(IDC_VALIDAASSINATURA_BTVALIDA, evClick, &TFormValidaAssinatura::btValidaClick),
        On(IDC_VALIDAASSINATURA_BTCANCELA, evClick, &TFormValidaAssinatura::btCancelaClick),
    };
    return eventos;
}

void TFormValidaAssinatura::btBuscarMFDClick() {
    OpenMFDFileDialog.Filter = rdMFD_TDM.Checked() ? kFiltroImagem : kFiltroCfe;
    if (OpenMFDFileDialog.Execute()) tbArquivoMFD.SetText(OpenMFDFileDialog.FileName);
}

void TFormValidaAssinatura::btValidaClick() {
    const std::string arquivo = tbArquivoMFD.Text();
    const ChaveImpressora chave = {tbChaveImpressora.Text(), tbExpoente.Text()};
    if (arquivo.empty() || chave.chave.empty() || chave.expoente.empty()) return ShowMessage(kPreencha);
    const std::string texto = JuntaChave(chave);
    // The kind chosen, not the file's extension, says which check it is.
    const bool imagem = rdMFD_TDM.Checked();
    int retorno = 0;
    {
        TAguarde espera(std::string(), this);
        retorno = espera.Executa([arquivo, texto, imagem] {
            return imagem ? DLLQuorMFD->QuorValidate(arquivo, texto) : DLLQuorMFD->QuorValidaCFe(arquivo, texto);
        });
    }
    if (retorno != kQuorMfdOk) return TDLLQuorMFD::MostraErroRetorno(retorno);
    ShowMessage(kValida);
}

void TFormValidaAssinatura::btCancelaClick() { Close(); }

void TFormValidaAssinatura::FormKeyPress(char& key) {
    if (key == kEsc) Close();
}
