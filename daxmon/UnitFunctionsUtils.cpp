/*
 * Wraps the Win32 registry, private-profile and file calls behind small readers that turn every
 * failure into a default and writers that return false. Registry and INI writers report failure
 * through AvisaFalhaGravacao, which queues one error box per store on the interface thread,
 * guarded by a flag for each store. A registry value is read in two queries, first its size and
 * type, then its bytes, and is accepted only when its type is one of those asked for.
 * CaminhoArquivoIni prefers a copy beside the executable and runs the hook set by
 * DefineAvisoIniLocal each time it picks that copy. GravaLog serialises its appends with a mutex
 * and uses an atomic flag so that only one failure box is up at a time.
 */
#include "UnitFunctionsUtils.h"

#include <forms/Forms.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "BuscaTexto.h"
#include "Caminhos.h"

namespace {

const char kArquivoIni[] = "quorfi32.ini";
const char kFalhaLog[] = "ERRO AO GERAR O ARQUIVO DE LOG";
// Buffer for one INI value in characters, terminator included; a longer value comes back cut to
// 2047 characters.
const DWORD kTamanhoValorIni = 2048;
const UINT kTamanhoPastaSistema = MAX_PATH;

// Run by CaminhoArquivoIni on every call that picks the local copy; empty, and so skipped, until
// DefineAvisoIniLocal sets it.
std::function<void()> g_avisoIniLocal;
// One flag per store, so a registry failure and an INI failure each get their own box.
bool g_falhaRegistroAvisada = false;
bool g_falhaIniAvisada = false;
// Held around the whole open, write and close in GravaLog, so lines from callers on different
// threads never interleave.
std::mutex g_log;
// True from the moment a log-failure box is queued until ShowMessage returns.
std::atomic<bool> g_falhaLogNaTela{false};

// A store that cannot be written stays so for the run: the user hears it once.
void AvisaFalhaGravacao(bool& avisada, const std::string& texto) {
    if (avisada) return;
    avisada = true;
    // The text is captured by value because the box runs later, on the interface thread.
    Application->Queue([texto] { MessageDlg(texto, mtError, mbOK); });
}

HKEY AbreChave(HKEY raiz, const std::string& chave, REGSAM acesso) {
    HKEY aberta = nullptr;
    // RegCreateKeyExA also creates a missing key, so even a reader may create it; any error gives
    // nullptr.
    const LONG status = ::RegCreateKeyExA(raiz, CaminhoChaveRegistro(chave).c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, acesso, nullptr, &aberta, nullptr);
    return status == ERROR_SUCCESS ? aberta : nullptr;
}

bool GravaValor(HKEY raiz, const std::string& chave, const std::string& nome, DWORD tipo, const void* dados,
                DWORD tamanho) {
    HKEY aberta = AbreChave(raiz, chave, KEY_SET_VALUE);
    // Short-circuits: nothing is written when the key could not be opened, and that case is
    // reported like a failed write.
    const bool gravou = aberta && ::RegSetValueExA(aberta, nome.c_str(), 0, tipo, static_cast<const BYTE*>(dados),
                                                   tamanho) == ERROR_SUCCESS;
    if (aberta) ::RegCloseKey(aberta);
    if (!gravou)
        AvisaFalhaGravacao(g_falhaRegistroAvisada, "Não foi possível gravar \"" + nome + "\" no registro do Windows (" +
                                                       chave + "). As configurações não serão mantidas.");
    return gravou;
}

// The value's bytes when it exists with one of the types asked for.
bool LeValor(HKEY raiz, const std::string& chave, const std::string& nome, DWORD tipo1, DWORD tipo2,
             std::vector<BYTE>& dados) {
    HKEY aberta = AbreChave(raiz, chave, KEY_QUERY_VALUE);
    if (!aberta) return false;
    DWORD tipo = 0, tamanho = 0;
    // A null buffer asks only for the size and type.
    bool leu = ::RegQueryValueExA(aberta, nome.c_str(), nullptr, &tipo, nullptr, &tamanho) == ERROR_SUCCESS &&
               (tipo == tipo1 || tipo == tipo2);
    if (leu) {
        // One zero byte beyond the reported size. The second query reports its own size, and the
        // vector is then cut to it.
        dados.assign(tamanho + 1, 0);
        // The type is checked again because the value can change between the two queries.
        leu = ::RegQueryValueExA(aberta, nome.c_str(), nullptr, &tipo, dados.data(), &tamanho) == ERROR_SUCCESS &&
              (tipo == tipo1 || tipo == tipo2);
        dados.resize(tamanho);
    }
    ::RegCloseKey(aberta);
    return leu;
}

bool LeNumero(HKEY raiz, const std::string& chave, const std::string& nome, DWORD& numero) {
    std::vector<BYTE> dados;
    // Only REG_DWORD is accepted, and only with exactly four bytes.
    if (!LeValor(raiz, chave, nome, REG_DWORD, REG_DWORD, dados) || dados.size() != sizeof(numero)) return false;
    std::memcpy(&numero, dados.data(), sizeof(numero));
    return true;
}

}  // namespace

