#include "LeituraPacote.h"

#include <optional>
#include <string>

namespace {

TLeitura Recusa(TLinhaSerial& linha) {
    linha.Descarta();
    return TLeitura::Recusado;
}

}  // namespace

TLeitura LePacote(TLinhaSerial& linha, fiscal::ScannerPacket& pacote) {
    unsigned char bytes[fiscal::kPacketMaxSize];
    size_t recebidos = 0;
    // The header first; then the whole packet its header names.
    size_t esperados = fiscal::kPacketHeaderSize;
    uint64_t ultimaParte = linha.Agora();
    for (;;) {
        size_t lidos = 0;
        const bool leu = linha.Le(bytes + recebidos, esperados - recebidos, lidos);
        if (!leu || lidos == 0) {
            // Only a line that is gone ends the reading. A failed read (a
            // framing or parity error) costs the packet in hand, no more.
            if (linha.Perdida()) return TLeitura::Desconectada;
            if (!leu) return Recusa(linha);
            if (recebidos == 0) return TLeitura::Nada;
            if (linha.Agora() - ultimaParte > kPausaMaximaPacoteMs) return Recusa(linha);
            continue;
        }
        if (lidos > esperados - recebidos) return Recusa(linha);
        recebidos += lidos;
        ultimaParte = linha.Agora();
        if (recebidos < esperados) continue;
        const std::string lido(reinterpret_cast<const char*>(bytes), recebidos);
        if (esperados == fiscal::kPacketHeaderSize) {
            const std::optional<fiscal::PacketHeader> cabecalho = fiscal::ReadPacketHeader(lido);
            if (!cabecalho) return Recusa(linha);
            esperados += fiscal::BlockLength(cabecalho->total, cabecalho->position) + fiscal::kPacketCheckSize;
            continue;
        }
        const std::optional<fiscal::ScannerPacket> inteiro = fiscal::ReadPacket(lido);
        if (!inteiro) return Recusa(linha);
        pacote = *inteiro;
        return TLeitura::Pacote;
    }
}
