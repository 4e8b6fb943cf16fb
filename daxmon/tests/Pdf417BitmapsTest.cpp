// The PDF417 bitmap decoding window against the simulated family-1 DLL,
// opened from the main window's menu as the user opens it. The bitmaps the
// simulated printer's tape print leaves rebuild the printed image. Others are
// drawn here, as the printer draws them (zint), from the packets of an image
// the simulated printer downloads: in any order they rebuild that image byte
// for byte and the window closes silently; a bitmap without a barcode, one cut short and one whose
// packet lies past the image are named, the decoding is closed all the same
// and an incomplete image is never shown as a success; turned or scaled
// prints still read. The list's own rules: the same file once, whatever its
// letter case; the buttons follow the list.
#include <windows.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ConvencaoDLL.h"
#include "DialogDriver.h"
#include "JanelasDoMenuTestSupport.h"
#include "ListaBmp.h"
#include "Quorfi32.h"
#include "QuorvanePdf417.h"
#include "ScannerPackets.h"
#include "UnitDecodificaBMP.h"

using daxmontest::Argumentos;
using daxmontest::ClicaMenu;
using testsupport::FilesIn;
using testsupport::ReadFileText;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::UiScript;
using Textos = std::vector<std::string>;

namespace {

const char kJanela[] = "Daxmon2 - Decodificar BMP";
const Textos kMenu = {"&Arquivo"};
const char kItem[] = "&Decodificar BMP";
const char kJaAdicionado[] = "Arquivo já adicionado";
const char kSelecione[] = "Selecione pelo menos um arquivo BMP!";
const char kSemDados[] = "Arquivo sem dados validos.";
const char kErroAbertura[] = "Erro na abertura do arquivo MFD!";
const char kAguarde[] = "Aguarde...";
const char kAbandonado[] = "A janela foi fechada durante a operação: o resultado foi descartado.";

// A bitmap file of the PDF417 barcode holding `bytes`.
std::string BitmapDoCodigo(const std::string& bytes, quorsim::Pdf417Print impressao = {}) {
    const std::optional<fiscal::GreyPicture> figura = quorsim::DrawPdf417(bytes, impressao);
    EXPECT_TRUE(figura.has_value());
    return figura ? fiscal::WriteBitmap(*figura) : std::string();
}

// The items of a list box, from the top.
Textos Itens(HWND lista) {
    Textos itens;
    const auto quantos = static_cast<int>(::SendMessageA(lista, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < quantos; ++i) {
        std::string texto(static_cast<size_t>(::SendMessageA(lista, LB_GETTEXTLEN, i, 0)), '\0');
        ::SendMessageA(lista, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&texto[0]));
        itens.push_back(texto);
    }
    return itens;
}

class Pdf417Bitmaps : public daxmontest::JanelaDoMenu {
protected:
    void CriaJanela() override { Application->CreateForm(FormDecodificarBMP); }
    void LiberaJanela() override {
        Application->Free(FormDecodificarBMP);
        FormDecodificarBMP = nullptr;
    }

    void SetUp() override {
        JanelaDoMenu::SetUp();
        // The printer's whole detail tape, as it downloads it: the image the barcodes carry.
        sim_.Set("Quorvane_FI_DownloadMFD", "progress_ms", "0");
        const std::string baixada = pasta_.File("baixada.mfd");
        ASSERT_EQ(ChamaDLL(Quorvane_FI_DownloadMFD, baixada, "0", "0", "0", "1"), kQuorfiOk);
        imagem_ = ReadFileText(baixada);
        ASSERT_TRUE(::DeleteFileA(baixada.c_str()));
        pacotes_ = quorsim::TapePackets(imagem_);
        ASSERT_GE(pacotes_.size(), 4u);
        sim_.ClearJournal();
    }

    // The bitmap of one packet's barcode, written into the test's folder.
    std::string Desenha(const std::string& nome, const fiscal::ScannerPacket& pacote,
                        quorsim::Pdf417Print impressao = {}) {
        const std::string arquivo = pasta_.File(nome);
        EXPECT_TRUE(WriteFileText(arquivo, BitmapDoCodigo(fiscal::EncodePacket(pacote), impressao)));
        return arquivo;
    }

    // Every packet's bitmap, in the order given by `ordem` (indexes of the packets).
    Textos DesenhaTodos(const std::vector<size_t>& ordem) {
        Textos bitmaps;
        for (size_t i : ordem) bitmaps.push_back(Desenha("fita-" + std::to_string(i + 1) + ".bmp", pacotes_[i]));
        return bitmaps;
    }

