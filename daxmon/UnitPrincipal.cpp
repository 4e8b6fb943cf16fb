#include "UnitPrincipal.h"

#include <winui/ShellSeam.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "Aguarde.h"
#include "ArquivosFiscais.h"
#include "Caminhos.h"
#include "Faixas.h"
#include "OrdemPortas.h"
#include "Quorfi32.h"
#include "SaidaTemporaria.h"
#include "Substituicao.h"
#include "TextosRetorno.h"
#include "UnitAbout.h"
#include "UnitAnimacao.h"
#include "UnitCAT52.h"
#include "UnitDecodificaBMP.h"
#include "UnitDownloadMFD.h"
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
const char kExtensaoFitaDetalhe[] = "*.mfd";
const char kFiltroFitaDetalhe[] = "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";
const char kFiltroFitaDetalheTdm[] =
    "Memoria Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm|Todos os arquivos (*.*)|*.*";

// Writes a value of section "Sistema" of the INI in use and has the printer DLL
// read the file again; false (reported once) when it could not be written.
bool GravaIniSistema(const std::string& chave, const std::string& valor) {
    if (!GravaIni(CaminhoArquivoIni(), kSecao, chave, valor)) return false;
    Quorvane_FI_ReloadINIFile();
    return true;
}

}  // namespace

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

// The downloads of a printer image into a file the user chooses.
struct TFormPrincipal::TDownloadImagem {
    const char* extensao;
    const char* filtro;
    decltype(&Quorvane_FI_DownloadMF) funcao;
    const char* sucesso;
};

namespace {

const TFormPrincipal::TDownloadImagem kDownloadMF = {"*.mf", "Memoria Fiscal (*.mf)|*.mf|Todos os arquivos (*.*)|*.*",
                                                     &Quorvane_FI_DownloadMF,
                                                     "Download da Memória Fiscal Concluido com Sucesso!"};
const TFormPrincipal::TDownloadImagem kDownloadSB = {
    "*.bin", "Software Básico (*.bin)|*.bin|Todos os arquivos (*.*)|*.*", &Quorvane_FI_DownloadSB,
    "Download do Software Básico Concluido com Sucesso!"};

using M = TMenuPrincipal;
using TItemMenu = TFormPrincipal::TItemMenu;
using TExecuta = void (*)(TFormPrincipal&, TAction&);

// The rows of kMenu, by kind.
constexpr TItemMenu Submenu(M menu, const char* titulo, M abre) {
    return {menu, titulo, nullptr, nullptr, {}, nullptr, abre};
}
constexpr TItemMenu Separador(M menu) { return {menu, "-"}; }
// An item without a command.
constexpr TItemMenu Item(M menu, const char* titulo) { return {menu, titulo}; }
constexpr TItemMenu Comando(M menu, const char* acao, const char* titulo, TExecuta executa, TShortCut atalho = {},
                            bool TMenuDoModelo::*familias = nullptr) {
    return {menu, titulo, acao, executa, atalho, familias};
}

// What an action runs: a window made at start-up, shown modally (each returns when it closes) ...
template <class F, F*& global>
void Mostra(TFormPrincipal&, TAction& acao) {
    acao.OnExecute = [](TAction&) {
        if (global) global->ShowModal();
    };
}

// ... or a handler of the main window, with the one that brings the action up to date.
template <void (TFormPrincipal::*executa)(TAction&), void (TFormPrincipal::*atualiza)(TAction&) = nullptr>
void LigaAcao(TFormPrincipal& principal, TAction& acao) {
    acao.OnExecute = [&principal](TAction& sender) { (principal.*executa)(sender); };
    if constexpr (atualiza != nullptr)
        acao.OnUpdate = [&principal](TAction& sender) { (principal.*atualiza)(sender); };
}

// ... or one of the platform's standard actions: alone, over the main window's
// children, or with one of the main window's dialogs.
template <void (*padrao)(TAction&)>
void Padrao(TFormPrincipal&, TAction& acao) {
    padrao(acao);
}
template <void (*padrao)(TAction&, TForm&)>
void PadraoDaJanela(TFormPrincipal& principal, TAction& acao) {
    padrao(acao, principal);
}
template <auto padrao, auto dialogo>
void PadraoComDialogo(TFormPrincipal& principal, TAction& acao) {
    padrao(acao, principal.*dialogo);
}

}  // namespace

