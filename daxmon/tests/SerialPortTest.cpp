// The scanner's serial port (UnitSerial) on a pseudo-terminal line: names,
// settings, and packets made by the fiscal core's encoder, read as they come.
#include <gtest/gtest.h>

#include <ScannerPackets.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ParDePortasTestSupport.h"
#include "UnitSerial.h"

namespace {

using daxmontest::ParDePortas;

TPortaSet Porta(const std::string& nome) {
    TPortaSet porta;
    porta.FPorta = nome;
    porta.FControleFluxo = "Nenhum";
    return porta;
}

std::string Cabecalho(uint32_t total, uint32_t posicao) {
    std::string bytes;
    for (uint32_t valor : {total, posicao})
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((valor >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Danificado(std::string bytes) {
    bytes[100] ^= 0x04;
    return bytes;
}

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(par_.Pronto()) << "the socat pair did not start"; }
    void TearDown() override { FechaPortaSerial(); }

    // Reads until something other than an idle line comes, a few attempts at most.
    TLeitura Le(TWriteBuffer& buffer) {
        TLeitura leitura = TLeitura::Nada;
        for (int tentativa = 0; tentativa < 5 && leitura == TLeitura::Nada; ++tentativa)
            leitura = LePacoteSerial(porta_, buffer);
        return leitura;
    }

    ParDePortas par_;
    TPortaSet porta_ = Porta(daxmontest::kPortaLeitura);
};

TEST(SerialPortNames, DeviceNamesTakeThePrefixAndLoseTheColon) {
    const struct {
        const char* porta;
        const char* nome;
    } casos[] = {{"COM1:", "\\\\.\\COM1"}, {"COM10", "\\\\.\\COM10"}, {"\\\\.\\COM3", "\\\\.\\COM3"}};
    for (const auto& caso : casos) EXPECT_EQ(caso.nome, NomeDispositivo(caso.porta)) << caso.porta;
}

TEST(SerialPortNames, SettingsStartAsTheWindowExpects) {
    const TPortaSet porta;
    EXPECT_EQ("COM1:", porta.FPorta);
    EXPECT_EQ("115200", porta.FBaud);
    EXPECT_EQ("n", porta.FParidade);
    EXPECT_EQ("8", porta.FBitsDados);
    EXPECT_EQ("1", porta.FStopBits);
    EXPECT_EQ("", porta.FControleFluxo);
}

// Each field its own value, so that a swapped one fails; the flow control
// comes from the choice alone, whatever the block held before, and a line
// error never stops the reads that follow.
TEST(SerialPortNames, DeviceControlBlockFollowsTheSettings) {
    const struct {
        const char* paridade;
        const char* dados;
        const char* parada;
        const char* fluxo;
        BYTE paridadeDCB, dadosDCB, paradaDCB;
        bool cts, xon;
        DWORD rts;
    } casos[] = {
        {"O", "7", "1,5", "Software", ODDPARITY, 7, ONE5STOPBITS, false, true, RTS_CONTROL_ENABLE},
        {"E", "8", "2", "Hardware", EVENPARITY, 8, TWOSTOPBITS, true, false, RTS_CONTROL_HANDSHAKE},
        {"N", "6", "1", "Nenhum", NOPARITY, 6, ONESTOPBIT, false, false, RTS_CONTROL_ENABLE},
    };
    for (const auto& caso : casos) {
        for (const bool antes : {false, true}) {
            TPortaSet porta = Porta("COM3");
            porta.FBaud = "19200";
            porta.FParidade = caso.paridade;
            porta.FBitsDados = caso.dados;
            porta.FStopBits = caso.parada;
            porta.FControleFluxo = caso.fluxo;
            DCB dcb = {};
            dcb.DCBlength = sizeof dcb;
            dcb.fOutxCtsFlow = dcb.fOutX = dcb.fInX = dcb.fTXContinueOnXoff = dcb.fAbortOnError = antes;
            dcb.fRtsControl = antes ? RTS_CONTROL_TOGGLE : RTS_CONTROL_DISABLE;
            ASSERT_TRUE(PreparaDCB(porta, dcb)) << caso.fluxo;
            EXPECT_EQ(19200u, dcb.BaudRate);
            EXPECT_EQ(caso.paridadeDCB, dcb.Parity) << caso.paridade;
            EXPECT_EQ(caso.dadosDCB, dcb.ByteSize);
            EXPECT_EQ(caso.paradaDCB, dcb.StopBits) << caso.parada;
            EXPECT_EQ(caso.cts, dcb.fOutxCtsFlow != 0) << caso.fluxo;
            EXPECT_EQ(caso.xon, dcb.fOutX != 0) << caso.fluxo;
            EXPECT_EQ(caso.xon, dcb.fInX != 0) << caso.fluxo;
            EXPECT_EQ(caso.xon, dcb.fTXContinueOnXoff != 0) << caso.fluxo;
            EXPECT_EQ(caso.rts, dcb.fRtsControl) << caso.fluxo;
            EXPECT_EQ(0u, dcb.fAbortOnError) << "a line error must not stop the reads after it";
            EXPECT_EQ(17, dcb.XonChar);
            EXPECT_EQ(19, dcb.XoffChar);
        }
    }
}

TEST_F(SerialPort, AMissingPortDoesNotOpen) {
    EXPECT_EQ(TAbertura::NaoAbriu, AbrePortaSerial(Porta("COM42")));
}

TEST_F(SerialPort, ASettingThePortRefusesIsReportedAndThePortClosed) {
    TPortaSet porta = porta_;
    porta.FParidade = "X";
    EXPECT_EQ(TAbertura::ConfiguracaoRecusada, AbrePortaSerial(porta));
    // Closed again: the port opens anew with sound settings.
    EXPECT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
}

TEST_F(SerialPort, PacketsAreReadWholeInTheOrderTheyCome) {
    const std::string dados = daxmontest::DadosDeImagem(2 * 668 + 100);
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(dados);
    ASSERT_EQ(3u, pacotes.size());
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    // In another order than the image's, all at once: each read takes one packet and no more.
    std::string linha;
    for (size_t i : {2u, 0u, 1u}) linha += fiscal::EncodePacket(pacotes[i]);
    ASSERT_TRUE(par_.Envia(linha));
    for (size_t i : {2u, 0u, 1u}) {
        TWriteBuffer buffer;
        ASSERT_EQ(TLeitura::Pacote, Le(buffer)) << i;
        EXPECT_EQ(dados.size(), buffer.FTamanhoTotal);
        EXPECT_EQ(pacotes[i].position, buffer.FOffset);
        EXPECT_EQ(pacotes[i].data.size() + 2, buffer.FBytesLidos);
        EXPECT_EQ(pacotes[i].data, std::string(reinterpret_cast<const char*>(buffer.FDados), buffer.FBytesLidos - 2));
    }
    TWriteBuffer buffer;
    EXPECT_EQ(TLeitura::Nada, LePacoteSerial(porta_, buffer));
}

TEST_F(SerialPort, AWholeBlockGivesSixHundredSeventyBytes) {
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(daxmontest::DadosDeImagem(1000));
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    ASSERT_TRUE(par_.Envia(fiscal::EncodePacket(pacotes[0])));
    TWriteBuffer buffer;
    ASSERT_EQ(TLeitura::Pacote, Le(buffer));
    EXPECT_EQ(670u, buffer.FBytesLidos);
    EXPECT_EQ(1000u, buffer.FTamanhoTotal);
    EXPECT_EQ(0u, buffer.FOffset);
}

// Headers that lie are refused before anything is placed, a packet whose
// check does not match is refused, and what followed them is dropped: the
// next packet is read whole.
TEST_F(SerialPort, CraftedHeadersAreRefusedAndTheLineRecovers) {
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(daxmontest::DadosDeImagem(1000));
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    const std::string resto(670, '\x5A');
    const struct {
        const char* nome;
        std::string bytes;
    } casos[] = {
        // total 668, position 1,336: past the total
        {"position past the total", std::string("\x9C\x02\x00\x00\x38\x05\x00\x00", 8) + resto},
        {"huge total", Cabecalho(0xFFFFFFFFu, 0) + resto},
        {"position not a block's start", Cabecalho(5000, 100) + resto},
        {"no data", Cabecalho(0, 0) + resto},
        {"header cut short", std::string("\x10\x27\x00", 3)},
        {"data cut short", Cabecalho(1000, 0) + std::string(300, '\x11')},
        {"a byte changed on the line", Danificado(fiscal::EncodePacket(pacotes[0]))},
    };
    for (const auto& caso : casos) {
        ASSERT_TRUE(par_.Envia(caso.bytes)) << caso.nome;
        TWriteBuffer buffer;
        EXPECT_EQ(TLeitura::Recusado, Le(buffer)) << caso.nome;
        EXPECT_EQ(0u, buffer.FBytesLidos) << caso.nome;
        ASSERT_TRUE(par_.Envia(fiscal::EncodePacket(pacotes[1]))) << caso.nome;
        ASSERT_EQ(TLeitura::Pacote, Le(buffer)) << caso.nome;
        EXPECT_EQ(668u, buffer.FOffset) << caso.nome;
        EXPECT_EQ(pacotes[1].data.size() + 2, buffer.FBytesLidos) << caso.nome;
    }
}

TEST_F(SerialPort, PortsFromTenUpOpen) {
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(daxmontest::DadosDeImagem(700));
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(Porta(daxmontest::kPortaLeituraAlta)));
    ASSERT_TRUE(par_.Envia(fiscal::EncodePacket(pacotes[1])));
    TWriteBuffer buffer;
    ASSERT_EQ(TLeitura::Pacote, Le(buffer));
    EXPECT_EQ(668u, buffer.FOffset);
    EXPECT_EQ(34u, buffer.FBytesLidos);
}

TEST_F(SerialPort, ALineCutIsToldApartFromAnIdleOne) {
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    TWriteBuffer buffer;
    EXPECT_EQ(TLeitura::Nada, LePacoteSerial(porta_, buffer));
    par_.Desconecta();
    EXPECT_EQ(TLeitura::Desconectada, Le(buffer));
}

// The port as configured, read back from the system: the settings chosen
// and the time-outs a read waits by.
TEST_F(SerialPort, ThePortIsConfiguredAsChosen) {
    TPortaSet porta = porta_;
    porta.FBaud = "19200";
    porta.FParidade = "E";
    porta.FBitsDados = "7";
    porta.FStopBits = "2";
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta));
    COMMTIMEOUTS tempos = {};
    ASSERT_TRUE(::GetCommTimeouts(PortaSerialAberta(), &tempos));
    EXPECT_EQ(50u, tempos.ReadIntervalTimeout);
    EXPECT_EQ(1u, tempos.ReadTotalTimeoutMultiplier);
    EXPECT_EQ(1000u, tempos.ReadTotalTimeoutConstant);
    EXPECT_EQ(0u, tempos.WriteTotalTimeoutMultiplier);
    EXPECT_EQ(1000u, tempos.WriteTotalTimeoutConstant);
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(::GetCommState(PortaSerialAberta(), &dcb));
    // (A pseudo-terminal keeps neither the parity nor the data bits: the
    // device-control block's test holds those.)
    EXPECT_EQ(19200u, dcb.BaudRate);
    EXPECT_EQ(TWOSTOPBITS, dcb.StopBits);
}