bool GravaRegistroBool(HKEY raiz, const std::string& chave, const std::string& nome, bool valor) {
    return GravaRegistroInteiro(raiz, chave, nome, valor ? 1 : 0);
}

bool GravaRegistroString(HKEY raiz, const std::string& chave, const std::string& nome, const std::string& valor) {
    // The size counts the terminating zero: "abc" is stored as 4 bytes.
    return GravaValor(raiz, chave, nome, REG_SZ, valor.c_str(), static_cast<DWORD>(valor.size() + 1));
}

bool GravaRegistroInteiro(HKEY raiz, const std::string& chave, const std::string& nome, int valor) {
    // A negative int is stored as its DWORD bit pattern, and LeRegistroInteiro casts it back, so
    // -1 round-trips through 0xFFFFFFFF.
    const DWORD numero = static_cast<DWORD>(valor);
    return GravaValor(raiz, chave, nome, REG_DWORD, &numero, sizeof(numero));
}

std::string LeRegistroString(HKEY raiz, const std::string& chave, const std::string& nome, const std::string& padrao) {
    std::vector<BYTE> dados;
    if (!LeValor(raiz, chave, nome, REG_SZ, REG_EXPAND_SZ, dados)) return padrao;
    // strnlen stops at the first zero or at the data's end, so a value stored without a terminator
    // is still bounded.
    const std::string texto(reinterpret_cast<const char*>(dados.data()),
                            ::strnlen(reinterpret_cast<const char*>(dados.data()), dados.size()));
    return texto.empty() ? padrao : texto;
}

bool LeRegistroBool(HKEY raiz, const std::string& chave, const std::string& nome, bool padrao) {
    DWORD numero = 0;
    return LeNumero(raiz, chave, nome, numero) ? numero != 0 : padrao;
}

int LeRegistroInteiro(HKEY raiz, const std::string& chave, const std::string& nome, int padrao) {
    DWORD numero = 0;
    return LeNumero(raiz, chave, nome, numero) ? static_cast<int>(numero) : padrao;
}

std::string DiretorioSistema() {
    char pasta[kTamanhoPastaSistema] = {};
    const UINT tamanho = ::GetSystemDirectoryA(pasta, kTamanhoPastaSistema);
    // GetSystemDirectoryA returns the size it needs when the buffer is too small and 0 on failure;
    // both cases give an empty text here.
    return std::string(pasta, tamanho < kTamanhoPastaSistema ? ::strnlen(pasta, kTamanhoPastaSistema) : 0);
}

std::string PastaPrograma() { return PastaDe(TApplication::ExeName()); }

