/*
 * Shared helpers for the Daxmon suites: setting up the application object, a simulator reset in
 * its own temporary folder, file copies from the test program's folder, and raw access to the
 * program's registry key. The menu helpers find items by caption from the main window's bar, and
 * Clica sends the found item's command synchronously.
 */
#include "DaxmonTestSupport.h"

#include <windows.h>
#include <sddl.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include "FormsTestKit.h"
#include "UnitFunctionsUtils.h"
#include "UnitPrincipal.h"

namespace daxmontest {

void IniciaAplicacao() {
    Application->Initialize(::GetModuleHandleA(nullptr));
    Application->Title = kTitulo;
}

// pasta_ is declared before sim_, so the folder already exists when sim_ is built from its path.
ImpressoraSimulada::ImpressoraSimulada(const std::string& nome) : pasta_(nome), sim_(pasta_.Path()) {
    sim_.Reset();
    sim_.UseInThisProcess();
}

bool CopiaDoPrograma(const std::string& arquivo, const testsupport::TempFolder& pasta) {
    return ::CopyFileA((PastaPrograma() + "\\" + arquivo).c_str(), pasta.File(arquivo).c_str(), FALSE) != FALSE;
}

bool DefineDireitosChaveDaxmon(const char* sddl) {
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descritor, nullptr))
        return false;
    HKEY chave = nullptr;
    // Only WRITE_DAC is requested, the one right needed to replace the DACL.
    bool feito = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChaveDaxmonWin32, 0, WRITE_DAC, &chave) == ERROR_SUCCESS;
    if (feito) {
        // Only the DACL is replaced; the owner and other parts of the descriptor stay as they are.
        feito = ::RegSetKeySecurity(chave, DACL_SECURITY_INFORMATION, descritor) == ERROR_SUCCESS;
        ::RegCloseKey(chave);
    }
    ::LocalFree(descritor);
    return feito;
}

ValorBruto LeValorBruto(const char* nome) {
    ValorBruto valor;
    char dados[256] = {};
    DWORD tamanho = sizeof(dados);
    // A value larger than the 256-byte buffer makes the call fail and dados stays empty. On
    // success tamanho is the byte count written, which for string types includes the terminating
    // null.
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, kChaveDaxmonWin32, nome, RRF_RT_ANY | RRF_NOEXPAND, &valor.tipo, dados,
                       &tamanho) == ERROR_SUCCESS)
        valor.dados.assign(dados, tamanho);
    return valor;
}

void GravaValorBruto(const char* nome, DWORD tipo, const void* dados, DWORD tamanho) {
    ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, kChaveDaxmonWin32, nome, tipo, dados, tamanho);
}

void ApagaChaveDaxmon() {
    // Grants full key access to everyone first, so a DACL left by an earlier test does not block
    // the delete; both results are ignored.
    DefineDireitosChaveDaxmon("D:(A;;KA;;;WD)");
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kChaveDaxmonWin32);
}

HMENU Barra() { return ::GetMenu(FormPrincipal->Handle()); }

int Posicao(HMENU menu, const std::string& texto) {
    for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
        const std::string item = formstest::MenuText(menu, i);
        // Only the caption before a tab counts, so an item shown as "Sair\tAlt+F4" matches "Sair".
        // A null menu, or a failed item count of -1, skips the loop.
        if (item.substr(0, item.find('\t')) == texto) return i;
    }
    return -1;
}

HMENU Submenu(const std::vector<std::string>& caminho) {
    HMENU menu = Barra();
    for (const std::string& texto : caminho) {
        const int posicao = Posicao(menu, texto);
        if (posicao < 0) return nullptr;
        // A non-popup item gives a null submenu, and Posicao on null returns -1, so the next step
        // yields nullptr. An empty path returns the bar itself.
        menu = ::GetSubMenu(menu, posicao);
    }
    return menu;
}

void Clica(HMENU menu, const std::string& texto) {
    const int posicao = Posicao(menu, texto);
    // The fatal assertion returns only from Clica. A high word of 0 marks the command as coming
    // from a menu.
    ASSERT_GE(posicao, 0) << "no item \"" << texto << "\"";
    ::SendMessageA(FormPrincipal->Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(menu, posicao), 0), 0);
}

}  // namespace daxmontest
