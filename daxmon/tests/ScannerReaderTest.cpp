// The scanner reader window on a pseudo-terminal line: packets of a small
// image (the fiscal core's encoder) sent in any order rebuild it byte for
// byte from the blank image, the grid marks each block; lying headers are
// dropped; a line cut and a window closed mid-way end the reading with every
// block already written kept; the copy to the user's file.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <MfdImage.h>
#include <ScannerPackets.h>
#include <TestFiles.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Caminhos.h"
#include "DaxmonTestSupport.h"
#include "ParDePortasTestSupport.h"
#include "ScriptedUi.h"
#include "UnitFunctionsUtils.h"
#include "UnitLeituraScanner.h"
#include "UnitPrincipal.h"

using testsupport::ReadFileText;
using winui::test::PumpUntil;

namespace {

const char kChavePortas[] = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
const char* const kValoresPortas[][2] = {
    {"DaxmonTesteScanner", daxmontest::kPortaLeitura},
    {"DaxmonTesteScannerAlta", daxmontest::kPortaLeituraAlta},
    {"DaxmonTesteSemPorta", "COM42"},
};
const COLORREF kAzul = RGB(0, 0, 255);

class ScannerReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(par_.Pronto()) << "the socat pair did not start";
        daxmontest::IniciaAplicacao();
        HKEY chave = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, nullptr, REG_OPTION_VOLATILE,
                                                   KEY_SET_VALUE, nullptr, &chave, nullptr));
        for (const auto& valor : kValoresPortas)
            ::RegSetValueExA(chave, valor[0], 0, REG_SZ, reinterpret_cast<const BYTE*>(valor[1]),
                             static_cast<DWORD>(std::strlen(valor[1]) + 1));
        ::RegCloseKey(chave);
        Application->CreateForm(FormLeituraScanner);
        janela_ = FormLeituraScanner;
        ::DeleteFileA(janela_->ArquivoMFD().c_str());
        janela_->Show();
        // The pseudo-terminals have no flow control lines.
        fluxoAoAbrir_ = janela_->cbControleFluxo.Text();
        Escolhe(janela_->cbControleFluxo, "Nenhum");
        Escolhe(janela_->cbCOM, daxmontest::kPortaLeitura);
    }

    void TearDown() override {
        const std::string imagem = janela_->ArquivoMFD();
        Application->Free(janela_);
        FormLeituraScanner = nullptr;
        // Also a folder a test made in the image's place.
        ::DeleteFileA(imagem.c_str());
        ::RemoveDirectoryA(imagem.c_str());
        HKEY chave = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, KEY_SET_VALUE, &chave) == ERROR_SUCCESS) {
            for (const auto& valor : kValoresPortas) ::RegDeleteValueA(chave, valor[0]);
            ::RegCloseKey(chave);
        }
        LogAtivo = false;
        if (!log_.empty()) ::DeleteFileA(log_.c_str());
    }

    static void Escolhe(const TComboBox& lista, const std::string& texto) {
        for (int i = 0; i < lista.Count(); ++i)
            if (lista.Item(i) == texto) return lista.SetItemIndex(i);
        ADD_FAILURE() << "no item " << texto;
    }

    // As the user clicks the button.
    void Clica(int id) { ::SendMessageA(janela_->Control(id), BM_CLICK, 0, 0); }
    bool Habilitado(int id) const { return ::IsWindowEnabled(janela_->Control(id)) != FALSE; }
    bool Lendo() const { return !Habilitado(IDC_SCANNER_BTNINICIAR); }
    bool Parado() const {
        return Habilitado(IDC_SCANNER_BTNINICIAR) && !Habilitado(IDC_SCANNER_BTNPARAR) && Habilitado(IDC_SCANNER_CBCOM);
    }

    // The cell of a block is blue (inside its border, left of its number).
    bool Marcada(uint32_t bloco) const {
        return janela_->Image1.Pixel(static_cast<int>(bloco % 4) * 40 + 2, static_cast<int>(bloco / 4) * 20 + 17) == kAzul;
    }
    bool TodasMarcadas(uint32_t celulas) const {
        for (uint32_t bloco = 0; bloco < celulas; ++bloco)
            if (!Marcada(bloco)) return false;
        return true;
    }

    void Envia(const std::vector<fiscal::ScannerPacket>& pacotes, const std::vector<size_t>& ordem) {
        std::string linha;
        for (size_t i : ordem) linha += fiscal::EncodePacket(pacotes[i]);
        ASSERT_TRUE(par_.Envia(linha));
    }

    std::string Imagem() const { return ReadFileText(janela_->ArquivoMFD()); }

    // A whole reading of the data, its packets in order, stopped once the image is complete.
    void LeituraCompleta(const std::string& dados) {
        const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
        std::vector<size_t> ordem(pacotes.size());
        for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
        caixas_.Answer(IDOK);
        Clica(IDC_SCANNER_BTNINICIAR);
        Envia(pacotes, ordem);
        ASSERT_TRUE(PumpUntil([&] { return Imagem() == fiscal::MfdImage(dados); }));
        Clica(IDC_SCANNER_BTNPARAR);
        ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
    }

    // The program's log, switched on and empty: its own path with the extension ".LOG".
    void LigaLog() {
        LogAtivo = true;
        char programa[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, programa, MAX_PATH);
        log_ = TrocaExtensao(programa, "LOG");
        ::DeleteFileA(log_.c_str());
    }
    std::string Log() const { return ReadFileText(log_); }
    // How many times the log has the line so far.
    size_t VezesNoLog(const std::string& linha) const {
        const std::string texto = Log();
        size_t vezes = 0;
        for (size_t em = texto.find(linha); em != std::string::npos; em = texto.find(linha, em + 1)) ++vezes;
        return vezes;
    }

    daxmontest::ParDePortas par_;
    winui::test::ScriptedMessageBoxes caixas_;
    winui::test::ScriptedFileDialogs arquivos_;
    TFormLeituraScanner* janela_ = nullptr;
    std::string fluxoAoAbrir_;
    std::string log_;
};

