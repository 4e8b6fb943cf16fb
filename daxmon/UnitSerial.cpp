#include "UnitSerial.h"

#include <ScannerPackets.h>

#include <cstring>

namespace {

// The one port the program has open at a time.
HANDLE hPorta = INVALID_HANDLE_VALUE;

const DWORD kTamanhoFilas = 256;
const char kXon = 17;
const char kXoff = 19;
const COMMTIMEOUTS kTempos = {50, 1, 1000, 0, 1000};

const char kPrefixoDispositivo[] = "\\\\.\\";
static_assert(kMaximoDadosPacote == fiscal::kPacketMaxBody, "a packet's body as the scanner sends it");

// The port as the packet reader sees it.
class TPortaAberta : public TLinhaSerial {
public:
    bool Le(unsigned char* destino, size_t tamanho, size_t& lidos) override {
        DWORD agora = 0;
        const bool leu = ::ReadFile(hPorta, destino, static_cast<DWORD>(tamanho), &agora, nullptr) != FALSE;
        lidos = agora;
        return leu;
    }
    // A port whose other end hung up still answers reads, with no byte; its
    // errors can no longer be read. Reading them clears those of a port that
    // is there, which then reads on.
    bool Perdida() override {
        DWORD erros = 0;
        return !::ClearCommError(hPorta, &erros, nullptr);
    }
    void Descarta() override { LimpaPortaSerial(); }
    uint64_t Agora() override { return ::GetTickCount64(); }
};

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
    // A framing or parity error must not stop every later read until someone clears it.
    dcb.fAbortOnError = FALSE;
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
    TPortaAberta linha;
    fiscal::ScannerPacket pacote;
    const TLeitura leitura = LePacote(linha, pacote);
    if (leitura != TLeitura::Pacote) return leitura;
    // The bytes after the header as they came: the data and their check.
    const std::string bytes = fiscal::EncodePacket(pacote);
    const size_t corpo = bytes.size() - fiscal::kPacketHeaderSize;
    std::memcpy(buffer.FDados, bytes.data() + fiscal::kPacketHeaderSize, corpo);
    buffer.FTamanhoTotal = pacote.total;
    buffer.FOffset = pacote.position;
    buffer.FBytesLidos = static_cast<uint32_t>(corpo);
    return TLeitura::Pacote;
}

HANDLE PortaSerialAberta() { return hPorta; }

bool LimpaPortaSerial() { return ::PurgeComm(hPorta, PURGE_RXCLEAR) != FALSE; }

bool FechaPortaSerial() {
    if (hPorta == INVALID_HANDLE_VALUE) return true;
    bool fechou = ::CloseHandle(hPorta) != FALSE;
    if (!fechou) fechou = ::CloseHandle(hPorta) != FALSE;
    hPorta = INVALID_HANDLE_VALUE;
    return fechou;
}
