#include "SaidaTemporaria.h"

#include <windows.h>

#include <forms/Forms.h>

#include <utility>

#include "RegrasSaidaTemporaria.h"

TSaidaTemporaria::TSaidaTemporaria(std::string alvo) : alvo_(std::move(alvo)), nome_(ArquivoTemporarioDe(alvo_)) {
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
