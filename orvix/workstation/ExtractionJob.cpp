/*
 * Runs a reading of the printer's memories on a worker thread. ExtractionRun::Start copies the
 * dialog's job into a run, clears the previous outputs and starts one of two thread procedures.
 * Both procedures share ReadingWorker's steps in one order: Begin, port, Configure, Read,
 * ClosePort, MarkDone. The dialog polls the shared run through IsDone and Progress, then takes the
 * results with CopyResultsTo and the message with ShowFailure; the worker only stores its failure
 * text through Fail. The advanced kind also brackets the run with BeginWorkerRun and EndWorkerRun.
 */
#include "ExtractionJob.h"

#include <winui/MessageBoxSeam.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PrinterDll.h"
#include "PrinterPort.h"
#include "ProgressText.h"
#include "TemporaryOutputs.h"
#include "WorkerDone.h"

namespace {
// The state the reading worker asks for after a failed reading; only the result counts.
const size_t kReadingStatusSize = 32;
}  // namespace

ExtractionJob g_ExtractionJob = {};
ExtractionJob g_AdvancedJob = {};

// The steps both workers share.
struct ReadingWorker {
    // The SINTEGRA, SPED and PAF-ECF data, each sent only when its output is asked for.
    static bool Configure(ExtractionRun& run, const char* pafEcfFailure) {
        ExtractionJob& job = run.m_job;
        // Each configuration call writes job.nResult. The first nonzero result stops Configure and
        // stays in nResult as the run's result.
        if (job.nFileFlags & kFileSintegraTaxpayer) {
            const SintegraParams& s = job.sintegraParams;
            job.nResult = g_Printer.TIREL_Config_Dados_Sintegra(s.szRazaoSocial, s.szLogradouro, s.szNumero,
                                                                s.szComplemento, s.szBairro, s.szMunicipio, s.szCep,
                                                                s.szUf, s.szFax, s.szTelefone, s.szContato);
            // Fail stores the text and returns false, which makes the worker skip Read.
            if (job.nResult != 0) return Fail(run, "Erro ao configurar dados Sintegra");
        }
        if (job.nFileFlags & kFileSpedMask) {
            const SpedParams& s = job.spedParams;
            job.nResult =
                g_Printer.TIREL_Config_Dados_SPED(s.szCfop, s.szAliquotaPis, s.szAliquotaCofins, s.szCodigoObs, s.szUf);
            if (job.nResult != 0) return Fail(run, "Erro ao configurar dados SPED");
        }
        if (job.nMemoryFlags & kMemoryPafEcf) {
            const PafEcfParams& p = job.pafEcfParams;
            job.nResult = g_Printer.TIREL_Config_Dados_PAFECF(p.szCnpj, p.szIe, p.szIm, p.szRazaoSocial,
                                                              p.szNomeComercial, p.szVersaoPaf, p.szMd5, p.szVersaoEr);
            // The caller supplies this text because the two workers word it differently.
            if (job.nResult != 0) return Fail(run, pafEcfFailure);
        }
        return true;
    }

    static bool Fail(ExtractionRun& run, const char* text) {
        run.Fail(text, "ERRO");
        return false;
    }

    static void Read(ExtractionRun& run) {
        ExtractionJob& job = run.m_job;
        // From files, the DLL reads the MF and MFD files named in the job and is given no progress
        // buffer. From the printer, it writes progress into szProgress as it goes.
        if (job.bFromFiles)
            job.nResult = g_Printer.TIREL_Obter_Dados_Arquivos_MF_MFD(
                job.szStart, job.szEnd, job.nRangeType, job.nDocumentFlags, job.nMemoryFlags, job.nFileFlags,
                job.szOutputPrefix, job.szMfFile, job.szMfdFile);
        else
            job.nResult = g_Printer.TIREL_Obter_Dados_MF_MFD_Progresso(
                job.szStart, job.szEnd, job.nRangeType, job.nDocumentFlags, job.nMemoryFlags, job.nFileFlags,
                job.szOutputPrefix, job.szProgress);
    }

    static void Begin(ExtractionRun& run) {
        // nResult stays 1 until a call returns, so a run that stops at the port step ends as
        // failed. Progress restarts at "0%".
        run.m_job.nResult = 1;
        CopyText(run.m_job.szProgress, "0%");
        // Any port still open is closed before this worker opens its own.
        run.ClosePort();
    }
};

std::shared_ptr<ExtractionRun> ExtractionRun::Start(const ExtractionJob& job, Kind kind, std::string* leftover) {
    std::shared_ptr<ExtractionRun> run(new ExtractionRun(job, kind));
    // Only the run's copy is marked not done; the dialog's job is untouched until CopyResultsTo.
    run->m_job.bDone = 0;
    std::string stuck;
    // Outputs are removed before the thread starts, so those found afterwards come from this run
    // alone. A file that cannot be removed stops the start, and its path goes to *leftover.
    if (!RemoveTemporaryOutputs(run->m_job.szOutputPrefix, stuck)) {
        if (leftover) *leftover = stuck;
        return nullptr;
    }
    // The worker run begun here is ended again when the thread fails to start, so it is not left
    // open with no worker.
    if (kind == Kind::Advanced) run->m_workerRun = BeginWorkerRun();
    if (!StartPrinterWorker(kind == Kind::Advanced ? AdvancedReadingThreadProc : ExtractionThreadProc, run)) {
        if (kind == Kind::Advanced) EndWorkerRun(run->m_workerRun);
        return nullptr;
    }
    return run;
}