std::vector<std::string> Itens(const TComboBox& lista) {
    std::vector<std::string> itens;
    for (int i = 0; i < lista.Count(); ++i) itens.push_back(lista.Item(i));
    return itens;
}

// The boxes shown from the `desde`-th on: their texts.
std::vector<std::string> Textos(const winui::test::ScriptedMessageBoxes& caixas, size_t desde = 0) {
    std::vector<std::string> textos;
    for (size_t i = desde; i < caixas.Count(); ++i) textos.push_back(caixas.Calls()[i].text);
    return textos;
}

const char kFinalizada[] = "Leitura finalizada!";
const char kErroGravar[] = "Erro ao gravar o arquivo!";

TEST_F(ScannerReader, TheWindowStartsIdleWithItsLists) {
    EXPECT_EQ("Daxmon2 - Leitura Scanner", janela_->Caption());
    EXPECT_TRUE(Parado());
    // The flow control as the window opened, before SetUp chose "Nenhum".
    const struct {
        const TComboBox& lista;
        std::vector<std::string> itens;
        std::string escolhido;
    } listas[] = {
        {janela_->cbBaundRate, {"9600", "14400", "19200", "38400", "57600", "115200"}, janela_->cbBaundRate.Text()},
        {janela_->cbBitDados, {"4", "5", "6", "7", "8"}, janela_->cbBitDados.Text()},
        {janela_->cbParidade, {"Nenhum", "Odd", "Even", "Mark", "Space"}, janela_->cbParidade.Text()},
        {janela_->cbStopBit, {"1", "1,5", "2"}, janela_->cbStopBit.Text()},
        {janela_->cbControleFluxo, {"Nenhum", "Software", "Hardware"}, fluxoAoAbrir_},
    };
    const char* const padroes[] = {"115200", "8", "Nenhum", "1", "Hardware"};
    for (size_t i = 0; i < std::size(listas); ++i) {
        SCOPED_TRACE(padroes[i]);
        EXPECT_EQ(listas[i].itens, Itens(listas[i].lista));
        EXPECT_EQ(padroes[i], listas[i].escolhido);
    }
    // The ports as the system lists them, by character code: COM10 before COM3.
    std::vector<std::string> portas;
    for (int i = 0; i < janela_->cbCOM.Count(); ++i) portas.push_back(janela_->cbCOM.Item(i));
    const auto alta = std::find(portas.begin(), portas.end(), "COM10");
    const auto baixa = std::find(portas.begin(), portas.end(), "COM3");
    ASSERT_NE(portas.end(), alta);
    ASSERT_NE(portas.end(), baixa);
    EXPECT_LT(alta, baixa);
    EXPECT_EQ(100, janela_->Image1.Height());
}

