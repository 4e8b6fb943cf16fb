#include "UnitPrincipal.h"

#include <winui/ShellSeam.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Caminhos.h"
#include "OrdemPortas.h"
#include "Quorfi32.h"
#include "SaidaTemporaria.h"
#include "SegundoPlano.h"
#include "TextosRetorno.h"
#include "UnitAbout.h"
#include "UnitAnimacao.h"
#include "UnitCAT52.h"
#include "UnitDecodificaBMP.h"
#include "UnitFunctionsUtils.h"
#include "UnitGeraRelatorio.h"
#include "UnitGeraXmlCfe.h"
#include "UnitGerarSintegra.h"
#include "UnitLeituraMemoriaFiscal.h"
#include "UnitLeituraScanner.h"
#include "UnitQuorMFD.h"
#include "UnitRegistrosE.h"
#include "UnitRelatorioMF.h"
#include "UnitSped.h"
#include "UnitTexto.h"
#include "UnitValidaAssinatura.h"
#include "UnitValidaEAD.h"

TFormPrincipal* FormPrincipal = nullptr;
bool LogAtivo = false;
std::string PortaSelecionada;

namespace {

const char kChave[] = "\\Software\\Quorvane\\Daxmon\\";
const char kSecao[] = "Sistema";
const char kChavePortas[] = "hardware\\devicemap\\serialcomm";
const char kUSB[] = "USB";
const int kPrimeiraPortaSerie = 2;  // after "&USB" and the separator
const char kAjuda[] = "DAXMON.chm";
const char kRetorno[] = "retorno.txt";
const char kTituloLeituraX[] = "Leitura X - retorno.txt";
const char kNaoEncontrado[] = "Texto não encontrado.";
const char kExtensaoTexto[] = "*.txt";
const char kFiltroTexto[] = "Arquivo de Texto (*.txt)|*.txt|Arquivo de Texto Formatado (*.rtf)|*.rtf";

// The port names the system lists, as it lists them; none without the key.
std::vector<std::string> LePortasSerie() {
    std::vector<std::string> portas;
    HKEY chave = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, KEY_QUERY_VALUE, &chave) != ERROR_SUCCESS) return portas;
    DWORD maiorNome = 0, maiorDado = 0;
    ::RegQueryInfoKeyA(chave, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maiorNome, &maiorDado,
                       nullptr, nullptr);
    std::vector<char> nome(maiorNome + 1), dado(maiorDado + 1);
    for (DWORD indice = 0;; ++indice) {
        DWORD tamanhoNome = static_cast<DWORD>(nome.size()), tamanhoDado = maiorDado, tipo = REG_NONE;
        const LONG status = ::RegEnumValueA(chave, indice, nome.data(), &tamanhoNome, nullptr, &tipo,
                                            reinterpret_cast<BYTE*>(dado.data()), &tamanhoDado);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || tipo != REG_SZ) continue;
        const std::string porta(dado.data(), ::strnlen(dado.data(), tamanhoDado));
        if (!porta.empty()) portas.push_back(porta);
    }
    ::RegCloseKey(chave);
    return portas;
}

// Writes a value of section "Sistema" of the INI in use and has the printer DLL
// read the file again; false (reported once) when it could not be written.
bool GravaIniSistema(const std::string& chave, const std::string& valor) {
    if (!GravaIni(CaminhoArquivoIni(), kSecao, chave, valor)) return false;
    Quorvane_FI_ReloadINIFile();
    return true;
}

// The window a global refers to once start-up has made it.
template <class F, F*& global>
TForm* Janela() {
    return global;
}

}  // namespace

// The downloads of a printer image into a file the user chooses.
struct TFormPrincipal::TDownloadImagem {
    TAction& (*acao)(TFormPrincipal&);
    const char* extensao;
    const char* filtro;
    decltype(&Quorvane_FI_DownloadMF) funcao;
    const char* sucesso;
};