std::string CaminhoArquivoIni() {
    const std::string local = PastaPrograma() + "\\" + kArquivoIni;
    const DWORD atributos = ::GetFileAttributesA(local.c_str());
    // A directory with the file's name does not count as the local copy.
    if (atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY)) {
        if (g_avisoIniLocal) g_avisoIniLocal();
        return local;
    }
    // The system-folder path is returned without checking that the file exists.
    return DiretorioSistema() + "\\" + kArquivoIni;
}

void DefineAvisoIniLocal(std::function<void()> aviso) { g_avisoIniLocal = std::move(aviso); }

bool GravaIni(const std::string& arquivo, const std::string& secao, const std::string& chave, const std::string& texto) {
    const bool gravou =
        ::WritePrivateProfileStringA(secao.c_str(), chave.c_str(), texto.c_str(), arquivo.c_str()) != FALSE;
    if (!gravou)
        AvisaFalhaGravacao(g_falhaIniAvisada, "Não foi possível gravar \"" + chave + "\" em \"" + arquivo +
                                                  "\". As configurações não serão mantidas.");
    return gravou;
}

std::string LeIniTexto(const std::string& arquivo, const std::string& secao, const std::string& chave,
                       const std::string& padrao) {
    std::vector<char> valor(kTamanhoValorIni, '\0');
    const DWORD tamanho = ::GetPrivateProfileStringA(secao.c_str(), chave.c_str(), padrao.c_str(), valor.data(),
                                                     kTamanhoValorIni, arquivo.c_str());
    // The count excludes the terminator and is at most size-1 when the value is cut; the min keeps
    // the length inside the buffer anyway.
    return std::string(valor.data(), std::min<DWORD>(tamanho, kTamanhoValorIni - 1));
}

int LeIniInteiro(const std::string& arquivo, const std::string& secao, const std::string& chave, int padrao) {
    try {
        // The default passed on is empty, so a missing key fails conversion and falls to the
        // catch, which returns padrao.
        return StrToInt(LeIniTexto(arquivo, secao, chave, std::string()));
    } catch (const EConvertError&) {
        return padrao;
    }
}

void GravaLog(const std::string& linha) {
    bool gravou = false;
    {
        std::lock_guard<std::mutex> vez(g_log);
        // OPEN_ALWAYS creates the log when it is missing, and FILE_APPEND_DATA sends every write
        // to its end; others may read it meanwhile, not write it.
        HANDLE arquivo = ::CreateFileA(ArquivoLogDoPrograma(Application->ExeName()).c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (arquivo != INVALID_HANDLE_VALUE) {
            const std::string texto = linha + "\r\n";
            DWORD escritos = 0;
            // Counts as written only when every byte went out and the flush succeeded.
            gravou = ::WriteFile(arquivo, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr) &&
                     escritos == texto.size() && ::FlushFileBuffers(arquivo);
            ::CloseHandle(arquivo);
        }
    }
    // The scanner's reading thread logs too: the box goes up on the interface
    // thread, and failures while it is up add no other box.
    if (gravou || g_falhaLogNaTela.exchange(true)) return;
    Application->Queue([] {
        ShowMessage(kFalhaLog);
        g_falhaLogNaTela = false;
    });
}

bool ProcuraTexto(const TRichEdit& rich, const std::string& texto, bool paraBaixo, bool diferenciaMaiusculas) {
    if (texto.empty()) return false;
    int posicao = -1;
    if (paraBaixo) {
        // Downward search starts past the selection: selection start 10 and length 3 searches from
        // 13 over TextLength-13 characters.
        const int inicio = rich.SelLength() > 0 ? rich.SelStart() + rich.SelLength() : 0;
        posicao = rich.Find(texto, inicio, rich.TextLength() - inicio, diferenciaMaiusculas);
    } else {
        posicao = PosicaoAcima(rich.Text(), texto, rich.SelStart(), diferenciaMaiusculas);
    }
    if (posicao < 0) return false;
    rich.SetFocus();
    // The selection's length is the search text's size in bytes.
    rich.SetSelection(posicao, static_cast<int>(texto.size()));
    rich.ScrollCaret();
    return true;
}
