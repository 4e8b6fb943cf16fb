#include "UnitRegistrosE.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "Aguarde.h"
#include "Caminhos.h"
#include "Campos.h"
#include "ConvencaoDLL.h"
#include "Quorfi32.h"
#include "RegrasRegistrosE.h"
#include "SaidaTemporaria.h"
#include "Substituicao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

TFormRegistroE* FormRegistroE = nullptr;

namespace {

const char* const kTipos[] = {"0 - MF", "1 - MFD", "2 - TDM", "3 - RZ", "4 - RFD"};
const int kTiposFamilias12 = 5;
const int kPrimeiroTipoSoFamilias12 = 3;  // "3 - RZ" and "4 - RFD"
const char kRotuloOrigem[] = "Arquivo MFD";
const char kRazaoSocial[] = "Razão Social:";
const char kEndereco[] = "Endereço:";
const char kChaveImpressora[] = "Chave Impressora:";
const char kExpoente[] = "Expoente:";
const int kMaximoRazaoSocial = 35;
const int kMaximoEndereco = 34;
const int kMaximoChave = 256;
const int kMaximoExpoente = 8;
const char kDatasForaDeOrdem[] = "Data inicial maior que data final";
const char kSemTipo[] = "Selecione o tipo de arquivo de origem.";
const char kExtensaoOrigem[] = "*.mfd";
const char kFiltroOrigemInicial[] = "Memoria Fita Detalhe (*.mfd)|*.mfd";
const char kExtensaoDestino[] = "*.txt";
const char kFiltroDestino[] = "Arquivo de Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*";
const char kExtensaoTexto[] = "txt";
const char kTokenTDM[] = "TDM";
const char kFormatoData[] = "dd/mm/yyyy";
// The counters the printer keeps none of for these files.
const char kContadorZerado[] = "000000";
// Kinds of printer from this one on print tickets (bilhetes de passagem).
const int kPrimeiroTipoBilhete = 5;
const char kBilhete[] = "B";
const char kCupom[] = "C";
const int kIdentidadeSemImpressora = 0;

}  // namespace

// What the printer told before a generation with its identity and counters,
// as the DLL left each in its buffer.
struct TFormRegistroE::TLeituraImpressora {
    std::string modelo, crz, cro, coo, gnf, ccf, grg, cfd, gt, caixa, cbp, tipoDocumento;
};

namespace {

using TLeitura = TFormRegistroE::TLeituraImpressora;

// The counters, in the order the printer is asked for them, with their buffers' sizes.
struct TContador {
    decltype(&Quorvane_FI_NumeroReducoes) funcao;
    size_t tamanho;
    std::string TLeitura::*valor;
};

const TContador kContadores[] = {
    {&Quorvane_FI_NumeroReducoes, kQuorfiCrzChars, &TLeitura::crz},
    {&Quorvane_FI_NumeroIntervencoes, kQuorfiCroChars, &TLeitura::cro},
    {&Quorvane_FI_NumeroCupom, kQuorfiCooChars, &TLeitura::coo},
    {&Quorvane_FI_NumeroOperacoesNaoFiscais, kQuorfiGnfChars, &TLeitura::gnf},
    {&Quorvane_FI_ContadorCupomFiscalMFD, kQuorfiCcfChars, &TLeitura::ccf},
    {&Quorvane_FI_ContadorRelatoriosGerenciaisMFD, kQuorfiGrgChars, &TLeitura::grg},
    {&Quorvane_FI_ContadorFitaDetalheMFD, kQuorfiCfdChars, &TLeitura::cfd},
    {&Quorvane_FI_GrandeTotal, kQuorfiGrandTotalChars, &TLeitura::gt},
    {&Quorvane_FI_NumeroCaixa, kQuorfiCashRegisterChars, &TLeitura::caixa},
};
const TContador kBilhetes = {&Quorvane_FI_ContadorBilhetePassagem, kQuorfiCbpChars, &TLeitura::cbp};

// The cash register's number is its last three characters.
const size_t kInicioCaixa = 1, kCaracteresCaixa = 3;

}  // namespace

TFormRegistroE::TFormRegistroE() : TForm(IDD_REGISTROE) {
    Position = poMainFormCenter;
    OpenDialogArquivos.DefaultExt = kExtensaoOrigem;
    OpenDialogArquivos.Filter = kFiltroOrigemInicial;
    SaveDialogArquivos.DefaultExt = kExtensaoDestino;
    SaveDialogArquivos.Filter = kFiltroDestino;
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
}

void TFormRegistroE::FormCreate() {
    for (const char* tipo : kTipos) cbCMD.Add(tipo);
    DataInicial.SetDateTime(Now());
    DataFinal.SetDateTime(Now());
    EdRazaoSocial.SetMaxLength(kMaximoRazaoSocial);
    EdEnderco.SetMaxLength(kMaximoEndereco);
    cbIncluirEAD.SetChecked(true);
    rbVersao1.SetChecked(true);
    for (const TRadioButton* versao : {&rbVersao1, &rbVersao2}) {
        versao->SetHint(kDicaVersaoAtoCotepe);
        versao->SetShowHint(true);
    }
}

