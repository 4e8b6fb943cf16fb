// The packets of an MFD image as its barcodes carry them, the image rebuilt
// from them in any order, and the bitmap files the barcodes come in: every
// header field a file or a barcode gives is checked before use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ScannerPackets.h"

using fiscal::BitmapProblem;
using fiscal::GreyPicture;
using fiscal::PacketProblem;
using fiscal::ScannedImage;
using fiscal::ScannerPacket;

namespace {

// Data whose every byte tells its place, so a block put elsewhere shows.
std::string Data(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return data;
}

std::string Header(uint32_t total, uint32_t position) {
    std::string bytes;
    for (uint32_t value : {total, position})
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

PacketProblem ProblemOf(const std::string& bytes) {
    PacketProblem problem = PacketProblem::None;
    EXPECT_FALSE(fiscal::ReadPacket(bytes, &problem));
    return problem;
}

}  // namespace

TEST(Pdf417Packets, AnImageDataIsCutIntoBlocksOf668WithTheirPlaceAndTotal) {
    const std::string data = Data(2 * 668 + 5);
    const std::vector<ScannerPacket> packets = fiscal::PacketsOf(data);
    ASSERT_EQ(packets.size(), 3u);
    const uint32_t positions[] = {0, 668, 1336};
    const size_t lengths[] = {668, 668, 5};
    for (size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packets[i].total, 1341u);
        EXPECT_EQ(packets[i].position, positions[i]);
        EXPECT_EQ(packets[i].data, data.substr(positions[i], lengths[i]));
        const std::string bytes = fiscal::EncodePacket(packets[i]);
        EXPECT_EQ(bytes.size(), 8 + lengths[i] + 2);
        EXPECT_EQ(bytes.substr(0, 8), Header(1341, positions[i]));
        EXPECT_EQ(fiscal::ReadPacket(bytes), packets[i]);
    }
    // A whole packet is what a scanner reads at most: 8 bytes and 670.
    EXPECT_EQ(fiscal::EncodePacket(packets[0]).size(), fiscal::kPacketMaxSize);
    EXPECT_EQ(fiscal::kPacketMaxSize, 678u);
    EXPECT_TRUE(fiscal::PacketsOf("").empty());
}

TEST(Pdf417Packets, TheHeaderIsLittleEndianAndTheCheckIsTheKermitCrcOfWhatPrecedesIt) {
    // Total 2004, position 1336: the last block, 668 bytes.
    const std::string data(668, 'x');
    const std::string body = Header(2004, 1336) + data;
    ASSERT_EQ(body.substr(0, 8), std::string("\xD4\x07\x00\x00\x38\x05\x00\x00", 8));
    const uint16_t crc = fiscal::Crc16Kermit(body);
    const std::string bytes = body + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
    const auto packet = fiscal::ReadPacket(bytes);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->total, 2004u);
    EXPECT_EQ(packet->position, 1336u);
    EXPECT_EQ(packet->data, data);
}

TEST(Pdf417Packets, APacketWhoseFieldsDisagreeIsRefusedWithItsReason) {
    const std::string block = Data(668);
    auto encoded = [](uint32_t total, uint32_t position, const std::string& data) {
        return fiscal::EncodePacket({total, position, data});
    };
    std::string badCheck = encoded(1000, 0, block);
    badCheck[20] ^= 0x01;
    struct Caso {
        const char* nome;
        std::string bytes;
        PacketProblem problema;
    };
    const Caso casos[] = {
        {"nothing after the header but the check", Header(1, 0) + "ab", PacketProblem::Size},
        {"more than a scanner reads", encoded(2000, 0, block + "x"), PacketProblem::Size},
        {"a byte changed", badCheck, PacketProblem::Check},
        {"no data at all", encoded(0, 0, "a"), PacketProblem::Total},
        {"more data than any memory", encoded(fiscal::kMaxScannedData + 1, 0, block), PacketProblem::Total},
        {"an odd place in the largest total", encoded(fiscal::kMaxScannedData, fiscal::kMaxScannedData - 1, "a"),
         PacketProblem::Position},
        {"not a block's start", encoded(2000, 5, block), PacketProblem::Position},
        // The scanner's own example header: position 1336 in 668 bytes of data.
        {"past the image", encoded(668, 1336, block), PacketProblem::Position},
        {"at the total", encoded(1336, 1336, "a"), PacketProblem::Position},
        {"near 4 GiB", encoded(0xFFFFFFFFu, 0xFFFFF000u / 668 * 668, block), PacketProblem::Total},
        {"a short block before the last", encoded(2000, 0, block.substr(1)), PacketProblem::Length},
        {"a last block longer than the rest", encoded(700, 668, block.substr(0, 40)), PacketProblem::Length},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(ProblemOf(caso.bytes), caso.problema);
    }
    // The largest total itself is fine in its last block.
    const uint32_t last = (fiscal::kMaxScannedData - 1) / 668 * 668;
    EXPECT_TRUE(fiscal::ReadPacket(encoded(fiscal::kMaxScannedData, last, Data(fiscal::kMaxScannedData - last))));
}

