#include "UnitQuorSysFile.h"

#include <windows.h>

#include "Caminhos.h"
#include "UnitFunctionsUtils.h"

namespace {

using TGetNativeSystemInfo = void(WINAPI*)(LPSYSTEM_INFO);

// Looked up when the unit starts: older systems do not have it.
const TGetNativeSystemInfo g_getNativeSystemInfo = reinterpret_cast<TGetNativeSystemInfo>(
    reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("KERNEL32.DLL"), "GetNativeSystemInfo")));

}  // namespace

std::string DiretorioSistemaComBarra() { return PastaComBarraFinal(DiretorioSistema()); }

std::string DiretorioSistemaPorVersao() {
    OSVERSIONINFOA versao = {};
    versao.dwOSVersionInfoSize = sizeof(versao);
    ::GetVersionExA(&versao);
    SYSTEM_INFO sistema = {};
    if (g_getNativeSystemInfo)
        g_getNativeSystemInfo(&sistema);
    else
        ::GetSystemInfo(&sistema);
    const bool x86ouX64 = sistema.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ||
                          sistema.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    return PastaSistemaPorVersao(versao.dwPlatformId == VER_PLATFORM_WIN32_NT, versao.dwMajorVersion, x86ouX64,
                                 DiretorioSistemaComBarra());
}

std::string ArquivoNasPastas(const TPastas& pastas, const std::string& nome) {
    for (const std::string& pasta : pastas) {
        if (pasta.empty()) continue;
        const std::string arquivo = PastaComBarraFinal(pasta) + nome;
        const DWORD atributos = ::GetFileAttributesA(arquivo.c_str());
        if (atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY)) return arquivo;
    }
    return std::string();
}
