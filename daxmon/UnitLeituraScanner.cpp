#include "UnitLeituraScanner.h"

#include <commctrl.h>

#include <ScannerPackets.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Caminhos.h"
#include "OrdemPortas.h"
#include "SaidaTemporaria.h"
#include "Substituicao.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"

TFormLeituraScanner* FormLeituraScanner = nullptr;

namespace {

const char kArquivoMFD[] = "PDF417.mfd";
const char kRecursoModelo[] = "TESTDOC";
const char kExtensao[] = "*.mfd";
const char kFiltro[] = "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*";

const char* const kBaudRates[] = {"9600", "14400", "19200", "38400", "57600", "115200"};
const char* const kBitsDados[] = {"4", "5", "6", "7", "8"};
const char* const kParidades[] = {"Nenhum", "Odd", "Even", "Mark", "Space"};
const char* const kStopBits[] = {"1", "1,5", "2"};
const char* const kControlesFluxo[] = {"Nenhum", "Software", "Hardware"};

const char kErro[] = "Erro";
const char kAviso[] = "Aviso";
const char kInformacao[] = "Informação";
const char kErroAbrir[] = "Erro ao tentar abrir a porta serial!";
const char kConfiguracaoRecusada[] = "A porta serial não aceitou a configuração escolhida!";
const char kPortaDesconectada[] = "A porta serial foi desconectada! A leitura foi interrompida.";
const char kErroLer[] = "Erro ao tentar ler o codigo de barras!";
const char kErroGravar[] = "Erro ao gravar o arquivo!";
const char kFinalizada[] = "Leitura finalizada!";
const char kLeiaAntes[] = "É necessário ler um código de barras!";
const char kOutraImagem[] =
    "Código de barras de outra imagem! Ele foi descartado; para ler outra fita, inicie uma nova leitura.";

// The grid: cells of 40 by 20 pixels, four to a row, in a picture 160 wide.
const int kLarguraCelula = 40;
const int kAlturaCelula = 20;
const int kCelulasPorLinha = 4;
const int kLarguraGrade = kLarguraCelula * kCelulasPorLinha;
const int kAlturaMinima = 100;
const COLORREF kPreto = RGB(0, 0, 0);
const COLORREF kBranco = RGB(255, 255, 255);
const COLORREF kAzul = RGB(0, 0, 255);
// The scroll box: the picture's distance from its bevel, and a line of its bar.
const int kMargem = 2;
const UINT_PTR kRolagemSubclass = 0x5CA7;

// Moves the picture inside the scroll box to the bar's position.
void PosicionaGrade(HWND caixa) {
    SCROLLINFO barra = {sizeof barra, SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(caixa, SB_VERT, &barra);
    ::SetWindowPos(::GetWindow(caixa, GW_CHILD), nullptr, kMargem, kMargem - barra.nPos, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK RolagemProc(HWND caixa, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (msg != WM_VSCROLL) return ::DefSubclassProc(caixa, msg, wParam, lParam);
    SCROLLINFO barra = {sizeof barra, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(caixa, SB_VERT, &barra);
    int posicao = barra.nPos;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: posicao -= kAlturaCelula; break;
        case SB_LINEDOWN: posicao += kAlturaCelula; break;
        case SB_PAGEUP: posicao -= static_cast<int>(barra.nPage); break;
        case SB_PAGEDOWN: posicao += static_cast<int>(barra.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: posicao = barra.nTrackPos; break;
        case SB_TOP: posicao = 0; break;
        case SB_BOTTOM: posicao = barra.nMax; break;
        default: return 0;
    }
    barra.fMask = SIF_POS;
    barra.nPos = posicao;
    ::SetScrollInfo(caixa, SB_VERT, &barra, TRUE);
    PosicionaGrade(caixa);
    return 0;
}

std::string TextoImagemNaoApagada(const std::string& arquivo) {
    return "Não foi possível apagar a imagem da leitura anterior, \"" + arquivo + "\".";
}

void Registra(const std::string& linha) {
    if (LogAtivo) GravaLog(linha);
}

// A box of the reading thread, shown by the interface thread.
void Avisa(const std::string& texto, const std::string& titulo, UINT icone) {
    Application->Queue([texto, titulo, icone] { Application->MessageBox(texto, titulo, MB_OK | icone); });
}

template <size_t N>
void Preenche(const TComboBox& lista, const char* const (&itens)[N], const char* escolhido) {
    for (const char* item : itens) {
        const int indice = lista.Add(item);
        if (std::strcmp(item, escolhido) == 0) lista.SetItemIndex(indice);
    }
}

bool Existe(const std::string& arquivo) { return ::GetFileAttributesA(arquivo.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// ---- TThreadLeituraSerial

TThreadLeituraSerial::TThreadLeituraSerial(TFormLeituraScanner& janela, const TPortaSet& porta, unsigned leitura)
    : janela_(janela), porta_(porta), leitura_(leitura) {
    Registra("Criando a thread!");
    parada_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (parada_) thread_ = ::CreateThread(nullptr, 0, &Execute, this, CREATE_SUSPENDED, nullptr);
    if (!thread_) {
        if (parada_) ::CloseHandle(parada_);
        throw Exception("Não foi possível criar a thread de leitura.");
    }
    ::SetThreadPriority(thread_, THREAD_PRIORITY_LOWEST);
}

TThreadLeituraSerial::~TThreadLeituraSerial() {
    Termina();
    // One never started ends at once, on its stop event.
    ::ResumeThread(thread_);
    ::WaitForSingleObject(thread_, INFINITE);
    ::CloseHandle(thread_);
    ::CloseHandle(parada_);
}

void TThreadLeituraSerial::Start() { ::ResumeThread(thread_); }

void TThreadLeituraSerial::Termina() { ::SetEvent(parada_); }

DWORD WINAPI TThreadLeituraSerial::Execute(void* parametro) {
    static_cast<TThreadLeituraSerial*>(parametro)->Executa();
    return 0;
}

void TThreadLeituraSerial::Executa() {
    Registra("Iniciando a thread!");
    auto buffer = std::make_unique<TWriteBuffer>();
    std::memset(buffer->FFinal, 0xFF, sizeof buffer->FFinal);
    // No pause between packets: a read waits for the line by its own time-outs.
    while (::WaitForSingleObject(parada_, 0) == WAIT_TIMEOUT) {
        try {
            if (!janela_.GravaBloco(porta_, *buffer, leitura_)) break;
        } catch (...) {
            Registra(kErroLer);
            Avisa(kErroLer, kErro, MB_ICONERROR);
            break;
        }
    }
    TFormLeituraScanner* janela = &janela_;
    const unsigned leitura = leitura_;
    Application->Queue([janela, leitura] { janela->ThreadTerminada(leitura); });
}

// ---- TFormLeituraScanner

TFormLeituraScanner::TFormLeituraScanner() : TForm(IDD_LEITURASCANNER) { Position = poMainFormCenter; }

TFormLeituraScanner::~TFormLeituraScanner() {
    if (FThread) FinalizaLeitura();
}

void TFormLeituraScanner::FormCreate() {
    // The picture lies inside the scroll box, which clips it and scrolls it.
    ::SetParent(Image1.Handle(), ScrollBox1.Handle());
    ::SetWindowSubclass(ScrollBox1.Handle(), &RolagemProc, kRolagemSubclass, 0);
    FPrimeiroPacote = true;
    LimpaGrade();
    FArquivoMFD = PastaComBarraFinal(PastaPrograma()) + kArquivoMFD;
    Preenche(cbBaundRate, kBaudRates, "115200");
    Preenche(cbBitDados, kBitsDados, "8");
    Preenche(cbParidade, kParidades, "Nenhum");
    Preenche(cbStopBit, kStopBits, "1");
    Preenche(cbControleFluxo, kControlesFluxo, "Hardware");
    SaveDialogArquivos.DefaultExt = kExtensao;
    SaveDialogArquivos.Filter = kFiltro;
    SaveDialogArquivos.OnCanClose = ConfirmaSubstituicao;
    MostraPortasCom();
    Registra("Criando variaveis");
}

const TEventTable& TFormLeituraScanner::Events() const {
    static const TEventTable eventos = {
        On(IDC_SCANNER_BTNINICIAR, evClick, &TFormLeituraScanner::btnIniciarClick),
        On(IDC_SCANNER_BTNPARAR, evClick, &TFormLeituraScanner::btnPararClick),
        On(IDC_SCANNER_BITBTN1, evClick, &TFormLeituraScanner::BitBtn1Click),
        On(IDCANCEL, evClick, &TFormLeituraScanner::BitBtn2Click),
    };
    return eventos;
}

void TFormLeituraScanner::MostraPortasCom() {
    std::vector<std::string> portas = LePortasSerie();
    Ordenar(portas);
    cbCOM.Clear();
    for (const std::string& porta : portas) cbCOM.Add(porta);
    if (!portas.empty()) cbCOM.SetItemIndex(0);
}

void TFormLeituraScanner::EnableConfig(bool ligado) {
    Registra("Configurando a porta serial");
    for (const TComboBox* lista : {&cbCOM, &cbBaundRate, &cbBitDados, &cbParidade, &cbStopBit, &cbControleFluxo})
        lista->SetEnabled(ligado);
}

void TFormLeituraScanner::AtualizaControles() {
    const bool lendo = FThread != nullptr;
    btnIniciar.SetEnabled(!lendo);
    btnParar.SetEnabled(lendo);
    EnableConfig(!lendo);
}

TPortaSet TFormLeituraScanner::PortaEscolhida() const {
    TPortaSet porta;
    porta.FPorta = cbCOM.Text();
    porta.FBaud = cbBaundRate.Text();
    porta.FParidade = cbParidade.Text().substr(0, 1);
    porta.FBitsDados = cbBitDados.Text();
    porta.FStopBits = cbStopBit.Text();
    porta.FControleFluxo = cbControleFluxo.Text();
    return porta;
}

void TFormLeituraScanner::btnIniciarClick() {
    const TPortaSet porta = PortaEscolhida();
    // Every reading starts from the blank image.
    if (!::DeleteFileA(FArquivoMFD.c_str()) && Existe(FArquivoMFD)) {
        MessageDlg(TextoImagemNaoApagada(FArquivoMFD), mtError, mbOK);
        return;
    }
    switch (AbrePortaSerial(porta)) {
        case TAbertura::Aberta:
            break;
        case TAbertura::NaoAbriu:
            Registra(kErroAbrir);
            Application->MessageBox(kErroAbrir, kErro, MB_OK | MB_ICONERROR);
            return;
        case TAbertura::ConfiguracaoRecusada:
            Registra(kConfiguracaoRecusada);
            Application->MessageBox(kConfiguracaoRecusada, kErro, MB_OK | MB_ICONERROR);
            return;
    }
    try {
        FThread = std::make_unique<TThreadLeituraSerial>(*this, porta, ++FLeitura);
    } catch (...) {
        FechaPortaSerial();
        throw;
    }
    FPrimeiroPacote = true;
    FOutraImagemAvisada = false;
    LimpaGrade();
    AtualizaControles();
    Registra("START - Inicia Leitura do PDF");
    FThread->Start();
}

void TFormLeituraScanner::btnPararClick() {
    Registra("Parando a thread");
    // Its end comes back through ThreadTerminada.
    if (FThread) FThread->Termina();
}

// The window closes through FormClose, which ends a reading that runs.
void TFormLeituraScanner::BitBtn2Click() { Registra("Botao cancelar"); }

void TFormLeituraScanner::FormClose(TCloseAction&) {
    Registra("Fechando o forma Leitura Serial");
    // The packet in hand is written before the thread ends.
    if (FThread) FinalizaLeitura();
}

void TFormLeituraScanner::ThreadTerminada(unsigned leitura) {
    if (!FThread || leitura != FLeitura) return;
    Registra("Finalizando a thread!");
    FinalizaLeitura();
}

void TFormLeituraScanner::FinalizaLeitura() {
    std::unique_ptr<TThreadLeituraSerial> thread = std::move(FThread);
    if (!thread) return;
    thread->Termina();
    Application->HandleMessagesUntil(thread->Handle());
    thread.reset();
    FechaPortaSerial();
    AtualizaControles();
}

bool TFormLeituraScanner::CriaArquivoMFD() {
    Registra("Criando o arquivo: " + FArquivoMFD);
    HRSRC recurso = ::FindResourceA(nullptr, kRecursoModelo, MAKEINTRESOURCEA(10));
    HGLOBAL carregado = recurso ? ::LoadResource(nullptr, recurso) : nullptr;
    const void* bytes = carregado ? ::LockResource(carregado) : nullptr;
    if (!bytes) return false;
    const DWORD tamanho = ::SizeofResource(nullptr, recurso);
    HANDLE arquivo = ::CreateFileA(FArquivoMFD.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return false;
    DWORD escritos = 0;
    bool gravou = ::WriteFile(arquivo, bytes, tamanho, &escritos, nullptr) && escritos == tamanho;
    gravou = ::CloseHandle(arquivo) && gravou;
    // Half a template would take the packets at the wrong places.
    if (!gravou) ::DeleteFileA(FArquivoMFD.c_str());
    return gravou;
}

bool TFormLeituraScanner::GravaBloco(const TPortaSet& porta, TWriteBuffer& buffer, unsigned leitura) {
    switch (LePacoteSerial(porta, buffer)) {
        case TLeitura::Pacote:
            break;
        case TLeitura::Nada:
            return true;
        case TLeitura::Recusado:
            Registra("Pacote recusado");
            return true;
        case TLeitura::Desconectada:
            Registra(kPortaDesconectada);
            Avisa(kPortaDesconectada, kErro, MB_ICONERROR);
            return false;
    }
    Registra("Gravacao do Arquivo - " + FArquivoMFD);
    const bool primeiro = FPrimeiroPacote;
    if (primeiro) {
        FTotal = buffer.FTamanhoTotal;
        // The block that holds the total's last byte, also when the total is a multiple of 668.
        FUltimoBloco = fiscal::BlockCount(FTotal) - 1;
    } else if (buffer.FTamanhoTotal != FTotal) {
        // A packet of another image would land among this one's blocks. Its
        // check passed, so it is no line error: the user is told, once.
        Registra("Pacote de outra imagem");
        if (!FOutraImagemAvisada) Avisa(kOutraImagem, kAviso, MB_ICONWARNING);
        FOutraImagemAvisada = true;
        return true;
    }
    const uint32_t bloco = buffer.FOffset / fiscal::kScannerBlock;
    const bool ultimo = bloco == FUltimoBloco;
    bool gravou = false;
    if (Existe(FArquivoMFD) || CriaArquivoMFD()) {
        HANDLE arquivo = ::CreateFileA(FArquivoMFD.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (arquivo != INVALID_HANDLE_VALUE) {
            LARGE_INTEGER posicao;
            posicao.QuadPart = static_cast<LONGLONG>(fiscal::kMfdDataOffset) + buffer.FOffset;
            const DWORD dados = buffer.FBytesLidos - static_cast<DWORD>(fiscal::kPacketCheckSize);
            DWORD escritos = 0;
            gravou = ::SetFilePointerEx(arquivo, posicao, nullptr, FILE_BEGIN) &&
                     ::WriteFile(arquivo, buffer.FDados, dados, &escritos, nullptr) && escritos == dados;
            if (gravou && ultimo)
                gravou = ::WriteFile(arquivo, buffer.FFinal, sizeof buffer.FFinal, &escritos, nullptr) &&
                         escritos == sizeof buffer.FFinal;
            gravou = ::CloseHandle(arquivo) && gravou;
        }
    }
    // The grid is drawn by the interface thread, for this reading only; the
    // picture made and its cells drawn in two turns, so that the window
    // answers between them.
    const uint32_t total = FTotal;
    const uint32_t posicao = buffer.FOffset;
    if (primeiro)
        Application->Queue([this, leitura, total] {
            if (leitura == FLeitura) StartDraw(total);
        });
    Application->Queue([this, leitura, primeiro, posicao] {
        if (leitura != FLeitura) return;
        if (primeiro) DesenhaCelulas();
        DrawMen(posicao);
    });
    FPrimeiroPacote = false;
    if (!gravou) {
        Registra("Erro ao gravar o arquivo! iRetorno = -1");
        Avisa(kErroGravar, kErro, MB_ICONERROR);
        return false;
    }
    if (ultimo) Avisa(kFinalizada, kInformacao, MB_ICONINFORMATION);
    return true;
}

void TFormLeituraScanner::LimpaGrade() {
    Image1.BrushColor = ::GetSysColor(COLOR_BTNFACE);
    Image1.PenColor = kPreto;
    Image1.PenWidth = 1;
    Image1.FontBold = true;
    Image1.SetHeight(kAlturaMinima);
    Image1.Rectangle(0, 0, kLarguraGrade, kAlturaMinima);
    AjustaRolagem();
}

void TFormLeituraScanner::StartDraw(uint32_t total) {
    FCelulas = fiscal::BlockCount(total);
    const int linhas = static_cast<int>((FCelulas + kCelulasPorLinha - 1) / kCelulasPorLinha);
    const int altura = std::max(kAlturaMinima, linhas * kAlturaCelula);
    Image1.SetHeight(altura);
    Image1.BrushColor = ::GetSysColor(COLOR_BTNFACE);
    Image1.PenColor = kPreto;
    Image1.Rectangle(0, 0, kLarguraGrade, altura);
}

void TFormLeituraScanner::DesenhaCelulas() {
    AjustaRolagem();
    Image1.FontColor = kPreto;
    Image1.BrushColor = kBranco;
    // Every cell into the picture, then one repaint.
    Image1.BeginUpdate();
    for (uint32_t bloco = 0; bloco < FCelulas; ++bloco) DesenhaCelula(bloco);
    Image1.EndUpdate();
    Registra("Desenhando graficos");
}

void TFormLeituraScanner::AjustaRolagem() {
    HWND caixa = ScrollBox1.Handle();
    RECT area;
    ::GetClientRect(caixa, &area);
    SCROLLINFO barra = {sizeof barra, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, Image1.Height() + 2 * kMargem - 1,
                        static_cast<UINT>(area.bottom), 0, 0};
    ::SetScrollInfo(caixa, SB_VERT, &barra, TRUE);
    PosicionaGrade(caixa);
}

void TFormLeituraScanner::DrawMen(uint32_t posicao) {
    Image1.BrushColor = kAzul;
    Image1.FontColor = kBranco;
    DesenhaCelula(posicao / fiscal::kScannerBlock);
    Registra("Desenhando graficos principal");
}

void TFormLeituraScanner::DesenhaCelula(uint32_t bloco) {
    const int x = static_cast<int>(bloco % kCelulasPorLinha) * kLarguraCelula;
    const int y = static_cast<int>(bloco / kCelulasPorLinha) * kAlturaCelula;
    // The cell and its number shown together.
    Image1.BeginUpdate();
    Image1.Rectangle(x, y, x + kLarguraCelula, y + kAlturaCelula);
    Image1.TextOut(x + 5, y + 3, "  " + std::to_string(bloco + 1));
    Image1.EndUpdate();
}

void TFormLeituraScanner::BitBtn1Click() {
    Registra("Copiando o arquivo");
    if (!Existe(FArquivoMFD)) {
        Application->MessageBox(kLeiaAntes, kInformacao, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveDialogArquivos.FileName.clear();
    if (!SaveDialogArquivos.Execute()) return;
    // A copy cut short (a full drive) never replaces the chosen file: the
    // part written goes with the temporary name.
    TSaidaTemporaria saida(SaveDialogArquivos.FileName);
    if (!::CopyFileA(FArquivoMFD.c_str(), saida.Nome().c_str(), FALSE)) {
        Registra(kErroGravar);
        Application->MessageBox(kErroGravar, kErro, MB_OK | MB_ICONERROR);
        return;
    }
    saida.Conclui();
}
