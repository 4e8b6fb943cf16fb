/*
 * Runs the Leitura X save on a worker and shows the saved file. Iniciar opens the port, asks for a
 * target whose temporary path is copied into the job, and runs it with kTexts' captions.
 * Visualizar shows m_strPath, or a picked file.
 */
#include "SaveReportX.h"

#include "BoundedText.h"
#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "ReportViewer.h"
#include "TemporaryOutputs.h"
#include "c_COTEPEview.h"

namespace {

const PrintTexts kTexts = {"Falha na gravação da Leitura X", "Gravação da Leitura X",
                           "Gravação da Leitura X realizada com sucesso", "Orvix"};

}  // namespace

void LeituraXThreadProc(LeituraXJob& job) {
    RunPrintCall(job.outcome, [&job] { return g_Printer.TIREL_RelatorioFiscal_Salvar_LeituraX(job.szPath); });
}

void CSaveReportX::OnIniciarLeitura() {
    if (!OpenPortForWork(*this)) return;
    const std::optional<MirrorTarget> mirror =
        AskMirrorTarget(*this, "LeituraX_ESP.txt", "LeituraX_ESP(*.txt)|*.txt||", sizeof(LeituraXJob::szPath));
    if (!mirror) return;
    LeituraXJob job = {};
    CopyText(job.szPath, mirror->temporary);
    // m_strPath changes only when RunPrintJob reports success, so a failed run leaves the last
    // file viewable.
    if (RunPrintJob(*this, job, &LeituraXThreadProc, &*mirror, kTexts)) m_strPath = mirror->target;
}

void CSaveReportX::OnVisualizarLeitura() {
    char path[kViewerPathSize];
    if (PickLastReadingToShow(*this, m_strPath, "LeituraX(*.txt)|*.txt||", path))
        ShowTextReport(path, "Visualização Leitura X");
}
