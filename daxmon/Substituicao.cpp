#include "Substituicao.h"

#include "Caminhos.h"

bool ConfirmaSubstituicao(const TOpenDialog& dialogo) {
    const DWORD atributos = ::GetFileAttributesA(dialogo.FileName.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES || (atributos & FILE_ATTRIBUTE_DIRECTORY)) return true;
    return MessageDlg("O arquivo \"" + NomeDoArquivo(dialogo.FileName) + "\" será substítuido, deseja continuar?",
                      mtConfirmation, mbYesNo) == mrYes;
}