const TItemMenu TFormPrincipal::kMenu[] = {
    Submenu(M::Barra, "&Arquivo", M::Arquivo),
    Comando(M::Arquivo, "AcSalvarComo", "&Salvar Como...",
            LigaAcao<&TFormPrincipal::AcSalvarComoExecute, &TFormPrincipal::AcSalvarComoUpdate>),
    Item(M::Arquivo, "Ar&quivos Recentes"),
    Separador(M::Arquivo),
    Comando(M::Arquivo, "AcRelatMemoria", "Re&latório da Memória Fiscal", Mostra<TFormRelatorioMF, FormRelatorioMF>),
    Comando(M::Arquivo, "Action1", "R&elatório da Memória Fita-Detalhe", Mostra<TFormRelatorio, FormRelatorio>),
    Comando(M::Arquivo, "Action4", "S&integra", Mostra<TFormGerarSintegra, FormGerarSintegra>),
    Comando(M::Arquivo, "AcCAT52", "CAT-&52", Mostra<TFormCAT52, FormCAT52>, {}, &TMenuDoModelo::cat52),
    Comando(M::Arquivo, "Action5", "A&to Cotepe 17/04 (Tipo E)", Mostra<TFormRegistroE, FormRegistroE>),
    Comando(M::Arquivo, "AcSped", "S&ped Fiscal ECF", LigaAcao<&TFormPrincipal::AcSpedExecute>, {},
            &TMenuDoModelo::sped),
    Comando(M::Arquivo, "AcXmlCfe", "&Gerar XMLs de CF-e", Mostra<TFormGeraXmlCfe, FormGeraXmlCfe>, {},
            &TMenuDoModelo::xmlCfe),
    Comando(M::Arquivo, "AcValidaAss", "&Valida Assinatura do Arquivo MFD/TDM/CFe",
            Mostra<TFormValidaAssinatura, FormValidaAssinatura>, {}, &TMenuDoModelo::validaAssinatura),
    Comando(M::Arquivo, "AcValidaEAD", "Valida Registro EAD", Mostra<TFormValidaEAD, FormValidaEAD>, {},
            &TMenuDoModelo::validaEAD),
    Comando(M::Arquivo, "AcDecodificarBMP", "&Decodificar BMP", Mostra<TFormDecodificarBMP, FormDecodificarBMP>, {},
            &TMenuDoModelo::decodificarBMP),
    Separador(M::Arquivo),
    Comando(M::Arquivo, "FilePrintSetup1", "&Configurar Impressora",
            PadraoComDialogo<StdActions::FilePrintSetup, &TFormPrincipal::PrinterSetupDialog1>),
    Comando(M::Arquivo, "AcImprimir", "I&mprimir..",
            LigaAcao<&TFormPrincipal::AcImprimirExecute, &TFormPrincipal::AcImprimirUpdate>, CtrlKey('P')),
    Separador(M::Arquivo),
    Comando(M::Arquivo, "FileExit1", "Sai&r", Padrao<StdActions::FileExit>),

    Submenu(M::Barra, "&Editar", M::Editar),
    Comando(M::Editar, "EditCopy1", "&Copiar", Padrao<StdActions::EditCopy>, CtrlKey('C')),
    Comando(M::Editar, "AcSelectAll", "&Selecionar tudo..", Padrao<StdActions::EditSelectAll>, CtrlKey('T')),
    Separador(M::Editar),
    Comando(M::Editar, "SearchFind1", "&Procurar",
            PadraoComDialogo<StdActions::SearchFind, &TFormPrincipal::FindDialog1>, CtrlKey('F')),
    Comando(M::Editar, "SearchFindNext1", "P&rocurar próximo..",
            PadraoComDialogo<StdActions::SearchFindNext, &TFormPrincipal::FindDialog1>, PlainKey(VK_F3)),

    Submenu(M::Barra, "&Comunicação", M::Comunicacao),
    Submenu(M::Comunicacao, "&Porta Impressora", M::PortaImpressora),
    // The item's caption is its own: the action's ("USB") is the port's name.
    {M::PortaImpressora, "USB", "AcUSB", LigaAcao<&TFormPrincipal::AcPortaSerialExecute>, {}, nullptr, M::Nenhum, "&USB"},
    Separador(M::PortaImpressora),
    Separador(M::Comunicacao),
    // Its items are the models' (ModelosImpressora.h).
    Submenu(M::Comunicacao, "&Modelo Impressora", M::ModeloImpressora),
    Submenu(M::Comunicacao, "&Download", M::Download),
    Comando(M::Download, "AcDownloadMF", "&Memória Fiscal", LigaAcao<&TFormPrincipal::AcDownloadMFExecute>),
    Comando(M::Download, "Action2", "M&emória de Fita-Detalhe", LigaAcao<&TFormPrincipal::Action2Execute>),
    Comando(M::Download, "Action3", "&Software Básico", LigaAcao<&TFormPrincipal::Action3Execute>),
    Comando(M::Comunicacao, "AcLeituraScanner", "Lei&tura via Scanner", Mostra<TFormLeituraScanner, FormLeituraScanner>,
            {}, &TMenuDoModelo::leituraScanner),
    Comando(M::Comunicacao, "AcLeituraXSerial", "&Leitura X pela Serial",
            LigaAcao<&TFormPrincipal::AcLeituraXSerialExecute>),
    Comando(M::Comunicacao, "AcImpFitaDetalhe", "&Impressão da fita detalhe",
            LigaAcao<&TFormPrincipal::AcImpFitaDetalheExecute>, {}, &TMenuDoModelo::impressaoFitaDetalhe),
    Comando(M::Comunicacao, "AcLeituraMemoriaFiscal", "L&eitura da Memória Fiscal pela Serial",
            Mostra<TFormLeituraMemoriaFiscal, FormLeituraMemoriaFiscal>),

    Submenu(M::Barra, "&Window", M::Window),
    Comando(M::Window, "WindowCascade1", "&Cascata", PadraoDaJanela<StdActions::WindowCascade>),
    Comando(M::Window, "WindowTileHorizontal1", "&Horizontal", PadraoDaJanela<StdActions::WindowTileHorizontal>),
    Comando(M::Window, "WindowTileVertical1", "&Vertical", PadraoDaJanela<StdActions::WindowTileVertical>),
    Comando(M::Window, "WindowMinimizeAll1", "&Minimizar Todas", PadraoDaJanela<StdActions::WindowMinimizeAll>),

    Submenu(M::Barra, "A&juda", M::Ajuda),
    Comando(M::Ajuda, "Action6", "&Tópicos da ajuda", LigaAcao<&TFormPrincipal::Action6Execute>, PlainKey(VK_F1)),
    Separador(M::Ajuda),
    Comando(M::Ajuda, "AcSobre", "&Sobre", Mostra<TFormAbout, FormAbout>),
};