const TEventTable& TFormRegistroE::Events() const {
    static const TEventTable eventos = {
        On(IDC_REGE_CMD, evChange, &TFormRegistroE::cbCMDChange),
        On(IDC_REGE_BUSCA_ORIGEM, evClick, &TFormRegistroE::SpeedButton1Click),
        On(IDC_REGE_BUSCA_MF, evClick, &TFormRegistroE::btBuscarMFClick),
        On(IDC_REGE_BUSCA_DESTINO, evClick, &TFormRegistroE::SpeedButton2Click),
        On(IDC_REGE_CAPTURAR_CHAVE, evClick, &TFormRegistroE::btnCapturarChaveClick),
        On(IDC_REGE_GERAR, evClick, &TFormRegistroE::BitBtn2Click),
    };
    return eventos;
}

bool TFormRegistroE::Familia3() const { return DLLQuorMFD->FFamilia == 3; }

void TFormRegistroE::MostraLinhaOrigem(bool mostra) const {
    for (const TControl* controle : {&Label1, static_cast<const TControl*>(&EdArquivoOrigem), &SpeedButton1})
        controle->SetVisible(mostra);
}

void TFormRegistroE::MostraLinhaMF(bool mostra) const {
    for (const TControl* controle : {&lblArquivoMF, static_cast<const TControl*>(&tbArquivoMF), &btBuscarMF})
        controle->SetVisible(mostra);
}

void TFormRegistroE::FormShow() {
    // The family may have changed since the last showing.
    Label1.SetText(kRotuloOrigem);
    const bool familia3 = Familia3();
    EdRazaoSocial.SetMaxLength(familia3 ? kMaximoChave : kMaximoRazaoSocial);
    EdEnderco.SetMaxLength(familia3 ? kMaximoExpoente : kMaximoEndereco);
    Label3.SetText(familia3 ? kChaveImpressora : kRazaoSocial);
    Label4.SetText(familia3 ? kExpoente : kEndereco);
    cbIncluirEAD.SetVisible(!familia3);
    MostraLinhaMF(familia3);
    btnCapturarChave.SetVisible(familia3);
    if (familia3) {
        while (cbCMD.Count() > kPrimeiroTipoSoFamilias12) cbCMD.Delete(cbCMD.Count() - 1);
        OpenDialogArquivos.Filter = kFiltroMFDTDM;
    } else {
        MostraLinhaOrigem(true);
        for (int i = cbCMD.Count(); i < kTiposFamilias12; ++i) cbCMD.Add(kTipos[i]);
        OpenDialogArquivos.Filter = kFiltroMFD;
    }
    changeFilter();
}

void TFormRegistroE::cbCMDChange() {
    EdArquivoOrigem.SetText("");
    EdArquivoDestino.SetText("");
    tbArquivoMF.SetText("");
    changeFilter();
}

void TFormRegistroE::changeFilter() {
    const TCamposOrigem campos = CamposOrigem(Familia3(), cbCMD.ItemIndex());
    if (campos.origem != TCamposOrigem::Mantem) MostraLinhaOrigem(campos.origem == TCamposOrigem::Mostra);
    if (campos.mf != TCamposOrigem::Mantem) MostraLinhaMF(campos.mf == TCamposOrigem::Mostra);
    if (campos.rotulo) Label1.SetText(campos.rotulo);
    if (campos.filtro) OpenDialogArquivos.Filter = campos.filtro;
}

void TFormRegistroE::SpeedButton1Click() {
    changeFilter();
    if (!OpenDialogArquivos.Execute()) return;
    const std::string arquivo = OpenDialogArquivos.FileName;
    EdArquivoOrigem.SetText(arquivo);
    // On family 3 an MFD file needs its fiscal-memory file; a TDM file holds both memories.
    const int indice = cbCMD.ItemIndex();
    if (Familia3() && indice >= 0 && TokenTipoArquivo(cbCMD.Item(indice)) == kTokenTDM) {
        MostraLinhaOrigem(true);
        MostraLinhaMF(!ArquivoTDM(arquivo));
    }
    EdArquivoDestino.SetText(TrocaExtensao(arquivo, kExtensaoTexto));
}

void TFormRegistroE::btBuscarMFClick() {
    OpenDialogArquivos.Filter = kFiltroMF;
    if (OpenDialogArquivos.Execute()) tbArquivoMF.SetText(OpenDialogArquivos.FileName);
}

void TFormRegistroE::SpeedButton2Click() {
    if (SaveDialogArquivos.Execute()) EdArquivoDestino.SetText(SaveDialogArquivos.FileName);
}

void TFormRegistroE::btnCapturarChaveClick() {
    if (Familia3()) CapturaChave(EdRazaoSocial, EdEnderco);
}

bool TFormRegistroE::VerificaRetorno(int retorno) {
    const TVerificacaoRetorno verificacao = VerificacaoRetorno(retorno);
    if (verificacao.para) MessageDlg(verificacao.mensagem, mtError, mbOK);
    return verificacao.para;
}