TEST(Pdf417Packets, AHeaderAloneIsCheckedAsAWholePacketsIs) {
    struct Caso {
        const char* nome;
        std::string bytes;
        PacketProblem problema;
    };
    const Caso casos[] = {
        {"seven bytes", Header(1000, 0).substr(0, 7), PacketProblem::Size},
        {"nine bytes", Header(1000, 0) + "x", PacketProblem::Size},
        {"no data", Header(0, 0), PacketProblem::Total},
        {"a huge total", Header(0xFFFFFFFFu, 0), PacketProblem::Total},
        // The scanner's own example header: position 1336 in 668 bytes of data.
        {"past the image", std::string("\x9C\x02\x00\x00\x38\x05\x00\x00", 8), PacketProblem::Position},
        {"at the total", Header(1336, 1336), PacketProblem::Position},
        {"not a block's start", Header(2000, 700), PacketProblem::Position},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        PacketProblem problem = PacketProblem::None;
        EXPECT_FALSE(fiscal::ReadPacketHeader(caso.bytes, &problem));
        EXPECT_EQ(problem, caso.problema);
    }
    const auto header = fiscal::ReadPacketHeader(Header(2004, 1336));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->total, 2004u);
    EXPECT_EQ(header->position, 1336u);
}

TEST(Pdf417Packets, AnExactMultipleOf668EndsWithAWholeBlock) {
    struct Caso {
        uint32_t total;
        uint32_t blocos;
        uint32_t ultimo;      // position of the last block
        size_t comprimento;   // its length
    };
    const Caso casos[] = {
        {1, 1, 0, 1}, {668, 1, 0, 668}, {669, 2, 668, 1}, {1000, 2, 668, 332}, {1336, 2, 668, 668},
        {fiscal::kMaxScannedData, 25116, 25115 * 668, fiscal::kMaxScannedData - 25115 * 668},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.total);
        EXPECT_EQ(fiscal::BlockCount(caso.total), caso.blocos);
        EXPECT_EQ(fiscal::BlockLength(caso.total, caso.ultimo), caso.comprimento);
        EXPECT_EQ(fiscal::PacketsOf(std::string(caso.total, 'x')).size(), caso.blocos);
    }
    EXPECT_EQ(fiscal::BlockCount(0xFFFFFFFFu), 6429592u) << "no overflow near 4 GiB";
}

TEST(Pdf417Packets, PacketsInAnyOrderRebuildTheImageByteForByteOnlyWhenAllAreThere) {
    const std::string data = Data(4 * 668 + 100);
    std::vector<ScannerPacket> packets = fiscal::PacketsOf(data);
    std::reverse(packets.begin(), packets.end());
    std::swap(packets[1], packets[3]);
    ScannedImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Image(), fiscal::MfdTemplate());
    for (const ScannerPacket& packet : packets) {
        EXPECT_FALSE(image.Complete());
        EXPECT_EQ(image.Add(packet), ScannedImage::Outcome::Placed);
    }
    EXPECT_TRUE(image.Complete());
    EXPECT_EQ(image.Image(), fiscal::MfdImage(data));
    EXPECT_EQ(fiscal::MfdData(image.Image()), data + std::string(fiscal::kScannerTail, '\xFF'));
}

