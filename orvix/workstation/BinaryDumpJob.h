#pragma once
// Binary dumps of the printer's memories: the fiscal memory (MF) and the
// detail-tape memory (MFD) saved to files as the DLL writes them, each on a
// worker of its own. The DLL writes under a temporary name beside the target
// and the worker moves the dump over the target only once it is complete, so a
// failed or given-up dump leaves the earlier file as it was.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BinaryDumpNames.h"
#include "BoundedText.h"
#include "ProgressText.h"

// A target path, as the program keeps every path.
constexpr size_t kDumpPathSize = kPathSize;
// The result of a dump that the DLL said it wrote but that is not at its target.
constexpr int kDumpNotSaved = -2;

struct BinaryDumpJob {
    int nResult;            // 1 while running or when stopped before the DLL call; -1 when the fiscal-memory
                            // worker could not open the port; kDumpNotSaved; otherwise the DLL's (0 = success)
    char szPath[kDumpPathSize];  // the target
    unsigned char bDone;    // 1 once the run has ended, however; 0 while it runs
    unsigned char bPortOpened;
    int nSpeed;             // bit/s; 0: not known, detect the port
    unsigned short nPort;   // 0: not known, detect it; after a detection 0 is the USB port
    char szProgress[kDumpProgressSize];  // detail tape: hundredths of a percent, as text, written by the DLL
};

// Each memory's job. The dump dialog (and the wizard, for the fiscal memory)
// fills one, starts a run from it and gets the run's results back into it.
extern BinaryDumpJob g_MfDumpJob;
extern BinaryDumpJob g_MfdDumpJob;

// The workers; each takes over the run handed to it (a new std::shared_ptr<BinaryDumpRun>).
UINT __cdecl MfDumpThreadProc(LPVOID run);
UINT __cdecl MfdDumpThreadProc(LPVOID run);

// One dump: the worker's own copy of the job, shared with whoever started it.
// The worker opens the port (the cached one when both speed and port are
// known, else whichever it detects), has the DLL write the dump, closes the
// port, puts the dump at its target when complete, and then is done; it
// reports its failures in boxes without an owner after that. A starter that
// gives up on a run abandons it: the worker then ends in its own copy, leaves
// the target alone and shows nothing.
class BinaryDumpRun {
public:
    // Removes a temporary dump an earlier run left for this target and starts
    // the worker on a copy of `job`; the worker holds the printer DLL from here
    // on. Null when the run cannot start: a leftover that cannot be removed
    // (its path into *leftover) or a thread that could not be started. The
    // caller first makes sure that no earlier worker is still inside the DLL
    // (PrinterDllReadyForNewWork).
    static std::shared_ptr<BinaryDumpRun> Start(const BinaryDumpJob& job, DumpMemory memory,
                                                 std::string* leftover = nullptr);

    bool IsDone() const { return m_bDone.load(); }
    // Once true, Job() holds the speed and the port that were opened.
    bool IsPortOpened() const { return m_bPortOpened.load(); }
    // The detail tape's progress in hundredths of a percent, as far as the DLL has written it.
    int Progress() const;
    // The worker's record; its results are final once IsDone.
    const BinaryDumpJob& Job() const { return m_job; }
    // Copies the results (result, port, speed, progress) into the starter's job and marks it done.
    void CopyResultsTo(BinaryDumpJob& job) const;
    // The starter stops waiting. False when the run had ended already: its outcome stands.
    bool Abandon();

private:
    friend struct DumpWorker;
    enum class Ending { Saved, Failed, NotMoved, Abandoned };

    explicit BinaryDumpRun(const BinaryDumpJob& job);
    // The worker's last step: the complete dump replaces the target, anything
    // else is removed, and the run is done.
    Ending Finish();

    BinaryDumpJob m_job;
    std::string m_temporary;  // where the DLL writes the dump
    std::mutex m_ending;  // Finish and Abandon, one after the other
    bool m_bAbandoned = false;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bPortOpened{false};
};
