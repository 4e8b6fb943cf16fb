#include "UnitRelatorioMF.h"

#include <functional>
#include <string>

#include "Caminhos.h"
#include "Campos.h"
#include "Faixas.h"
#include "GeracaoArquivo.h"
#include "Relatorios.h"
#include "Substituicao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

TFormRelatorioMF* FormRelatorioMF = nullptr;

namespace {

const int kMaximoCrz = 6;
const char kFormatoData[] = "ddmmyy";
// The pickers' first value, until the user changes it.
const TDateTime kDataInicial = {2005, 5, 9, 10, 1, 12};
// The save chooser's entries on families 1 and 2.
const int kEntradaTexto = 1;
const int kEntradaRtf = 2;

}  // namespace

TFormRelatorioMF::TFormRelatorioMF() : TForm(IDD_RELATORIO_MF) { Position = poMainFormCenter; }

const TEventTable& TFormRelatorioMF::Events() const {
    static const TEventTable eventos = {
        On(IDC_RELATORIOMF_RBPORCOO, evClick, &TFormRelatorioMF::RbPorCOOClick),
        On(IDC_RELATORIOMF_RBPORDATA, evClick, &TFormRelatorioMF::RbPorDataClick),
        On(IDC_RELATORIOMF_EDCOOINICIAL, evExit, &TFormRelatorioMF::EdCooInicialExit),
        On(IDC_RELATORIOMF_EDCOOFINAL, evExit, &TFormRelatorioMF::EdCooFinalExit),
        On(IDC_RELATORIOMF_SPEEDBUTTON1, evClick, &TFormRelatorioMF::SpeedButton1Click),
        On(IDC_RELATORIOMF_SPEEDBUTTON2, evClick, &TFormRelatorioMF::SpeedButton2Click),
        On(IDC_RELATORIOMF_BITBTN1, evClick, &TFormRelatorioMF::BitBtn1Click),
    };
    return eventos;
}

void TFormRelatorioMF::FormCreate() {
    for (const TEdit* campo : {&EdCooInicial, &EdCooFinal}) {
        campo->SetMaxLength(kMaximoCrz);
        campo->SetKeyFilter(TeclaDeNumero);
        campo->SetText("1");
    }
    DataInicial.SetDateTime(kDataInicial);
    DataFinal.SetDateTime(kDataInicial);
    RbCompleta.SetChecked(true);
    RbPorCOO.SetChecked(true);
    OpenDialogArquivos.DefaultExt = "*.mf";
    OpenDialogArquivos.Filter = "Memória Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*";
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
}

void TFormRelatorioMF::FormShow() {
    if (DLLQuorMFD->FFamilia == 3) {
        SaveDialogArquivos.DefaultExt = "*.txt";
        SaveDialogArquivos.Filter = "Arquivo de Texto (*.txt)|*.txt";
        // Family 3 writes text alone: its one entry, whatever was chosen on another family.
        SaveDialogArquivos.FilterIndex = kEntradaTexto;
        return;
    }
    SaveDialogArquivos.DefaultExt = "*.rtf";
    SaveDialogArquivos.Filter = "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto Formatado (*.rtf)|*.rtf";
    SaveDialogArquivos.FilterIndex = kEntradaRtf;
}

void TFormRelatorioMF::AtualizaControles() {
    const bool porCrz = RbPorCOO.Checked();
    EdCooInicial.SetEnabled(porCrz);
    EdCooFinal.SetEnabled(porCrz);
    DataInicial.SetEnabled(!porCrz);
    DataFinal.SetEnabled(!porCrz);
}

void TFormRelatorioMF::RbPorCOOClick() { AtualizaControles(); }

void TFormRelatorioMF::RbPorDataClick() { AtualizaControles(); }

void TFormRelatorioMF::EdCooInicialExit() { ConfereNumeroAoSair(EdCooInicial, 1, "CRZ inicial não pode ser menor que 1"); }

void TFormRelatorioMF::EdCooFinalExit() { ConfereNumeroAoSair(EdCooFinal, 1, "CRZ final não pode ser menor que 1"); }

void TFormRelatorioMF::SpeedButton1Click() {
    if (!OpenDialogArquivos.Execute()) return;
    const std::string origem = OpenDialogArquivos.FileName;
    EdArquivoOrigem.SetText(origem);
    // The report goes beside its image, under its name with the kind's extension.
    EdArquivoDestino.SetText(TrocaExtensao(origem, SaveDialogArquivos.FilterIndex == kEntradaTexto ? "txt" : "rtf"));
}

void TFormRelatorioMF::SpeedButton2Click() {
    if (SaveDialogArquivos.Execute()) EdArquivoDestino.SetText(SaveDialogArquivos.FileName);
}

void TFormRelatorioMF::BitBtn1Click() {
    const bool porData = RbPorData.Checked();
    if (porData && !ConfereDatas(DataInicial, DataFinal, "Data inicial maior que data final")) return;
    const std::string origem = EdArquivoOrigem.Text();
    const std::string destino = EdArquivoDestino.Text();
    const bool completa = RbCompleta.Checked();
    const std::string tipo = TipoLeituraMF(porData, completa);
    const std::string inicio = porData ? FormataDataHora(DataHoraDe(DataInicial), kFormatoData)
                                       : CrzComZeros(EdCooInicial.Text());
    const std::string fim =
        porData ? FormataDataHora(DataHoraDe(DataFinal), kFormatoData) : CrzComZeros(EdCooFinal.Text());
    const int leitura = completa ? 1 : 0;
    TGeracaoArquivo geracao;
    if (DLLQuorMFD->FFamilia == 3 && porData) {
        geracao.chamada = [origem, inicio, fim, leitura](const std::string& arquivo) {
            return DLLQuorMFD->QuorGeraTxtMFPorData(origem, arquivo, inicio, fim, leitura);
        };
    } else if (DLLQuorMFD->FFamilia == 3) {
        const int crzInicial = StrToInt(inicio), crzFinal = StrToInt(fim);
        geracao.chamada = [origem, crzInicial, crzFinal, leitura](const std::string& arquivo) {
            return DLLQuorMFD->QuorGeraTxtMFPorCRZ(origem, arquivo, crzInicial, crzFinal, leitura);
        };
    } else if (SaveDialogArquivos.FilterIndex == kEntradaTexto) {
        geracao.chamada = [origem, tipo, inicio, fim](const std::string& arquivo) {
            return DLLQuorMFD->QuorRelatorioMFTxt(origem, arquivo, tipo, inicio, fim);
        };
    } else {
        geracao.chamada = [origem, tipo, inicio, fim](const std::string& arquivo) {
            return DLLQuorMFD->QuorRelatorioMFRtf(origem, arquivo, tipo, inicio, fim);
        };
    }
    geracao.mostraErro = TFormPrincipal::MostraErroRetorno;
    geracao.mostraArquivo = [destino] { TFormTexto::Abre(NomeDoArquivo(destino), destino); };
    GeraArquivo(*this, destino, geracao);
}