// Images whose last block is short, and whose total is an exact multiple of
// 668 (24 cells: six rows, a picture 120 high), sent in any order.
TEST_F(ScannerReader, AFullRunRebuildsTheImageByteForByte) {
    const struct {
        size_t tamanho;
        int altura;
    } casos[] = {{4 * 668 + 328, 100}, {24 * 668, 120}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tamanho);
        const std::string dados = daxmontest::DadosDeImagem(caso.tamanho);
        const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
        std::vector<size_t> ordem;
        for (size_t i = 1; i < pacotes.size(); i += 2) ordem.push_back(i);
        for (size_t i = 0; i < pacotes.size(); i += 2) ordem.push_back(i);
        caixas_.Answer(IDOK);
        Clica(IDC_SCANNER_BTNINICIAR);
        ASSERT_TRUE(Lendo());
        EXPECT_TRUE(Habilitado(IDC_SCANNER_BTNPARAR));
        EXPECT_FALSE(Habilitado(IDC_SCANNER_CBBAUNDRATE));
        Envia(pacotes, ordem);
        const auto celulas = static_cast<uint32_t>(pacotes.size());
        ASSERT_TRUE(PumpUntil([&] { return TodasMarcadas(celulas) && caixas_.Count() >= 1; }));
        EXPECT_EQ("Leitura finalizada!", caixas_.Last().text);
        EXPECT_EQ("Informação", caixas_.Last().caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), caixas_.Last().type & MB_ICONMASK);
        EXPECT_EQ(caso.altura, janela_->Image1.Height());
        EXPECT_NE(kAzul, janela_->Image1.Pixel(static_cast<int>(celulas % 4) * 40 + 2,
                                               static_cast<int>(celulas / 4) * 20 + 17))
            << "no cell past the last";
        // The reading goes on after the last block until it is stopped.
        EXPECT_TRUE(Lendo());
        ASSERT_TRUE(PumpUntil([&] { return Imagem() == fiscal::MfdImage(dados); }));
        Clica(IDC_SCANNER_BTNPARAR);
        ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
    }
}

// A grid taller than its box stays inside it, and the box's bar brings its
// last rows into view.
TEST_F(ScannerReader, TheGridScrollsInsideItsBox) {
    const std::string dados = daxmontest::DadosDeImagem(100 * 668);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(pacotes, {99});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(99) && caixas_.Count() == 1; }));
    EXPECT_EQ(500, janela_->Image1.Height());
    HWND caixa = janela_->ScrollBox1.Handle(), grade = janela_->Image1.Handle();
    RECT area;
    ::GetClientRect(caixa, &area);
    ::MapWindowPoints(caixa, nullptr, reinterpret_cast<POINT*>(&area), 2);
    RECT lugar;
    ::GetWindowRect(grade, &lugar);
    EXPECT_EQ(area.top + 2, lugar.top) << "the first rows at the top";
    EXPECT_LT(area.bottom, lugar.bottom) << "the picture runs past its box, which clips it";
    ::SendMessageA(caixa, WM_VSCROLL, SB_BOTTOM, 0);
    ::GetWindowRect(grade, &lugar);
    EXPECT_EQ(area.bottom - 2, lugar.bottom) << "the last row in view";
    ::SendMessageA(caixa, WM_VSCROLL, SB_TOP, 0);
    ::GetWindowRect(grade, &lugar);
    EXPECT_EQ(area.top + 2, lugar.top);
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

