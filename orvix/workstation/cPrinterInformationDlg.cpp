#include "cPrinterInformationDlg.h"

#include "OpenDetectedPort.h"
#include "PrinterDll.h"
#include "PrinterInfoDecoder.h"
#include "PrinterInfoWorker.h"
#include "ProgressDlg.h"

void cPrinterInformationDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_PRINTER_INFO_TEXT, m_strStatus); }

BOOL cPrinterInformationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableControls();
    Refresh();
    return TRUE;
}

void cPrinterInformationDlg::EnableControls() {
    ::EnableWindow(GetDlgItem(IDC_PRINTER_INFO_PRINT_Z), m_bZPending);
    ::EnableWindow(GetDlgItem(IDC_PRINTER_INFO_CANCEL_DOCUMENT), m_bDocumentOpen);
}

void cPrinterInformationDlg::ShowPortError() {
    MessageBox("Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.", "Orvix",
               MB_OK | MB_ICONERROR);
}

std::optional<PrinterInfoJob> cPrinterInformationDlg::RunOnWorker(PrinterInfoAction action) {
    PrinterInfoJob job = {};
    job.nResult = 1;
    job.nAction = action;
    WorkerWait ended = WorkerWait::NotStarted;
    const PrinterInfoJob done = RunJobInWaitBox(job, &PrinterInfoThreadProc, &ended);
    // The worker closes the port it ran on; one that never ran leaves it to the dialog.
    if (ended == WorkerWait::NotStarted) g_Printer.TIREL_Serial_Fechar_Porta();
    if (!done.bFinished) return std::nullopt;
    return done;
}

void cPrinterInformationDlg::Refresh() {
    // The port is opened here and closed by the worker: an earlier worker still
    // inside the DLL must have left first.
    if (!PrinterDllReadyForNewWork(this)) return;
    DetectedPort port;
    if (OpenDetectedPort(port) != 0) {
        ShowPortError();
        return;
    }
    // A wait given up shows nothing half-read: the text stays as it was.
    const std::optional<PrinterInfoJob> job = RunOnWorker(kReadPrinterState);
    if (!job) return;
    const PrinterInfoView view = DecodePrinterInfo(port, *job);
    m_strStatus = view.text;
    m_bZPending = view.bZPending;
    m_bDocumentOpen = view.bDocumentOpen;
    UpdateData(FALSE);
    EnableControls();
}

bool cPrinterInformationDlg::OpenConfiguredPort() {
    if (!PrinterDllReadyForNewWork(this)) return false;
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() == 0) return true;
    ShowPortError();
    return false;
}

void cPrinterInformationDlg::OnPrintPendingZ() {
    if (!OpenConfiguredPort()) return;
    // A wait given up counts as the failure the run was preset to.
    const std::optional<PrinterInfoJob> job = RunOnWorker(kPrintPendingZ);
    if (!job || job->nResult != 0) {
        MessageBox("Erro ao emitir RZ!", "Orvix", MB_OK | MB_ICONERROR);
        return;
    }
    Refresh();
}

void cPrinterInformationDlg::OnCancelOpenDocument() {
    if (!OpenConfiguredPort()) return;
    // Whatever the printer did shows in the refreshed state.
    if (RunOnWorker(kCancelOpenDocument)) Refresh();
}
