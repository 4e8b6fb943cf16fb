#pragma once
// The reading engine: one request to the printer DLL's reading function, run on
// a worker thread while the dialog that asked for it keeps polling.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "BoundedText.h"
#include "FiscalParams.h"
#include "ProgressText.h"
#include "ReadingFlags.h"

struct ExtractionJob {
    int nResult;                           // 1 until a configuration or reading call returns, then its result
    char szStart[kRangeTextSize];          // "DDMMAAAA", a CRZ or COO number, or "000001"
    char szEnd[kRangeTextSize];            // same forms; "999999" for a full reading
    unsigned char bFromFiles;              // read the binary files below instead of the printer
    int nRangeType;                        // 0 by date, 1 by CRZ, 2 by COO, 3 everything
    int nDocumentFlags;
    int nFileFlags;
    int nMemoryFlags;
    int nPort;                             // cached port; 0: detect it next time
    int nSpeed;                            // cached speed, valid when nPort is not 0
    char szOutputPrefix[kPathSize];        // data folder + "\TempDocs___"
    char szMfdFile[kPathSize];
    char szMfFile[kPathSize];
    unsigned char bDone;
    unsigned char bPortOpened;
    char szProgress[kProgressTextSize];    // hundredths of a percent, as text, written by the DLL
    SintegraParams sintegraParams;
    SpedParams spedParams;
    PafEcfParams pafEcfParams;
};

// The wizard's and the Ato COTEPE / CAT 52 dialog's job, and the advanced reading dialog's.
// A dialog fills one, starts a run from it, and gets the run's results back into it.
extern ExtractionJob g_ExtractionJob;
extern ExtractionJob g_AdvancedJob;

// One run: the worker's own copy of the job, shared with the dialog that started
// it. The worker closes the port it used and is then done; what went wrong it
// leaves in the run, for its dialog to say (ShowFailure) once it sees the run
// done: one outcome, in one box owned by the dialog. A dialog that gives up on
// a run abandons it: the worker then finishes into its own copy only, and no
// box tells its outcome. Its port is still closed by it: no other work starts
// while it is inside the DLL.
class ExtractionRun;
// The workers; each takes over the run handed to it (a new std::shared_ptr<ExtractionRun>).
UINT __cdecl ExtractionThreadProc(LPVOID run);
UINT __cdecl AdvancedReadingThreadProc(LPVOID run);

class ExtractionRun {
public:
    enum class Kind { Extraction, Advanced };

    // Removes the outputs an earlier run left under the prefix and starts the
    // worker on a copy of `job`; the worker holds the printer DLL from here on.
    // Null when the run cannot start: a leftover output that cannot be removed
    // (its path into *leftover) or a thread that could not be started.
    static std::shared_ptr<ExtractionRun> Start(const ExtractionJob& job, Kind kind, std::string* leftover = nullptr);

    bool IsDone() const { return m_bDone.load(); }
    // The port step is over (the port open, or files read); the port and speed
    // in Job() are then final.
    bool IsPortOpened() const { return m_bPortOpened.load(); }
    // Progress in hundredths of a percent, as far as the DLL has written it.
    int Progress() const;
    // The worker's record; its results are final once IsDone.
    const ExtractionJob& Job() const { return m_job; }
    // Copies the results (result, port cache, done) into the dialog's job.
    void CopyResultsTo(ExtractionJob& job) const;
    // The dialog stops waiting; for the advanced job the worker-done flag is set at once.
    void Abandon();
    bool IsAbandoned() const { return m_bAbandoned.load(); }
    // Once IsDone: says what went wrong, in a box owned by `owner`; nothing
    // after a success, nor for a run given up.
    void ShowFailure(HWND owner) const;

private:
    friend UINT __cdecl ExtractionThreadProc(LPVOID run);
    friend UINT __cdecl AdvancedReadingThreadProc(LPVOID run);
    friend struct ReadingWorker;
    // What went wrong, kept for ShowFailure.
    void Fail(const char* text, const char* caption);
    void ClosePort() const;
    // The worker's very last act.
    void MarkDone();

    ExtractionRun(const ExtractionJob& job, Kind kind) : m_job(job), m_kind(kind) {}
    ExtractionJob m_job;
    Kind m_kind;
    unsigned m_workerRun = 0;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bPortOpened{false};
    std::atomic<bool> m_bAbandoned{false};
    const char* m_failureText = nullptr;  // the worker's, until it is done
    const char* m_failureCaption = nullptr;
};

// What a worker leaves in its own record for its starter (result, port, speed,
// progress), copied into the starter's job, which is then done.
template <class Job>
void CopyRunResults(const Job& record, Job& job) {
    job.nResult = record.nResult;
    job.nPort = record.nPort;
    job.nSpeed = record.nSpeed;
    job.bPortOpened = record.bPortOpened;
    std::memcpy(job.szProgress, record.szProgress, sizeof(job.szProgress));
    job.bDone = 1;
}

// Says why a run did not start, after Start gave null: the leftover output
// that could not be removed, or (none) the thread that could not be started.
void ReportRunNotStarted(HWND owner, const std::string& leftover);
// A dialog's start of a run from `job`: when it cannot start, says why and
// marks the job ended as failed (done, result 1), and gives null.
std::shared_ptr<ExtractionRun> StartRunFromDialog(HWND owner, ExtractionJob& job, ExtractionRun::Kind kind);
