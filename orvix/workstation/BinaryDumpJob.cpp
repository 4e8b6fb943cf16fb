/*
 * Runs one binary dump on a worker thread. Start copies the job into a shared BinaryDumpRun,
 * removes any leftover temporary file and hands the run to one of the two thread procedures, both
 * of which go through DumpWorker::Run. The worker opens the port, has the DLL write to the
 * temporary path, closes the port and calls Finish, which moves a complete dump over the target or
 * removes it. Finish and Abandon take the same mutex, so the starter giving up and the worker
 * ending happen one after the other.
 */
#include "BinaryDumpJob.h"

#include <winui/MessageBoxSeam.h>

#include <cstring>

#include "ExtractionJob.h"
#include "PrinterDll.h"
#include "PrinterPort.h"
#include "ProgressText.h"
#include "TemporaryOutputs.h"

BinaryDumpJob g_MfDumpJob = {};
BinaryDumpJob g_MfdDumpJob = {};

namespace {

const char kPortFailure[] = "Erro na abertura da porta de comunicação!";

void Report(const std::string& text, const char* caption) {
    winui::ShowMessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

}  // namespace

struct DumpWorker {
    static UINT Run(LPVOID parameter, DumpMemory memory) {
        const std::shared_ptr<BinaryDumpRun> run = TakeHandedRun<BinaryDumpRun>(parameter);
        BinaryDumpJob& job = run->m_job;
        const bool fiscal = memory == DumpMemory::Fiscal;
        // 1 means the DLL has not finished. A detail-tape dump keeps 1 when its port cannot be
        // opened.
        job.nResult = 1;
        g_Printer.TIREL_Serial_Fechar_Porta();
        // A speed or port of 0 means unknown and asks OpenPrinterPort to detect. Afterwards, port
        // holds the value the job records as opened.
        const bool detect = job.nSpeed == 0 || job.nPort == 0;
        int port = job.nPort;
        // On failure Finish still runs: with a nonzero result it moves nothing and removes the
        // temporary file. Only a run nobody gave up shows a box, which names the serial port only
        // for a detail-tape dump without detection.
        if (OpenPrinterPort(detect, job.nSpeed, port) != 0) {
            if (fiscal) job.nResult = -1;
            // No port was opened, so none is closed.
            if (run->Finish() != BinaryDumpRun::Ending::Abandoned)
                Report(detect || fiscal ? kPortFailure : "Erro na Abertura da Porta Serial", "Orvix");
            return 0;
        }
        // The port and speed are written before the atomic flag, so a starter that sees
        // IsPortOpened also reads the opened values from Job().
        job.nPort = static_cast<unsigned short>(port);
        job.bPortOpened = 1;
        run->m_bPortOpened = true;

        const char* temporary = run->m_temporary.c_str();
        // Only the detail-tape call writes progress, into job.szProgress, which Progress reads
        // while the DLL is still writing it.
        job.nResult = fiscal ? g_Printer.TIREL_Salvar_Binario_MF(temporary)
                             : g_Printer.TIREL_Obter_Arquivo_Binario_MFD_Progresso(temporary, job.szProgress);
        g_Printer.TIREL_Serial_Fechar_Porta();
        // Done first, so that the dialog is idle again while a failure is told.
        switch (run->Finish()) {
            case BinaryDumpRun::Ending::Failed:
                Report("Erro durante a leitura!", "Erro");
                break;
            case BinaryDumpRun::Ending::NotMoved:
                Report(std::string("Não foi possível gravar o arquivo ") + job.szPath + ".", "Erro");
                break;
            // A saved dump, or one the starter gave up on, shows nothing.
            case BinaryDumpRun::Ending::Saved:
            case BinaryDumpRun::Ending::Abandoned:
                break;
        }
        return 0;
    }
};

// The two entry points differ only in which memory they dump.
UINT __cdecl MfDumpThreadProc(LPVOID run) { return DumpWorker::Run(run, DumpMemory::Fiscal); }
UINT __cdecl MfdDumpThreadProc(LPVOID run) { return DumpWorker::Run(run, DumpMemory::DetailTape); }

BinaryDumpRun::BinaryDumpRun(const BinaryDumpJob& job) : m_job(job) {
    // The copy's target path is terminated whatever the caller left in it, before the temporary
    // name is built from that path.
    m_job.szPath[sizeof(m_job.szPath) - 1] = '\0';
    m_temporary = TemporaryBesideTarget(m_job.szPath);
    // The copy starts as not done and not opened, whatever the caller's job says.
    m_job.bDone = 0;
    m_job.bPortOpened = 0;
    // The DLL gets a zeroed progress buffer.
    std::memset(m_job.szProgress, 0, sizeof(m_job.szProgress));
}

std::shared_ptr<BinaryDumpRun> BinaryDumpRun::Start(const BinaryDumpJob& job, DumpMemory memory,
                                                    std::string* leftover) {
    std::shared_ptr<BinaryDumpRun> run(new BinaryDumpRun(job));
    // A dump an earlier run could not finish (the program ended during it, say).
    if (!RemoveLeftover(run->m_temporary)) {
        // The caller learns which file is blocking the dump; no worker was started.
        if (leftover) *leftover = run->m_temporary;
        return nullptr;
    }
    // The worker gets its own share of the run, so the run stays alive while the worker uses it,
    // even after the starter drops its pointer.
    if (!StartPrinterWorker(memory == DumpMemory::Fiscal ? MfDumpThreadProc : MfdDumpThreadProc, run)) return nullptr;
    return run;
}

int BinaryDumpRun::Progress() const { return ReadProgress(m_job.szProgress); }

void BinaryDumpRun::CopyResultsTo(BinaryDumpJob& job) const { CopyRunResults(m_job, job); }

bool BinaryDumpRun::Abandon() {
    std::lock_guard<std::mutex> guard(m_ending);
    // Under the same lock as Finish: once the run is done, giving up is refused and the outcome
    // already reported stands.
    if (m_bDone.load()) return false;
    m_bAbandoned = true;
    return true;
}

BinaryDumpRun::Ending BinaryDumpRun::Finish() {
    std::lock_guard<std::mutex> guard(m_ending);
    // An abandoned run is never moved into place, even after a successful DLL call. Otherwise the
    // ending starts as Failed and becomes Saved only after a successful move. For example, a
    // result of 0 with the file missing ends Failed with result -2, which the worker reports as a
    // reading error.
    Ending ending = m_bAbandoned ? Ending::Abandoned : Ending::Failed;
    if (ending == Ending::Failed && m_job.nResult == 0) {
        switch (MoveTemporaryOutput(m_temporary.c_str(), "", m_job.szPath)) {
            case OutputMove::Moved:
                ending = Ending::Saved;
                break;
            case OutputMove::Missing:  // the DLL said it wrote the dump, but there is none
                m_job.nResult = kDumpNotSaved;
                break;
            case OutputMove::Failed:
                m_job.nResult = kDumpNotSaved;
                ending = Ending::NotMoved;
                break;
        }
    }
    // A dump that is not complete, or not wanted any more, goes; the target stays as it was.
    if (ending != Ending::Saved) RemoveLeftover(m_temporary);
    // Both done flags are set last, inside the lock, so a poller that sees IsDone finds the final
    // result and path state.
    m_job.bDone = 1;
    m_bDone = true;
    return ending;
}