TEST_F(ScannerReader, CraftedHeadersAreDroppedWithoutHarm) {
    LigaLog();
    const std::string dados = daxmontest::DadosDeImagem(500);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    // Position past the total, then a total far past any image.
    ASSERT_TRUE(par_.Envia(std::string("\x9C\x02\x00\x00\x38\x05\x00\x00", 8)));
    ASSERT_TRUE(PumpUntil([&] { return VezesNoLog("Pacote recusado") == 1; }));
    ASSERT_TRUE(par_.Envia(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8)));
    ASSERT_TRUE(PumpUntil([&] { return VezesNoLog("Pacote recusado") == 2; }));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(janela_->ArquivoMFD().c_str()))
        << "nothing written for a refused header";
    Envia(pacotes, {0});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(0) && caixas_.Count() == 1; }));
    EXPECT_EQ("Leitura finalizada!", caixas_.Last().text);
    EXPECT_TRUE(fiscal::MfdImage(dados) == Imagem());
    const std::string texto = Log();
    for (const char* linha : {"START - Inicia Leitura do PDF", "Iniciando a thread!", "Gravacao do Arquivo - ",
                              "Criando o arquivo: ", "Desenhando graficos"})
        EXPECT_NE(std::string::npos, texto.find(linha)) << linha;
}

// The line is cut after two blocks of five: the reading ends with a box, the
// window is idle again, and both blocks are in the image.
TEST_F(ScannerReader, ALineCutMidwayEndsTheReadingAndKeepsTheBlocks) {
    const std::string dados = daxmontest::DadosDeImagem(4 * 668 + 10);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(pacotes, {3, 1});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(3) && Marcada(1); }));
    par_.Desconecta();
    ASSERT_TRUE(PumpUntil([&] { return Parado() && caixas_.Count() == 1; }));
    EXPECT_EQ("A porta serial foi desconectada! A leitura foi interrompida.", caixas_.Last().text);
    EXPECT_EQ("Erro", caixas_.Last().caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), caixas_.Last().type & MB_ICONMASK);
    // The template, and each block at its place (the file ends with the furthest one).
    const std::string imagem = Imagem();
    ASSERT_EQ(fiscal::kMfdDataOffset + 4 * 668, imagem.size());
    EXPECT_TRUE(imagem.compare(0, fiscal::kMfdDataOffset, fiscal::MfdTemplate()) == 0);
    for (size_t i : {3u, 1u})
        EXPECT_TRUE(imagem.compare(fiscal::kMfdDataOffset + pacotes[i].position, 668, pacotes[i].data) == 0) << i;
}

// Closing the window while packets arrive: the thread ends, joined, with every
// block it took in the image, and the port is closed (a new reading opens it).
TEST_F(ScannerReader, ClosingTheWindowMidwayLosesNoBlockWritten) {
    const std::string dados = daxmontest::DadosDeImagem(6 * 668);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(pacotes, {0, 1, 2});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(0) && Marcada(1) && Marcada(2); }));
    // Shown as the menu shows it, closed with "&Cancelar".
    janela_->Hide();
    ::PostMessageA(janela_->Control(IDCANCEL), BM_CLICK, 0, 0);
    janela_->ShowModal();
    EXPECT_TRUE(Parado());
    const std::string imagem = Imagem();
    ASSERT_EQ(fiscal::kMfdDataOffset + 3 * 668, imagem.size());
    EXPECT_TRUE(fiscal::MfdTemplate() + dados.substr(0, 3 * 668) == imagem);
    // The port was closed: it opens again for a new reading.
    TPortaSet porta;
    porta.FPorta = daxmontest::kPortaLeitura;
    porta.FControleFluxo = "Nenhum";
    EXPECT_EQ(TAbertura::Aberta, AbrePortaSerial(porta));
    FechaPortaSerial();
}

