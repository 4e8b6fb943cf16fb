#pragma once
// Parameter files as they lie on disk, each field holding its own value (so
// that a swapped or shifted field shows), for the record and dialog suites.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace orvixtest {

// A record's bytes as they lie in memory.
template <class Record>
std::string BytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

// A record image: zeros, with each text at its offset.
inline std::string Image(std::size_t size, std::initializer_list<std::pair<std::size_t, std::string>> texts) {
    std::string bytes(size, '\0');
    for (const auto& [offset, text] : texts) bytes.replace(offset, text.size(), text);
    return bytes;
}

inline const std::string kSpedImage =
    Image(27, {{0, "5405"}, {5, "1,650"}, {11, "7,600"}, {17, "123456"}, {24, "RS"}});

inline const std::string kSintegraImage =
    Image(213, {{0, "Comercial Andorinha de Alimentos SA"}, {36, "Rua Coronel Vicente de Paula Souza"},
                {71, "12345"}, {77, "Sala 1201 Bloco B Fund"}, {100, "Jardim Botânico"},
                {116, "São José dos Campos do Interio"}, {147, "SP"}, {151, "011987654321"},
                {164, "0113456789"}, {175, "Maria Aparecida Conceição Lu"}, {204, "12245000"}});

inline const std::string kPafImage =
    Image(176, {{0, "11222333000181"}, {15, "110042490114"}, {30, "98765432100012"},
                {45, "Desenvolvimento de Sistemas Ipê Ltda ME"}, {86, "Caixa Fácil Gestão de Vendas e Estoques"},
                {127, "01.02.0003"}, {138, "0123456789abcdef0123456789ABCDEF"}, {171, "0209"}});

}  // namespace orvixtest