namespace {

const TFormPrincipal::TDownloadImagem kDownloadsImagem[] = {
    {[](TFormPrincipal& f) -> TAction& { return f.AcDownloadMF; }, "*.mf", "Memoria Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*",
     &Quorvane_FI_DownloadMF, "Download da Memória Fiscal Concluido com Sucesso!"},
    {[](TFormPrincipal& f) -> TAction& { return f.Action3; }, "*.bin", "Software Básico (*.bin)|*.bin|Todos os arquivos (*.*)|*.*",
     &Quorvane_FI_DownloadSB, "Download do Software Básico Concluido com Sucesso!"},
};

}  // namespace

void DefineAvisoIniQuorfi32() {
    DefineAvisoIniLocal([] {
        Quorvane_FI_SelecionaIniLocal();
        Quorvane_FI_ReloadINIFile();
    });
}

TFormPrincipal::TFormPrincipal() : TForm(0, fsMDIForm) {
    SetCaption("Quorvane - Daxmon2");
    WindowState = wsMaximized;

    for (int i = 0; i < kModelosImpressora; ++i) {
        AcModelos[i] = &ActionManager1.Add(kModelos[i].acao, kModelos[i].titulo,
                                           [this](TAction& sender) { AcQR510Execute(sender); });
        AcModelos[i]->Tag = kModelos[i].tag;
    }
    AcModelos[0]->SetChecked(true);
    AcUSB.OnExecute = [this](TAction& sender) { AcPortaSerialExecute(sender); };
    // The windows the menu only shows, each modally; they are made at start-up.
    const std::pair<TAction*, TForm* (*)()> mostraForms[] = {
        {&AcRelatMemoria, Janela<TFormRelatorioMF, FormRelatorioMF>},
        {&Action1, Janela<TFormRelatorio, FormRelatorio>},
        {&Action4, Janela<TFormGerarSintegra, FormGerarSintegra>},
        {&AcCAT52, Janela<TFormCAT52, FormCAT52>},
        {&Action5, Janela<TFormRegistroE, FormRegistroE>},
        {&AcSped, Janela<TFormSped, FormSped>},
        {&AcXmlCfe, Janela<TFormGeraXmlCfe, FormGeraXmlCfe>},
        {&AcValidaAss, Janela<TFormValidaAssinatura, FormValidaAssinatura>},
        {&AcValidaEAD, Janela<TFormValidaEAD, FormValidaEAD>},
        {&AcDecodificarBMP, Janela<TFormDecodificarBMP, FormDecodificarBMP>},
        {&AcLeituraScanner, Janela<TFormLeituraScanner, FormLeituraScanner>},
        {&AcLeituraMemoriaFiscal, Janela<TFormLeituraMemoriaFiscal, FormLeituraMemoriaFiscal>},
        {&AcSobre, Janela<TFormAbout, FormAbout>},
    };
    for (const auto& [acao, form] : mostraForms)
        acao->OnExecute = [form = form](TAction&) {
            if (TForm* janela = form()) janela->ShowModal();
        };
    for (const TDownloadImagem& download : kDownloadsImagem)
        download.acao(*this).OnExecute = [this, &download](TAction&) { BaixaImagem(download); };
    AcLeituraXSerial.OnExecute = [this](TAction&) { AcLeituraXSerialExecute(); };
    AcSalvarComo.OnUpdate = [this](TAction& sender) { AcSalvarComoUpdate(sender); };
    AcSalvarComo.OnExecute = [this](TAction&) { AcSalvarComoExecute(); };
    AcImprimir.OnUpdate = [this](TAction& sender) { AcImprimirUpdate(sender); };
    AcImprimir.OnExecute = [this](TAction&) { AcImprimirExecute(); };
    Action6.OnExecute = [this](TAction&) { Action6Execute(); };
    FindDialog1.OnFind = [this](TFindDialog& dialogo) { SearchFind1FindDialogFind(dialogo); };
    SaveDialogArquivos.OnCanClose = [](TOpenDialog& dialogo) { return SaveDialogArquivosCanClose(dialogo); };
    StdActions::FilePrintSetup(FilePrintSetup1, PrinterSetupDialog1);
    StdActions::FileExit(FileExit1);
    StdActions::EditCopy(EditCopy1);
    StdActions::EditSelectAll(AcSelectAll);
    StdActions::SearchFind(SearchFind1, FindDialog1);
    StdActions::SearchFindNext(SearchFindNext1, FindDialog1);
    StdActions::WindowCascade(WindowCascade1, *this);
    StdActions::WindowTileHorizontal(WindowTileHorizontal1, *this);
    StdActions::WindowTileVertical(WindowTileVertical1, *this);
    StdActions::WindowMinimizeAll(WindowMinimizeAll1, *this);
    AcImprimir.SetShortCut(CtrlKey('P'));
    EditCopy1.SetShortCut(CtrlKey('C'));
    AcSelectAll.SetShortCut(CtrlKey('T'));
    SearchFind1.SetShortCut(CtrlKey('F'));
    SearchFindNext1.SetShortCut(PlainKey(VK_F3));
    Action6.SetShortCut(PlainKey(VK_F1));

    SaveDialogArquivos.DefaultExt = "*.mfd";
    SaveDialogArquivos.Filter = "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";

    std::vector<TMenuEntry> modelos;
    for (TAction* modelo : AcModelos) modelos.emplace_back("", modelo);
    ActionMainMenuBar1.Build({
        {"&Arquivo",
         nullptr,
         {{"", &AcSalvarComo},
          {"Ar&quivos Recentes"},
          {"-"},
          {"", &AcRelatMemoria},
          {"", &Action1},
          {"", &Action4},
          {"", &AcCAT52},
          {"", &Action5},
          {"", &AcSped},
          {"", &AcXmlCfe},
          {"", &AcValidaAss},
          {"", &AcValidaEAD},
          {"", &AcDecodificarBMP},
          {"-"},
          {"", &FilePrintSetup1},
          {"", &AcImprimir},
          {"-"},
          {"", &FileExit1}}},
        {"&Editar", nullptr, {{"", &EditCopy1}, {"", &AcSelectAll}, {"-"}, {"", &SearchFind1}, {"", &SearchFindNext1}}},
        {"&Comunicação",
         nullptr,
         {{"&Porta Impressora", nullptr, {{"&USB", &AcUSB}, {"-"}}},
          {"-"},
          {"&Modelo Impressora", nullptr, modelos},
          {"&Download", nullptr, {{"", &AcDownloadMF}, {"", &Action2}, {"", &Action3}}},
          {"", &AcLeituraScanner},
          {"", &AcLeituraXSerial},
          {"", &AcImpFitaDetalhe},
          {"", &AcLeituraMemoriaFiscal}}},
        {"&Window",
         nullptr,
         {{"", &WindowCascade1}, {"", &WindowTileHorizontal1}, {"", &WindowTileVertical1}, {"", &WindowMinimizeAll1}}},
        {"A&juda", nullptr, {{"", &Action6}, {"-"}, {"", &AcSobre}}},
    });
    TMenuItem& comunicacao = ActionMainMenuBar1.Items(2);
    portaImpressora_ = &comunicacao.Items(0);
    SetMenu(&ActionMainMenuBar1, &ActionMainMenuBar1.Items(3));
}