TEST_F(ScannerReader, PortsFromTenUpAreRead) {
    Escolhe(janela_->cbCOM, daxmontest::kPortaLeituraAlta);
    const std::string dados = daxmontest::DadosDeImagem(100);
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(fiscal::PacketsOf(dados), {0});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(0) && caixas_.Count() == 1; }));
    EXPECT_TRUE(fiscal::MfdImage(dados) == Imagem());
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

TEST_F(ScannerReader, APortThatDoesNotOpenIsReported) {
    Escolhe(janela_->cbCOM, "COM42");
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    ASSERT_EQ(1u, caixas_.Count());
    EXPECT_EQ("Erro ao tentar abrir a porta serial!", caixas_.Last().text);
    EXPECT_EQ("Erro", caixas_.Last().caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), caixas_.Last().type & MB_ICONMASK);
    EXPECT_TRUE(Parado());
}

TEST_F(ScannerReader, SavingBeforeAnyPacketAsksForABarcode) {
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BITBTN1);
    ASSERT_EQ(1u, caixas_.Count());
    EXPECT_EQ("É necessário ler um código de barras!", caixas_.Last().text);
    EXPECT_EQ("Informação", caixas_.Last().caption);
    EXPECT_TRUE(arquivos_.Requests().empty());
}

// The copy goes to a new file at once, and over an existing one after Yes.
TEST_F(ScannerReader, TheImageIsCopiedToTheChosenFile) {
    testsupport::TempFolder pasta("scanner-copia");
    const std::string dados = daxmontest::DadosDeImagem(700);
    LeituraCompleta(dados);

    const std::string destino = pasta.File("copia.mfd");
    arquivos_.Choose(destino);
    Clica(IDC_SCANNER_BITBTN1);
    EXPECT_TRUE(fiscal::MfdImage(dados) == ReadFileText(destino));
    ASSERT_EQ(1u, arquivos_.Requests().size());
    EXPECT_NE(std::string::npos, arquivos_.Requests()[0].filter.find("Memoria Fita Detalhe (*.mfd)"));

    ASSERT_TRUE(testsupport::WriteFileText(destino, "antigo"));
    arquivos_.Choose(destino);
    caixas_.Answer(IDYES);
    Clica(IDC_SCANNER_BITBTN1);
    EXPECT_EQ("O arquivo \"copia.mfd\" será substítuido, deseja continuar?", caixas_.Last().text);
    EXPECT_TRUE(fiscal::MfdImage(dados) == ReadFileText(destino));
    EXPECT_EQ(std::vector<std::string>{"copia.mfd"}, testsupport::FilesIn(pasta.Path()));
}

// Each list's choice reaches the reading's settings; the parity letter is
// the first of the chosen entry, the letter the device-control string takes.
TEST_F(ScannerReader, TheSettingsAreTakenFromTheChosenEntries) {
    Escolhe(janela_->cbCOM, daxmontest::kPortaLeituraAlta);
    Escolhe(janela_->cbBaundRate, "19200");
    Escolhe(janela_->cbBitDados, "7");
    Escolhe(janela_->cbStopBit, "1,5");
    Escolhe(janela_->cbControleFluxo, "Software");
    const struct {
        const char* entrada;
        const char* letra;
        BYTE paridade;
    } paridades[] = {{"Nenhum", "N", NOPARITY}, {"Odd", "O", ODDPARITY}, {"Even", "E", EVENPARITY},
                     {"Mark", "M", MARKPARITY}, {"Space", "S", SPACEPARITY}};
    for (const auto& paridade : paridades) {
        SCOPED_TRACE(paridade.entrada);
        Escolhe(janela_->cbParidade, paridade.entrada);
        const TPortaSet porta = janela_->PortaEscolhida();
        EXPECT_EQ(daxmontest::kPortaLeituraAlta, porta.FPorta);
        EXPECT_EQ("19200", porta.FBaud);
        EXPECT_EQ(paridade.letra, porta.FParidade);
        EXPECT_EQ("7", porta.FBitsDados);
        EXPECT_EQ("1,5", porta.FStopBits);
        EXPECT_EQ("Software", porta.FControleFluxo);
        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(PreparaDCB(porta, dcb));
        EXPECT_EQ(paridade.paridade, dcb.Parity);
    }
}

