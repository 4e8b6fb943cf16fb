/*
 * The wait box and the workers it waits for. WaitForWorker starts the work on a thread that holds
 * the DLL once no earlier worker does. The box's 100 ms timer moves the bar and asks its done
 * predicate at every tick. A worker begins a worker-done run before it starts and ends it after
 * its work, and IsWorkerDone reads that run. Closing the box only ends the wait, and a running
 * worker goes on.
 */
#include "ProgressDlg.h"

#include <commctrl.h>
#include <framework/WinApp.h>
#include <winui/MessageBoxSeam.h>

#include "PrinterDll.h"
#include "ProgressText.h"
#include "WorkerDone.h"

int g_nProgressTick = 0;

namespace {

const UINT_PTR kTickTimer = 1;
const UINT kTickMs = 100;

struct WorkerStart {
    std::function<void()> work;
    unsigned run;
};

// The run is ended only after work has returned, so IsWorkerDone cannot report a worker still
// inside it.
UINT __cdecl WaitBoxWorker(LPVOID param) {
    std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(param));
    start->work();
    EndWorkerRun(start->run);
    return 0;
}

}  // namespace

// The plain box waits on the worker-done flag.
CProgressDlg::CProgressDlg(CWnd* parent) : CProgressDlg(&IsWorkerDone, parent) {}

CProgressDlg::CProgressDlg(std::function<bool()> done, CWnd* parent)
    : CDialog(IDD_PROGRESS, parent), m_done(std::move(done)) {}

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
    (void)dx;
    // Nothing is exchanged; only the bar's handle is kept for the ticks.
    m_hProgressBar = GetDlgItem(IDC_PROGRESS_BAR);
}

LRESULT CProgressDlg::OnCreate(WPARAM, LPARAM) {
    m_nTimer = SetTimer(kTickTimer, kTickMs);
    return 0;
}

LRESULT CProgressDlg::OnTimer(WPARAM, LPARAM) {
    g_nProgressTick = NextCyclingPosition(g_nProgressTick);
    ::SendMessageA(m_hProgressBar, PBM_SETPOS, static_cast<WPARAM>(g_nProgressTick), 0);
    // The predicate is asked at each tick, so the box closes at most 100 ms after it turns true.
    if (m_done()) EndDialog(IDOK);
    return 0;
}

LRESULT CProgressDlg::OnDestroy(WPARAM, LPARAM) {
    // Ticks stop with the box.
    KillTimer(m_nTimer);
    return 0;
}

void CProgressDlg::OnCancelButton() {
    // The same question for every kind of work.
    if (MessageBox("Cancelar a Leitura?", "Orvix", MB_YESNO | MB_ICONQUESTION) == IDYES) EndDialog(IDCANCEL);
}

bool WaitForWorker(std::function<void()> work, WorkerWait* ended) {
    bool started = false, failed = false;
    // Asked before the box and at every tick: the worker starts once the DLL is free.
    auto startWhenFree = [&] {
        // False only while an earlier worker holds the DLL, which keeps the box open. Once started
        // it stays true, so the box waits for IsWorkerDone, or closes at the next tick when the
        // start failed.
        if (started || IsPrinterDllInUse()) return started;
        started = true;
        auto* start = new WorkerStart{std::move(work), BeginWorkerRun()};
        if (!StartPrinterWorker(&WaitBoxWorker, start)) {
            // The run begun for this worker is ended, so the flag is not left waiting for a thread
            // that never ran.
            EndWorkerRun(start->run);
            delete start;
            failed = true;
        }
        return true;
    };
    startWhenFree();
    // A worker that could not start would never end the wait: the box closes at once and says so.
    if (!failed) {
        CProgressDlg box([&] { return startWhenFree() && (failed || IsWorkerDone()); });
        box.DoModal();
    }
    // However the box was closed, the worker's record is read only once it has finished.
    const WorkerWait how = failed || !started ? WorkerWait::NotStarted
                           : IsWorkerDone()   ? WorkerWait::Finished
                                              : WorkerWait::GivenUp;
    if (ended) *ended = how;
    if (failed) {
        CWnd* main = AfxGetMainWnd();
        // The report is owned by the main window's last active popup, or by no window.
        ReportWorkerNotStarted(main && main->m_hWnd ? ::GetLastActivePopup(main->m_hWnd) : nullptr);
    }
    return how == WorkerWait::Finished;
}

bool WaitForPrinterDll(CWnd* owner) {
    if (!IsPrinterDllInUse()) return true;
    CProgressDlg box([] { return !IsPrinterDllInUse(); }, owner);
    box.DoModal();
    // Asked again after the box, since a cancel leaves the DLL possibly still held.
    return !IsPrinterDllInUse();
}

bool PrinterDllReadyForNewWork(CWnd* owner) {
    if (WaitForPrinterDll(owner)) return true;
    winui::ShowMessageBox(owner ? owner->m_hWnd : nullptr,
                          "A impressora ainda está atendendo uma operação anterior.\nAguarde o término dela e "
                          "tente novamente.",
                          "Orvix", MB_OK | MB_ICONWARNING);
    return false;
}