std::string TFormPrincipal::LePathRetorno() {
    return PastaSemBarraFinal(LeIniTexto(CaminhoArquivoIni(), "Sistema", "Path", "c:"));
}

void TFormPrincipal::FormCreate() {
    // "GerarLog" is read as the administrator left it: start-up does not reset it.
    CriaMenuPortas();
    ::SetCurrentDirectoryA(PastaPrograma().c_str());
    AjustaControlePorta();
    CarregaPortaAtual();
    LogAtivo = LeRegistroBool(HKEY_LOCAL_MACHINE, kChave, "GerarLog", false);
    modeloGravado_ = LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", 1);
    // Any other value chooses no model: the menu keeps its designed state.
    for (TAction* modelo : AcModelos) {
        if (modelo->Tag != modeloGravado_) continue;
        AcQR510Execute(*modelo);
        break;
    }
}

void TFormPrincipal::CriaMenuPortas() {
    std::vector<std::string> portas = LePortasSerie();
    Ordenar(portas);
    for (const std::string& porta : portas) {
        TAction& acao =
            ActionManager1.Add("AcPorta" + porta, porta, [this](TAction& sender) { AcPortaSerialExecute(sender); });
        portaImpressora_->Add(TMenuEntry("", &acao));
    }
}

void TFormPrincipal::AjustaControlePorta() {
    if (LeIniInteiro(CaminhoArquivoIni(), kSecao, "ControlePorta", -1) != 1) GravaIniSistema("ControlePorta", "1");
}