TEST(Pdf417Packets, ABlockSeenTwiceIsKeptOnceAndAnotherImagesPacketIsRefused) {
    const std::string data = Data(668 + 10);
    const std::vector<ScannerPacket> packets = fiscal::PacketsOf(data);
    ScannedImage image;
    ASSERT_EQ(image.Add(packets[1]), ScannedImage::Outcome::Placed);
    EXPECT_EQ(image.Add(packets[1]), ScannedImage::Outcome::Repeated);
    ScannerPacket otherData = packets[1];
    otherData.data[3] ^= 0x20;
    EXPECT_EQ(image.Add(otherData), ScannedImage::Outcome::OtherImage);
    EXPECT_EQ(image.Add(fiscal::PacketsOf(Data(3 * 668))[0]), ScannedImage::Outcome::OtherImage);
    EXPECT_FALSE(image.Complete());
    ASSERT_EQ(image.Add(packets[0]), ScannedImage::Outcome::Placed);
    EXPECT_TRUE(image.Complete());
    EXPECT_EQ(image.Image(), fiscal::MfdImage(data));
}

namespace {

// A bitmap file of the fields given, 8 bytes of palette or pixels appended as given.
struct Campos {
    int32_t largura = 3, altura = 2;
    uint16_t bits = 8;
    uint32_t compressao = 0, cores = 0;
    uint32_t cabecalho = 40;
};

std::string Word(uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

std::string Bitmap(const Campos& c, const std::string& paleta, const std::string& pixels) {
    std::string info = Word(c.cabecalho) + Word(static_cast<uint32_t>(c.largura)) +
                       Word(static_cast<uint32_t>(c.altura)) + std::string(1, '\x01') + '\0' +
                       static_cast<char>(c.bits & 0xFF) + static_cast<char>(c.bits >> 8) + Word(c.compressao) +
                       Word(static_cast<uint32_t>(pixels.size())) + Word(2835) + Word(2835) + Word(c.cores) + Word(0);
    info.resize(c.cabecalho, '\0');
    const uint32_t inicio = static_cast<uint32_t>(14 + info.size() + paleta.size());
    return "BM" + Word(inicio + static_cast<uint32_t>(pixels.size())) + Word(0) + Word(inicio) + info + paleta + pixels;
}

// Palette entries (blue, green, red, 0) of greys.
std::string Cinzas(std::initializer_list<int> cinzas) {
    std::string paleta;
    for (int cinza : cinzas) paleta += std::string(3, static_cast<char>(cinza)) + '\0';
    return paleta;
}

BitmapProblem BitmapProblemOf(const std::string& bytes) {
    BitmapProblem problem = BitmapProblem::None;
    EXPECT_FALSE(fiscal::ReadBitmap(bytes, &problem));
    return problem;
}

}  // namespace

TEST(Pdf417Packets, BitmapsOfEachDepthReadAsGreyFromTheTopRow) {
    struct Caso {
        const char* nome;
        std::string arquivo;
        std::vector<uint8_t> cinzas;  // 3 x 2, the top row first
    };
    // Rows are stored bottom-up, each padded to 4 bytes.
    const Caso casos[] = {
        {"1 bit", Bitmap({3, 2, 1}, Cinzas({0, 255}), std::string("\x40\0\0\0\xA0\0\0\0", 8)),
         {255, 0, 255, 0, 255, 0}},
        {"4 bits, a short palette", Bitmap({3, 2, 4, 0, 3}, Cinzas({10, 20, 30}), std::string("\x12\x00\0\0\x01\x20\0\0", 8)),
         {10, 20, 30, 20, 30, 10}},
        {"8 bits, top-down", Bitmap({3, -2, 8, 0, 2}, Cinzas({0, 200}), std::string("\x01\x00\x01\0\x00\x01\x00\0", 8)),
         {200, 0, 200, 0, 200, 0}},
        {"24 bits", Bitmap({3, 2, 24}, "", std::string("\0\0\0\xFF\xFF\xFF\0\0\xFF\0\0\0" "\xFF\0\0\0\xFF\0\x80\x80\x80\0\0\0", 24)),
         {29, 150, 128, 0, 255, 76}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto picture = fiscal::ReadBitmap(caso.arquivo);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 3);
        EXPECT_EQ(picture->height, 2);
        EXPECT_EQ(picture->pixels, caso.cinzas);
    }
    // 32 bits, with the masks of a plain BGRA layout after a Windows 3 header.
    Campos bgra{1, 1, 32, 3};
    const std::string masks = Word(0x00FF0000u) + Word(0x0000FF00u) + Word(0x000000FFu);
    const auto picture = fiscal::ReadBitmap(Bitmap(bgra, masks, std::string("\x80\x80\x80\0", 4)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, std::vector<uint8_t>{128});
}

TEST(Pdf417Packets, AWrittenBitmapReadsBackAsTheSamePicture) {
    GreyPicture picture{5, 3, {}};
    for (int i = 0; i < 15; ++i) picture.pixels.push_back(static_cast<uint8_t>(i * 17));
    const std::string bytes = fiscal::WriteBitmap(picture);
    EXPECT_EQ(bytes.size(), 14u + 40 + 1024 + 3 * 8);
    const auto again = fiscal::ReadBitmap(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 5);
    EXPECT_EQ(again->height, 3);
    EXPECT_EQ(again->pixels, picture.pixels);
}

TEST(Pdf417Packets, ABitmapWhoseHeadersDisagreeWithItsFileIsRefusedWithItsReason) {
    const std::string pixels(8, '\0');
    const std::string paleta = Cinzas({0, 255});
    std::string semBM = Bitmap({3, 2, 1}, paleta, pixels);
    semBM[0] = 'X';
    std::string cabecalhoLongo = Bitmap({3, 2, 1}, paleta, pixels);
    cabecalhoLongo[14] = 100;  // the information header runs into the pixels
    std::string semPaleta = Bitmap({3, 2, 8, 0, 2}, paleta, std::string(8, '\0'));
    semPaleta[10] = static_cast<char>(14 + 40 + 4);  // the pixels begin inside the palette
    const std::string inteiro = Bitmap({3, 2, 1}, paleta, pixels);
    struct Caso {
        const char* nome;
        std::string arquivo;
        BitmapProblem problema;
    };
    const Caso casos[] = {
        {"not a bitmap", semBM, BitmapProblem::Header},
        {"shorter than its headers", inteiro.substr(0, 50), BitmapProblem::Header},
        {"an information header past the pixels", cabecalhoLongo, BitmapProblem::Header},
        {"an old OS/2 header", Bitmap({3, 2, 1, 0, 0, 12}, paleta, pixels), BitmapProblem::Header},
        {"run-length compressed", Bitmap({3, 2, 8, 1}, paleta, pixels), BitmapProblem::Format},
        {"16 bits", Bitmap({3, 2, 16}, "", std::string(16, '\0')), BitmapProblem::Format},
        {"bit fields of another layout", Bitmap({1, 1, 32, 3}, Word(0xFF) + Word(0xFF00) + Word(0xFF0000), Word(0)),
         BitmapProblem::Format},
        {"no column", Bitmap({0, 2, 1}, paleta, pixels), BitmapProblem::Size},
        {"no row", Bitmap({3, 0, 1}, paleta, pixels), BitmapProblem::Size},
        {"a negative width", Bitmap({-3, 2, 1}, paleta, pixels), BitmapProblem::Size},
        {"wider than the limit", Bitmap({16385, 1, 1}, paleta, pixels), BitmapProblem::Size},
        {"more pixels than the limit", Bitmap({16384, 16384, 1}, paleta, pixels), BitmapProblem::Size},
        {"the lowest height", Bitmap({3, INT32_MIN, 1}, paleta, pixels), BitmapProblem::Size},
        {"more colours than 8 bits hold", Bitmap({3, 2, 8, 0, 257}, paleta, pixels), BitmapProblem::Palette},
        {"a palette running into the pixels", semPaleta, BitmapProblem::Palette},
        {"the last row cut short", inteiro.substr(0, inteiro.size() - 1), BitmapProblem::Truncated},
        {"cut inside its palette", Bitmap({3, 2, 8, 0, 256}, std::string(1024, '\x80'), pixels).substr(0, 14 + 40 + 100),
         BitmapProblem::Truncated},
        {"pixels past a huge picture's file", Bitmap({16384, 2048, 24}, "", pixels), BitmapProblem::Truncated},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(BitmapProblemOf(caso.arquivo), caso.problema);
    }
    EXPECT_TRUE(fiscal::ReadBitmap(inteiro));
}
