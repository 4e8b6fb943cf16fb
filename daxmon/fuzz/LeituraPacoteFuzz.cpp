// libFuzzer target: the scanner's packets read from a serial line that
// brings anything, in any pieces, with pauses and failed reads. What is taken
// as a packet must be one the encoder writes byte for byte, within the
// largest image; the reader never asks for more than a packet, and a line
// that never goes is never told gone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <ScannerPackets.h>

#include "FuzzCheck.h"
#include "LeituraPacote.h"
#include "LinhaRoteiro.h"

using fuzzcheck::Check;

namespace {

// The script, from the input: each step's first byte says what it is (low
// two bits) and how much (the rest): a piece of the bytes that follow, a
// pause, or a read that fails.
std::vector<daxmontest::Passo> Roteiro(const uint8_t* data, size_t size) {
    std::vector<daxmontest::Passo> passos;
    size_t i = 0;
    while (i < size) {
        const uint8_t passo = data[i++];
        const unsigned quanto = passo >> 2;
        switch (passo & 3) {
            case 0:
            case 1: {
                const size_t pedaco = std::min<size_t>(size - i, (passo & 1) ? quanto * 16 + 1 : quanto + 1);
                passos.push_back(daxmontest::Chega(std::string(reinterpret_cast<const char*>(data + i), pedaco)));
                i += pedaco;
                break;
            }
            case 2:
                passos.push_back(daxmontest::Pausa(quanto * 50));
                break;
            default:
                passos.push_back(daxmontest::Falha());
        }
    }
    return passos;
}

// The line of the script that also checks what the reader asks of it.
class Linha : public daxmontest::LinhaRoteiro {
public:
    using LinhaRoteiro::LinhaRoteiro;
    bool Le(unsigned char* destino, size_t tamanho, size_t& lidos) override {
        Check(tamanho > 0 && tamanho <= fiscal::kPacketMaxSize);
        return LinhaRoteiro::Le(destino, tamanho, lidos);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Linha linha(Roteiro(data, size));
    // Each read brings a byte or plays a step: the script ends within as many reads.
    for (size_t leituras = 0; leituras <= size + 1; ++leituras) {
        fiscal::ScannerPacket pacote;
        const TLeitura leitura = LePacote(linha, pacote);
        Check(leitura != TLeitura::Desconectada);
        if (leitura == TLeitura::Nada && linha.Fim()) return 0;
        if (leitura != TLeitura::Pacote) continue;
        Check(pacote.total <= fiscal::kMaxScannedData && pacote.position < pacote.total);
        Check(pacote.position % fiscal::kScannerBlock == 0);
        Check(pacote.data.size() == fiscal::BlockLength(pacote.total, pacote.position));
        Check(fiscal::ReadPacket(fiscal::EncodePacket(pacote)) == pacote);
    }
    Check(linha.Fim());
    return 0;
}