    std::vector<size_t> Embaralhada() const {
        std::vector<size_t> ordem(pacotes_.size());
        for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = (i * 3 + 1) % ordem.size();
        if (std::is_sorted(ordem.begin(), ordem.end())) std::reverse(ordem.begin(), ordem.end());
        return ordem;
    }

    // What the user saw of one run.
    struct Visto {
        Textos lista;              // the list as the button was pressed
        bool fechouSozinha = false;  // the run closed the window
    };

    // Opens the window, empties its list, adds the bitmaps one by one through "Adicionar", names
    // `alvo` through "..." and presses "Gerar MFD"; a window the run leaves
    // open is then cancelled. The run's `caixas` boxes are answered with OK.
    Visto Gera(const Textos& bitmaps, const std::string& alvo, size_t caixas = 0) {
        for (const std::string& bitmap : bitmaps) arquivos_.Choose(bitmap);
        arquivos_.Choose(alvo);
        // A file there already: the user agrees to replace it.
        if (::GetFileAttributesA(alvo.c_str()) != INVALID_FILE_ATTRIBUTES) caixas_.Answer(IDYES);
        for (size_t i = 0; i < caixas; ++i) caixas_.Answer(IDOK);
        Visto visto;
        UiScript roteiro;
        roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
            if (janela.IsEnabled(IDC_DECODIFICABMP_BTNLIMPAR)) janela.Click(IDC_DECODIFICABMP_BTNLIMPAR);
            for (size_t i = 0; i < bitmaps.size(); ++i) janela.Click(IDC_DECODIFICABMP_BTNADICIONAR);
            janela.Click(IDC_DECODIFICABMP_SPEEDBUTTON2);
            visto.lista = Itens(janela.Item(IDC_DECODIFICABMP_LISTBOXIMAGENS));
            janela.Click(IDC_DECODIFICABMP_BITBTN2);
            visto.fechouSozinha = FormDecodificarBMP->ModalResult != mrNone;
            if (!visto.fechouSozinha) janela.Click(IDCANCEL);
        });
        ClicaMenu(kMenu, kItem);
        EXPECT_TRUE(roteiro.AllDone());
        return visto;
    }

    // The decoding's calls, as the journal has them: the export's name and its arguments.
    Textos Chamadas() const {
        Textos chamadas;
        for (const quorsim::JournalCall& chamada : sim_.Journal()) {
            std::string linha = chamada.name;
            for (const std::string& argumento : Argumentos(chamada)) linha += " " + argumento;
            chamadas.push_back(linha);
        }
        return chamadas;
    }

    // The calls of a run over these bitmaps into the file the window hands to the DLL.
    static Textos ChamadasEsperadas(const std::string& saida, const Textos& bitmaps) {
        Textos chamadas = {"QuorOpenPdf417ToMfd " + saida};
        for (const std::string& bitmap : bitmaps) chamadas.push_back("QuorAddBmpFile " + bitmap);
        chamadas.push_back("QuorClosePdf417ToMfd");
        return chamadas;
    }

    // The name the DLL got for its output: beside the chosen file.
    std::string SaidaDaChamada() const {
        const std::vector<quorsim::JournalCall> aberturas = sim_.CallsTo("QuorOpenPdf417ToMfd");
        if (aberturas.empty()) return std::string();
        const std::string saida = Argumentos(aberturas.front()).front();
        EXPECT_EQ(saida.rfind(pasta_.Path() + "\\", 0), 0u) << saida;
        return saida;
    }

    // No temporary output left in the test's folder.
    void SemTemporarios() const {
        for (const std::string& arquivo : FilesIn(pasta_.Path()))
            EXPECT_EQ(arquivo.rfind("~Daxmon_", 0), std::string::npos) << arquivo;
    }

    std::string imagem_;
    std::vector<fiscal::ScannerPacket> pacotes_;
};

}  // namespace

