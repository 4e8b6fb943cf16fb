#pragma once
// What the Daxmon suites share: the application set up as the program sets
// it up, a fresh simulated Quorvane printer, and copies of the printer DLLs.
#include <windows.h>

#include <QuorvaneSimControl.h>
#include <TestFiles.h>

#include <string>
#include <vector>

namespace daxmontest {

constexpr char kTitulo[] = "Daxmon2";

// The application object on this thread, with the program's title.
void IniciaAplicacao();

// A fresh simulated printer in a folder of its own, for this process and the DLLs it loads.
class ImpressoraSimulada {
public:
    explicit ImpressoraSimulada(const std::string& nome);
    const quorsim::SimFolder& Sim() const { return sim_; }

private:
    testsupport::TempFolder pasta_;
    quorsim::SimFolder sim_;
};

// Copies a file (a DLL, the program) from the test program's folder into `pasta`; false when it cannot.
bool CopiaDoPrograma(const std::string& arquivo, const testsupport::TempFolder& pasta);

// The program's registry key under HKEY_LOCAL_MACHINE, as the Win32 calls take it.
constexpr char kChaveDaxmonWin32[] = "Software\\Quorvane\\Daxmon";
// Replaces the rights on that key (its owner may always do so), as an SDDL text.
bool DefineDireitosChaveDaxmon(const char* sddl);
// Removes the key, whatever its rights.
void ApagaChaveDaxmon();

// A value of that key as the registry holds it (type REG_NONE when missing).
struct ValorBruto {
    DWORD tipo = REG_NONE;
    std::string dados;
};
ValorBruto LeValorBruto(const char* nome);
void GravaValorBruto(const char* nome, DWORD tipo, const void* dados, DWORD tamanho);

// The main window's menu as the user sees it: its bar; the position of the
// item shown with that text (before any shortcut) in a menu, -1 when none is
// shown; the submenu reached through these captions from the bar (null when
// there is none); a click on the item shown with that text, as the menu sends
// it (it must be there).
HMENU Barra();
int Posicao(HMENU menu, const std::string& texto);
HMENU Submenu(const std::vector<std::string>& caminho);
void Clica(HMENU menu, const std::string& texto);

}  // namespace daxmontest
