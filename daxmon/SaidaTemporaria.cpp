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
    if (::GetFileAttributesA(nome_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MessageDlg(TextoSaidaNaoGerada(alvo_), mtError, mbOK);
        return false;
    }
    if (::MoveFileExA(nome_.c_str(), alvo_.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return true;
    mantido_ = true;
    MessageDlg(TextoSaidaMantida(alvo_, nome_), mtError, mbOK);
    return false;
}
