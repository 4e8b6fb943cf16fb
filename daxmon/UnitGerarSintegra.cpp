#include "UnitGerarSintegra.h"

#include <string>
#include <tuple>

#include "Aguarde.h"
#include "ArquivosFiscais.h"
#include "Caminhos.h"
#include "Campos.h"
#include "Faixas.h"
#include "SaidaTemporaria.h"
#include "Substituicao.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

TFormGerarSintegra* FormGerarSintegra = nullptr;

namespace {

const char kChave[] = "\\Software\\Quorvane\\Daxmon\\";

const char kExtensaoOrigem[] = "*.mfd";
const char kFiltroOrigem[] = "Memória de Fita Detalhe (*.mfd)|*.mfd";
const char kFiltroOrigemTdm[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
const char kExtensaoDestino[] = "*.txt";
// "Todos os arquivos" lists every file ("*.*", not a pattern of names in parentheses).
const char kFiltroDestino[] = "Arquivo de Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*";
const char kExtensaoTexto[] = "txt";

const char kPreenchaOrigem[] = "Preencha o arquivo de origem!";
const char kPreenchaDestino[] = "Preencha o arquivo de destino!";
const char kPreenchaNumero[] = "Preencha o campo número!";
const char kNumeroSoDigitos[] = "O campo número deve conter somente dígitos!";

const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// The establishment's fields, in the order their registry values are
// written: the value, the field's length, and whether an empty field goes to
// the DLL as one blank (the number is required instead).
struct TCampoEstabelecimento {
    TEdit TFormGerarSintegra::*campo;
    const char* valor;
    int tamanho;
    bool branco;
};
const TCampoEstabelecimento kCampos[] = {
    {&TFormGerarSintegra::EdRazaoSocial, "RazaoSocial", 35, true},
    {&TFormGerarSintegra::EdNome, "Contato", 28, true},
    {&TFormGerarSintegra::EdMunicipio, "Municipio", 30, true},
    {&TFormGerarSintegra::EdEndereco, "Endereco", 34, true},
    {&TFormGerarSintegra::EdBairro, "Bairro", 15, true},
    {&TFormGerarSintegra::EdNumero, "Numero", 5, false},
    {&TFormGerarSintegra::EdCEP, "CEP", 9, true},
    {&TFormGerarSintegra::EdComplemento, "Complemento", 22, true},
    {&TFormGerarSintegra::EdTelefone, "Telefone", 16, true},
    {&TFormGerarSintegra::Edfax, "Fax", 16, true},
};

}  // namespace

TFormGerarSintegra::TFormGerarSintegra() : TForm(IDD_GERARSINTEGRA) {
    Position = poMainFormCenter;
    OpenDialogArquivos.DefaultExt = kExtensaoOrigem;
    SaveDialogArquivos.DefaultExt = kExtensaoDestino;
    SaveDialogArquivos.Filter = kFiltroDestino;
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
}

void TFormGerarSintegra::FormCreate() {
    for (const TCampoEstabelecimento& c : kCampos) {
        const TEdit& campo = this->*c.campo;
        campo.SetMaxLength(c.tamanho);
        campo.SetText(LeRegistroString(HKEY_LOCAL_MACHINE, kChave, c.valor, std::string()));
    }
    EdNumero.SetKeyFilter(TeclaDeNumero);
    for (const char* mes : kMeses) cbMes.Add(mes);
    const TDateTime agora = Now();
    cbMes.SetItemIndex(agora.Month - 1);
    SpinAno.SetValue(agora.Year);
    for (const TCheckBox* registro : {&Check60M, &Check60A, &Check60D, &Check60I, &Check60R, &Check75})
        registro->SetChecked(true);
}

const TEventTable& TFormGerarSintegra::Events() const {
    static const TEventTable eventos = {
        On(IDC_GERARSINTEGRA_SPEEDBUTTON1, evClick, &TFormGerarSintegra::SpeedButton1Click),
        On(IDC_GERARSINTEGRA_SPEEDBUTTON2, evClick, &TFormGerarSintegra::SpeedButton2Click),
        On(IDC_GERARSINTEGRA_BITBTN2, evClick, &TFormGerarSintegra::BitBtn2Click),
    };
    return eventos;
}

void TFormGerarSintegra::SpeedButton1Click() {
    OpenDialogArquivos.Filter = DLLQuorMFD->FFamilia == kFamiliaTdm ? kFiltroOrigemTdm : kFiltroOrigem;
    if (!OpenDialogArquivos.Execute()) return;
    EdArquivoOrigem.SetText(OpenDialogArquivos.FileName);
    EdArquivoDestino.SetText(TrocaExtensao(OpenDialogArquivos.FileName, kExtensaoTexto));
}

void TFormGerarSintegra::SpeedButton2Click() {
    if (SaveDialogArquivos.Execute()) EdArquivoDestino.SetText(SaveDialogArquivos.FileName);
}

void TFormGerarSintegra::BitBtn2Click() {
    // The data are kept as typed, before any check; a store that refuses
    // them says so once, and the generation goes on.
    for (const TCampoEstabelecimento& c : kCampos)
        GravaRegistroString(HKEY_LOCAL_MACHINE, kChave, c.valor, (this->*c.campo).Text());
    if (!ConferePreenchido(EdArquivoOrigem, kPreenchaOrigem) ||
        !ConferePreenchido(EdArquivoDestino, kPreenchaDestino) || !ConferePreenchido(EdNumero, kPreenchaNumero))
        return;
    // Only pasted text puts anything but digits there: never a number the user did not type.
    int numero = 0;
    if (!NumeroDoEndereco(EdNumero.Text(), numero)) {
        RecusaCampo(EdNumero, kNumeroSoDigitos);
        return;
    }
    const int mascara = MascaraRegistros({Check60M.Checked(), Check60A.Checked(), Check60D.Checked(),
                                          Check60I.Checked(), Check60R.Checked(), Check75.Checked()});
    for (const TCampoEstabelecimento& c : kCampos)
        if (c.branco && (this->*c.campo).Text().empty()) (this->*c.campo).SetText(" ");

    const std::string destino = EdArquivoDestino.Text();
    // The DLL writes beside the chosen file; only a whole file replaces it.
    TSaidaTemporaria saida(destino);
    TAguarde espera(PastaComBarraFinal(PastaDe(destino)), this);
    const TOcultaAteOFim oculta(*this);
    const bool familia3 = DLLQuorMFD->FFamilia == kFamiliaMFD3;
    const auto argumentos = std::make_tuple(
        EdArquivoOrigem.Text(), saida.Nome(), SpinAno.Value(), cbMes.ItemIndex() + 1, EdRazaoSocial.Text(),
        EdEndereco.Text(), numero, EdComplemento.Text(), EdBairro.Text(), EdCEP.Text(), EdMunicipio.Text(),
        EdTelefone.Text(), Edfax.Text(), EdNome.Text(), mascara);
    const int retorno = espera.Executa([familia3, argumentos] {
        return std::apply(
            [familia3](const auto&... a) {
                return familia3 ? DLLQuorMFD->QuorGeraSintegra_MFD3(a...) : DLLQuorMFD->QuorGeraSintegra(a...);
            },
            argumentos);
    });
    if (retorno != kQuorMfdOk) return TFormPrincipal::MostraErroRetorno(retorno);
    if (saida.Conclui()) TFormTexto::Abre(NomeDoArquivo(destino), destino);
}