// A packet on a slow line comes in pieces: it is put together from as many
// reads as it takes, however the pieces pause (less than a packet may).
TEST_F(SerialPort, APacketInPiecesWithPausesIsReadWhole) {
    const std::vector<fiscal::ScannerPacket> pacotes = fiscal::PacketsOf(daxmontest::DadosDeImagem(1000));
    const std::string bytes = fiscal::EncodePacket(pacotes[0]);
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    const struct {
        const char* nome;
        std::vector<size_t> cortes;  // where the pieces start
        int pausaMs;
    } casos[] = {
        {"300 bytes, the rest 200 ms later", {0, 300}, 200},
        {"the header in two, then the data in three", {0, 5, 8, 200, 450}, 150},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The pauses are the line's own, as a scanner makes them.
        std::thread scanner([&] {
            for (size_t i = 0; i < caso.cortes.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(caso.pausaMs));
                const size_t fim = i + 1 < caso.cortes.size() ? caso.cortes[i + 1] : bytes.size();
                par_.Envia(bytes.substr(caso.cortes[i], fim - caso.cortes[i]));
            }
        });
        TWriteBuffer buffer;
        const TLeitura leitura = Le(buffer);
        scanner.join();
        ASSERT_EQ(TLeitura::Pacote, leitura);
        EXPECT_EQ(1000u, buffer.FTamanhoTotal);
        EXPECT_EQ(0u, buffer.FOffset);
        EXPECT_EQ(670u, buffer.FBytesLidos);
        EXPECT_EQ(bytes.substr(8), std::string(reinterpret_cast<const char*>(buffer.FDados), buffer.FBytesLidos));
    }
}

// An idle line is waited on, not polled: a second of it costs a read or two.
TEST_F(SerialPort, AnIdleSecondCostsAReadOrTwo) {
    ASSERT_EQ(TAbertura::Aberta, AbrePortaSerial(porta_));
    ASSERT_TRUE(par_.Envia(""));
    int leituras = 0;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < fim) {
        TWriteBuffer buffer;
        EXPECT_EQ(TLeitura::Nada, LePacoteSerial(porta_, buffer));
        ++leituras;
    }
    EXPECT_LE(leituras, 2);
}

}  // namespace
