#pragma once
#include <framework/Dialog.h>

#include <optional>
#include <string>

#include "PrinterInfoJob.h"
#include "resource.h"

// The printer's state as a text (the port found, the clock, the two state
// words decoded), with the two actions the state calls for: printing a pending
// Z reduction and ending the open document. Every printer exchange but the
// port's opening runs on the worker behind the wait box.
class cPrinterInformationDlg : public CDialog {
public:
    explicit cPrinterInformationDlg(CWnd* parent = nullptr) : CDialog(IDD_PRINTER_INFO, parent) {}

    std::string m_strStatus;

    BEGIN_MSG_MAP(cPrinterInformationDlg)
        COMMAND_ID_HANDLER(IDC_PRINTER_INFO_ATUALIZAR, OnAtualizar)
        COMMAND_ID_HANDLER(IDC_PRINTER_INFO_PRINT_Z, OnPrintPendingZ)
        COMMAND_ID_HANDLER(IDC_PRINTER_INFO_CANCEL_DOCUMENT, OnCancelOpenDocument)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    void OnAtualizar() { Refresh(); }
    void OnPrintPendingZ();
    void OnCancelOpenDocument();

    // Opens the port by auto-detection, reads the state on the worker and shows it.
    void Refresh();
    // Opens the port configured in the DLL for an action; false, said, when it does not open.
    bool OpenConfiguredPort();
    // Runs `action` on the worker over the open port, which the worker closes
    // (or this, when no worker could start); the worker's record once it has
    // finished, nothing when the user gave the wait up or none ran.
    std::optional<PrinterInfoJob> RunOnWorker(PrinterInfoAction action);
    void ShowPortError();
    void EnableControls();

    // What the last refresh found: the actions it offers.
    bool m_bZPending = false;
    bool m_bDocumentOpen = false;
};
