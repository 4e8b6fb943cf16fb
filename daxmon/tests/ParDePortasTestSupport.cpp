#include "ParDePortasTestSupport.h"

#include <string>
#include <vector>

namespace daxmontest {

namespace {

const char kPortaScanner[] = "COM11";
const DWORD kEsperaEscritaMs = 5000;

// The host's path of a folder of the prefix.
std::string CaminhoUnix(const std::string& caminho) {
    using Conversor = char*(CDECL*)(const WCHAR*);
    const auto converte = reinterpret_cast<Conversor>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!converte) return {};
    std::wstring largo(caminho.begin(), caminho.end());
    char* unix = converte(largo.c_str());
    if (!unix) return {};
    std::string resultado = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return resultado;
}

std::string Link(const char* porta) {
    std::string nome = porta;
    for (char& c : nome) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return "\"$WINEPREFIX/dosdevices/" + nome + "\"";
}

}  // namespace

std::string DadosDeImagem(size_t tamanho) {
    std::string dados(tamanho, '\0');
    for (size_t i = 0; i < tamanho; ++i) dados[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    return dados;
}

bool ExecutaNoSistema(const std::string& comando) {
    using Lancador = LONG(CDECL*)(char* const argv[], int wait);
    const auto lanca = reinterpret_cast<Lancador>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    if (!lanca) return false;
    std::vector<char> linha(comando.begin(), comando.end());
    linha.push_back('\0');
    char sh[] = "/bin/sh", opcao[] = "-c";
    char* const argv[] = {sh, opcao, linha.data(), nullptr};
    return lanca(argv, 1) == 0;
}

ParDePortas::ParDePortas() : pasta_("daxmon-serial"), pastaUnix_(CaminhoUnix(pasta_.Path())) {
    if (pastaUnix_.empty()) return;
    const std::string a = "'" + pastaUnix_ + "/ptyA'", b = "'" + pastaUnix_ + "/ptyB'";
    // Bounded, so that a test that dies leaves no pair behind for long.
    ExecutaNoSistema("timeout 900 socat PTY,rawer,link=" + a + " PTY,rawer,link=" + b + " </dev/null >/dev/null 2>&1 & echo $! > '" +
                     pastaUnix_ + "/socat.pid'; for i in $(seq 200); do [ -e " + a + " ] && [ -e " + b +
                     " ] && break; sleep 0.05; done; ln -sfn " + a + " " + Link(kPortaLeitura) + "; ln -sfn " + a + " " +
                     Link(kPortaLeituraAlta) + "; ln -sfn " + b + " " + Link(kPortaScanner) + "; [ -e " + a +
                     " ] && [ -e " + b + " ] && touch '" + pastaUnix_ + "/pronto'");
    pronto_ = ::GetFileAttributesA(pasta_.File("pronto").c_str()) != INVALID_FILE_ATTRIBUTES;
}

ParDePortas::~ParDePortas() {
    if (scanner_ != INVALID_HANDLE_VALUE) ::CloseHandle(scanner_);
    Desconecta();
    ExecutaNoSistema("rm -f " + Link(kPortaLeitura) + " " + Link(kPortaLeituraAlta) + " " + Link(kPortaScanner));
}

bool ParDePortas::Envia(const std::string& bytes) {
    if (scanner_ == INVALID_HANDLE_VALUE) {
        scanner_ = ::CreateFileA((std::string("\\\\.\\") + kPortaScanner).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (scanner_ == INVALID_HANDLE_VALUE) return false;
        COMMTIMEOUTS tempos = {MAXDWORD, 0, 0, 0, kEsperaEscritaMs};
        ::SetCommTimeouts(scanner_, &tempos);
    }
    DWORD enviados = 0;
    while (enviados < bytes.size()) {
        DWORD agora = 0;
        if (!::WriteFile(scanner_, bytes.data() + enviados, static_cast<DWORD>(bytes.size() - enviados), &agora, nullptr) ||
            agora == 0)
            return false;
        enviados += agora;
    }
    return true;
}

void ParDePortas::Desconecta() {
    if (pastaUnix_.empty()) return;
    const std::string pid = "'" + pastaUnix_ + "/socat.pid'";
    // Waits for its end, so that the line is cut when this returns: until it
    // is gone or a zombie, its ends closed (`timeout` has reaped socat by then).
    // A zombie still answers kill -0 until whoever adopted it reaps it, which
    // can take seconds.
    ExecutaNoSistema("[ -f " + pid + " ] || exit 0; p=$(cat " + pid + "); kill $p 2>/dev/null; "
                     "while [ -e /proc/$p ] && ! grep -q '^State:[[:space:]]*Z' /proc/$p/status 2>/dev/null; "
                     "do sleep 0.05; done; rm -f " + pid);
}

}  // namespace daxmontest
