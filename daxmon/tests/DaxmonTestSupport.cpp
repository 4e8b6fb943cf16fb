#include "DaxmonTestSupport.h"

#include <windows.h>

#include <forms/Forms.h>

#include "UnitFunctionsUtils.h"

namespace daxmontest {

void IniciaAplicacao() {
    Application->Initialize(::GetModuleHandleA(nullptr));
    Application->Title = kTitulo;
}

ImpressoraSimulada::ImpressoraSimulada(const std::string& nome) : pasta_(nome), sim_(pasta_.Path()) {
    sim_.Reset();
    sim_.UseInThisProcess();
}

bool CopiaDll(const std::string& dll, const testsupport::TempFolder& pasta) {
    return ::CopyFileA((PastaPrograma() + "\\" + dll).c_str(), pasta.File(dll).c_str(), FALSE) != FALSE;
}

}  // namespace daxmontest
