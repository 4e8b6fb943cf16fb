#include "SaidaTemporaria.h"

#include <windows.h>

#include <forms/Forms.h>

#include <utility>

#include "RegrasSaidaTemporaria.h"

TPastaTemporaria::TPastaTemporaria(const std::string& destino) : pasta_(ArquivoNaPastaTemporaria(destino)) {
    WIN32_FIND_DATAA achado;
    HANDLE busca = ::FindFirstFileA((pasta_ + "*").c_str(), &achado);
    if (busca != INVALID_HANDLE_VALUE) {
        do {
            if (!(achado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA((pasta_ + achado.cFileName).c_str());
        } while (::FindNextFileA(busca, &achado));
        ::FindClose(busca);
    }
    // A folder that cannot be made leaves the DLL a name it cannot write, which it says.
    ::CreateDirectoryA(pasta_.c_str(), nullptr);
}

TPastaTemporaria::~TPastaTemporaria() { ::RemoveDirectoryA(pasta_.c_str()); }

TSaidaTemporaria::TSaidaTemporaria(std::string alvo, TNome nome)
    : alvo_(std::move(alvo)),
      nome_(nome == TNome::AoLado ? ArquivoTemporarioDe(alvo_) : ArquivoNaPastaTemporaria(alvo_)) {
    ::DeleteFileA(nome_.c_str());
}

TSaidaTemporaria::~TSaidaTemporaria() {
    if (!mantido_) ::DeleteFileA(nome_.c_str());
}

bool TSaidaTemporaria::Conclui() {
    const std::string falha = Substitui();
    if (falha.empty()) return true;
    MessageDlg(falha, mtError, mbOK);
    return false;
}

std::string TSaidaTemporaria::Substitui() {
    if (::GetFileAttributesA(nome_.c_str()) == INVALID_FILE_ATTRIBUTES) return TextoSaidaNaoGerada(alvo_);
    if (::MoveFileExA(nome_.c_str(), alvo_.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return std::string();
    mantido_ = true;
    return TextoSaidaMantida(alvo_, nome_);
}
