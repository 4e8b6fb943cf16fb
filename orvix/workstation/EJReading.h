#pragma once
#include <framework/Dialog.h>

#include <string>

#include "resource.h"

// Has the printer print its detail-tape memory (Memória de Fita Detalhe) for a
// range of dates or COO numbers. The call runs on the interface thread: the
// dialog waits, unpainted, until the printer has printed.
class CEJReading : public CDialog {
public:
    CEJReading() : CDialog(IDD_EJ_READING) {}

    BEGIN_MSG_MAP(CEJReading)
        COMMAND_ID_HANDLER(IDOK, OnImprimir)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnImprimir();

    std::string m_strInicio, m_strFim;
};
