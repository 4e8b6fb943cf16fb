/*
 * The printer-state dialog's worker. It runs one of three actions through the port its dialog
 * opened and keeps each DLL result and reply text in the job. It then closes the port and marks
 * the job finished. Ending an open document first reads the state and chooses from it which single
 * closing or cancelling call to make.
 */
#include "PrinterInfoWorker.h"

#include "PrinterDll.h"
#include "PrinterInfoDecoder.h"

namespace {

// Each kind of open document gets the one DLL call that ends it; None makes no call and gives 0.
int EndOpenDocument(DocumentEnd end) {
    switch (end) {
        case DocumentEnd::CancelCheque:
            return g_Printer.TIREL_Cheque_Cancelar_Impressao();
        case DocumentEnd::CancelNonFiscal:
            return g_Printer.TIREL_NaoFiscal_Cancelar_Comprovante();
        case DocumentEnd::CloseReport:
            return g_Printer.TIREL_NaoFiscal_Fechar_Relatorio_Gerencial(1);
        case DocumentEnd::CloseVoucher:
            return g_Printer.TIREL_NaoFiscal_Fechar_CCD(1);
        case DocumentEnd::CancelCoupon:
            return g_Printer.TIREL_Fiscal_Cancelar_Cupom();
        case DocumentEnd::None:
            break;
    }
    return 0;
}

}  // namespace

void PrinterInfoThreadProc(PrinterInfoJob& job) {
    // Every DLL result is kept as it comes.
    auto keep = [&job](int result) { return job.nResult = result; };
    switch (job.nAction) {
        case kReadPrinterState:
            job.nJornadaResult = keep(g_Printer.TIREL_Obter_Dados_Jornada(job.szJornada));
            job.nClockResult = keep(g_Printer.TIREL_Obter_Hora_Relogio(job.szClock));
            job.nStatusResult = keep(g_Printer.TIREL_Obter_Estado_Impressora(job.szStatus));
            break;
        case kPrintPendingZ:
            keep(g_Printer.TIREL_RelatorioFiscal_RZ("", "", 2, job.szRzReply));
            break;
        case kCancelOpenDocument: {
            job.nStatusResult = keep(g_Printer.TIREL_Obter_Estado_Impressora(job.szStatus));
            // A state that could not be read names no document to end.
            const DocumentEnd end = job.nStatusResult == 0 ? DocumentEndFor(job.szStatus) : DocumentEnd::None;
            // With nothing to end, nResult stays the state query's result.
            if (end != DocumentEnd::None) keep(EndOpenDocument(end));
            break;
        }
    }
    // The port's closing is no result of the action's.
    g_Printer.TIREL_Serial_Fechar_Porta();
    // Set only after the port is closed, so the job's results are already in place when it reads
    // as finished.
    job.bFinished = 1;
}