void TFormRegistroE::BitBtn2Click() {
    // Without a kind there is neither a command nor a type token to give the DLL.
    if (cbCMD.ItemIndex() < 0) return void(RecusaCampo(cbCMD, kSemTipo));
    if (!ConfereDatas(DataInicial, DataFinal, kDatasForaDeOrdem)) return;
    // However the generation ends, this window closes and the wait box goes.
    TAguarde espera("", this);
    TOcultaAteOFim oculta(*this);
    Gera(espera);
}

bool TFormRegistroE::LeImpressora(TAguarde& espera, TLeituraImpressora& leitura) {
    auto le = [&](const TContador& contador) {
        std::string& valor = leitura.*contador.valor;
        return !VerificaRetorno(
            espera.Executa([&] { return ChamaDLL(contador.funcao, Saida(valor, contador.tamanho)); }));
    };
    for (const TContador& contador : kContadores)
        if (!le(contador)) return false;
    leitura.caixa = leitura.caixa.substr(std::min(kInicioCaixa, leitura.caixa.size()), kCaracteresCaixa);
    int tipoImpressora = 0;
    if (VerificaRetorno(espera.Executa([&] { return ChamaDLL(Quorvane_FI_VerificaTipoImpressora, &tipoImpressora); })))
        return false;
    if (tipoImpressora < kPrimeiroTipoBilhete) {
        leitura.tipoDocumento = kCupom;
        leitura.cbp = kContadorZerado;
        return true;
    }
    leitura.tipoDocumento = kBilhete;
    return le(kBilhetes);
}

void TFormRegistroE::Gera(TAguarde& espera) {
    const bool familia3 = Familia3();
    const bool versao1 = rbVersao1.Checked();
    const std::string item = cbCMD.Item(cbCMD.ItemIndex());
    const std::string origem = EdArquivoOrigem.Text(), destino = EdArquivoDestino.Text();
    const std::string inicio = FormataDataHora(DataHoraDe(DataInicial), kFormatoData);
    const std::string fim = FormataDataHora(DataHoraDe(DataFinal), kFormatoData);
    const std::string razaoSocial = EdRazaoSocial.Text(), endereco = EdEnderco.Text();

    std::string marca, modelo, tipo;
    const int identidade = espera.Executa([&] {
        return ChamaDLL(Quorvane_FI_MarcaModeloTipoImpressoraMFD, Saida(marca, kQuorfiMakerChars),
                        Saida(modelo, kQuorfiModelChars), Saida(tipo, kQuorfiKindChars));
    });
    // No printer answering: the file from the image and the typed data alone.
    const bool comImpressora = identidade != kIdentidadeSemImpressora;
    TLeituraImpressora l;
    if (comImpressora) {
        if (VerificaRetorno(identidade) || !LeImpressora(espera, l)) return;
        l.modelo = modelo;
    }

    // The DLL writes beside the destination; only a whole file, signed when
    // asked, takes its place. An empty destination goes as it is, for the DLL to refuse.
    std::optional<TSaidaTemporaria> saida;
    if (!destino.empty()) saida.emplace(destino);
    const std::string arquivo = saida ? saida->Nome() : destino;
    // The generation and the signing write their progress there too; the box
    // plays its animation, and the file goes with it.
    if (saida) espera.RecolheProgresso(PastaComBarraFinal(PastaDe(destino)));
    const std::string zerado = comImpressora ? kContadorZerado : "";
    const std::array<std::string, 21> argumentos12 = {
        origem, arquivo, inicio, fim, razaoSocial, endereco, l.modelo, ComandoTipoArquivo(item), l.crz, l.cro, l.coo,
        l.gnf,  l.ccf,   zerado, l.cbp, l.grg, zerado, l.cfd, l.gt, l.caixa, l.tipoDocumento};
    const std::array<std::string, 7> argumentos3 = {
        origem, tbArquivoMF.Text(), arquivo, inicio, fim, TokenTipoArquivo(item), razaoSocial + "|" + endereco};
    const int retorno = espera.Executa([&] {
        if (familia3)
            return std::apply(
                [&](const auto&... a) {
                    return versao1 ? DLLQuorMFD->QuorGeraRegistrosTipoE_MFD3(a...)
                                   : DLLQuorMFD->QuorGeraRegistrosTipoE_V2_MFD3(a...);
                },
                argumentos3);
        return std::apply(
            [&](const auto&... a) {
                return versao1 ? DLLQuorMFD->QuorGeraRegistrosTipoE(a...) : DLLQuorMFD->QuorGeraRegistrosTipoE_V2(a...);
            },
            argumentos12);
    });
    if (retorno != 0) return TFormPrincipal::MostraErroRetorno(retorno);
    // A file that was to be signed and could not be is not the file asked for.
    if (cbIncluirEAD.Checked() && !familia3) {
        const int assinatura = espera.Executa([&] { return DLLQuorMFD->QuorDLLGeraRegistroEAD(arquivo); });
        if (assinatura != 0) return void(MessageDlg(TextoFalhaAssinaturaEAD(assinatura), mtError, mbOK));
    }
    if (saida && !saida->Conclui()) return;
    TFormTexto::Abre(NomeDoArquivo(destino), destino);
}
