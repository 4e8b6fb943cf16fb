/*
 * Runs the fiscal-memory reading from CFiscalMemoryPrint, in print or mirror mode. OnImprimir
 * checks the range, derives the report type and opens the port. For a mirror type it then asks for
 * the mirror's file, and it hands a filled FiscalMemoryReportJob to RunPrintJob, whose worker is
 * FiscalMemoryReportThreadProc. Only a successful mirror run records its target in m_strPath,
 * which OnVisualizarLeitura offers for showing.
 */
#include "FiscalMemoryPrint.h"

#include "BoundedText.h"
#include "C_MIRRORview.h"
#include "ExtractionJob.h"
#include "PrintRange.h"
#include "PrinterDll.h"
#include "ReportViewer.h"
#include "TemporaryOutputs.h"

namespace {

const PrintTexts kTexts = {"Falha na impressão da Leitura da Memória Fiscal", "Leitura da Memória Fiscal",
                           "Leitura da Memória Fiscal Impressa com sucesso", "Leitura da Memória Fiscal"};

}  // namespace

void FiscalMemoryReportThreadProc(FiscalMemoryReportJob& job) {
    RunPrintCall(job.outcome, [&job] {
        // The reply area's size goes with it, taken from the field itself.
        return g_Printer.TIREL_FM_Report(job.szStart, job.szEnd, job.nType, 0, job.szPath, job.szReply,
                                         static_cast<int>(sizeof(job.szReply)));
    });
}

void CFiscalMemoryPrint::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_PRINT_START, m_strInicio);
    DDX_Text(dx, IDC_PRINT_END, m_strFim);
    DDX_Check(dx, IDC_FM_SIMPLIFICADO, m_btnSimplificado);
}

BOOL CFiscalMemoryPrint::OnInitDialog() {
    CDialog::OnInitDialog();
    LimitPrintRangeEdits(*this);
    ::CheckRadioButton(m_hWnd, IDC_FM_DATA, IDC_FM_CRZ, IDC_FM_CRZ);
    SetDlgItemText(IDOK, m_bMirror ? "Iniciar Leitura" : "Imprimir");
    SetWindowText(m_bMirror ? "Gerar Espelho da Leitura da Memória Fiscal" : "Imprimir Leitura da Memória Fiscal");
    ShowState();
    return TRUE;
}

bool CFiscalMemoryPrint::ByDate() const { return ::IsDlgButtonChecked(m_hWnd, IDC_FM_DATA) == BST_CHECKED; }

void CFiscalMemoryPrint::ShowState() {
    ::ShowWindow(GetDlgItem(IDC_FM_HINT), ByDate() ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(IDC_FM_VISUALIZAR), m_bMirror ? SW_SHOW : SW_HIDE);
}

void CFiscalMemoryPrint::OnImprimir() {
    UpdateData(TRUE);
    const bool byDate = ByDate();
    PrintRange range;
    if (const char* problem =
            byDate ? CheckDateRange(m_strInicio, m_strFim, range) : CheckCrzRange(m_strInicio, m_strFim, range)) {
        MessageBox(problem, "Erro de Campo", MB_OK | MB_ICONERROR);
        return;
    }
    // The type comes from three choices: by CRZ or by date, simplified, and mirror mode.
    const int type = FiscalMemoryReportType(!byDate, m_btnSimplificado != 0, m_bMirror != 0);
    if (!OpenPortForWork(*this)) return;
    std::optional<MirrorTarget> mirror;
    if (IsMirrorReport(type)) {
        mirror = AskMirrorTarget(*this, "LMF_ESP.txt", "LeituraMF_ESP(*.txt)|*.txt||",
                                 sizeof(FiscalMemoryReportJob::szPath));
        if (!mirror) return;
    } else {
        // Print mode clears the recorded mirror file.
        m_strPath.clear();
    }
    // Zero-filled, so szReply, outcome and any unused path bytes start cleared before CopyText
    // fills the fields.
    FiscalMemoryReportJob job = {};
    CopyText(job.szStart, range.start);
    CopyText(job.szEnd, range.end);
    CopyText(job.szPath, mirror ? mirror->temporary : std::string());
    job.nType = type;
    if (RunPrintJob(*this, job, &FiscalMemoryReportThreadProc, mirror ? &*mirror : nullptr, kTexts) && mirror)
        m_strPath = mirror->target;
    // Writes the members back into the controls.
    UpdateData(FALSE);
}

void CFiscalMemoryPrint::OnVisualizarLeitura() {
    char path[kViewerPathSize];
    // PickLastReadingToShow fills path (kViewerPathSize bytes); the viewer opens only when it
    // returns true.
    if (PickLastReadingToShow(*this, m_strPath, "Espelho(*.txt)|*.txt||", path)) ShowMirrorReport(path);
}
