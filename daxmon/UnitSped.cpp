#include "UnitSped.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "Aguarde.h"
#include "ArquivosFiscais.h"
#include "Caminhos.h"
#include "Campos.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "SaidaTemporaria.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

TFormSped* FormSped = nullptr;

namespace {

// The work file of a generation from the printer, and its default result, in the program's folder.
const char kArquivoTrabalho[] = "download.mfd";
const char kDestinoPadrao[] = "download.txt";
// The work file's download: by date, for the first user.
const char kDownloadPorData[] = "1";
const char kUsuario[] = "1";
const char kFormatoDownload[] = "ddmmyy";
const char kFormatoData[] = "dd/mm/yyyy";

const char kExtensaoOrigem[] = "*.mfd";
const char kFiltroOrigem[] = "Memória de Fita Detalhe (*.mfd)|*.mfd";
// A name typed without extension is a text file's, not an MFD's.
const char kExtensaoDestino[] = "*.txt";
const char kFiltroDestino[] = "Arquivo Texto (*.txt)|*.txt";
const char kExtensaoTexto[] = "txt";

const char kTextoPis[] = "00,00";
const char kTextoCofins[] = "00,00";
const char kTextoCFOP[] = "5929";
const int kTamanhoAliquota = 5;
const int kTamanhoCFOP = 4;
const int kTamanhoCOBS = 6;
const int kTamanhoNomeEmpresa = 80;
const int kTamanhoCodIBGE = 7;

const char kDataMaior[] = "Data inicial maior que data final";
const char kErroDownload[] = "Erro no download da MFD: ";
const char kPreenchaDestino[] = "Preencha o arquivo de destino!";
const char kSemChave[] =
    "Não foi possível ler a chave de assinatura da impressora. O arquivo SPED não foi gerado.";

// What the generation passes, all texts (an empty one goes as a null pointer).
struct TArgumentosSped {
    std::string origem, destino, inicio, fim, perfil, cfop, observacao, pis, cofins;
    std::string estabelecimento, municipio;  // the complete file's
    std::string chave;                       // family 3's
};

// The ECF records or the complete file, with each family's argument list.
int GeraSped(bool familia3, bool completo, const TArgumentosSped& a) {
    if (familia3 && completo)
        return DLLQuorMFD->QuorGeraSpedFiscalCompleto_MFD3(a.origem, a.destino, a.inicio, a.fim, a.perfil, a.cfop,
                                                           a.observacao, a.pis, a.cofins, a.estabelecimento,
                                                           a.municipio, a.chave);
    if (familia3)
        return DLLQuorMFD->QuorGeraSpedFiscalECF_MFD3(a.origem, a.destino, a.inicio, a.fim, a.perfil, a.cfop,
                                                      a.observacao, a.pis, a.cofins, a.chave);
    if (completo)
        return DLLQuorMFD->QuorGeraSpedFiscalCompleto(a.origem, a.destino, a.inicio, a.fim, a.perfil, a.cfop,
                                                      a.observacao, a.pis, a.cofins, a.estabelecimento, a.municipio);
    return DLLQuorMFD->QuorGeraSpedFiscalECF(a.origem, a.destino, a.inicio, a.fim, a.perfil, a.cfop, a.observacao,
                                             a.pis, a.cofins);
}

}  // namespace

TFormSped::TFormSped() : TForm(IDD_SPED) { Position = poMainFormCenter; }

void TFormSped::FormCreate() {
    IniciaDatas(DtDataInicial, DtDataFinal);
    EdPis.SetMaxLength(kTamanhoAliquota);
    EdPis.SetText(kTextoPis);
    EdCofins.SetMaxLength(kTamanhoAliquota);
    EdCofins.SetText(kTextoCofins);
    EdCFOP.SetMaxLength(kTamanhoCFOP);
    EdCFOP.SetText(kTextoCFOP);
    EdCOBS.SetMaxLength(kTamanhoCOBS);
    edNomeEmpresa.SetMaxLength(kTamanhoNomeEmpresa);
    edCodIBGE.SetMaxLength(kTamanhoCodIBGE);
    RbPerfilT.SetChecked(true);
    // Checking it runs its click: the printer source's fields.
    rbOrigemImpressora.SetChecked(true);
}

const TEventTable& TFormSped::Events() const {
    static const TEventTable eventos = {
        On(IDC_SPED_RBORIGEMIMPRESSORA, evClick, &TFormSped::rbOrigemImpressoraClick),
        On(IDC_SPED_RBORIGEMARQUIVOMFD, evClick, &TFormSped::rbOrigemArquivoMFDClick),
        On(IDC_SPED_SBPROCURARORIGEM, evClick, &TFormSped::SbProcurarOrigemClick),
        On(IDC_SPED_SBPROCURARDESTINO, evClick, &TFormSped::SbProcurarDestinoClick),
        On(IDC_SPED_CHKSPEDCOMPLETO, evClick, &TFormSped::chkSpedCompletoClick),
        On(IDC_SPED_BBGERAR, evClick, &TFormSped::BbGerarClick),
    };
    return eventos;
}

void TFormSped::HabilitaControles() {
    const bool doArquivo = rbOrigemArquivoMFD.Checked();
    edArquivoOrigem.SetEnabled(doArquivo);
    SbProcurarOrigem.SetEnabled(doArquivo);
    const bool completo = chkSpedCompleto.Checked();
    for (const TControl* campo : std::initializer_list<const TControl*>{&Label10, &edNomeEmpresa, &Label11, &edCodIBGE})
        campo->SetVisible(completo);
    edNomeEmpresa.SetEnabled(completo);
    edCodIBGE.SetEnabled(completo);
}

