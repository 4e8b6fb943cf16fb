#include "TextoProgresso.h"

std::string PrimeiraLinha(const std::string& conteudo) { return conteudo.substr(0, conteudo.find_first_of("\r\n")); }
