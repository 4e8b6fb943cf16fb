#pragma once
// What the Daxmon suites share: the application set up as the program sets
// it up, a fresh simulated Quorvane printer, and copies of the printer DLLs.
#include <QuorvaneSimControl.h>
#include <TestFiles.h>

#include <string>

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

// Copies the DLL from the program's folder into `pasta`; false when it cannot.
bool CopiaDll(const std::string& dll, const testsupport::TempFolder& pasta);

}  // namespace daxmontest