TEST_F(Pdf417Bitmaps, BitmapsInAnyOrderRebuildTheImageByteForByteAndTheWindowClosesSilently) {
    const Textos bitmaps = DesenhaTodos(Embaralhada());
    const std::string alvo = pasta_.File("reconstruida.mfd");
    const Visto visto = Gera(bitmaps, alvo);
    EXPECT_TRUE(visto.fechouSozinha);
    EXPECT_EQ(visto.lista, bitmaps) << "the list keeps the order of adding";
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_TRUE(ReadFileText(alvo) == imagem_) << "the rebuilt image differs from the downloaded one";
    EXPECT_EQ(Chamadas(), ChamadasEsperadas(SaidaDaChamada(), bitmaps));
    SemTemporarios();

    // The choosers as the user saw them: the picture chooser with its preview, then the save chooser.
    const std::vector<winui::FileDialogRequest> pedidos = arquivos_.Requests();
    ASSERT_EQ(pedidos.size(), bitmaps.size() + 1);
    EXPECT_TRUE(pedidos.front().open);
    EXPECT_TRUE(pedidos.front().preview);
    EXPECT_EQ(pedidos.front().filter, "Bitmaps (*.bmp)|*.bmp");
    EXPECT_FALSE(pedidos.back().open);
    EXPECT_EQ(pedidos.back().filter, "Memoria Fita Detalhe (*.mfd)|*.mfd|Todos os arquivos (*.*)|*.*");

    // Opened again, the list and the destination are as they were.
    UiScript roteiro;
    Textos lista;
    std::string destino;
    bool remover = true, limpar = false;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        lista = Itens(janela.Item(IDC_DECODIFICABMP_LISTBOXIMAGENS));
        destino = janela.Text(IDC_DECODIFICABMP_EDARQUIVODESTINO);
        remover = janela.IsEnabled(IDC_DECODIFICABMP_BTNREMOVER);
        limpar = janela.IsEnabled(IDC_DECODIFICABMP_BTNLIMPAR);
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenu, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    EXPECT_EQ(lista, bitmaps);
    EXPECT_EQ(destino, alvo);
    EXPECT_FALSE(remover);
    EXPECT_TRUE(limpar);
}

TEST_F(Pdf417Bitmaps, TheBitmapsTheTapePrintLeavesRebuildThePrintedImage) {
    ASSERT_EQ(ChamaDLL(Quorvane_FI_ImpressaoFitaDetalhe, "0", "0", "0", "1"), kQuorfiOk);
    // What the tape carries: the whole detail tape as the printer holds it after the print.
    const std::string impressa = pasta_.File("impressa.mfd");
    ASSERT_EQ(ChamaDLL(Quorvane_FI_DownloadMFD, impressa, "0", "0", "0", "1"), kQuorfiOk);
    const std::string imagem = ReadFileText(impressa);
    EXPECT_FALSE(imagem == imagem_) << "the print is on its own tape";
    // Its barcodes, as the scanner application saved them in the printer's folder, in the tape's order.
    Textos bitmaps;
    for (const std::string& arquivo : FilesIn(sim_.Path()))
        if (arquivo.rfind("fita-000001-", 0) == 0) bitmaps.push_back(sim_.Path() + "\\" + arquivo);
    std::sort(bitmaps.begin(), bitmaps.end());
    ASSERT_GE(bitmaps.size(), 4u);
    sim_.ClearJournal();

    const std::string alvo = pasta_.File("da-impressora.mfd");
    EXPECT_TRUE(Gera(bitmaps, alvo).fechouSozinha);
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_TRUE(ReadFileText(alvo) == imagem) << "the rebuilt image differs from the printed one";
    EXPECT_EQ(Chamadas(), ChamadasEsperadas(SaidaDaChamada(), bitmaps));
}

TEST_F(Pdf417Bitmaps, PrintsTurnedOrScaledStillRead) {
    const quorsim::Pdf417Print impressoes[] = {{90, 1.0f}, {180, 1.5f}, {270, 2.0f}, {0, 1.5f}};
    Textos bitmaps;
    for (size_t i = 0; i < pacotes_.size(); ++i)
        bitmaps.push_back(
            Desenha("girada-" + std::to_string(i + 1) + ".bmp", pacotes_[i], impressoes[i % std::size(impressoes)]));
    const std::string alvo = pasta_.File("girada.mfd");
    EXPECT_TRUE(Gera(bitmaps, alvo).fechouSozinha);
    EXPECT_EQ(caixas_.Count(), 0u);
    EXPECT_TRUE(ReadFileText(alvo) == imagem_);
}

