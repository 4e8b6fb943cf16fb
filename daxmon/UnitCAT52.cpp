#include "UnitCAT52.h"

#include <array>
#include <tuple>

#include "Aguarde.h"
#include "Caminhos.h"
#include "Campos.h"
#include "ConvencaoDLL.h"
#include "NomeArquivoCAT52.h"
#include "Quorfi32.h"
#include "RegrasRegistrosE.h"
#include "SaidaTemporaria.h"
#include "UnitFunctionsUtils.h"
#include "UnitQuorMFD.h"

TFormCAT52* FormCAT52 = nullptr;

namespace {

const char kTituloCAT52[] = "Geração da CAT-52";
const char kDatasForaDeOrdem[] = "Data inicial maior que data final";
const char kSemDestino[] = "Selecione o path de destino dos arquivos";
const char kTituloPasta[] = "Selecione o path de destino dos arquivos";
const char kErroDownload[] = "Erro no download da MFD: ";
const char kIncompativel[] = "Arquivo não compatível com a impressora selecionada.";
const char kErroGeracao[] = "Erro na geração do arquivo CAT-52: ";
const char kErroAssinatura[] = "Erro na assinatura EAD do arquivo CAT-52: ";
const char kDiaDoErro[] = "\nDia: ";
const char kGerandoDia[] = "Gerando arquivo de ";
const char kArquivoGerado[] = "Arquivo gerado com sucesso.";
const char kArquivosGerados[] = "Arquivos gerados com sucesso.";
const char kExtensaoOrigem[] = "*.mfd";
const char kFiltroFitaMFD[] = "Memória de Fita Detalhe (*.mfd)|*.mfd";
const char kFiltroFitaRFD[] = "Registro de Fita Detalhe (*.rfd)|*.rfd";
const char kArquivoTrabalho[] = "download.mfd";
const char kDownloadPorData[] = "1";
const char kUsuarioDownload[] = " ";
const char kFormatoDia[] = "ddmmyy";
const char kComandoMFD[] = "2";
const char kComandoRFD[] = "4";
const int kVersao1 = 0;

// A field refused with the window's own box; the focus goes back to it.
void Recusa(const TControl& campo, const char* mensagem) {
    Application->MessageBox(mensagem, kTituloCAT52, MB_OK | MB_ICONEXCLAMATION);
    campo.SetFocus();
}

// A failure, in a box captioned with the application's title.
void MostraErro(const std::string& mensagem) { Application->MessageBox(mensagem, Application->Title, MB_OK | MB_ICONERROR); }

}  // namespace

TFormCAT52::TFormCAT52() : TForm(IDD_CAT52) {
    Position = poMainFormCenter;
    OpenDialogArquivos.DefaultExt = kExtensaoOrigem;
}

std::string TFormCAT52::ArquivoTrabalho() { return PastaComBarraFinal(PastaPrograma()) + kArquivoTrabalho; }

void TFormCAT52::FormCreate() {
    dtDataInicial.SetDateTime(Now());
    dtDataFinal.SetDateTime(Now());
    EdPathDestino.SetText(PastaComBarraFinal(PastaPrograma()));
    rgVersion.SetItems({"Versão 1", "Versão 2"});
    rgVersion.SetHint(kDicaVersaoAtoCotepe);
    rgVersion.SetShowHint(true);
    RbImpressoraClick();
}

void TFormCAT52::FormShow() {
    rgVersion.SetItemIndex(kVersao1);
    RbImpressora.SetChecked(true);
}

const TEventTable& TFormCAT52::Events() const {
    static const TEventTable eventos = {
        On(IDC_CAT52_IMPRESSORA, evClick, &TFormCAT52::RbImpressoraClick),
        On(IDC_CAT52_ARQ_MFD, evClick, &TFormCAT52::RbImpressoraClick),
        On(IDC_CAT52_ARQ_RFD, evClick, &TFormCAT52::RbImpressoraClick),
        On(IDC_CAT52_BUSCA_ORIGEM, evClick, &TFormCAT52::SbFindFileClick),
        On(IDC_CAT52_BUSCA_PATH, evClick, &TFormCAT52::SbFindPathClick),
        On(IDC_CAT52_GERAR, evClick, &TFormCAT52::BitBtn2Click),
    };
    return eventos;
}

void TFormCAT52::RbImpressoraClick() {
    // The printer gives its own tape; an RFD file its own days (the pickers
    // still bound the days asked of it). A disabled field shows the button face.
    const bool arquivo = !RbImpressora.Checked();
    EdArquivoOrigem.SetText("");
    EdArquivoOrigem.SetEnabled(arquivo);
    SbFindFile.SetEnabled(arquivo);
    dtDataInicial.SetEnabled(!RbArqRFD.Checked());
    dtDataFinal.SetEnabled(!RbArqRFD.Checked());
}

void TFormCAT52::SbFindFileClick() {
    OpenDialogArquivos.Filter = RbArqRFD.Checked() ? kFiltroFitaRFD : kFiltroFitaMFD;
    if (!OpenDialogArquivos.Execute()) return;
    EdArquivoOrigem.SetText(OpenDialogArquivos.FileName);
    EdPathDestino.SetText(PastaComBarraFinal(PastaDe(OpenDialogArquivos.FileName)));
}

void TFormCAT52::SbFindPathClick() {
    std::string pasta;
    if (SelectDirectory(kTituloPasta, pasta)) EdPathDestino.SetText(pasta);
}