// A new Start deletes the image of the reading before: a smaller second
// reading leaves nothing of the first behind it.
TEST_F(ScannerReader, StartRemovesThePreviousImage) {
    LeituraCompleta(daxmontest::DadosDeImagem(5 * 668));
    LeituraCompleta(daxmontest::DadosDeImagem(300));
    EXPECT_EQ(fiscal::kMfdDataOffset + 300 + fiscal::kScannerTail, Imagem().size());
}

// One bit changed in the first packet's total (the line's fault): the check
// drops it, and the good packets that follow rebuild the image as if it had
// never come.
TEST_F(ScannerReader, ADamagedFirstPacketDoesNotLockTheReading) {
    const std::string dados = daxmontest::DadosDeImagem(3 * 668 + 7);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    std::string danificado = fiscal::EncodePacket(pacotes[0]);
    danificado[0] ^= 0x08;
    LigaLog();
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    ASSERT_TRUE(par_.Envia(danificado));
    // What follows a refused packet on the line goes with it: the scanner sends again.
    ASSERT_TRUE(PumpUntil([&] { return VezesNoLog("Pacote recusado") == 1; }));
    Envia(pacotes, {2, 0, 3, 1});
    ASSERT_TRUE(PumpUntil([&] { return TodasMarcadas(4) && Imagem() == fiscal::MfdImage(dados); }));
    EXPECT_EQ(std::vector<std::string>{kFinalizada}, Textos(caixas_));
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

// Packets of another image (sound ones: their checks pass) are dropped, and
// the user is told once, however many come; the reading goes on.
TEST_F(ScannerReader, PacketsOfAnotherImageAreDroppedAndToldOnce) {
    const std::string dados = daxmontest::DadosDeImagem(668 + 50);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    const std::vector<fiscal::ScannerPacket> outra = fiscal::PacketsOf(std::string(3 * 668, '\x77'));
    caixas_.Answer(IDOK).Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(pacotes, {0});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(0); }));
    Envia(outra, {1, 2, 0});
    Envia(pacotes, {1});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(1) && caixas_.Count() == 2; }));
    ASSERT_EQ(std::vector<std::string>({"Código de barras de outra imagem! Ele foi descartado; para ler outra fita, "
                                        "inicie uma nova leitura.",
                                        kFinalizada}),
              Textos(caixas_));
    EXPECT_EQ("Aviso", caixas_.Calls()[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), caixas_.Calls()[0].type & MB_ICONMASK);
    EXPECT_TRUE(Imagem() == fiscal::MfdImage(dados));
    EXPECT_FALSE(Marcada(2)) << "no cell of the other image";
    EXPECT_TRUE(Lendo());
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

// An image that cannot be written (its path taken by a folder, or held by
// another program mid-way) ends the reading with its box; the packet's cell
// is painted all the same.
TEST_F(ScannerReader, AnImageThatCannotBeWrittenEndsTheReading) {
    const std::string imagem = janela_->ArquivoMFD();
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(daxmontest::DadosDeImagem(2 * 668));
    for (const bool pasta : {true, false}) {
        SCOPED_TRACE(pasta ? "uma pasta" : "aberto por outro programa");
        const size_t antes = caixas_.Count();
        caixas_.Answer(IDOK);
        Clica(IDC_SCANNER_BTNINICIAR);
        ASSERT_TRUE(Lendo());
        HANDLE outro = INVALID_HANDLE_VALUE;
        if (pasta) {
            ASSERT_TRUE(::CreateDirectoryA(imagem.c_str(), nullptr));
        } else {
            Envia(pacotes, {0});
            ASSERT_TRUE(PumpUntil([&] { return Marcada(0); }));
            outro = ::CreateFileA(imagem.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, outro);
        }
        Envia(pacotes, {1});
        ASSERT_TRUE(PumpUntil([&] { return Parado() && caixas_.Count() == antes + 1; }));
        EXPECT_EQ(kErroGravar, caixas_.Last().text);
        EXPECT_EQ("Erro", caixas_.Last().caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), caixas_.Last().type & MB_ICONMASK);
        EXPECT_TRUE(Marcada(1));
        if (pasta) {
            EXPECT_TRUE(::RemoveDirectoryA(imagem.c_str()));
        } else {
            ::CloseHandle(outro);
            EXPECT_EQ(fiscal::kMfdDataOffset + 668, Imagem().size()) << "the first block is kept";
        }
    }
}

