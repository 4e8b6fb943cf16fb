// The scanner's packets read from a serial line without the line: a script
// says what arrives, when, and which reads fail. A packet comes in as many
// pieces as the line gives it, pausing less than a packet may; it is checked
// (header bounds, CRC-16/KERMIT) before it is taken; only a line that is gone
// ends the reading.
#include <gtest/gtest.h>

#include <ScannerPackets.h>

#include <string>
#include <vector>

#include "LeituraPacote.h"
#include "LinhaRoteiro.h"

using daxmontest::Cai;
using daxmontest::Chega;
using daxmontest::Falha;
using daxmontest::LinhaRoteiro;
using daxmontest::Passo;
using daxmontest::Pausa;

namespace {

std::string Dados(size_t tamanho) {
    std::string dados(tamanho, '\0');
    for (size_t i = 0; i < tamanho; ++i) dados[i] = static_cast<char>((i * 11 + i / 251) & 0xFF);
    return dados;
}

// A 1,000-byte image: a whole block and a short one, each its own bytes.
const std::vector<fiscal::ScannerPacket> kPacotes = fiscal::PacketsOf(Dados(1000));
const std::string kPrimeiro = fiscal::EncodePacket(kPacotes[0]);
const std::string kUltimo = fiscal::EncodePacket(kPacotes[1]);

TLeitura Le(LinhaRoteiro& linha, fiscal::ScannerPacket& pacote) { return LePacote(linha, pacote); }

}  // namespace

TEST(DaxmonPacketReading, APacketIsTakenFromAsManyPiecesAsTheLineGivesIt) {
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
    };
    const Caso casos[] = {
        {"inteiro", {Chega(kPrimeiro)}},
        {"300 bytes e o resto 200 ms depois", {Chega(kPrimeiro.substr(0, 300)), Pausa(200), Chega(kPrimeiro.substr(300))}},
        {"o cabeçalho em dois pedaços",
         {Chega(kPrimeiro.substr(0, 3)), Pausa(50), Chega(kPrimeiro.substr(3, 5)), Chega(kPrimeiro.substr(8))}},
        {"em pedaços de um byte", {}},
        {"pausas somando mais que a maior",
         {Chega(kPrimeiro.substr(0, 200)), Pausa(1000), Chega(kPrimeiro.substr(200, 200)), Pausa(1000),
          Chega(kPrimeiro.substr(400))}},
        {"a maior pausa", {Chega(kPrimeiro.substr(0, 677)), Pausa(1300), Chega(kPrimeiro.substr(677))}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<Passo> passos = caso.passos;
        if (passos.empty())
            for (char byte : kPrimeiro) passos.push_back(Chega(std::string(1, byte)));
        LinhaRoteiro linha(passos);
        fiscal::ScannerPacket pacote;
        ASSERT_EQ(Le(linha, pacote), TLeitura::Pacote);
        EXPECT_EQ(pacote, kPacotes[0]);
        EXPECT_EQ(linha.descartes, 0);
    }
}

// Exactly the packet's bytes are taken: the next one, already arriving, is read whole after it.
TEST(DaxmonPacketReading, PacketsOneAfterTheOtherAreReadEachWhole) {
    LinhaRoteiro linha({Chega(kUltimo + kPrimeiro.substr(0, 100)), Chega(kPrimeiro.substr(100))});
    fiscal::ScannerPacket pacote;
    ASSERT_EQ(Le(linha, pacote), TLeitura::Pacote);
    EXPECT_EQ(pacote.position, 668u);
    EXPECT_EQ(pacote.data, Dados(1000).substr(668));
    EXPECT_EQ(pacote.total, 1000u);
    ASSERT_EQ(Le(linha, pacote), TLeitura::Pacote);
    EXPECT_EQ(pacote, kPacotes[0]);
}

TEST(DaxmonPacketReading, AnIdleLineCostsOneReadAndGivesNothing) {
    LinhaRoteiro linha({Pausa(1000)});
    fiscal::ScannerPacket pacote;
    EXPECT_EQ(Le(linha, pacote), TLeitura::Nada);
    EXPECT_EQ(linha.leituras, 1);
    EXPECT_EQ(linha.descartes, 0);
}

// Each refused packet is dropped with what followed it, and the next one is read whole.
TEST(DaxmonPacketReading, DamagedOrLyingPacketsAreDroppedAndTheNextOneIsRead) {
    std::string dadoTrocado = kPrimeiro;
    dadoTrocado[300] ^= 0x10;
    // One bit of the total changed: within its bounds, so only the check tells it.
    std::string totalTrocado = kPrimeiro;
    totalTrocado[1] ^= 0x01;
    std::string checagemTrocada = kPrimeiro;
    checagemTrocada.back() ^= 0x80;
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
    };
    const Caso casos[] = {
        {"um byte dos dados", {Chega(dadoTrocado)}},
        {"um bit do total", {Chega(totalTrocado)}},
        {"a checagem", {Chega(checagemTrocada)}},
        // total 668, position 1,336: past the total
        {"posição além do total", {Chega(std::string("\x9C\x02\x00\x00\x38\x05\x00\x00", 8) + Dados(670))}},
        {"total acima de qualquer memória", {Chega(std::string("\x01\x00\x40\x00\x00\x00\x00\x00", 8))}},
        {"cortado: o resto não vem", {Chega(kPrimeiro.substr(0, 300)), Pausa(1301)}},
        {"cabeçalho cortado", {Chega(kPrimeiro.substr(0, 5)), Pausa(1000), Pausa(1000)}},
        {"uma leitura falha no meio", {Chega(kPrimeiro.substr(0, 300)), Falha()}},
        {"uma leitura falha antes", {Falha()}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<Passo> passos = caso.passos;
        passos.push_back(Chega(kUltimo));
        LinhaRoteiro linha(passos);
        fiscal::ScannerPacket pacote;
        EXPECT_EQ(Le(linha, pacote), TLeitura::Recusado);
        EXPECT_EQ(linha.descartes, 1);
        ASSERT_EQ(Le(linha, pacote), TLeitura::Pacote);
        EXPECT_EQ(pacote, kPacotes[1]);
    }
}

TEST(DaxmonPacketReading, OnlyALineThatIsGoneEndsTheReading) {
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
    };
    const Caso casos[] = {
        {"ociosa", {Cai()}},
        {"no meio de um pacote", {Chega(kPrimeiro.substr(0, 300)), Cai()}},
        {"depois de uma leitura que falhou", {Falha(), Cai()}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        LinhaRoteiro linha(caso.passos);
        fiscal::ScannerPacket pacote;
        TLeitura leitura = Le(linha, pacote);
        if (leitura == TLeitura::Recusado) leitura = Le(linha, pacote);
        EXPECT_EQ(leitura, TLeitura::Desconectada);
    }
}
