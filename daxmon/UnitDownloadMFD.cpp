#include "UnitDownloadMFD.h"

#include <string>

#include "Aguarde.h"
#include "Caminhos.h"
#include "Campos.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "SaidaTemporaria.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"

TFormDownloadMFD* FormDownloadMFD = nullptr;

namespace {

const int kMaximoContador = 6;
const int kMaximoUsuario = 2;
const char kTextoInicial[] = "1";
const int kMinimo = 1;

const char kCooInicialMenor[] = "COO inicial não pode ser menor que 1";
const char kCooFinalMenor[] = "COO final não pode ser menor que 1";
const char kUsuarioMenor[] = "Usuário não pode ser menor que 1";
const char kDataMaior[] = "Data inicial maior que data final";
// Said of CRZ ranges too.
const char kCooMaior[] = "COO inicial maior que COO final";

const char kDownloadConcluido[] = "Download da Memória Fita Detalhe Concluído com Sucesso!";
const char kImpressaoConcluida[] = "Impressão da Memória Fita Detalhe Concluída com Sucesso!";
const char kRestricoesLegais[] = "Comando não executado por restrições legais!";
// The operating mode in which the printer may print its tape.
const char kModoImpressao[] = "0";

struct TRotulosContadores {
    const char* escolha;
    const char* inicial;
    const char* final;
};
const TRotulosContadores kRotulosCoo = {"Por COO", "COO Inicial", "COO Final"};
const TRotulosContadores kRotulosCrz = {"Por CRZ", "CRZ Inicial", "CRZ Final"};

}  // namespace

TFormDownloadMFD::TFormDownloadMFD() : TForm(IDD_DOWNLOADMFD) { Position = poMainFormCenter; }

void TFormDownloadMFD::FormCreate() {
    IniciaCampoNumero(EdCooInicial, kMaximoContador, kTextoInicial);
    IniciaCampoNumero(EdCooFinal, kMaximoContador, kTextoInicial);
    IniciaCampoNumero(EdUsuario, kMaximoUsuario, kTextoInicial);
    // Checking it runs its click: the fields of the whole memory.
    RbTotal.SetChecked(true);
    IniciaDatas(DataInicial, DataFinal);
}

const TEventTable& TFormDownloadMFD::Events() const {
    static const TEventTable eventos = {
        On(IDC_DOWNLOADMFD_RBTOTAL, evClick, &TFormDownloadMFD::HabilitaCampos),
        On(IDC_DOWNLOADMFD_RBPORCOO, evClick, &TFormDownloadMFD::HabilitaCampos),
        On(IDC_DOWNLOADMFD_RBPORDATA, evClick, &TFormDownloadMFD::HabilitaCampos),
        On(IDC_DOWNLOADMFD_EDCOOINICIAL, evExit, &TFormDownloadMFD::EdCooInicialExit),
        On(IDC_DOWNLOADMFD_EDCOOFINAL, evExit, &TFormDownloadMFD::EdCooFinalExit),
        On(IDC_DOWNLOADMFD_EDUSUARIO, evExit, &TFormDownloadMFD::EdUsuarioExit),
        On(IDC_DOWNLOADMFD_BTNDOWNLOAD, evClick, &TFormDownloadMFD::btnDownloadClick),
    };
    return eventos;
}

void TFormDownloadMFD::RotulaContadores(bool porCrz) {
    const TRotulosContadores& rotulos = porCrz ? kRotulosCrz : kRotulosCoo;
    RbPorCOO.SetText(rotulos.escolha);
    Label3.SetText(rotulos.inicial);
    Label4.SetText(rotulos.final);
}

void TFormDownloadMFD::HabilitaCampos() {
    const bool porContador = RbPorCOO.Checked(), porData = RbPorData.Checked();
    for (const TEdit* campo : {&EdCooInicial, &EdCooFinal, &EdUsuario}) campo->SetEnabled(porContador);
    DataInicial.SetEnabled(porData);
    DataFinal.SetEnabled(porData);
}

void TFormDownloadMFD::EdCooInicialExit() { ConfereNumeroAoSair(EdCooInicial, kMinimo, kCooInicialMenor); }

