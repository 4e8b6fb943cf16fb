/*
 * Turns a detail-tape image into a report through the QuorMFD DLL, with the choices shaped by the
 * family that DLLQuorMFD->FFamilia reports on every check. Four kind radios map to TTipoRelatorio
 * through kTipos, and EscolheTipo keeps the save chooser's entry equal to the checked kind,
 * because Operacao picks the DLL call for families 1 and 2 by that entry. AtualizaControles
 * derives what is visible and enabled from the family, the radios, cooNaFrente_ and
 * mostraArquivoMF_, and each handler that changes one of these calls it afterwards. BitBtn1Click
 * checks the range, gets from Operacao a closure over the fields' current values, and hands it to
 * GeraArquivo with an error shower and a result shower.
 */
#include "UnitGeraRelatorio.h"

#include <initializer_list>

#include "Caminhos.h"
#include "Campos.h"
#include "Faixas.h"
#include "GeracaoArquivo.h"
#include "Relatorios.h"
#include "Substituicao.h"
#include "UnitPrincipal.h"
#include "UnitQuorMFD.h"
#include "UnitTexto.h"

TFormRelatorio* FormRelatorio = nullptr;

namespace {

// Maximum lengths of the COO and user fields, which accept only digit keys.
const int kMaximoCoo = 6;
const int kMaximoUsuario = 2;
// Caps of the two halves of family 3's key, which JuntaChave joins into TArgumentos::chave.
const int kMaximoChave = 256;
const int kMaximoExpoente = 34;
// The date format passed to every by-date DLL call.
const char kFormatoData[] = "dd/mm/yyyy";
// The open chooser's entry of the TDM images on family 3.
const int kEntradaTDM = 2;

// Filter entries are numbered from 1. On family 3, entry 2 is the TDM entry that kEntradaTDM
// names.
const char kFiltroOrigem12[] =
    "Memoria Fita Detalhe (*.mfd)|*.mfd|Registro Fita Detalhe (*.rfd)|*.rfd|Todos os arquivos (*.*)|*.*";
const char kFiltroOrigem3[] = "Memória de Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
// The entries follow TTipoRelatorio and kTipos, because SpeedButton2Click and Operacao index both
// by FilterIndex-1.
const char kFiltroDestino12[] =
    "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto Formatado (*.rtf)|*.rtf|Arquivo de Dados (*.mdb)|*.mdb|"
    "Arquivo XML (*.xml)|*.xml";
const char kFiltroDestino3[] = "Arquivo de Texto (*.txt)|*.txt";
const char kFiltroMF[] = "Memória Fiscal (*.mf)|*.mf";
const char kTituloRtf[] = "Arquivo de Texto Formatado (*.rtf)";
const char kTituloSqlite[] = "Banco de Dados (SqLite)";
const char kSqliteGerado[] = "Arquivo Gerado com Sucesso!";
const char kBancoNaoAberto[] = "Não Foi possível abrir o banco de dados!";

// The kinds' radios in the order of TTipoRelatorio.
TRadioButton TFormRelatorio::*const kTipos[] = {&TFormRelatorio::RbArquivoTexto, &TFormRelatorio::RbArquivoRTF,
                                               &TFormRelatorio::RbArquivoMDB, &TFormRelatorio::RbArquivoXML};
// Four kinds; FilterIndex values outside 1..4 match none.
const int kQuantidadeTipos = static_cast<int>(sizeof(kTipos) / sizeof(kTipos[0]));

// What a generation passes, read from the fields when it starts; the COO
// range and the user only for "Por COO" (-1 otherwise, never passed then).
struct TArgumentos {
    // mf reaches only the SQLite calls, and chave only the family-3 text calls.
    std::string origem, mf, chave, dataInicial, dataFinal;
    // -1 marks a value that was not read; usuario stays -1 on family 3 even for "Por COO".
    int usuario = -1, cooInicial = -1, cooFinal = -1;
};

enum TPeriodo { kTotal, kPorData, kPorCOO };

using TOperacao = int (*)(const TArgumentos&, TPeriodo, const std::string& destino);

// The three operations of a report kind of families 1 and 2, one per range.
#define DAXMON_RELATORIO_FAMILIAS_1_2(Tipo)                                                                    \
    [](const TArgumentos& a, TPeriodo periodo, const std::string& destino) {                                 \
        switch (periodo) {                                                                                   \
            case kTotal:                                                                                     \
                return DLLQuorMFD->QuorGera##Tipo##Total(a.origem, destino);                                 \
            case kPorData:                                                                                   \
                return DLLQuorMFD->QuorGera##Tipo##PorData(a.origem, destino, a.dataInicial, a.dataFinal);   \
            case kPorCOO:                                                                                    \
                break;                                                                                       \
        }                                                                                                    \
        return DLLQuorMFD->QuorGera##Tipo##PorCOO(a.origem, destino, a.usuario, a.cooInicial, a.cooFinal); \
    }

// By the save chooser's entry (TTipoRelatorio), from the first.
const TOperacao kOperacoesFamilias12[] = {DAXMON_RELATORIO_FAMILIAS_1_2(Txt), DAXMON_RELATORIO_FAMILIAS_1_2(Rtf),
                                          DAXMON_RELATORIO_FAMILIAS_1_2(Mdb), DAXMON_RELATORIO_FAMILIAS_1_2(Xml)};
#undef DAXMON_RELATORIO_FAMILIAS_1_2

// Family 3: the text report with the printer's key ...
int TextoFamilia3(const TArgumentos& a, TPeriodo periodo, const std::string& destino) {
    // kPorCOO breaks out to the call after the switch, so it and any value outside the three cases
    // both make the by-COO call.
    switch (periodo) {
        case kTotal:
            return DLLQuorMFD->QuorGeraTxtTotal_MFD3(a.origem, destino, a.chave);
        case kPorData:
            return DLLQuorMFD->QuorGeraTxtPorData_MFD3(a.origem, destino, a.dataInicial, a.dataFinal, a.chave);
        case kPorCOO:
            break;
    }
    return DLLQuorMFD->QuorGeraTxtPorCOO_MFD3(a.origem, destino, a.cooInicial, a.cooFinal, a.chave);
}

// ... and the SQLite database with the fiscal-memory file.
int SqliteFamilia3(const TArgumentos& a, TPeriodo periodo, const std::string& destino) {
    switch (periodo) {
        case kTotal:
            return DLLQuorMFD->QuorGeraSqliteDBTotal(a.origem, a.mf, destino);
        case kPorData:
            return DLLQuorMFD->QuorGeraSqliteDBPorData(a.origem, a.mf, destino, a.dataInicial, a.dataFinal);
        case kPorCOO:
            break;
    }
    return DLLQuorMFD->QuorGeraSqliteDBPorCOO(a.origem, a.mf, destino, a.cooInicial, a.cooFinal);
}

// Read anew on every call, so a family change between showings is picked up.
bool Familia3() { return DLLQuorMFD->FFamilia == 3; }

void Mostra(std::initializer_list<const TControl*> controles, bool visivel) {
    for (const TControl* controle : controles) controle->SetVisible(visivel);
}

void Habilita(std::initializer_list<const TControl*> controles, bool habilitado) {
    for (const TControl* controle : controles) controle->SetEnabled(habilitado);
}

}  // namespace

