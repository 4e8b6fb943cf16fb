#include "Cat52.h"

#include <commctrl.h>

#include "BoundedText.h"
#include "DataFolder.h"
#include "FileChoosers.h"
#include "ProgressDlg.h"
#include "ProgressText.h"
#include "ReadingChoices.h"
#include "ReportViewer.h"
#include "RunButtons.h"
#include "TemporaryOutputs.h"
#include "TitleFont.h"
#include "WindowEdge.h"
#include "c_COTEPEview.h"

unsigned char g_bCat52Mode = 0;

namespace {

const UINT_PTR kPollTimer = 2;
const UINT_PTR kPortTimer = 3;
const int kStripHeight = 56;
// The date edits feed the job's range texts.
const int kDateChars = sizeof(ExtractionJob::szStart) - 1;

// What the mode changes: the save chooser's proposal and the choosers' filter.
struct Naming {
    const char* initialName;
    const char* filter;
    const char* openDefaultExt;  // of the chooser that looks for an earlier file
};
const Naming kAtoCotepeNaming = {"Ato_COTEPE.txt", "Ato_COTEPE(*.txt)|*.txt||", "*.txt"};
const Naming kCat52Naming = {"CAT52.txt", "CAT52(*.txt)|*.txt||", "CAT52.txt"};

const Naming& CurrentNaming() { return g_bCat52Mode ? kCat52Naming : kAtoCotepeNaming; }

}  // namespace

CCat52::~CCat52() {
    // However the dialog ended, a worker still running no longer reports into it.
    if (m_pThread) m_pThread->Abandon();
}

void CCat52::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_CAT52_START_DATE, m_strDataInicial);
    DDX_Text(dx, IDC_CAT52_END_DATE, m_strDataFinal);
}

BOOL CCat52::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTitleFont(m_hWnd, IDC_CAT52_TITLE, m_titleFont);
    for (int edit : {IDC_CAT52_START_DATE, IDC_CAT52_END_DATE})
        ::SendMessageA(GetDlgItem(edit), EM_LIMITTEXT, kDateChars, 0);
    g_ExtractionJob.bDone = 1;
    m_bReportReady = 0;
    ShowState();
    return TRUE;
}

void CCat52::ShowState() {
    const bool running = m_pThread != nullptr;
    ShowRunButtons(m_hWnd, running, IDC_CAT52_SAIR, {IDC_CAT52_START, IDC_CAT52_OPEN_REPORT});
    if (running != m_bStripShown) ResizeBy(running ? kStripHeight : -kStripHeight);
    m_bStripShown = running;
}

void CCat52::ResizeBy(int delta) { MoveBottomEdgeBy(m_hWnd, delta); }

void CCat52::SetStatus(const std::string& text) {
    m_strStatus = text;
    SetDlgItemText(IDC_CAT52_STATUS, m_strStatus.c_str());
}

void CCat52::OnChangeDataInicial() {
    // Only the start edit is read: this also runs while both edits are being filled.
    if (GetDlgItemText(IDC_CAT52_START_DATE).size() == 8)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDC_CAT52_END_DATE)), TRUE);
}

bool CCat52::AskTarget(std::string& target) {
    const Naming& naming = CurrentNaming();
    const std::optional<std::string> chosen = ChooseSaveTarget(*this, naming.initialName, naming.filter);
    if (!chosen) return false;
    target = *chosen;
    // A name cut to fit would be another file.
    if (target.size() < sizeof(m_szTarget)) return true;
    ReportNameTooLong(m_hWnd);
    return false;
}