void TFormSped::rbOrigemImpressoraClick() {
    // The printer's download decides both files.
    edArquivoOrigem.SetText("");
    edArquivoDestino.SetText("");
    HabilitaControles();
}

void TFormSped::rbOrigemArquivoMFDClick() { HabilitaControles(); }

void TFormSped::chkSpedCompletoClick() { HabilitaControles(); }

void TFormSped::SbProcurarOrigemClick() {
    OpenDialogArquivos.DefaultExt = kExtensaoOrigem;
    OpenDialogArquivos.Filter = kFiltroOrigem;
    if (!OpenDialogArquivos.Execute()) return;
    edArquivoOrigem.SetText(OpenDialogArquivos.FileName);
    edArquivoDestino.SetText(TrocaExtensao(OpenDialogArquivos.FileName, kExtensaoTexto));
}

void TFormSped::SbProcurarDestinoClick() {
    OpenDialogArquivos.DefaultExt = kExtensaoDestino;
    OpenDialogArquivos.Filter = kFiltroDestino;
    if (OpenDialogArquivos.Execute()) edArquivoDestino.SetText(OpenDialogArquivos.FileName);
}

void TFormSped::BbGerarClick() {
    if (DtDataInicial.DateTime() > DtDataFinal.DateTime()) {
        ErroClx(kDataMaior);
        DtDataInicial.SetFocus();
        return;
    }
    const bool daImpressora = rbOrigemImpressora.Checked();
    // A file to read and nowhere to write: said while the window is still open.
    if (!daImpressora && !edArquivoOrigem.Text().empty() &&
        !ConferePreenchido(edArquivoDestino, kPreenchaDestino))
        return;
    const std::string inicio = FormataDataHora(DataHoraDe(DtDataInicial), kFormatoData);
    const std::string fim = FormataDataHora(DataHoraDe(DtDataFinal), kFormatoData);
    const std::string perfil = RbPerfilA.Checked() ? "A" : RbPerfilB.Checked() ? "B" : "T";
    const bool familia3 = DLLQuorMFD->FFamilia == kFamiliaMFD3;

    // One wait from the download to the file; the window closes at the end, whatever happened.
    std::optional<TAguarde> espera;
    const TFechaAoFim fecha(*this);
    std::string chave;
    if (daImpressora) {
        edArquivoOrigem.SetText("");
        const std::string pasta = PastaComBarraFinal(PastaPrograma());
        const std::string trabalho = pasta + kArquivoTrabalho;
        ::DeleteFileA(trabalho.c_str());
        espera.emplace(pasta, this);
        const std::string de = FormataDataHora(DataHoraDe(DtDataInicial), kFormatoDownload);
        const std::string ate = FormataDataHora(DataHoraDe(DtDataFinal), kFormatoDownload);
        const int baixou = espera->Executa([trabalho, de, ate] {
            return ChamaDLL(Quorvane_FI_DownloadMFD, trabalho, kDownloadPorData, de, ate, kUsuario);
        });
        if (baixou == kQuorfiOk) {
            edArquivoOrigem.SetText(trabalho);
            if (edArquivoDestino.Text().empty()) edArquivoDestino.SetText(pasta + kDestinoPadrao);
        } else {
            ErroClx(kErroDownload + std::to_string(baixou));
        }
        // The printer is asked for its key whatever the download gave; family 3's files go with it.
        ChaveImpressora lida;
        const bool temChave = espera->Executa([&lida] { return LeChaveImpressora(lida) ? 1 : 0; }) != 0;
        if (familia3 && baixou == kQuorfiOk && !temChave) {
            MessageDlg(kSemChave, mtError, mbOK);
            return;
        }
        if (familia3) chave = JuntaChave(lida);
    }
    if (edArquivoOrigem.Text().empty()) return;

    const std::string destino = edArquivoDestino.Text();
    const std::string pastaDestino = PastaComBarraFinal(PastaDe(destino));
    if (espera)
        espera->Progresso(pastaDestino);
    else
        espera.emplace(pastaDestino, this);
    Hide();
    for (const TEdit* campo : {&EdCOBS, &EdCFOP, &EdPis, &EdCofins, &edNomeEmpresa, &edCodIBGE})
        if (campo->Text().empty()) campo->SetText(" ");
    // The DLL writes beside the chosen file; only a whole file replaces it.
    TSaidaTemporaria saida(destino);
    const TArgumentosSped argumentos{edArquivoOrigem.Text(), saida.Nome(),   inicio,           fim,
                                     perfil,                 EdCFOP.Text(),  EdCOBS.Text(),    EdPis.Text(),
                                     EdCofins.Text(),        edNomeEmpresa.Text(), edCodIBGE.Text(), chave};
    const bool completo = chkSpedCompleto.Checked();
    const int retorno =
        espera->Executa([familia3, completo, argumentos] { return GeraSped(familia3, completo, argumentos); });
    if (retorno != kQuorMfdOk) return TFormPrincipal::MostraErroRetorno(retorno);
    if (saida.Conclui()) TFormTexto::Abre(NomeDoArquivo(destino), destino);
}
