#include "SaidaTemporaria.h"

#include <windows.h>

#include <forms/Forms.h>

#include <utility>

#include "Caminhos.h"

TSaidaTemporaria::TSaidaTemporaria(std::string alvo) : alvo_(std::move(alvo)), nome_(ArquivoTemporarioDe(alvo_)) {
    ::DeleteFileA(nome_.c_str());
}

TSaidaTemporaria::~TSaidaTemporaria() {
    if (!mantido_) ::DeleteFileA(nome_.c_str());
}

bool TSaidaTemporaria::Conclui() {
    if (::GetFileAttributesA(nome_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MessageDlg("O arquivo \"" + alvo_ + "\" não foi gerado.", mtError, mbOK);
        return false;
    }
    if (::MoveFileExA(nome_.c_str(), alvo_.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return true;
    mantido_ = true;
    MessageDlg("Não foi possível substituir o arquivo \"" + alvo_ + "\". O resultado foi mantido em \"" + nome_ +
                   "\".",
               mtError, mbOK);
    return false;
}