void TFormDownloadMFD::EdCooFinalExit() { ConfereNumeroAoSair(EdCooFinal, kMinimo, kCooFinalMenor); }

void TFormDownloadMFD::EdUsuarioExit() { ConfereNumeroAoSair(EdUsuario, kMinimo, kUsuarioMenor); }

bool TFormDownloadMFD::LeFaixa(FaixaFitaDetalhe& faixa) {
    // The fields are checked again here: a key that presses the button leaves
    // no field, and a disabled one keeps the text it had.
    TTipoFaixa tipo = TTipoFaixa::Total;
    if (RbPorData.Checked()) {
        if (!ConfereDatas(DataInicial, DataFinal, kDataMaior)) return false;
        tipo = TTipoFaixa::PorData;
    } else if (RbPorCOO.Checked()) {
        if (!ConfereNumero(EdCooInicial, kMinimo, kCooInicialMenor) ||
            !ConfereNumero(EdCooFinal, kMinimo, kCooFinalMenor) ||
            !ConfereOrdem(EdCooInicial, EdCooFinal, kCooMaior))
            return false;
        tipo = TTipoFaixa::PorContador;
    }
    // The user goes with every kind of range.
    if (!ConfereNumero(EdUsuario, kMinimo, kUsuarioMenor)) return false;
    faixa = MontaFaixaFitaDetalhe(tipo, DataHoraDe(DataInicial), DataHoraDe(DataFinal), EdCooInicial.Text(),
                                  EdCooFinal.Text());
    return true;
}

void TFormDownloadMFD::btnDownloadClick() {
    FaixaFitaDetalhe faixa;
    if (!LeFaixa(faixa)) return;
    const std::string usuario = EdUsuario.Text();
    // The download's progress is written beside its file; the print has none.
    TAguarde espera(FModoImpressao ? std::string()
                                   : PastaComBarraFinal(PastaDe(FormPrincipal->SaveDialogArquivos.FileName)),
                    this);
    const TOcultaAteOFim oculta(*this);
    if (FModoImpressao)
        Imprime(espera, faixa, usuario);
    else
        Baixa(espera, faixa, usuario);
}

void TFormDownloadMFD::Baixa(TAguarde& espera, const FaixaFitaDetalhe& faixa, const std::string& usuario) {
    // The DLL writes beside the chosen file; only a whole image replaces it.
    TSaidaTemporaria saida(FormPrincipal->SaveDialogArquivos.FileName);
    const auto funcao =
        BaixaTdm(DLLQuorMFD->FFamilia, saida.Alvo()) ? &Quorvane_FI_DownloadTDM : &Quorvane_FI_DownloadMFD;
    const std::string nome = saida.Nome();
    const int retorno = espera.Executa([funcao, nome, faixa, usuario] {
        return ChamaDLL(funcao, nome, faixa.tipo, faixa.inicio, faixa.fim, usuario);
    });
    if (retorno != kQuorfiOk) return TFormPrincipal::MostraErroRetorno(retorno);
    if (saida.Conclui()) MessageDlg(kDownloadConcluido, mtInformation, mbOK);
}

void TFormDownloadMFD::Imprime(TAguarde& espera, const FaixaFitaDetalhe& faixa, const std::string& usuario) {
    std::string modo;
    // Read back once the worker has left the DLL.
    const int verificado =
        espera.Executa([&modo] { return ChamaDLL(Quorvane_FI_VerificaModoOperacao, Saida(modo, kQuorfiModeChars)); });
    // A printer that did not answer has no mode to tell.
    if (verificado != kQuorfiOk) return TFormPrincipal::MostraErroRetorno(verificado);
    if (modo != kModoImpressao) {
        MessageDlg(kRestricoesLegais, mtInformation, mbOK);
        return;
    }
    const int retorno = espera.Executa([faixa, usuario] {
        return ChamaDLL(Quorvane_FI_ImpressaoFitaDetalhe, faixa.tipo, faixa.inicio, faixa.fim, usuario);
    });
    if (retorno != kQuorfiOk) return TFormPrincipal::MostraErroRetorno(retorno);
    MessageDlg(kImpressaoConcluida, mtInformation, mbOK);
}
