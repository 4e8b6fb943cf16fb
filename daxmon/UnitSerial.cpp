#include "UnitSerial.h"

#include <ScannerPackets.h>

namespace {

// The one port the program has open at a time.
HANDLE hPorta = INVALID_HANDLE_VALUE;

const DWORD kTamanhoFilas = 256;
const char kXon = 17;
const char kXoff = 19;
const COMMTIMEOUTS kTempos = {50, 1, 1000, 0, 1000};

const char kPrefixoDispositivo[] = "\\\\.\\";
static_assert(kMaximoDadosPacote == fiscal::kPacketMaxBody, "a packet's body as the scanner sends it");

// Reads until `tamanho` bytes are in or a read brings none (its time-outs
// ran out); the bytes read. `falhou` tells a read that failed.
DWORD LeAte(unsigned char* destino, DWORD tamanho, bool& falhou) {
    DWORD lidos = 0;
    falhou = false;
    while (lidos < tamanho) {
        DWORD agora = 0;
        if (!::ReadFile(hPorta, destino + lidos, tamanho - lidos, &agora, nullptr)) {
            falhou = true;
            break;
        }
        if (agora == 0) break;
        lidos += agora;
    }
    return lidos;
}

// A port whose other end hung up still answers reads, with no byte; its
// errors can no longer be read.
bool PortaPerdida() {
    DWORD erros = 0;
    return !::ClearCommError(hPorta, &erros, nullptr);
}

// Nothing more of a refused packet may be taken for the next one's start.
TLeitura Descarta() {
    LimpaPortaSerial();
    return TLeitura::Recusado;
}

}  // namespace

std::string NomeDispositivo(const std::string& porta) {
    std::string nome = porta;
    if (!nome.empty() && nome.back() == ':') nome.pop_back();
    if (nome.compare(0, sizeof kPrefixoDispositivo - 1, kPrefixoDispositivo) == 0) return nome;
    return kPrefixoDispositivo + nome;
}

TAbertura AbrePortaSerial(const TPortaSet& porta) {
    hPorta = ::CreateFileA(NomeDispositivo(porta.FPorta).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hPorta == INVALID_HANDLE_VALUE) return TAbertura::NaoAbriu;
    // A port left as it was would read with other settings than the ones shown.
    if (!ConfiguraPortaSerial(porta)) {
        FechaPortaSerial();
        return TAbertura::ConfiguracaoRecusada;
    }
    return TAbertura::Aberta;
}

bool PreparaDCB(const TPortaSet& porta, DCB& dcb) {
    // The list shows the decimal comma; the device-control string takes a point.
    std::string parada = porta.FStopBits;
    for (char& c : parada)
        if (c == ',') c = '.';
    const std::string definicao = "baud=" + porta.FBaud + " parity=" + porta.FParidade + " data=" + porta.FBitsDados +
                                  " stop=" + parada;
    const bool aceita = ::BuildCommDCBA(definicao.c_str(), &dcb) != FALSE;
    // Flow control from the choice alone, whatever the port had before.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.XonChar = kXon;
    dcb.XoffChar = kXoff;
    if (porta.FControleFluxo == "Hardware") {
        dcb.fOutxCtsFlow = TRUE;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (porta.FControleFluxo == "Software") {
        dcb.fTXContinueOnXoff = TRUE;
        dcb.fOutX = TRUE;
        dcb.fInX = TRUE;
    }
    return aceita;
}

bool ConfiguraPortaSerial(const TPortaSet& porta) {
    // Every step runs, so that the port is configured as far as it goes.
    bool tudo = ::SetupComm(hPorta, kTamanhoFilas, kTamanhoFilas) != FALSE;
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    tudo = (::GetCommState(hPorta, &dcb) != FALSE) && tudo;
    tudo = PreparaDCB(porta, dcb) && tudo;
    tudo = (::SetCommState(hPorta, &dcb) != FALSE) && tudo;
    COMMTIMEOUTS tempos = kTempos;
    tudo = (::SetCommTimeouts(hPorta, &tempos) != FALSE) && tudo;
    return tudo;
}

TLeitura LePacoteSerial(const TPortaSet&, TWriteBuffer& buffer) {
    unsigned char cabecalho[fiscal::kPacketHeaderSize];
    bool falhou = false;
    const DWORD lidos = LeAte(cabecalho, sizeof cabecalho, falhou);
    if (lidos == 0) return falhou || PortaPerdida() ? TLeitura::Desconectada : TLeitura::Nada;
    if (lidos < sizeof cabecalho) return Descarta();
    const auto cabecalhoLido =
        fiscal::ReadPacketHeader(std::string(reinterpret_cast<const char*>(cabecalho), sizeof cabecalho));
    if (!cabecalhoLido) return Descarta();
    // Exactly this block's data and its check: the next packet may already be arriving.
    const auto esperados =
        static_cast<DWORD>(fiscal::BlockLength(cabecalhoLido->total, cabecalhoLido->position) + fiscal::kPacketCheckSize);
    const DWORD corpo = LeAte(buffer.FDados, esperados, falhou);
    if (corpo < esperados) {
        if (falhou || PortaPerdida()) return TLeitura::Desconectada;
        return Descarta();
    }
    buffer.FTamanhoTotal = cabecalhoLido->total;
    buffer.FOffset = cabecalhoLido->position;
    buffer.FBytesLidos = corpo;
    return TLeitura::Pacote;
}

bool LimpaPortaSerial() { return ::PurgeComm(hPorta, PURGE_RXCLEAR) != FALSE; }

bool FechaPortaSerial() {
    if (hPorta == INVALID_HANDLE_VALUE) return true;
    bool fechou = ::CloseHandle(hPorta) != FALSE;
    if (!fechou) fechou = ::CloseHandle(hPorta) != FALSE;
    hPorta = INVALID_HANDLE_VALUE;
    return fechou;
}