void CCat52::OnIniciarLeitura() {
    UpdateData(TRUE);
    m_strDataInicial = TrimSpaces(m_strDataInicial);
    m_strDataFinal = TrimSpaces(m_strDataFinal);
    UpdateData(FALSE);
    if (m_strDataInicial.empty()) {
        MessageBox("Campo Início não preenchido.", "Orvix", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_strDataFinal.empty()) {
        MessageBox("Campo Fim não preenchido.", "Orvix", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string target;
    if (!AskTarget(target)) return;
    std::string start, end;
    if (const char* problem = CheckRange(kRangeByDate, m_strDataInicial, m_strDataFinal, &start, &end)) {
        MessageBox(problem, "Intervalo de Leitura", MB_OK | MB_ICONERROR);
        return;
    }
    if (RefuseWithoutDataFolder(m_hWnd)) return;
    // A worker given up earlier may still be inside the DLL, writing under the same prefix.
    if (!PrinterDllReadyForNewWork(this)) return;

    ExtractionJob& job = g_ExtractionJob;
    CopyText(job.szStart, start);
    CopyText(job.szEnd, end);
    BuildOutputPrefix(g_szDataFolder, job.szOutputPrefix);
    job.nPort = 0;  // the printer is looked for at every run
    job.bDone = 0;
    job.bFromFiles = 0;
    job.nResult = 1;
    job.bPortOpened = 0;
    job.nRangeType = kRangeByDate;
    job.nMemoryFlags = kMemoryBoth;
    job.nDocumentFlags = 0;
    job.nFileFlags = 0;
    m_pThread = StartRunFromDialog(m_hWnd, job, ExtractionRun::Kind::Extraction);
    if (!m_pThread) return;
    // The name becomes the dialog's with the run: the viewer opens without asking only what this run writes.
    CopyText(m_szTarget, target);
    m_bReportReady = 0;
    SetTimer(kPollTimer, 100);
    SetTimer(kPortTimer, 100);
    ShowState();
}

LRESULT CCat52::OnTimer(WPARAM wParam, LPARAM lParam) {
    if (wParam == kPollTimer)
        PollRun();
    else if (wParam == kPortTimer)
        PollPort();
    else
        return DefWindowProc(WM_TIMER, wParam, lParam);
    return 0;
}

void CCat52::PollRun() {
    HWND bar = GetDlgItem(IDC_CAT52_PROGRESS);
    if (m_pThread && !m_pThread->IsDone()) {
        const int value = m_pThread->Progress();
        ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(ProgressBarPosition(value)), 0);
        char text[kPercentTextSize];
        FormatProgress(value, text, sizeof(text));
        SetStatus(value == 0 ? "Procurando dados na impressora..." : text);
        return;
    }
    KillTimer(kPollTimer);
    const std::shared_ptr<ExtractionRun> run = std::move(m_pThread);
    if (run) {
        run->CopyResultsTo(g_ExtractionJob);
        if (g_ExtractionJob.nResult == 0) {
            ::SendMessageA(bar, PBM_SETPOS, 99, 0);
            SetStatus("100,00%");
            SaveReport(run->Job().szOutputPrefix);
            SetStatus("");
        }
    }
    ShowState();
    // Idle again, the one box says what went wrong.
    if (run) run->ShowFailure(m_hWnd);
}

void CCat52::SaveReport(const char* prefix) {
    switch (MoveTemporaryOutput(prefix, kSuffixCotepe, m_szTarget)) {
        case OutputMove::Moved:
            m_bReportReady = 1;
            MessageBox("Leitura concluída com sucesso.", "Leitura Finalizada", MB_OK | MB_ICONINFORMATION);
            break;
        case OutputMove::Missing:
            ReportOutputMissing(m_hWnd, m_szTarget);
            break;
        case OutputMove::Failed:
            ReportOutputsNotSaved(m_hWnd, {m_szTarget});
            break;
    }
}

void CCat52::PollPort() {
    // The worker's record while it runs; the job's once the run is over.
    if (m_pThread && !m_pThread->IsPortOpened()) return;
    const ExtractionJob& record = m_pThread ? m_pThread->Job() : g_ExtractionJob;
    if (!record.bPortOpened) return;
    KillTimer(kPortTimer);
    SetDlgItemText(IDC_CAT52_CONNECTION, ConnectionText(record.nPort, record.nSpeed).c_str());
}

void CCat52::OnSair() {
    if (!m_pThread) {
        EndDialog(IDOK);
        return;
    }
    // Polling pauses while the question is open: a run that ends meanwhile is
    // taken as it ended once the question is answered.
    KillTimer(kPollTimer);
    const bool yes = MessageBox("Tem certeza que deseja Cancelar?", "Orvix Wizard", MB_YESNO | MB_DEFBUTTON2) == IDYES;
    if (yes && m_pThread && !m_pThread->IsDone()) return GiveUpRun();
    SetTimer(kPollTimer, 100);
}

void CCat52::GiveUpRun() {
    KillTimer(kPollTimer);
    m_pThread->Abandon();
    m_pThread.reset();
    g_ExtractionJob.nResult = 1;
    g_ExtractionJob.bDone = 1;
    ShowState();
    MessageBox("Leitura Cancelada", "Orvix Wizard", MB_OK);
}

void CCat52::OnCancel() {
    // Closed during a run: the run is given up as "Cancelar" gives it up.
    if (m_pThread) GiveUpRun();
    CDialog::OnCancel();
}

void CCat52::OnAbrirRelatorio() {
    const Naming& naming = CurrentNaming();
    char path[kViewerPathSize];
    if (!PickReadingToShow(*this, m_bReportReady != 0, m_szTarget, naming.openDefaultExt, naming.filter, path)) return;
    ShowTextReport(path, "Visualização Retatório Ato COTEPE 17/04");
}