// A setting the port refuses: the reading does not start.
TEST_F(ScannerReader, ASettingThePortRefusesIsReported) {
    Escolhe(janela_->cbBitDados, "4");
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    ASSERT_EQ(1u, caixas_.Count());
    EXPECT_EQ("A porta serial não aceitou a configuração escolhida!", caixas_.Last().text);
    EXPECT_EQ("Erro", caixas_.Last().caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), caixas_.Last().type & MB_ICONMASK);
    EXPECT_TRUE(Parado());
    // The port was closed again: it opens with sound settings.
    Escolhe(janela_->cbBitDados, "8");
    Clica(IDC_SCANNER_BTNINICIAR);
    EXPECT_TRUE(Lendo());
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

// A copy that fails (a full drive) says so and leaves the user's file as it was.
TEST_F(ScannerReader, ACopyThatFailsLeavesTheChosenFileAsItWas) {
    testsupport::TempFolder pasta("scanner-copia-falha");
    const std::string dados = daxmontest::DadosDeImagem(700);
    LeituraCompleta(dados);
    const std::string destino = pasta.File("copia.mfd");
    ASSERT_TRUE(testsupport::WriteFileText(destino, "antigo"));
    // Nothing can be written where the copy goes before it replaces the file.
    const std::string temporario = pasta.File("~Daxmon_copia.mfd");
    ASSERT_TRUE(::CreateDirectoryA(temporario.c_str(), nullptr));
    arquivos_.Choose(destino);
    caixas_.Answer(IDYES).Answer(IDOK);
    Clica(IDC_SCANNER_BITBTN1);
    EXPECT_EQ(std::vector<std::string>({"O arquivo \"copia.mfd\" será substítuido, deseja continuar?", kErroGravar}),
              Textos(caixas_, 1));
    EXPECT_EQ("Erro", caixas_.Last().caption);
    EXPECT_EQ("antigo", ReadFileText(destino));
    ::RemoveDirectoryA(temporario.c_str());
}

// The largest detail-tape memory, 4 MiB, is the most a header may claim:
// its grid is drawn whole (6,279 cells, 1,570 rows), a byte more is refused.
TEST_F(ScannerReader, TheLargestMemoryIsTheMostAHeaderMayClaim) {
    LigaLog();
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    ASSERT_TRUE(par_.Envia(fiscal::EncodePacket({4194305, 0, std::string(668, '\x11')})));
    ASSERT_TRUE(PumpUntil([&] { return VezesNoLog("Pacote recusado") == 1; }));
    const fiscal::ScannerPacket ultimo = {4194304, 6278 * 668, std::string(4194304 - 6278 * 668, '\x22')};
    ASSERT_TRUE(par_.Envia(fiscal::EncodePacket(ultimo)));
    ASSERT_TRUE(PumpUntil([&] { return Marcada(6278) && caixas_.Count() == 1; }));
    EXPECT_EQ(31400, janela_->Image1.Height());
    EXPECT_FALSE(Marcada(0)) << "nothing of the refused packet";
    EXPECT_EQ(kFinalizada, caixas_.Last().text);
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));
}

}  // namespace