namespace {

// The item whose submenu holds the action's item; null when none does.
TMenuItem* MenuCom(TMenuItem& menu, const TAction& acao) {
    for (int i = 0; i < menu.Count(); ++i) {
        TMenuItem& item = menu.Items(i);
        if (item.Action() == &acao) return &menu;
        if (TMenuItem* achado = MenuCom(item, acao)) return achado;
    }
    return nullptr;
}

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
    for (const TItemMenu& item : kMenu) {
        if (!item.acao) continue;
        TAction& acao = Acao(item.acao);
        if (item.executa) item.executa(*this, acao);
    }
    FindDialog1.OnFind = [this](TFindDialog& dialogo) { SearchFind1FindDialogFind(dialogo); };
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;

    SaveDialogArquivos.DefaultExt = kExtensaoFitaDetalhe;
    SaveDialogArquivos.Filter = kFiltroFitaDetalhe;

    ActionMainMenuBar1.Build(EntradasMenu(TMenuPrincipal::Barra));
    // The submenus are found by what they hold, not by where they are.
    portaImpressora_ = MenuCom(ActionMainMenuBar1, AcUSB);
    SetMenu(&ActionMainMenuBar1, MenuCom(ActionMainMenuBar1, WindowCascade1));
}

TAction& TFormPrincipal::Acao(const char* nome) {
    for (int i = 0; i < ActionManager1.Count(); ++i)
        if (ActionManager1.Actions(i).Name() == nome) return ActionManager1.Actions(i);
    for (const TItemMenu& item : kMenu) {
        if (!item.acao || std::strcmp(item.acao, nome) != 0) continue;
        TAction& acao = ActionManager1.Add(item.acao, item.titulo);
        if (item.atalho.key) acao.SetShortCut(item.atalho);
        return acao;
    }
    throw Exception(std::string("Ação sem linha no menu: ") + nome);
}

