#pragma once
// The scanner's serial port: its settings, the one port the program has open
// at a time, and the reader of one scanner packet. Nothing here shows a
// message; the callers report what failed.
#include <cstdint>
#include <string>

#include <windows.h>

#include "LeituraPacote.h"

// The settings of a reading, all texts, as the scanner window fills them.
class TPortaSet {
public:
    std::string FPorta = "COM1:";
    std::string FBaud = "115200";
    // A letter of the device-control string: n, o, e, m, s, any case.
    std::string FParidade = "n";
    std::string FBitsDados = "8";
    std::string FStopBits = "1";
    // "Hardware", "Software" or anything else (none).
    std::string FControleFluxo;
};

// What a packet holds after its header: a block of data and its two check bytes.
constexpr size_t kMaximoDadosPacote = 670;
constexpr size_t kTamanhoFinal = 256;

// One packet: its header's total and position, and the bytes after the header.
class TWriteBuffer {
public:
    uint32_t FTamanhoTotal = 0;
    uint32_t FOffset = 0;
    uint32_t FBytesLidos = 0;
    unsigned char FDados[kMaximoDadosPacote + 1] = {};
    // Written after the last block of an image.
    unsigned char FFinal[kTamanhoFinal] = {};
};

// The name the port is opened by: "\\.\" before the port's name (so that
// COM10 and above open too), a trailing ':' dropped.
std::string NomeDispositivo(const std::string& porta);

enum class TAbertura {
    Aberta,
    NaoAbriu,              // missing or busy
    ConfiguracaoRecusada,  // open, but a setting was refused: the port is closed again
};
TAbertura AbrePortaSerial(const TPortaSet& porta);

// The device-control block for the settings, from the port's current one:
// the device-control string, then the flow control chosen. False when the
// string is refused.
bool PreparaDCB(const TPortaSet& porta, DCB& dcb);
// True only when every system call succeeded.
bool ConfiguraPortaSerial(const TPortaSet& porta);

// Reads one packet as LePacote (LeituraPacote.h) does, from the port: each
// read waits for the line by the port's time-outs. The buffer takes the
// packet only when one came whole.
TLeitura LePacoteSerial(const TPortaSet& porta, TWriteBuffer& buffer);
// The port open now (INVALID_HANDLE_VALUE when none), for reading its state back.
HANDLE PortaSerialAberta();
// Discards what the port received.
bool LimpaPortaSerial();
// Closes the port (tried twice when the close fails).
bool FechaPortaSerial();
