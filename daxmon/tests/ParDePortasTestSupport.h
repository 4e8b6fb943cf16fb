#pragma once
// A serial line for the scanner suites: two pseudo-terminals joined back to
// back by socat, one end the port the program opens ("COM3", also "COM10"),
// the other the scanner's ("COM11"), through which a test sends its packets.
#include <windows.h>

#include <TestFiles.h>

#include <string>

namespace daxmontest {

constexpr char kPortaLeitura[] = "COM3";
constexpr char kPortaLeituraAlta[] = "COM10";

class ParDePortas {
public:
    // Starts the pair and links its ends among the prefix's devices; Pronto() tells whether it worked.
    ParDePortas();
    // Closes the scanner's end, ends the pair and removes the links.
    ~ParDePortas();
    ParDePortas(const ParDePortas&) = delete;
    ParDePortas& operator=(const ParDePortas&) = delete;

    bool Pronto() const { return pronto_; }
    // Writes the bytes at the scanner's end (opened at the first call); false when not all went.
    bool Envia(const std::string& bytes);
    // The line is cut: the pair ends while the port may still be open.
    void Desconecta();

private:
    testsupport::TempFolder pasta_;
    std::string pastaUnix_;
    HANDLE scanner_ = INVALID_HANDLE_VALUE;
    bool pronto_ = false;
};

// An image's data whose every byte tells its place, for the packets a test sends.
std::string DadosDeImagem(size_t tamanho);

// Runs a shell command line of the host system and waits for it.
bool ExecutaNoSistema(const std::string& comando);

}  // namespace daxmontest