void ReportRunNotStarted(HWND owner, const std::string& leftover) {
    // An empty leftover means the failure was starting the thread.
    if (leftover.empty()) {
        ReportWorkerNotStarted(owner);
        return;
    }
    const std::string text =
        "Não foi possível apagar o arquivo temporário de uma leitura anterior:\n" + leftover + "\nA leitura não foi iniciada.";
    winui::ShowMessageBox(owner, text.c_str(), "Erro", MB_OK | MB_ICONERROR);
}

std::shared_ptr<ExtractionRun> StartRunFromDialog(HWND owner, ExtractionJob& job, ExtractionRun::Kind kind) {
    std::string leftover;
    std::shared_ptr<ExtractionRun> run = ExtractionRun::Start(job, kind, &leftover);
    if (run) return run;
    ReportRunNotStarted(owner, leftover);
    // The job is marked done with result 1, so a dialog polling it sees a finished, failed
    // reading.
    job.bDone = 1;
    job.nResult = 1;
    return nullptr;
}

int ExtractionRun::Progress() const { return ReadProgress(m_job.szProgress); }

void ExtractionRun::CopyResultsTo(ExtractionJob& job) const { CopyRunResults(m_job, job); }

void ExtractionRun::Abandon() {
    // The flag keeps ShowFailure silent. For the advanced kind, EndWorkerRun is called now instead
    // of waiting for the worker's MarkDone.
    m_bAbandoned = true;
    if (m_kind == Kind::Advanced) EndWorkerRun(m_workerRun);
}

void ExtractionRun::Fail(const char* text, const char* caption) {
    m_failureText = text;
    m_failureCaption = caption;
}

void ExtractionRun::ShowFailure(HWND owner) const {
    // A run given up has no outcome to tell.
    if (IsDone() && !IsAbandoned() && m_failureText) winui::ShowMessageBox(owner, m_failureText, m_failureCaption, MB_OK | MB_ICONERROR);
}

void ExtractionRun::ClosePort() const {
    // Also when the run was given up: no later run starts while this worker is inside the DLL.
    g_Printer.TIREL_Serial_Fechar_Porta();
}

void ExtractionRun::MarkDone() {
    // The record's bDone is written before the atomic flag, so a dialog that sees IsDone reads a
    // complete record.
    m_job.bDone = 1;
    m_bDone = true;
    if (m_kind == Kind::Advanced) EndWorkerRun(m_workerRun);
}

UINT __cdecl ExtractionThreadProc(LPVOID parameter) {
    const std::shared_ptr<ExtractionRun> run = TakeHandedRun<ExtractionRun>(parameter);
    ExtractionJob& job = run->m_job;
    ReadingWorker::Begin(*run);
    // A reading from files skips the port. When no port is cached (nPort 0), the first argument is
    // true.
    if (!job.bFromFiles && OpenPrinterPort(job.nPort == 0, job.nSpeed, job.nPort) != 0) {
        // A cached port that does not open is forgotten: the next run looks for the printer.
        job.nPort = 0;
        job.nSpeed = 0;
        run->Fail("Erro na abertura da porta de comunicação!", "Orvix");
        run->MarkDone();
        return 0;
    }
    // Also set for a reading from files, where the port step is over without a port.
    job.bPortOpened = 1;
    run->m_bPortOpened = true;
    if (ReadingWorker::Configure(*run, "Erro ao configurar dados PAF-ECF")) {
        ReadingWorker::Read(*run);
        if (job.nResult != 0) {
            const char* text = "Erro de leitura, verifique o range de leitura e o arquivo Binário!";
            if (!job.bFromFiles) {
                char status[kReadingStatusSize] = {};
                // After a failed printer reading the printer's state is asked for. A failing state
                // call blames communication; a good one blames processing of the period. The 32
                // state bytes themselves are not read.
                text = g_Printer.TIREL_Obter_Estado_Impressora(status) != 0
                           ? "Erro de comunicação com a impressora!"
                           : "Erro de processamento dos arquivos. Verifique o período solicitado!";
            }
            run->Fail(text, "Erro");
        }
    }
    // Reached whether or not Configure succeeded, so the port is always closed before MarkDone.
    run->ClosePort();
    run->MarkDone();
    return 0;
}

UINT __cdecl AdvancedReadingThreadProc(LPVOID parameter) {
    const std::shared_ptr<ExtractionRun> run = TakeHandedRun<ExtractionRun>(parameter);
    ExtractionJob& job = run->m_job;
    ReadingWorker::Begin(*run);
    // Opens the port with PortaEX, without the cached port and speed, and never sets the
    // port-opened flags.
    if (!job.bFromFiles && g_Printer.TIREL_Serial_Abrir_PortaEX() != 0) {
        run->Fail("Erro na abertura da porta de comunicação!", "Orvix");
        run->MarkDone();
        return 0;
    }
    if (ReadingWorker::Configure(*run, "Erro ao configurar dados PAFECF")) {
        ReadingWorker::Read(*run);
        // Only the message differs by source; the result stays in nResult.
        if (job.nResult != 0)
            run->Fail(job.bFromFiles ? "Erro de leitura, verifique o range de leitura e o arquivo Binário!"
                                       : "Erro de leitura, verifique o range de leitura e o estado da impressora!",
                        "Erro");
    }
    // The port is closed before the dialog is told the run is over.
    run->ClosePort();
    run->MarkDone();
    return 0;
}
