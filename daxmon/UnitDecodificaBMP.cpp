#include "UnitDecodificaBMP.h"

#include "Aguarde.h"
#include "ListaBmp.h"
#include "QuorMfdCommon.h"
#include "SaidaTemporaria.h"
#include "TextosRetorno.h"
#include "Substituicao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"

TFormDecodificarBMP* FormDecodificarBMP = nullptr;

namespace {

const char kExtensaoBmp[] = "*.bmp";
const char kFiltroBmp[] = "Bitmaps (*.bmp)|*.bmp";
const char kExtensaoFitaDetalhe[] = "*.mfd";
const char kFiltroFitaDetalhe[] = "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";

const char kJaAdicionado[] = "Arquivo já adicionado";
const char kSelecioneBmp[] = "Selecione pelo menos um arquivo BMP!";

}  // namespace

TFormDecodificarBMP::TFormDecodificarBMP() : TForm(IDD_DECODIFICABMP) { Position = poMainFormCenter; }

void TFormDecodificarBMP::FormCreate() {
    OpenPDialog.DefaultExt = kExtensaoBmp;
    OpenPDialog.Filter = kFiltroBmp;
    SaveDialogArquivos.DefaultExt = kExtensaoFitaDetalhe;
    SaveDialogArquivos.Filter = kFiltroFitaDetalhe;
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
    HabilitaBotoes();
}

const TEventTable& TFormDecodificarBMP::Events() const {
    static const TEventTable eventos = {
        On(IDC_DECODIFICABMP_BTNADICIONAR, evClick, &TFormDecodificarBMP::btnAdicionarClick),
        On(IDC_DECODIFICABMP_LISTBOXIMAGENS, evChange, &TFormDecodificarBMP::ListBoxImagensClick),
        On(IDC_DECODIFICABMP_BTNREMOVER, evClick, &TFormDecodificarBMP::btnRemoverClick),
        On(IDC_DECODIFICABMP_BTNLIMPAR, evClick, &TFormDecodificarBMP::btnLimparClick),
        On(IDC_DECODIFICABMP_SPEEDBUTTON2, evClick, &TFormDecodificarBMP::SpeedButton2Click),
        On(IDC_DECODIFICABMP_BITBTN2, evClick, &TFormDecodificarBMP::BitBtn2Click),
    };
    return eventos;
}

void TFormDecodificarBMP::HabilitaBotoes() {
    btnRemover.SetEnabled(ListBoxImagens.ItemIndex() >= 0);
    btnLimpar.SetEnabled(ListBoxImagens.Count() > 0);
}

std::vector<std::string> TFormDecodificarBMP::Imagens() const {
    std::vector<std::string> imagens;
    for (int i = 0; i < ListBoxImagens.Count(); ++i) imagens.push_back(ListBoxImagens.Item(i));
    return imagens;
}

void TFormDecodificarBMP::btnAdicionarClick() {
    if (!OpenPDialog.Execute()) return;
    if (JaNaLista(Imagens(), OpenPDialog.FileName)) {
        MessageDlg(kJaAdicionado, mtWarning, mbOK);
        return;
    }
    ListBoxImagens.Add(OpenPDialog.FileName);
    HabilitaBotoes();
}

void TFormDecodificarBMP::ListBoxImagensClick() { HabilitaBotoes(); }

void TFormDecodificarBMP::btnRemoverClick() {
    const int escolhido = ListBoxImagens.ItemIndex();
    if (escolhido >= 0) ListBoxImagens.Delete(escolhido);
    HabilitaBotoes();
}

void TFormDecodificarBMP::btnLimparClick() {
    ListBoxImagens.Clear();
    HabilitaBotoes();
}

void TFormDecodificarBMP::SpeedButton2Click() {
    if (SaveDialogArquivos.Execute()) EdArquivoDestino.SetText(SaveDialogArquivos.FileName);
}

void TFormDecodificarBMP::BitBtn2Click() {
    const std::vector<std::string> imagens = Imagens();
    if (imagens.empty()) {
        MessageDlg(kSelecioneBmp, mtWarning, mbOK);
        return;
    }
    // The DLL writes beside the chosen file, and only a whole image replaces
    // it; an empty destination goes as it is, for the DLL to refuse.
    const std::string destino = EdArquivoDestino.Text();
    TSaidaTemporaria saida(destino);
    const std::string nome = destino.empty() ? destino : saida.Nome();
    TAguarde espera(std::string(), this);
    const int abertura = espera.Executa([nome] { return DLLQuorMFD->QuorOpenPdf417ToMfd(nome); });
    if (abertura != kQuorMfdOk) return TFormPrincipal::MostraErroRetorno(abertura);
    // Once open, the decoding is always closed: a bitmap that fails does not
    // stop the others, and the DLL says at the close whether the image is whole.
    std::vector<std::string> falhas;
    int fechamento = kQuorMfdOk;
    try {
        for (const std::string& imagem : imagens)
            if (espera.Executa([imagem] { return DLLQuorMFD->QuorAddBmpFile(imagem); }) != kQuorMfdOk)
                falhas.push_back(imagem);
        fechamento = espera.Executa([] { return DLLQuorMFD->QuorClosePdf417ToMfd(); });
    } catch (const EAguardeAbandonado&) {
        // The worker has left the DLL: the decoding is closed here, and its
        // file is dropped with the temporary name.
        DLLQuorMFD->QuorClosePdf417ToMfd();
        throw;
    }
    // One box tells the outcome: the bitmaps not decoded beside what the
    // close said, or beside the image written when the others made it whole
    // (another bitmap held their blocks). Only a decoding without failures
    // ends silently.
    if (falhas.empty()) {
        if (fechamento != kQuorMfdOk) return TFormPrincipal::MostraErroRetorno(fechamento);
        if (saida.Conclui()) ModalResult = mrOk;
        return;
    }
    if (fechamento != kQuorMfdOk) {
        MessageDlg(TextoDecodificacaoParcial(falhas, TextoErroRetorno(fechamento)), mtError, mbOK);
        return;
    }
    const std::string falhaGravacao = saida.Substitui();
    MessageDlg(TextoDecodificacaoParcial(falhas, falhaGravacao.empty() ? TextoImagemGravada(destino) : falhaGravacao),
               falhaGravacao.empty() ? mtWarning : mtError, mbOK);
}
