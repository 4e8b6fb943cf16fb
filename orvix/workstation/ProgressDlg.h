#pragma once
#include <framework/Dialog.h>

#include <functional>
#include <memory>

#include "resource.h"

// Position of the wait box's bar (moved by NextCyclingPosition); the next box
// goes on from where the last stopped.
extern int g_nProgressTick;

// The wait box: a bar that moves every 100 ms without showing real progress,
// until the worker-done flag closes the box (OK). "Cancelar" asks first and
// Esc does not; either closes only the box (Cancel), the worker runs on.
class CProgressDlg : public CDialog {
public:
    explicit CProgressDlg(CWnd* parent = nullptr);
    // A box that waits for `done` instead, asked at every tick.
    explicit CProgressDlg(std::function<bool()> done, CWnd* parent = nullptr);

    BEGIN_MSG_MAP(CProgressDlg)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        COMMAND_ID_HANDLER(IDC_PROGRESS_CANCEL, OnCancelButton)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    void OnCancelButton();

    std::function<bool()> m_done;
    HWND m_hProgressBar = nullptr;
    UINT_PTR m_nTimer = 0;
};

// Starts a run of the worker-done flag and `work` on a new worker thread that
// holds the printer DLL, and waits in the wait box. While an earlier worker
// still holds the DLL the box is shown already and `work` starts only once it
// has left. Returns true when the worker has finished, false when the user
// closed the box first (a started worker then runs on to its end, and whatever
// `work` holds lives until then) or when no worker could be started, which a
// message box says at once. `ended`, when given, receives how the wait ended.
enum class WorkerWait {
    Finished,    // the worker has finished: its record is final
    GivenUp,     // the user closed the box while the worker ran: it runs on to its end
    NotStarted,  // no worker ran: it could not be started, or the box was closed before it could
};
bool WaitForWorker(std::function<void()> work, WorkerWait* ended = nullptr);

// Waits in the wait box (owned by `owner`, or by the main window's active
// popup) while an earlier worker still holds the printer DLL; no box when none
// does. False when the user closed the box first.
bool WaitForPrinterDll(CWnd* owner = nullptr);
// Before new printer work starts: waits as above; when the user gives up
// waiting, says why nothing starts and returns false.
bool PrinterDllReadyForNewWork(CWnd* owner);

// The usual way to run a job: the worker works on its own copy of `job`.
// Returns that copy once the worker has finished, or `job` itself, with the
// failure result the caller preset in it, when the user closed the box first
// or the worker could not start;
// an abandoned worker therefore writes only into its own copy.
template <class Job, class Work>
Job RunJobInWaitBox(const Job& job, Work work, WorkerWait* ended = nullptr) {
    auto record = std::make_shared<Job>(job);
    if (!WaitForWorker([record, work] { work(*record); }, ended)) return job;
    return *record;
}
