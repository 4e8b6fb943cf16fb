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
        Escolhe(janela_->cbControleFluxo, "Nenhum");
        Escolhe(janela_->cbCOM, daxmontest::kPortaLeitura);
    }

    void TearDown() override {
        const std::string imagem = janela_->ArquivoMFD();
        Application->Free(janela_);
        FormLeituraScanner = nullptr;
        ::DeleteFileA(imagem.c_str());
        HKEY chave = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChavePortas, 0, KEY_SET_VALUE, &chave) == ERROR_SUCCESS) {
            for (const auto& valor : kValoresPortas) ::RegDeleteValueA(chave, valor[0]);
            ::RegCloseKey(chave);
        }
        LogAtivo = false;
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

    daxmontest::ParDePortas par_;
    winui::test::ScriptedMessageBoxes caixas_;
    winui::test::ScriptedFileDialogs arquivos_;
    TFormLeituraScanner* janela_ = nullptr;
};

TEST_F(ScannerReader, TheWindowStartsIdleWithItsLists) {
    EXPECT_EQ("Daxmon2 - Leitura Scanner", janela_->Caption());
    EXPECT_TRUE(Parado());
    EXPECT_EQ("115200", janela_->cbBaundRate.Text());
    EXPECT_EQ("8", janela_->cbBitDados.Text());
    EXPECT_EQ("Nenhum", janela_->cbParidade.Text());
    EXPECT_EQ("1", janela_->cbStopBit.Text());
    const std::vector<std::string> paradas = {"1", "1,5", "2"};
    ASSERT_EQ(3, janela_->cbStopBit.Count());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(paradas[i], janela_->cbStopBit.Item(i));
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
    LogAtivo = true;
    // The program's log: its own path with the extension ".LOG".
    char programa[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, programa, MAX_PATH);
    const std::string log = TrocaExtensao(programa, "LOG");
    ::DeleteFileA(log.c_str());
    const std::string dados = daxmontest::DadosDeImagem(500);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    // Position past the total, then a total far past any image.
    ASSERT_TRUE(par_.Envia(std::string("\x9C\x02\x00\x00\x38\x05\x00\x00", 8)));
    ASSERT_TRUE(PumpUntil([&] { return ReadFileText(log).find("Pacote recusado") != std::string::npos; }));
    ASSERT_TRUE(par_.Envia(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8)));
    ASSERT_TRUE(PumpUntil([&] {
        const std::string texto = ReadFileText(log);
        return texto.find("Pacote recusado") != texto.rfind("Pacote recusado");
    }));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(janela_->ArquivoMFD().c_str()))
        << "nothing written for a refused header";
    Envia(pacotes, {0});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(0) && caixas_.Count() == 1; }));
    EXPECT_EQ("Leitura finalizada!", caixas_.Last().text);
    EXPECT_TRUE(fiscal::MfdImage(dados) == Imagem());
    const std::string texto = ReadFileText(log);
    for (const char* linha : {"START - Inicia Leitura do PDF", "Iniciando a thread!", "Gravacao do Arquivo - ",
                              "Criando o arquivo: ", "Desenhando graficos"})
        EXPECT_NE(std::string::npos, texto.find(linha)) << linha;
    ::DeleteFileA(log.c_str());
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
    caixas_.Answer(IDOK);
    Clica(IDC_SCANNER_BTNINICIAR);
    Envia(fiscal::PacketsOf(dados), {0, 1});
    ASSERT_TRUE(PumpUntil([&] { return Marcada(1) && caixas_.Count() == 1; }));
    Clica(IDC_SCANNER_BTNPARAR);
    ASSERT_TRUE(PumpUntil([&] { return Parado(); }));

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

}  // namespace
