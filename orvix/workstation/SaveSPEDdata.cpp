/*
 * Loads the stored record first, so the base OnInitDialog that follows already sees it; the five
 * text fields are exchanged with m_text, each within its buffer's size.
 */
#include "SaveSPEDdata.h"

BOOL SaveSPEDdata::OnInitDialog() {
    Load();
    return CParamDlg::OnInitDialog();
}

void SaveSPEDdata::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_SPED_CFOP, m_text.szCfop, sizeof(m_text.szCfop));
    DDX_Text(dx, IDC_SPED_PIS, m_text.szAliquotaPis, sizeof(m_text.szAliquotaPis));
    DDX_Text(dx, IDC_SPED_COFINS, m_text.szAliquotaCofins, sizeof(m_text.szAliquotaCofins));
    DDX_Text(dx, IDC_SPED_CODIGO_OBS, m_text.szCodigoObs, sizeof(m_text.szCodigoObs));
    DDX_Text(dx, IDC_SPED_UF, m_text.szUf, sizeof(m_text.szUf));
}
