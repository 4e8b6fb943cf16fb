// libFuzzer target: what a printer DLL leaves in an output buffer, read back
// as the program reads every DLL answer. Whatever bytes the DLL writes (up to
// the buffer's named size and the room after it, terminated or not), the text
// read back is the buffer from its start up to the first zero, never more
// than the named size; the buffer came to the DLL as blanks and a terminator;
// an input text reached it as its characters up to the first zero, or as a
// null pointer when empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ConvencaoDLL.h"
#include "FuzzCheck.h"

using fuzzcheck::Check;

namespace {

// The largest output buffer a DLL is handed: the public key's.
const size_t kMaiorSaida = 1025;

// What the stand-in DLL is to write, and what it saw.
struct Chamada {
    std::string entrada;
    std::string escrever;
    size_t tamanho = 0;
    bool emBranco = false;
    bool entradaConfere = false;
};
Chamada g_chamada;

int Dll(const char* entrada, char* saida) {
    const std::string& esperada = g_chamada.entrada;
    g_chamada.entradaConfere = esperada.empty() ? entrada == nullptr
                                                : entrada != nullptr && std::strcmp(entrada, esperada.c_str()) == 0;
    const std::string brancos = std::string(g_chamada.tamanho, ' ') + std::string(1, '\0');
    g_chamada.emBranco = std::memcmp(saida, brancos.data(), brancos.size()) == 0;
    std::copy(g_chamada.escrever.begin(), g_chamada.escrever.end(), saida);
    return 1;
}

}  // namespace

// The input: two bytes of the buffer's size, one of the input text's length,
// the input text, then what the DLL writes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t cabecalho = 3;
    if (size < cabecalho) return 0;
    const size_t tamanho = 1 + (static_cast<size_t>(data[0] | data[1] << 8) % kMaiorSaida);
    const size_t tamanhoEntrada = std::min<size_t>(data[2], size - cabecalho);
    const char* resto = reinterpret_cast<const char*>(data + cabecalho);
    g_chamada = Chamada();
    g_chamada.tamanho = tamanho;
    g_chamada.entrada.assign(resto, tamanhoEntrada);
    g_chamada.escrever.assign(resto + tamanhoEntrada,
                              std::min(size - cabecalho - tamanhoEntrada, tamanho + 1));

    std::string lido = "anterior";
    Check(ChamaDLL(Dll, g_chamada.entrada, Saida(lido, tamanho)) == 1);
    Check(g_chamada.emBranco && g_chamada.entradaConfere);

    std::string buffer = std::string(tamanho, ' ') + std::string(1, '\0');
    buffer.replace(0, g_chamada.escrever.size(), g_chamada.escrever);
    Check(lido.size() <= tamanho && lido == buffer.substr(0, std::min(buffer.find('\0'), tamanho)));
    return 0;
}
