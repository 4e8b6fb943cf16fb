#include "UnitLeituraMemoriaFiscal.h"

#include <windows.h>

#include <string>

#include "Aguarde.h"
#include "Campos.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "UnitPrincipal.h"
#include "UnitTexto.h"

TFormLeituraMemoriaFiscal* FormLeituraMemoriaFiscal = nullptr;

namespace {

const int kMaximoContador = 6;
const char kTextoInicial[] = "1";
const int kMinimo = 1;
const char kFormatoData[] = "ddmmyyyy";

const char kCrzInicialMenor[] = "CRZ inicial não pode ser menor que 1";
const char kCrzFinalMenor[] = "CRZ final não pode ser menor que 1";
// It says COO of this CRZ range, as the detail-tape window does.
const char kCooMaior[] = "COO inicial maior que COO final";
const char kDataMaior[] = "Data inicial maior que data final";

const char kRetorno[] = "retorno.txt";
const char kTitulo[] = "Leitura Memória Fiscal - retorno.txt";

std::string TextoRetornoNaoRemovido(const std::string& arquivo) {
    return "Não foi possível remover o resultado de uma leitura anterior, \"" + arquivo + "\".";
}

std::string TextoRetornoNaoLido(const std::string& arquivo) {
    return "Não foi possível ler o resultado da leitura em \"" + arquivo + "\".";
}

}  // namespace

TFormLeituraMemoriaFiscal::TFormLeituraMemoriaFiscal() : TForm(IDD_LEITURAMF) { Position = poMainFormCenter; }

void TFormLeituraMemoriaFiscal::FormCreate() {
    IniciaCampoNumero(EdCooInicial, kMaximoContador, kTextoInicial);
    IniciaCampoNumero(EdCooFinal, kMaximoContador, kTextoInicial);
    // Checking it runs its click: the counters' fields.
    RbPorCOO.SetChecked(true);
    IniciaDatas(DataInicial, DataFinal);
}

const TEventTable& TFormLeituraMemoriaFiscal::Events() const {
    static const TEventTable eventos = {
        On(IDC_LEITURAMF_RBPORCOO, evClick, &TFormLeituraMemoriaFiscal::HabilitaCampos),
        On(IDC_LEITURAMF_RBPORDATA, evClick, &TFormLeituraMemoriaFiscal::HabilitaCampos),
        On(IDC_LEITURAMF_EDCOOINICIAL, evExit, &TFormLeituraMemoriaFiscal::EdCooInicialExit),
        On(IDC_LEITURAMF_EDCOOFINAL, evExit, &TFormLeituraMemoriaFiscal::EdCooFinalExit),
        On(IDC_LEITURAMF_BITBTN1, evClick, &TFormLeituraMemoriaFiscal::BitBtn1Click),
    };
    return eventos;
}

void TFormLeituraMemoriaFiscal::HabilitaCampos() {
    const bool porData = RbPorData.Checked();
    EdCooInicial.SetEnabled(!porData);
    EdCooFinal.SetEnabled(!porData);
    DataInicial.SetEnabled(porData);
    DataFinal.SetEnabled(porData);
}

void TFormLeituraMemoriaFiscal::EdCooInicialExit() { ConfereNumeroAoSair(EdCooInicial, kMinimo, kCrzInicialMenor); }

void TFormLeituraMemoriaFiscal::EdCooFinalExit() { ConfereNumeroAoSair(EdCooFinal, kMinimo, kCrzFinalMenor); }

bool TFormLeituraMemoriaFiscal::LeFaixa(std::string& inicio, std::string& fim) {
    if (RbPorData.Checked()) {
        if (!ConfereDatas(DataInicial, DataFinal, kDataMaior)) return false;
        inicio = FormataDataHora(DataHoraDe(DataInicial), kFormatoData);
        fim = FormataDataHora(DataHoraDe(DataFinal), kFormatoData);
        return true;
    }
    // Checked again here: a key that presses the button leaves no field.
    if (!ConfereNumero(EdCooInicial, kMinimo, kCrzInicialMenor) || !ConfereNumero(EdCooFinal, kMinimo, kCrzFinalMenor) ||
        !ConfereOrdem(EdCooInicial, EdCooFinal, kCooMaior))
        return false;
    inicio = EdCooInicial.Text();
    fim = EdCooFinal.Text();
    return true;
}

void TFormLeituraMemoriaFiscal::BitBtn1Click() {
    std::string inicio, fim;
    if (!LeFaixa(inicio, fim)) return;
    const auto funcao = RbPorData.Checked() ? &Quorvane_FI_LeituraMemoriaFiscalSerialData
                                            : &Quorvane_FI_LeituraMemoriaFiscalSerialReducao;
    TAguarde espera("", this);
    const TOcultaAteOFim oculta(*this);
    // A DLL that answers without writing its result must not bring back an earlier reading.
    const std::string arquivo = TFormPrincipal::LePathRetorno() + "\\" + kRetorno;
    if (!::DeleteFileA(arquivo.c_str()) && ::GetFileAttributesA(arquivo.c_str()) != INVALID_FILE_ATTRIBUTES) {
        MessageDlg(TextoRetornoNaoRemovido(arquivo), mtError, mbOK);
        return;
    }
    const int retorno = espera.Executa([funcao, inicio, fim] { return ChamaDLL(funcao, inicio, fim); });
    if (retorno != kQuorfiOk) return TFormPrincipal::MostraErroRetorno(retorno);
    try {
        TFormTexto::Abre(kTitulo, arquivo);
    } catch (const Exception&) {
        MessageDlg(TextoRetornoNaoLido(arquivo), mtError, mbOK);
    }
}