std::vector<TMenuEntry> TFormPrincipal::EntradasMenu(TMenuPrincipal menu) {
    std::vector<TMenuEntry> entradas;
    for (const TItemMenu& item : kMenu) {
        if (item.menu != menu) continue;
        TAction* acao = item.acao ? &Acao(item.acao) : nullptr;
        // An item with an action shows the action's caption unless it has its own.
        const char* titulo = item.legenda ? item.legenda : acao ? "" : item.titulo;
        entradas.emplace_back(
            titulo, acao, item.abre == TMenuPrincipal::Nenhum ? std::vector<TMenuEntry>() : EntradasMenu(item.abre));
    }
    if (menu == TMenuPrincipal::ModeloImpressora)
        for (TAction* modelo : AcModelos) entradas.emplace_back("", modelo);
    return entradas;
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
    LogAtivo = LeRegistroBool(HKEY_LOCAL_MACHINE, kChaveRegistroDaxmon, "GerarLog", false);
    const int modelo = LeRegistroInteiro(HKEY_LOCAL_MACHINE, kChaveRegistroDaxmon, "ModeloImpressora", 1);
    // Any other value chooses no model: the menu keeps its designed state.
    for (TAction* acao : AcModelos) {
        if (acao->Tag != modelo) continue;
        AcQR510Execute(*acao);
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
    for (TAction* modelo : AcModelos) modelo->SetChecked(modelo == &sender);
    // The wrapper loads the family's DLL on its next call, not here.
    DLLQuorMFD->FNomeAcaoModelo = sender.Name();
    DLLQuorMFD->FFamilia = FamiliaDoModelo(sender.Name());
    const TMenuDoModelo menu = MenuDoModelo(DLLQuorMFD->FFamilia, DLLQuorMFD->FNomeAcaoModelo);
    for (const TItemMenu& item : kMenu)
        if (item.familias) Acao(item.acao).SetVisible(menu.*item.familias);
    GravaIniSistema("ProtocoloUnico", ProtocoloUnico(DLLQuorMFD->FFamilia));
    // Stored last: a model the registry cannot keep (no right to write there)
    // is still the one in force for this run; the failure is said once.
    GravaRegistroInteiro(HKEY_LOCAL_MACHINE, kChaveRegistroDaxmon, "ModeloImpressora", sender.Tag);
}

namespace {

// Opens the box in the mode `inicia` gives it; `anima`: its animation is seen and played.
void AbreAguarde(const std::function<void(TFormAnimacao&)>& inicia, bool anima) {
    TFormPrincipal::FinalizaAguarde();
    FormAnimacao = new TFormAnimacao();
    Application->Own(FormAnimacao);
    inicia(*FormAnimacao);
    FormAnimacao->Show();
    ::UpdateWindow(FormAnimacao->Handle());
    if (anima) FormAnimacao->TocaAnimacao();
    Application->SetWaitCursor(true);
}

}  // namespace

void TFormPrincipal::IniciaAguarde(const std::string& pasta) {
    // In progress mode the animation is hidden: it is not played for nothing.
    if (pasta.empty())
        AbreAguarde([](TFormAnimacao& caixa) { caixa.IniciaAnimacao(); }, true);
    else
        AbreAguarde([&pasta](TFormAnimacao& caixa) { caixa.IniciaProgresso(pasta); }, false);
}

void TFormPrincipal::IniciaAguardeComRotulo(const std::string& rotulo) {
    AbreAguarde([&rotulo](TFormAnimacao& caixa) { caixa.IniciaRotulo(rotulo); }, false);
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

const TCaixaAguarde CaixaAguarde = {&TFormPrincipal::IniciaAguarde, &TFormPrincipal::IniciaAguardeComRotulo,
                                    &TFormPrincipal::FinalizaAguarde};

void TFormPrincipal::MostraErroRetorno(int retorno) { MessageDlg(TextoErroRetorno(retorno), mtError, mbOK); }

bool TFormPrincipal::EscolheArquivo(const char* extensao, const char* filtro) {
    SaveDialogArquivos.DefaultExt = extensao;
    SaveDialogArquivos.Filter = filtro;
    // The chooser is shared: a name chosen for one command is never offered to the next.
    SaveDialogArquivos.FileName.clear();
    return SaveDialogArquivos.Execute();
}

void TFormPrincipal::BaixaImagem(const TDownloadImagem& download) {
    if (!EscolheArquivo(download.extensao, download.filtro)) return;
    // The DLL writes beside the chosen file; only a whole image replaces it.
    TSaidaTemporaria saida(SaveDialogArquivos.FileName);
    const std::string nome = saida.Nome();
    const auto funcao = download.funcao;
    const int retorno =
        TAguarde(PastaComBarraFinal(PastaDe(saida.Alvo()))).Executa([funcao, nome] { return ChamaDLL(funcao, nome); });
    if (retorno != kQuorfiOk) return MostraErroRetorno(retorno);
    if (saida.Conclui()) MessageDlg(download.sucesso, mtInformation, mbOK);
}

void TFormPrincipal::AcDownloadMFExecute(TAction&) { BaixaImagem(kDownloadMF); }

void TFormPrincipal::Action3Execute(TAction&) { BaixaImagem(kDownloadSB); }

void TFormPrincipal::Action2Execute(TAction&) {
    if (!EscolheArquivo(kExtensaoFitaDetalhe,
                        DLLQuorMFD->FFamilia == kFamiliaTdm ? kFiltroFitaDetalheTdm : kFiltroFitaDetalhe))
        return;
    FormDownloadMFD->FModoImpressao = false;
    FormDownloadMFD->SetCaption("Daxmon - Download Memória Fita Detalhe");
    FormDownloadMFD->btnDownload.SetText("Download");
    // The captions say what the download will count: the same rule chooses it.
    FormDownloadMFD->RotulaContadores(BaixaTdm(DLLQuorMFD->FFamilia, SaveDialogArquivos.FileName));
    FormDownloadMFD->ShowModal();
}

void TFormPrincipal::AcImpFitaDetalheExecute(TAction&) {
    FormDownloadMFD->FModoImpressao = true;
    FormDownloadMFD->SetCaption("Daxmon - Impressão da Memória Fita Detalhe");
    FormDownloadMFD->btnDownload.SetText("Imprimir");
    // The print counts documents, whatever the last download counted.
    FormDownloadMFD->RotulaContadores(false);
    FormDownloadMFD->ShowModal();
}

void TFormPrincipal::AcLeituraXSerialExecute(TAction&) {
    // The result is shown while the box is still up; the box goes however this ends.
    TAguarde espera("");
    const int retorno = espera.Executa([] { return Quorvane_FI_LeituraXSerial(); });
    // A reading the printer refused is said, as the other printer commands say theirs.
    if (retorno != kQuorfiOk) return MostraErroRetorno(retorno);
    TFormTexto::Abre(kTituloLeituraX, LePathRetorno() + "\\" + kRetorno);
}

TFormTexto* TFormPrincipal::TextoAtivo() const { return dynamic_cast<TFormTexto*>(ActiveMDIChild()); }

void TFormPrincipal::AcSalvarComoUpdate(TAction& sender) { sender.SetEnabled(TextoAtivo() != nullptr); }

void TFormPrincipal::AcSalvarComoExecute(TAction&) {
    if (!EscolheArquivo(kExtensaoTexto, kFiltroTexto)) return;
    // Rich text whichever name or filter was chosen.
    if (TFormTexto* texto = TextoAtivo()) texto->RichTexto.SaveToFile(SaveDialogArquivos.FileName);
}

void TFormPrincipal::AcImprimirUpdate(TAction& sender) { sender.SetEnabled(TextoAtivo() != nullptr); }

void TFormPrincipal::AcImprimirExecute(TAction&) {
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

void TFormPrincipal::Action6Execute(TAction&) { winui::ShellOpen(Handle(), PastaPrograma() + "\\" + kAjuda); }

void TFormPrincipal::AcSpedExecute(TAction&) {
    if (!FormSped) return;
    // Each family's DLL names the records of its profiles.
    const LegendasPerfilSped& legendas = LegendasPerfil(DLLQuorMFD->FFamilia);
    FormSped->RbPerfilA.SetText(legendas.perfilA);
    FormSped->RbPerfilB.SetText(legendas.perfilB);
    FormSped->RbPerfilT.SetText(legendas.todos);
    FormSped->ShowModal();
}