TEST_F(Pdf417Bitmaps, BitmapsThatDoNotReadAreNamedTheDecodingIsClosedAndNoSuccessIsShown) {
    const std::string antigo = "o arquivo de antes";
    const std::string alvo = pasta_.File("destino.mfd");
    // A picture without a barcode, one cut short, one whose packet lies past the image.
    const std::string semCodigo = pasta_.File("branca.bmp");
    ASSERT_TRUE(WriteFileText(semCodigo, fiscal::WriteBitmap({40, 30, std::vector<uint8_t>(40 * 30, 255)})));
    const std::string cortada = pasta_.File("cortada.bmp");
    const std::string inteira = BitmapDoCodigo(fiscal::EncodePacket(pacotes_[1]));
    ASSERT_TRUE(WriteFileText(cortada, inteira.substr(0, inteira.size() / 2)));
    fiscal::ScannerPacket alem = pacotes_.back();
    alem.position = (alem.total / fiscal::kScannerBlock + 1) * fiscal::kScannerBlock;
    const std::string foraDaImagem = Desenha("alem.bmp", alem);

    struct Caso {
        const char* nome;
        Textos falhas;                  // bitmaps that do not read, named to the user
        std::vector<size_t> perdidos;   // packets whose good bitmap is not in the list
    };
    std::vector<size_t> todos(pacotes_.size());
    for (size_t i = 0; i < todos.size(); ++i) todos[i] = i;
    const Caso casos[] = {
        {"sem código de barras", {semCodigo}, {2}},
        {"cortada", {cortada}, {1}},
        {"pacote além da imagem", {foraDaImagem}, {}},
        {"duas", {cortada, semCodigo}, {1, 2}},
        {"nenhuma decodificada", {cortada, semCodigo}, todos},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(WriteFileText(alvo, antigo));
        sim_.ClearJournal();
        const size_t antes = caixas_.Count();
        Textos bitmaps;
        for (size_t i = 0; i < pacotes_.size(); ++i)
            if (std::find(caso.perdidos.begin(), caso.perdidos.end(), i) == caso.perdidos.end())
                bitmaps.push_back(Desenha("p-" + std::to_string(i + 1) + ".bmp", pacotes_[i]));
        bitmaps.insert(bitmaps.begin() + std::min<size_t>(1, bitmaps.size()), caso.falhas.begin(), caso.falhas.end());
        const bool imagemInteira = caso.perdidos.empty();

        const Visto visto = Gera(bitmaps, alvo, 1);
        EXPECT_FALSE(visto.fechouSozinha);
        Textos vistas;
        for (size_t i = antes; i < caixas_.Count(); ++i) vistas.push_back(caixas_.Calls()[i].text);
        // One box for the outcome: the bitmaps not decoded, and the image written or the close's text.
        std::string falhas = "Não foi possível decodificar:";
        for (const std::string& falha : caso.falhas) falhas += "\n" + falha;
        const std::string desfecho =
            imagemInteira ? "Os demais formaram a imagem inteira, gravada em \"" + alvo + "\"." : kSemDados;
        const Textos esperadas = {"O arquivo \"destino.mfd\" será substítuido, deseja continuar?",
                                  falhas + "\n\n" + desfecho};
        EXPECT_EQ(vistas, esperadas);
        ASSERT_EQ(caixas_.Count(), antes + 2);
        EXPECT_EQ(caixas_.Last().type & MB_ICONMASK,
                  static_cast<UINT>(imagemInteira ? MB_ICONWARNING : MB_ICONERROR));
        EXPECT_EQ(Chamadas(), ChamadasEsperadas(SaidaDaChamada(), bitmaps)) << "the decoding is always closed";
        if (imagemInteira)
            EXPECT_TRUE(ReadFileText(alvo) == imagem_) << "a whole image is kept";
        else
            EXPECT_EQ(ReadFileText(alvo), antigo) << "an incomplete image replaces nothing";
        SemTemporarios();
    }
}

TEST_F(Pdf417Bitmaps, AnOpenTheDllRefusesIsShownAndNothingElseIsCalled) {
    const Textos bitmaps = DesenhaTodos({0, 1});
    sim_.Set("QuorOpenPdf417ToMfd", "result", "1");
    const std::string alvo = pasta_.File("recusado.mfd");
    EXPECT_FALSE(Gera(bitmaps, alvo, 1).fechouSozinha);
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, kErroAbertura);
    EXPECT_EQ(Chamadas(), Textos{"QuorOpenPdf417ToMfd " + SaidaDaChamada()});
    EXPECT_EQ(::GetFileAttributesA(alvo.c_str()), INVALID_FILE_ATTRIBUTES);
    SemTemporarios();
}

