// libFuzzer target: the progress file the printer DLLs write, as the wait
// box's poller reads it: one read of at most kTamanhoLeituraProgresso bytes,
// any bytes. The line shown is what was read from its start up to the first
// line end (all of it when there is none), and holds no line end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "TextoProgresso.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> dados(kTamanhoLeituraProgresso);
    const size_t lidos = std::min(size, dados.size());
    std::copy(data, data + lidos, dados.begin());
    const std::string lido(dados.data(), lidos);

    const std::string linha = PrimeiraLinha(lido);
    Check(linha.size() <= lido.size() && lido.compare(0, linha.size(), linha) == 0);
    Check(linha.find_first_of("\r\n") == std::string::npos);
    Check(linha.size() == lido.size() || lido[linha.size()] == '\r' || lido[linha.size()] == '\n');
    return 0;
}
