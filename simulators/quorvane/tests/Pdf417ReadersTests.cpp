// The simulated QuorMFD DLLs' PDF417 reader (the ZXing port) held against an
// independent one (zxing-cpp): the barcodes the tests draw (as the simulated
// printer prints its tape), of packets whose
// bytes exercise every way PDF417 packs data (text, digits, bytes), printed
// turned and scaled, give both readers the same bytes, which are the packet's.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "QuorvanePdf417.h"
#include "ScannerPackets.h"

namespace {

// The bytes of the one PDF417 symbol in the picture as zxing-cpp reads them.
std::optional<std::string> LeituraIndependente(const fiscal::GreyPicture& figura) {
    const ZXing::ImageView imagem(figura.pixels.data(), figura.width, figura.height, ZXing::ImageFormat::Lum);
    const ZXing::Result lido = ZXing::ReadBarcode(
        imagem, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417).setTryRotate(true).setTryHarder(true));
    if (!lido.isValid()) return std::nullopt;
    return std::string(lido.bytes().begin(), lido.bytes().end());
}

std::string Repetido(const std::string& trecho, size_t tamanho) {
    std::string dados;
    while (dados.size() < tamanho) dados += trecho;
    return dados.substr(0, tamanho);
}

}  // namespace

TEST(Pdf417Readers, BothReadersGiveThePacketsBytesForEveryBitmapTheTestsDraw) {
    std::string todos;
    for (int i = 0; i < 668; ++i) todos += static_cast<char>((i * 37 + i / 256) & 0xFF);
    const struct {
        const char* nome;
        fiscal::ScannerPacket pacote;
    } casos[] = {
        {"todos os bytes, um bloco inteiro", {1000, 0, todos}},
        {"o último bloco, curto", {1000, 668, todos.substr(0, 332)}},
        {"um byte", {669, 668, "\x5D"}},
        {"texto com pontuação", {2000, 668, Repetido("Cupom Fiscal [COO 000123]; R$ 1.234,56 ~ {ok}\r\n", 668)}},
        {"dígitos", {668, 0, Repetido("0123456789", 668)}},
        {"zeros", {1336, 668, std::string(668, '\0')}},
        {"bytes altos", {700, 0, std::string(668, '\xFF')}},
    };
    const quorsim::Pdf417Print impressoes[] = {{0, 1.0f}, {90, 1.5f}, {180, 2.0f}, {270, 1.0f}};
    for (const auto& caso : casos) {
        const std::string bytes = fiscal::EncodePacket(caso.pacote);
        for (const quorsim::Pdf417Print& impressao : impressoes) {
            SCOPED_TRACE(std::string(caso.nome) + ", girado " + std::to_string(impressao.rotation));
            // Through a bitmap file, as a user hands it over.
            const std::optional<fiscal::GreyPicture> desenho = quorsim::DrawPdf417(bytes, impressao);
            ASSERT_TRUE(desenho);
            const std::optional<fiscal::GreyPicture> figura = fiscal::ReadBitmap(fiscal::WriteBitmap(*desenho));
            ASSERT_TRUE(figura);
            const std::optional<std::string> simulador = quorsim::ReadPdf417(*figura);
            const std::optional<std::string> independente = LeituraIndependente(*figura);
            ASSERT_TRUE(independente) << "zxing-cpp reads it";
            ASSERT_TRUE(simulador) << "the simulator reads it";
            EXPECT_TRUE(*simulador == *independente) << "both readers give the same bytes";
            EXPECT_TRUE(*independente == bytes) << "which are the packet's";
            EXPECT_EQ(fiscal::ReadPacket(*simulador), caso.pacote);
        }
    }
}

// A picture without a barcode: neither reader makes one up.
TEST(Pdf417Readers, NeitherReaderFindsABarcodeInABlankPicture) {
    const fiscal::GreyPicture branca{120, 80, std::vector<uint8_t>(120 * 80, 255)};
    EXPECT_FALSE(quorsim::ReadPdf417(branca));
    EXPECT_FALSE(LeituraIndependente(branca));
}