// The window closed while a bitmap is in the DLL: the run is given up with
// its one box, and the decoding the DLL has open is closed all the same once
// the call has left it; the old file stays.
TEST_F(Pdf417Bitmaps, ADecodingGivenUpMidwayIsClosedAndKeepsTheOldFile) {
    const Textos bitmaps = DesenhaTodos({0, 1, 2});
    const std::string alvo = pasta_.File("abandonada.mfd");
    ASSERT_TRUE(WriteFileText(alvo, "ANTIGO"));
    sim_.Set("QuorAddBmpFile", "block", "1");
    for (const std::string& bitmap : bitmaps) arquivos_.Choose(bitmap);
    arquivos_.Choose(alvo);
    caixas_.Answer(IDYES).Answer(IDOK);
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        if (janela.IsEnabled(IDC_DECODIFICABMP_BTNLIMPAR)) janela.Click(IDC_DECODIFICABMP_BTNLIMPAR);
        for (size_t i = 0; i < bitmaps.size(); ++i) janela.Click(IDC_DECODIFICABMP_BTNADICIONAR);
        janela.Click(IDC_DECODIFICABMP_SPEEDBUTTON2);
        janela.Click(IDC_DECODIFICABMP_BITBTN2);
    });
    roteiro.OnWindowWhen(
        kAguarde, [this](DialogHandle&) { return !sim_.CallsTo("QuorAddBmpFile").empty(); },
        [this](DialogHandle&) {
            FormDecodificarBMP->Close();
            sim_.Release("QuorAddBmpFile");
        });
    ClicaMenu(kMenu, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 2u) << "the question, then the one box of a run given up";
    EXPECT_EQ(caixas_.Last().text, kAbandonado);
    const Textos chamadas = Chamadas();
    EXPECT_EQ(chamadas, (Textos{"QuorOpenPdf417ToMfd " + SaidaDaChamada(), "QuorAddBmpFile " + bitmaps[0],
                                "QuorClosePdf417ToMfd"}))
        << "no other bitmap after the close, and the decoding closed";
    EXPECT_EQ(ReadFileText(alvo), "ANTIGO");
    SemTemporarios();
}

TEST_F(Pdf417Bitmaps, AnEmptyListIsRefusedWithoutCallingTheDll) {
    caixas_.Answer(IDOK);
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [](DialogHandle& janela) {
        janela.Click(IDC_DECODIFICABMP_BITBTN2);
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenu, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, kSelecione);
    EXPECT_TRUE(sim_.Journal().empty());
}

TEST_F(Pdf417Bitmaps, TheSameFileIsAddedOnceAndTheButtonsFollowTheList) {
    const std::string a = pasta_.File("Fita-A.bmp"), b = pasta_.File("fita-b.bmp");
    std::string outraCaixa = a;
    std::transform(outraCaixa.begin(), outraCaixa.end(), outraCaixa.begin(),
                   [](char c) { return static_cast<char>(::toupper(static_cast<unsigned char>(c))); });
    arquivos_.Choose(a).Choose(outraCaixa).Choose(b);
    caixas_.Answer(IDOK);
    struct Estado {
        Textos lista;
        bool remover, limpar;
    };
    std::vector<Estado> estados;
    UiScript roteiro;
    roteiro.OnWindow(kJanela, [&](DialogHandle& janela) {
        const int lista = IDC_DECODIFICABMP_LISTBOXIMAGENS;
        auto anota = [&] {
            estados.push_back({Itens(janela.Item(lista)), janela.IsEnabled(IDC_DECODIFICABMP_BTNREMOVER),
                               janela.IsEnabled(IDC_DECODIFICABMP_BTNLIMPAR)});
        };
        anota();
        for (int i = 0; i < 3; ++i) janela.Click(IDC_DECODIFICABMP_BTNADICIONAR);
        anota();
        janela.ClickListItem(lista, a);
        anota();
        janela.Click(IDC_DECODIFICABMP_BTNREMOVER);
        anota();
        janela.ClickListItem(lista, b);
        janela.Click(IDC_DECODIFICABMP_BTNREMOVER);
        anota();
        janela.Click(IDCANCEL);
    });
    ClicaMenu(kMenu, kItem);
    EXPECT_TRUE(roteiro.AllDone());
    ASSERT_EQ(caixas_.Count(), 1u);
    EXPECT_EQ(caixas_.Last().text, kJaAdicionado);
    ASSERT_EQ(estados.size(), 5u);
    const Textos vazia;
    EXPECT_EQ(estados[0].lista, vazia);
    EXPECT_FALSE(estados[0].remover);
    EXPECT_FALSE(estados[0].limpar);
    EXPECT_EQ(estados[1].lista, (Textos{a, b}));
    EXPECT_FALSE(estados[1].remover);
    EXPECT_TRUE(estados[1].limpar);
    EXPECT_TRUE(estados[2].remover);
    EXPECT_EQ(estados[3].lista, Textos{b});
    EXPECT_FALSE(estados[3].remover) << "no item is chosen after a removal";
    EXPECT_TRUE(estados[3].limpar);
    EXPECT_EQ(estados[4].lista, vazia);
    EXPECT_FALSE(estados[4].remover);
    EXPECT_FALSE(estados[4].limpar);
}
