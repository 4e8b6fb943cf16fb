#pragma once
#include <framework/Dialog.h>

#include <string>

#include "DataFolder.h"
#include "FiscalParamFiles.h"
#include "resource.h"

// What the fiscal parameter dialogs share: the record as kept in its file,
// the texts shown in the edits (one per field, each limited to its field),
// and "Salvar", which keeps the dialog open.
template <class Record>
class CParamDlg : public CDialog {
public:
    // Copies the record's fields into the caller's record (the job's).
    void GetData(Record& out) const { out = m_record; }

    BEGIN_MSG_MAP(CParamDlg)
        COMMAND_ID_HANDLER(IDC_PARAM_SALVAR, OnSalvar)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    explicit CParamDlg(UINT templateId) : CDialog(templateId) {}

    // The file's record (or an empty one) into the record and the texts.
    void Load() {
        LoadParams(m_record);
        m_text = m_record;
    }
    // The edits into the texts, and the texts into the record.
    void TakeEdits() {
        UpdateData(TRUE);
        m_record = m_text;
    }
    void OnSalvar() {
        TakeEdits();
        UpdateData(FALSE);
        // The run goes on with the values in memory, but the user must know they were not kept.
        if (!SaveParams(m_record)) {
            const std::string text =
                std::string("Não foi possível gravar o arquivo ") + ParamFile<Record>::kName + ".";
            MessageBox(text.c_str(), "Erro", MB_OK | MB_ICONERROR);
        }
    }
    // "Salvar", then the caller goes on.
    void OnContinuar() {
        OnSalvar();
        EndDialog(IDOK);
    }

    Record m_record{};
    Record m_text{};
};

// Asks for a parameter record as every reading does: the data folder made the
// current directory (the files lie there), the dialog shown, and on OK its
// values taken into the job's record. False when the dialog ended otherwise.
template <class Dialog, class Record>
bool AskParamData(Record& record) {
    EnterDataFolder();
    Dialog dialog;
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetData(record);
    return true;
}