void TFormPrincipal::CarregaPortaAtual() {
    PortaSelecionada = LeIniTexto(CaminhoArquivoIni(), kSecao, "Porta", "COM1");
    if (PortaSelecionada == kUSB)
        AcUSB.SetChecked(true);
    else
        MarcaPorta(PortaSelecionada, true, kPrimeiraPortaSerie);
}

void TFormPrincipal::MarcaPorta(const std::string& porta, bool marcada, int primeiro) {
    for (int i = primeiro; i < portaImpressora_->Count(); ++i)
        if (TAction* acao = portaImpressora_->Items(i).Action(); acao && acao->Caption() == porta)
            acao->SetChecked(marcada);
}

void TFormPrincipal::AcPortaSerialExecute(TAction& sender) {
    // The DLL takes the port from the INI only: a port that could not be
    // written there is not the port in use, and the menu keeps the old one.
    const std::string porta = sender.Caption();
    if (!GravaIniSistema("Porta", porta)) return;
    AcUSB.SetChecked(false);
    MarcaPorta(PortaSelecionada, false, 0);
    PortaSelecionada = porta;
    sender.SetChecked(true);
}

void TFormPrincipal::AcQR510Execute(TAction& sender) {
    // The model is kept in the registry: a choice that cannot be stored there
    // leaves the model in force, so the menu never shows one that was not kept.
    if (!GravaRegistroInteiro(HKEY_LOCAL_MACHINE, kChave, "ModeloImpressora", sender.Tag) &&
        sender.Tag != modeloGravado_)
        return;
    modeloGravado_ = sender.Tag;
    for (TAction* modelo : AcModelos) modelo->SetChecked(modelo == &sender);
    // The wrapper loads the family's DLL on its next call, not here.
    DLLQuorMFD->FNomeAcaoModelo = sender.Name();
    DLLQuorMFD->FFamilia = FamiliaDoModelo(sender.Name());
    const TMenuDoModelo menu = MenuDoModelo(DLLQuorMFD->FFamilia, DLLQuorMFD->FNomeAcaoModelo);
    AcSped.SetVisible(menu.sped);
    GravaIniSistema("ProtocoloUnico", ProtocoloUnico(DLLQuorMFD->FFamilia));
    AcCAT52.SetVisible(menu.cat52);
    AcXmlCfe.SetVisible(menu.xmlCfe);
    AcValidaAss.SetVisible(menu.validaAssinatura);
    AcValidaEAD.SetVisible(menu.validaEAD);
    AcDecodificarBMP.SetVisible(menu.decodificarBMP);
    AcLeituraScanner.SetVisible(menu.leituraScanner);
    AcImpFitaDetalhe.SetVisible(menu.impressaoFitaDetalhe);
}

void TFormPrincipal::IniciaAguarde(const std::string& pasta) {
    FinalizaAguarde();
    FormAnimacao = new TFormAnimacao();
    Application->Own(FormAnimacao);
    if (pasta.empty())
        FormAnimacao->IniciaAnimacao();
    else
        FormAnimacao->IniciaProgresso(pasta);
    FormAnimacao->Show();
    ::UpdateWindow(FormAnimacao->Handle());
    // In progress mode the animation is hidden: it is not played for nothing.
    if (pasta.empty()) FormAnimacao->TocaAnimacao();
    Application->SetWaitCursor(true);
}

