#pragma once
// What the print dialogs share around one call of the printer DLL: the port
// opened for it, the printer's state asked after it, the outcome boxes, and,
// for the readings the DLL writes to a file (mirrors), the file written beside
// the user's under a temporary name and moved over it only once the run has
// succeeded.
#include <framework/Wnd.h>

#include <functional>
#include <optional>
#include <string>

#include "ProgressDlg.h"

// The start and end edits (IDC_PRINT_START, IDC_PRINT_END) hold no more than a range field takes.
void LimitPrintRangeEdits(CWnd& dialog);

// How one print call ended.
struct PrintOutcome {
    int nResult = 1;          // the DLL call's result; 1 until it has returned
    bool bConfirmed = false;  // after a result 0: the state was read and its return code is 0
    bool Succeeded() const { return nResult == 0 && bConfirmed; }
};

// Before a print (or the console): waits (shown) while an earlier worker is
// still inside the DLL, then opens the port configured in the DLL. False,
// after saying why, when either fails; the port is then not open.
bool OpenPortForWork(CWnd& owner);

// On the open port: the call, then, when it returned 0, the printer's state
// (a failed query or a return code other than 0 is a failure); then the port
// is closed. A print worker runs this as its whole work, so that it closes
// its port itself even when its dialog no longer waits for it.
void RunPrintCall(PrintOutcome& outcome, const std::function<int()>& call);

// A mirror file of one run: the user's file, and the name the DLL writes.
struct MirrorTarget {
    std::string target;
    std::string temporary;  // beside the target (TemporaryBesideTarget)
};

// With the port open: asks for the user's file with the save chooser
// (`initialName`, `filter`) and prepares the temporary one beside it, after
// removing what an earlier run left there. Nothing, with the port closed, when
// the chooser is cancelled, or, after saying why, when the temporary name does
// not fit the job's path (`pathSize` bytes) or a leftover cannot be removed.
std::optional<MirrorTarget> AskMirrorTarget(CWnd& owner, const char* initialName, const char* filter,
                                            size_t pathSize);

// The outcome boxes of a print dialog.
struct PrintTexts {
    const char* failure;
    const char* failureCaption;
    const char* success;
    const char* successCaption;
};

// After the wait for a print worker (RunJobInWaitBox): the outcome box. When
// no worker ran (the wait has said why) the port is closed here and nothing
// more is said; otherwise the worker closes it, also after a wait given up. A
// successful mirror run's file is moved over the user's first, a failed move
// said instead of the success; a failed run's file is removed. True when the
// print succeeded (and its file was saved).
bool ReportPrintEnd(CWnd& owner, WorkerWait ended, const PrintOutcome& outcome, const MirrorTarget* mirror,
                    const PrintTexts& texts);

// Runs a print job in the wait box and reports its end (above). Job has an
// `outcome` that `work` fills through RunPrintCall.
template <class Job>
bool RunPrintJob(CWnd& owner, const Job& job, void (*work)(Job&), const MirrorTarget* mirror, const PrintTexts& texts) {
    WorkerWait ended = WorkerWait::NotStarted;
    const Job done = RunJobInWaitBox(job, work, &ended);
    return ReportPrintEnd(owner, ended, done.outcome, mirror, texts);
}
