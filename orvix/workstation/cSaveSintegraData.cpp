/*
 * Moves the SINTEGRA company data between the dialog's edit controls and the fixed-size text
 * fields of m_text. Load runs first in OnInitDialog, then the base dialog initialises, and
 * DoDataExchange copies each field in either direction.
 */
#include "cSaveSintegraData.h"

BOOL cSaveSintegraData::OnInitDialog() {
    // Loaded before the base initialisation, so the stored values are in place first.
    Load();
    return CParamDlg::OnInitDialog();
}

void cSaveSintegraData::DoDataExchange(CDataExchange* dx) {
    // Each exchange is limited to its field's own size, so a long entry cannot overrun the buffer.
    DDX_Text(dx, IDC_SINTEGRA_RAZAO_SOCIAL, m_text.szRazaoSocial, sizeof(m_text.szRazaoSocial));
    DDX_Text(dx, IDC_SINTEGRA_LOGRADOURO, m_text.szLogradouro, sizeof(m_text.szLogradouro));
    DDX_Text(dx, IDC_SINTEGRA_NUMERO, m_text.szNumero, sizeof(m_text.szNumero));
    DDX_Text(dx, IDC_SINTEGRA_COMPLEMENTO, m_text.szComplemento, sizeof(m_text.szComplemento));
    DDX_Text(dx, IDC_SINTEGRA_BAIRRO, m_text.szBairro, sizeof(m_text.szBairro));
    DDX_Text(dx, IDC_SINTEGRA_MUNICIPIO, m_text.szMunicipio, sizeof(m_text.szMunicipio));
    // Two letters in a four-byte field.
    DDX_Text(dx, IDC_SINTEGRA_UF, m_text.szUf, 3);
    DDX_Text(dx, IDC_SINTEGRA_TELEFONE, m_text.szTelefone, sizeof(m_text.szTelefone));
    DDX_Text(dx, IDC_SINTEGRA_FAX, m_text.szFax, sizeof(m_text.szFax));
    DDX_Text(dx, IDC_SINTEGRA_CONTATO, m_text.szContato, sizeof(m_text.szContato));
    DDX_Text(dx, IDC_SINTEGRA_CEP, m_text.szCep, sizeof(m_text.szCep));
}