std::string TFormCAT52::getCotepeFilename(const std::string& modelo, const std::string& serie,
                                          const DataHora& dia) const {
    const std::string nome = NomeArquivoCAT52(modelo, serie, dia);
    return nome == kNomeCAT52Incompativel ? nome : EdPathDestino.Text() + nome;
}

void TFormCAT52::BitBtn2Click() {
    const DataHora inicio = DataHoraDe(dtDataInicial), fim = DataHoraDe(dtDataFinal);
    if (inicio > fim) return Recusa(dtDataInicial, kDatasForaDeOrdem);
    if (EdPathDestino.Text().empty()) return Recusa(EdPathDestino, kSemDestino);
    EdPathDestino.SetText(PastaComBarraFinal(EdPathDestino.Text()));
    const bool impressora = RbImpressora.Checked();
    Hide();
    // However this ends: no work file stays, and this window comes back for
    // another attempt unless it closed.
    struct TRestaura {
        TFormCAT52& janela;
        bool impressora;
        ~TRestaura() {
            if (impressora) ::DeleteFileA(ArquivoTrabalho().c_str());
            if (janela.ModalResult == mrNone) janela.Show();
        }
    } restaura{*this, impressora};

    if (impressora) {
        ::DeleteFileA(ArquivoTrabalho().c_str());
        const std::string trabalho = ArquivoTrabalho();
        const std::string primeiro = FormataDataHora(inicio, kFormatoDia), ultimo = FormataDataHora(fim, kFormatoDia);
        const int download = TAguarde(PastaComBarraFinal(PastaPrograma()), this).Executa([&] {
            return ChamaDLL(Quorvane_FI_DownloadMFD, trabalho, kDownloadPorData, primeiro, ultimo, kUsuarioDownload);
        });
        if (download != kQuorfiOk) {
            Close();
            return MostraErro(kErroDownload + std::to_string(download));
        }
        EdArquivoOrigem.SetText(trabalho);
    }

    TResultadoDias resultado;
    {
        // The days' files wait there under their own names (the wait takes the
        // DLL's progress file with it before the folder goes).
        const TPastaTemporaria pasta(EdPathDestino.Text());
        TAguarde espera(TAguarde::ComRotulo, kGerandoDia + DataCurta(inicio), this);
        espera.RecolheProgresso(pasta.Pasta());
        resultado = GeraDias(espera, inicio, fim);
    }
    if (!resultado.concluido) {
        if (!resultado.erro.empty()) MostraErro(resultado.erro);
        return;
    }
    Close();
    Application->MessageBox(resultado.arquivos == 1 ? kArquivoGerado : kArquivosGerados, kTituloCAT52,
                            MB_OK | MB_ICONINFORMATION);
}

TFormCAT52::TResultadoDias TFormCAT52::GeraDias(TAguarde& espera, const DataHora& inicio, const DataHora& fim) {
    TResultadoDias resultado;
    const std::string origem = EdArquivoOrigem.Text();
    const std::string comando = RbArqRFD.Checked() ? kComandoRFD : kComandoMFD;
    const bool versao1 = rgVersion.ItemIndex() == kVersao1;
    std::string modelo, serie;
    const int identidade = espera.Executa([&] {
        return ChamaDLL(Quorvane_FI_ModeloNumeroSerieArquivoDownload, origem, Saida(modelo, kQuorfiFileModelChars),
                        Saida(serie, kQuorfiFileSerialChars));
    });
    // Without them no name can be made: the first day says so.
    if (identidade != kQuorfiOk) modelo = serie = std::string();

    for (DataHora dia = SoData(inicio); dia <= SoData(fim); dia = SomaDias(dia, 1)) {
        const std::string data = DataCurta(dia);
        espera.Rotulo(kGerandoDia + data);
        const std::string nome = getCotepeFilename(modelo, serie, dia);
        if (nome == kNomeCAT52Incompativel) return resultado.Para(kIncompativel);
        // The DLL makes and signs the day's file under its own name (which tells
        // the printer and the day), in the private folder; only then does it
        // take that name in the destination. The days before it stay.
        TSaidaTemporaria saida(nome, TSaidaTemporaria::TNome::NaPastaTemporaria);
        const std::string arquivo = saida.Nome(), ddmmyy = FormataDataHora(dia, kFormatoDia);
        std::array<std::string, 21> argumentos = {origem, arquivo, ddmmyy, ddmmyy, "", "", "", comando};
        const int retorno = espera.Executa([&] {
            return std::apply(
                [&](const auto&... a) {
                    return versao1 ? DLLQuorMFD->QuorGeraRegistrosTipoE_CAT52(a...)
                                   : DLLQuorMFD->QuorGeraRegistrosTipoE_CAT52_V2(a...);
                },
                argumentos);
        });
        if (retorno != 0) return resultado.Para(kErroGeracao + std::to_string(retorno) + kDiaDoErro + data);
        const int assinatura = espera.Executa([&] { return DLLQuorMFD->QuorDLLGeraRegistroEAD(arquivo); });
        if (assinatura != 0) return resultado.Para(kErroAssinatura + std::to_string(assinatura) + kDiaDoErro + data);
        if (!saida.Conclui()) return resultado.Para("");
        ++resultado.arquivos;
    }
    resultado.concluido = true;
    return resultado;
}