// The window opens centred on the main window.
TFormRelatorio::TFormRelatorio() : TForm(IDD_RELATORIO) { Position = poMainFormCenter; }

const TEventTable& TFormRelatorio::Events() const {
    // A static table, built on the first call and shared by every instance.
    static const TEventTable eventos = {
        On(IDC_RELATORIO_RBARQUIVOTEXTO, evClick, &TFormRelatorio::RbArquivoTextoClick),
        On(IDC_RELATORIO_RBARQUIVORTF, evClick, &TFormRelatorio::RbArquivoRTFClick),
        On(IDC_RELATORIO_RBARQUIVOMDB, evClick, &TFormRelatorio::RbArquivoMDBClick),
        On(IDC_RELATORIO_RBARQUIVOXML, evClick, &TFormRelatorio::RbArquivoXMLClick),
        On(IDC_RELATORIO_RBTOTAL, evClick, &TFormRelatorio::RbTotalClick),
        On(IDC_RELATORIO_RBPORDATA, evClick, &TFormRelatorio::RbPorDataClick),
        On(IDC_RELATORIO_RBPORCOO, evClick, &TFormRelatorio::RbPorCOOClick),
        On(IDC_RELATORIO_EDUSUARIO, evExit, &TFormRelatorio::EdUsuarioExit),
        On(IDC_RELATORIO_EDCOOINICIAL, evExit, &TFormRelatorio::EdCooInicialExit),
        On(IDC_RELATORIO_EDCOOFINAL, evExit, &TFormRelatorio::EdCooFinalExit),
        On(IDC_RELATORIO_SPEEDBUTTON1, evClick, &TFormRelatorio::SpeedButton1Click),
        On(IDC_RELATORIO_SPEEDBUTTON2, evClick, &TFormRelatorio::SpeedButton2Click),
        On(IDC_RELATORIO_BTBUSCARMF, evClick, &TFormRelatorio::btBuscarMFClick),
        On(IDC_RELATORIO_BTNCAPTURARCHAVE, evClick, &TFormRelatorio::btnCapturarChaveClick),
        On(IDC_RELATORIO_BITBTN1, evClick, &TFormRelatorio::BitBtn1Click),
    };
    return eventos;
}

