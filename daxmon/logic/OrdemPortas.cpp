#include "OrdemPortas.h"

#include <utility>

namespace {

unsigned char Maiuscula(char c) {
    const auto codigo = static_cast<unsigned char>(c);
    return codigo >= 'a' && codigo <= 'z' ? static_cast<unsigned char>(codigo - 'a' + 'A') : codigo;
}

// The first text is greater than the second, compared upper-cased, character by character.
bool Maior(const std::string& a, const std::string& b) {
    const size_t comum = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < comum; ++i)
        if (Maiuscula(a[i]) != Maiuscula(b[i])) return Maiuscula(a[i]) > Maiuscula(b[i]);
    return a.size() > b.size();
}

}  // namespace

void Ordenar(std::vector<std::string>& lista) {
    // A bubble sort: a handful of ports, and neighbours equal but for case stay as they came.
    for (size_t passo = 0; passo < lista.size(); ++passo)
        for (size_t i = 0; i + 1 < lista.size(); ++i)
            if (Maior(lista[i], lista[i + 1])) std::swap(lista[i], lista[i + 1]);
}
