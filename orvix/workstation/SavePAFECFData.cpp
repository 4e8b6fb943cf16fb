/*
 * Fills the PAF-ECF form from the stored record when the window is created and exchanges its eight
 * text fields with m_text, each bounded by its own buffer's size. "Limpar" empties only the form,
 * and "Continuar" takes the edits in before ending the dialog with IDOK.
 */
#include "SavePAFECFData.h"

LRESULT SavePAFECFData::OnCreate(WPARAM, LPARAM) {
    Load();
    return 0;
}

void SavePAFECFData::OnContinuar() {
    // TakeEdits runs before EndDialog, so the edits are read while the dialog still exists.
    TakeEdits();
    EndDialog(IDOK);
}

void SavePAFECFData::OnLimpar() {
    // Only the form: the record and the file keep their values until "Salvar" or "Continuar".
    m_text = PafEcfParams{};
    UpdateData(FALSE);
}

void SavePAFECFData::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_PAF_CNPJ, m_text.szCnpj, sizeof(m_text.szCnpj));
    DDX_Text(dx, IDC_PAF_IE, m_text.szIe, sizeof(m_text.szIe));
    DDX_Text(dx, IDC_PAF_IM, m_text.szIm, sizeof(m_text.szIm));
    DDX_Text(dx, IDC_PAF_RAZAO_SOCIAL, m_text.szRazaoSocial, sizeof(m_text.szRazaoSocial));
    DDX_Text(dx, IDC_PAF_NOME_COMERCIAL, m_text.szNomeComercial, sizeof(m_text.szNomeComercial));
    DDX_Text(dx, IDC_PAF_VERSAO_PAF, m_text.szVersaoPaf, sizeof(m_text.szVersaoPaf));
    DDX_Text(dx, IDC_PAF_MD5, m_text.szMd5, sizeof(m_text.szMd5));
    DDX_Text(dx, IDC_PAF_VERSAO_ER, m_text.szVersaoEr, sizeof(m_text.szVersaoEr));
}