void TFormRelatorio::FormCreate() {
    EdCooInicial.SetMaxLength(kMaximoCoo);
    EdCooFinal.SetMaxLength(kMaximoCoo);
    EdUsuario.SetMaxLength(kMaximoUsuario);
    EdRazaoSocial.SetMaxLength(kMaximoChave);
    EdEnderco.SetMaxLength(kMaximoExpoente);
    // Only TeclaDeNumero's keys reach the three numeric fields.
    for (const TEdit* campo : {&EdCooInicial, &EdCooFinal, &EdUsuario}) campo->SetKeyFilter(TeclaDeNumero);
    EdCooInicial.SetText("0");
    EdCooFinal.SetText("0");
    EdUsuario.SetText("1");
    SaveDialogArquivos.DefaultExt = "*.txt";
    // ConfirmaSubstituicao runs before the save chooser closes on a file name.
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
    RbArquivoTexto.SetChecked(true);
    RbTotal.SetChecked(true);
    DataInicial.SetDateTime(Now());
    DataFinal.SetDateTime(Now());
}

void TFormRelatorio::FormShow() {
    const bool familia3 = Familia3();
    // The filters are set at every showing because the family can differ between showings.
    OpenDialogArquivos.Filter = familia3 ? kFiltroOrigem3 : kFiltroOrigem12;
    SaveDialogArquivos.Filter = familia3 ? kFiltroDestino3 : kFiltroDestino12;
    // On family 3 the RTF radio stands for the SQLite database, so a checked RbArquivoRTF there
    // means SQLite.
    RbArquivoRTF.SetText(familia3 ? kTituloSqlite : kTituloRtf);
    // A kind family 3 does not offer is never left checked, hidden, for its generation to take.
    if (familia3 && (RbArquivoMDB.Checked() || RbArquivoXML.Checked())) RbArquivoTexto.SetChecked(true);
    // The MF-file field shows only for the SQLite kind on family 3.
    MostraArquivoMF(familia3 && RbArquivoRTF.Checked());
    AtualizaControles();
}

void TFormRelatorio::AtualizaControles() {
    const bool familia3 = Familia3();
    Mostra({&RbArquivoMDB, &RbArquivoXML, &lbUsuario, &EdUsuario}, !familia3);
    Mostra({&GroupBox4, &Label3, &EdRazaoSocial, &Label4, &EdEnderco, &btnCapturarChave}, familia3);
    Mostra({&lblArquivoMF, &tbArquivoMF, &btBuscarMF}, familia3 && mostraArquivoMF_);
    // cooNaFrente_ picks which pair takes the shared place; "Total" keeps the pair last chosen.
    Mostra({&DataInicial, &DataFinal}, !cooNaFrente_);
    Mostra({&EdCooInicial, &EdCooFinal}, cooNaFrente_);
    LbInicial.SetText(cooNaFrente_ ? "COO Inicial:" : "Data Inicial:");
    LbFinal.SetText(cooNaFrente_ ? "COO Final:" : "Data Final:");
    // A range's fields are enabled only while that range is checked.
    Habilita({&DataInicial, &DataFinal}, RbPorData.Checked());
    Habilita({&EdCooInicial, &EdCooFinal, &lbUsuario, &EdUsuario}, RbPorCOO.Checked());
}

