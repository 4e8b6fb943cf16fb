#pragma once
// How the program hands its arguments to the printer DLLs (QUORFI32.DLL and
// the QuorMFD DLLs) and reads their answers back, around any call:
//   ChamaDLL(Quorvane_FI_DownloadMFD, arquivo, tipo, inicio, fim, usuario);
//   ChamaDLL(Quorvane_FI_MarcaModeloTipoImpressoraMFD, Saida(marca, 15), Saida(modelo, 20), Saida(tipo, 7));
// A text goes as a pointer to its characters, an empty text as a null
// pointer; integers and pointers go by value. An output text is a buffer of
// its named size filled with blanks, with room for a terminator after them;
// the DLL writes into it, and what it left is read back up to the first zero,
// at most the named size. No window here.
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// An output text of `tamanho` characters, copied into `destino` after the call.
struct Saida {
    Saida(std::string& texto, size_t caracteres) : destino(texto), tamanho(caracteres) {}
    std::string& destino;
    size_t tamanho;
};

namespace convencao_dll {

// Integers and pointers pass as they are.
template <class T>
class Argumento {
public:
    explicit Argumento(T valor) : valor_(valor) {}
    T Valor() { return valor_; }
    void Devolve() {}

private:
    T valor_;
};

template <>
class Argumento<std::string> {
public:
    explicit Argumento(std::string texto) : texto_(std::move(texto)) {}
    char* Valor() { return texto_.empty() ? nullptr : texto_.data(); }
    void Devolve() {}

private:
    std::string texto_;
};

template <>
class Argumento<Saida> {
public:
    explicit Argumento(const Saida& saida) : saida_(saida), buffer_(saida.tamanho + 1, ' ') {
        buffer_[saida.tamanho] = '\0';
    }
    char* Valor() { return buffer_.data(); }
    void Devolve() { saida_.destino.assign(buffer_.data(), ::strnlen(buffer_.data(), saida_.tamanho)); }

private:
    Saida saida_;
    std::vector<char> buffer_;
};

// Texts (std::string, string literals, const char*) become std::string.
template <class A>
using Tipo = std::conditional_t<std::is_convertible_v<A, std::string> && !std::is_same_v<std::decay_t<A>, Saida>,
                                std::string, std::decay_t<A>>;

}  // namespace convencao_dll

template <class Funcao, class... Args>
auto ChamaDLL(Funcao funcao, Args&&... args) {
    std::tuple<convencao_dll::Argumento<convencao_dll::Tipo<Args>>...> argumentos{
        convencao_dll::Argumento<convencao_dll::Tipo<Args>>(std::forward<Args>(args))...};
    auto resultado = std::apply([&](auto&... a) { return funcao(a.Valor()...); }, argumentos);
    std::apply([](auto&... a) { (a.Devolve(), ...); }, argumentos);
    return resultado;
}
