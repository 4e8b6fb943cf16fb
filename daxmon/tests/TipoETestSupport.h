#pragma once
// What the Registros Tipo E and CAT 52 suites share: images of the simulated
// printer's memories written as its DLLs write them, its history moved over
// a month's end, and the files the windows make read back: the EAD record
// checked with the maker's public key Daxmon carries, the rest by the shared
// fiscal checker.
#include <FiscalCheck.h>
#include <QuorvaneImage.h>
#include <QuorvaneModel.h>
#include <QuorvaneSimControl.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace tipoetest {

// The printer as a fresh simulated one is, with another model.
quorsim::PrinterState Impressora(const std::string& modelo = "QR510FI");
// Its three days moved from 3, 4 and 5 June 2025 to 30 and 31 May and 1 June 2025.
quorsim::PrinterState ImpressoraNaViradaDoMes();
// Makes the state the simulated printer's (its state file, sealed).
void UsaImpressora(const quorsim::SimFolder& sim, const quorsim::PrinterState& estado);
// Writes the image of a memory, all of it, signed with the printer's own key,
// as its download leaves it.
void GravaImagem(const quorsim::PrinterState& estado, quorsim::Memory memoria, const std::string& arquivo);

// The wait boxes shown while it lives, seen through hooks of the interface
// thread as each opens and as its label is given a text: nothing is missed
// however short a box or a label lasts.
class CaixasVistas {
public:
    CaixasVistas();
    ~CaixasVistas();
    CaixasVistas(const CaixasVistas&) = delete;
    CaixasVistas& operator=(const CaixasVistas&) = delete;

    // How many boxes opened.
    size_t Abertas() const { return abertas_; }
    // The texts their labels were given, in turn, a repeated one once.
    const std::vector<std::string>& Rotulos() const { return rotulos_; }

private:
    static LRESULT CALLBACK Criacao(int codigo, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Mensagem(int codigo, WPARAM wParam, LPARAM lParam);
    void Viu(const CWPRETSTRUCT& mensagem);

    HHOOK criacao_ = nullptr, mensagem_ = nullptr;
    std::set<HWND> novas_;  // windows made since, not yet shown
    size_t abertas_ = 0;
    std::vector<std::string> rotulos_;
    CaixasVistas* anterior_ = nullptr;
};

// A file the windows made, read back.
struct ArquivoLido {
    bool eadConfere = false;  // its last line is an EAD record the maker's key checks
    std::string conteudo;     // everything before that record
    fiscal::Faults falhas;    // what the checker found in it
    std::set<std::string> registros;  // the types of its records ("E01", "E14" ...)
    // A field of its first record of the type; "" when none.
    std::string Campo(const char* tipo, const char* campo) const;
};
ArquivoLido LeArquivo(const std::string& arquivo);

// Everything a folder holds after a generation, files and folders, in name
// order: what the generation left there, a progress file or a temporary
// folder included.
std::vector<std::string> ArquivosGerados(const std::string& pasta);

}  // namespace tipoetest