void TFormRelatorio::MostraArquivoMF(bool mostra) {
    mostraArquivoMF_ = mostra;
    // Emptied because Operacao always reads tbArquivoMF, so a hidden field passes no stale path.
    if (!mostra) tbArquivoMF.SetText("");
}

void TFormRelatorio::Mudar_Extensao(const std::string& extensao) {
    const std::string destino = EdArquivoDestino.Text();
    // With no destination yet there is nothing to change.
    if (!destino.empty()) EdArquivoDestino.SetText(TrocaExtensao(destino, extensao));
}

void TFormRelatorio::EscolheTipo(int tipo) {
    // Keeps the chooser's entry in step with the checked kind, which Operacao relies on for
    // families 1 and 2.
    SaveDialogArquivos.FilterIndex = tipo;
    if (Familia3()) MostraArquivoMF(tipo == kRelatorioRtf);
    Mudar_Extensao(ExtensaoRelatorio(Familia3(), tipo));
    AtualizaControles();
}

int TFormRelatorio::TipoMarcado() const {
    // Scans from kind 1 and returns the first checked radio; with none checked it returns the text
    // kind.
    for (int tipo = 1; tipo <= kQuantidadeTipos; ++tipo)
        if ((this->*kTipos[tipo - 1]).Checked()) return tipo;
    return kRelatorioTexto;
}

void TFormRelatorio::RbArquivoTextoClick() { EscolheTipo(kRelatorioTexto); }
void TFormRelatorio::RbArquivoRTFClick() { EscolheTipo(kRelatorioRtf); }
void TFormRelatorio::RbArquivoMDBClick() { EscolheTipo(kRelatorioMdb); }
void TFormRelatorio::RbArquivoXMLClick() { EscolheTipo(kRelatorioXml); }

void TFormRelatorio::RbTotalClick() { AtualizaControles(); }

void TFormRelatorio::RbPorDataClick() {
    cooNaFrente_ = false;
    AtualizaControles();
}

void TFormRelatorio::RbPorCOOClick() {
    cooNaFrente_ = true;
    AtualizaControles();
}

void TFormRelatorio::EdUsuarioExit() { ConfereNumeroAoSair(EdUsuario, 1, "Usuário não pode ser menor que 1"); }

void TFormRelatorio::EdCooInicialExit() { ConfereNumeroAoSair(EdCooInicial, 1, "COO inicial não pode ser menor que 1"); }

void TFormRelatorio::EdCooFinalExit() { ConfereNumeroAoSair(EdCooFinal, 1, "COO final não pode ser menor que 1"); }

void TFormRelatorio::SpeedButton1Click() {
    if (!OpenDialogArquivos.Execute()) return;
    const std::string origem = OpenDialogArquivos.FileName;
    EdArquivoOrigem.SetText(origem);
    // The report goes beside its source, under its name with the kind's extension.
    EdArquivoDestino.SetText(TrocaExtensao(origem, ExtensaoRelatorio(Familia3(), TipoMarcado())));
    // Families 1 and 2 have no MF field to adjust.
    if (!Familia3()) return;
    // A TDM image holds the fiscal memory: no MF file is asked for.
    if (OpenDialogArquivos.FilterIndex == kEntradaTDM)
        MostraArquivoMF(false);
    else if (RbArquivoRTF.Checked())
        MostraArquivoMF(true);
    AtualizaControles();
}

void TFormRelatorio::SpeedButton2Click() {
    if (!SaveDialogArquivos.Execute()) return;
    EdArquivoDestino.SetText(SaveDialogArquivos.FileName);
    // The chosen entry is the kind; checking it sets the name's extension.
    const int tipo = SaveDialogArquivos.FilterIndex;
    // An entry outside 1..4 leaves the radios as they were.
    if (tipo >= 1 && tipo <= kQuantidadeTipos) (this->*kTipos[tipo - 1]).SetChecked(true);
}

void TFormRelatorio::btBuscarMFClick() {
    // The filter is set before every opening.
    OpenDialogArquivoMF.Filter = kFiltroMF;
    if (OpenDialogArquivoMF.Execute()) tbArquivoMF.SetText(OpenDialogArquivoMF.FileName);
}