void TFormPrincipal::FinalizaAguarde() {
    if (TFormAnimacao* caixa = FormAnimacao) {
        caixa->ParaAnimacao();
        caixa->ParaProgresso();
        FormAnimacao = nullptr;
        Application->Free(caixa);
    }
    Application->SetWaitCursor(false);
    if (TForm* principal = Application->MainForm(); principal && principal->Visible()) {
        ::SetFocus(principal->Handle());
        ::RedrawWindow(principal->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

int TFormPrincipal::Aguarda(const std::string& pasta, const std::function<int()>& chamada) {
    // The box goes however the call ends, an exception included.
    class TFinaliza {
    public:
        TFinaliza() = default;
        TFinaliza(const TFinaliza&) = delete;
        TFinaliza& operator=(const TFinaliza&) = delete;
        ~TFinaliza() { FinalizaAguarde(); }
    } finaliza;
    IniciaAguarde(pasta);
    return ExecutaEmSegundoPlano(chamada, FormAnimacao->Handle());
}

void TFormPrincipal::MostraErroRetorno(int retorno) { MessageDlg(TextoErroRetorno(retorno), mtError, mbOK); }

void TFormPrincipal::BaixaImagem(const TDownloadImagem& download) {
    SaveDialogArquivos.DefaultExt = download.extensao;
    SaveDialogArquivos.Filter = download.filtro;
    if (!SaveDialogArquivos.Execute()) return;
    // The DLL writes beside the chosen file; only a whole image replaces it.
    TSaidaTemporaria saida(SaveDialogArquivos.FileName);
    const std::string nome = saida.Nome();
    const auto funcao = download.funcao;
    const int retorno = Aguarda(PastaComBarraFinal(PastaDe(saida.Alvo())), [funcao, nome] { return ChamaDLL(funcao, nome); });
    if (retorno != kQuorfiOk) return MostraErroRetorno(retorno);
    if (saida.Conclui()) MessageDlg(download.sucesso, mtInformation, mbOK);
}

void TFormPrincipal::AcLeituraXSerialExecute() {
    const int retorno = Aguarda(std::string(), [] { return Quorvane_FI_LeituraXSerial(); });
    // A reading the printer refused is said, as the other printer commands say theirs.
    if (retorno != kQuorfiOk) return MostraErroRetorno(retorno);
    TFormTexto::Abre(kTituloLeituraX, LePathRetorno() + "\\" + kRetorno);
}

TFormTexto* TFormPrincipal::TextoAtivo() const { return dynamic_cast<TFormTexto*>(ActiveMDIChild()); }

void TFormPrincipal::AcSalvarComoUpdate(TAction& sender) {
    sender.SetEnabled(TextoAtivo() != nullptr);
    if (!sender.Enabled()) return;
    SaveDialogArquivos.DefaultExt = kExtensaoTexto;
    SaveDialogArquivos.Filter = kFiltroTexto;
}

void TFormPrincipal::AcSalvarComoExecute() {
    if (!SaveDialogArquivos.Execute()) return;
    // Rich text whichever name or filter was chosen.
    if (TFormTexto* texto = TextoAtivo()) texto->RichTexto.SaveToFile(SaveDialogArquivos.FileName);
}

void TFormPrincipal::AcImprimirUpdate(TAction& sender) { sender.SetEnabled(TextoAtivo() != nullptr); }

void TFormPrincipal::AcImprimirExecute() {
    if (TFormTexto* texto = TextoAtivo()) texto->RichTexto.Print(texto->Caption());
}

void TFormPrincipal::SearchFind1FindDialogFind(const TFindDialog& dialogo) {
    TFormTexto* texto = TextoAtivo();
    if (!texto) return;
    if (ProcuraTexto(texto->RichTexto, dialogo.FindText, dialogo.Down(), dialogo.MatchCase()))
        ::SetFocus(Handle());
    else
        MessageDlg(kNaoEncontrado, mtWarning, mbOK);
}

void TFormPrincipal::Action6Execute() { winui::ShellOpen(Handle(), PastaPrograma() + "\\" + kAjuda); }

bool TFormPrincipal::SaveDialogArquivosCanClose(const TOpenDialog& dialogo) {
    const DWORD atributos = ::GetFileAttributesA(dialogo.FileName.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES || (atributos & FILE_ATTRIBUTE_DIRECTORY)) return true;
    return MessageDlg("O arquivo \"" + NomeDoArquivo(dialogo.FileName) + "\" será substítuido, deseja continuar?",
                      mtConfirmation, mbYesNo) == mrYes;
}
