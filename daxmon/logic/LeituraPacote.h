#pragma once
// A scanner packet read from a serial line: put together from as many reads
// as it takes (a slow line, or a scanner's own buffering, brings a packet in
// pieces), checked as outside input before anything of it is used, and told
// apart from an idle line, a packet lost on the way and a line that is gone.
// No window here: the line is UnitSerial's port, or a test's script.
#include <cstddef>
#include <cstdint>

#include <ScannerPackets.h>

// What one packet read gave.
enum class TLeitura {
    Pacote,        // a whole packet whose header is within its bounds and whose CRC matches
    Nada,          // the line was idle
    Recusado,      // a header out of its bounds, a damaged packet, one cut short or a read that failed: dropped
    Desconectada,  // the line is gone (the other end hung up, the device was pulled out)
};

// The serial line as the reader needs it.
class TLinhaSerial {
public:
    virtual ~TLinhaSerial() = default;
    // Reads at most `tamanho` bytes into `destino`, waiting for them as long
    // as the line's time-outs say; `lidos` gets how many came (0 for none).
    // False when the read failed.
    virtual bool Le(unsigned char* destino, size_t tamanho, size_t& lidos) = 0;
    // Whether the line is gone: its state can no longer be read. A line that
    // is there has its errors cleared, so that the next read can go on.
    virtual bool Perdida() = 0;
    // Drops whatever the line received and nobody read yet.
    virtual void Descarta() = 0;
    // A clock in milliseconds.
    virtual uint64_t Agora() = 0;
};

// The longest a packet may pause on the line between two of its pieces: the
// time the scanner was always given to send the rest of a packet.
constexpr uint64_t kPausaMaximaPacoteMs = 1300;

// Reads one packet: the header, checked against its bounds, then exactly the
// block it names and its check, the CRC-16/KERMIT of all before it. A packet
// refused, or cut short by a pause longer than kPausaMaximaPacoteMs, is
// dropped with whatever followed it on the line (the scanner sends the block
// again on its next pass), so that the next packet starts clean. `pacote` is
// set only for TLeitura::Pacote.
TLeitura LePacote(TLinhaSerial& linha, fiscal::ScannerPacket& pacote);