void TFormRelatorio::btnCapturarChaveClick() {
    // The button shows only on family 3; the check repeats that.
    if (Familia3()) CapturaChave(EdRazaoSocial, EdEnderco);
}

std::function<int(const std::string&)> TFormRelatorio::Operacao() const {
    const bool familia3 = Familia3();
    TArgumentos argumentos;
    // Everything is read now and copied into the closure, so edits made while a generation runs do
    // not change it.
    argumentos.origem = EdArquivoOrigem.Text();
    argumentos.mf = tbArquivoMF.Text();
    argumentos.chave = JuntaChave({EdRazaoSocial.Text(), EdEnderco.Text()});
    argumentos.dataInicial = FormataDataHora(DataHoraDe(DataInicial), kFormatoData);
    argumentos.dataFinal = FormataDataHora(DataHoraDe(DataFinal), kFormatoData);
    // By date wins over by COO; with neither checked the whole tape is used.
    const TPeriodo periodo = RbPorData.Checked() ? kPorData : RbPorCOO.Checked() ? kPorCOO : kTotal;
    if (periodo == kPorCOO) {
        argumentos.cooInicial = StrToInt(EdCooInicial.Text());
        argumentos.cooFinal = StrToInt(EdCooFinal.Text());
        // Family 3 has no user, nor shows its field.
        if (!familia3) argumentos.usuario = StrToInt(EdUsuario.Text());
    }
    TOperacao operacao = nullptr;
    const int entrada = SaveDialogArquivos.FilterIndex;
    // Family 3 goes by the radio: text, or SQLite for anything else. Families 1 and 2 go by the
    // save chooser's entry.
    if (familia3)
        operacao = RbArquivoTexto.Checked() ? TextoFamilia3 : SqliteFamilia3;
    else if (entrada >= 1 && entrada <= kQuantidadeTipos)
        operacao = kOperacoesFamilias12[entrada - 1];
    // With no match the closure returns kFaltaDLL, so the caller still gets a callable that
    // reports an error code.
    if (!operacao) return [](const std::string&) { return TDLLQuorMFD::kFaltaDLL; };
    return [operacao, argumentos, periodo](const std::string& destino) {
        return operacao(argumentos, periodo, destino);
    };
}

void TFormRelatorio::BitBtn1Click() {
    // A failed check returns before anything is generated.
    if (RbPorData.Checked() && !ConfereDatas(DataInicial, DataFinal, "Data inicial maior que data final")) return;
    if (RbPorCOO.Checked() && !ConfereOrdem(EdCooInicial, EdCooFinal, "COO inicial maior que COO final")) return;
    const bool familia3 = Familia3();
    // Copied now, so the result shower opens the file that was generated even if the field changes
    // later.
    const std::string destino = EdArquivoDestino.Text();
    TGeracaoArquivo geracao;
    geracao.chamada = Operacao();
    // Family 3's return codes are decoded by the DLL wrapper; those of families 1 and 2 by the
    // main window.
    geracao.mostraErro = [familia3](int retorno) {
        if (familia3)
            TDLLQuorMFD::MostraErroRetorno(retorno);
        else
            TFormPrincipal::MostraErroRetorno(retorno);
    };
    // Captures this: the kind radios are read when the result is shown, not when the generation
    // starts.
    geracao.mostraArquivo = [this, familia3, destino] {
        // Access database first, then family 3's SQLite confirmation, otherwise the report in a
        // text window titled with the file's name.
        if (RbArquivoMDB.Checked()) return AbreBancoDeDados(destino);
        if (familia3 && RbArquivoRTF.Checked()) return ShowMessage(kSqliteGerado);
        TFormTexto::Abre(NomeDoArquivo(destino), destino);
    };
    // GeraArquivo runs the generation for this form with the three callables above.
    GeraArquivo(*this, destino, geracao);
}

// No database browser in this build: the database stays in its file and the user is told.
void TFormRelatorio::AbreBancoDeDados(const std::string& destino) {
    (void)destino;
    // Reached only from the result shower, when RbArquivoMDB is checked.
    MessageDlg(kBancoNaoAberto, mtError, mbOK);
}
