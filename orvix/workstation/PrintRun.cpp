/*
 * The print dialogs' steps around one DLL call. The port is opened only once no earlier worker
 * holds the DLL. The worker then makes the call, asks the printer's state and closes the port, and
 * the dialog shows the outcome once the wait box has ended. For readings the DLL writes to a file,
 * the save chooser picks the user's file and a leftover temporary beside it is removed before the
 * run. That temporary is moved over the user's file only after a finished, confirmed run, and is
 * deleted after a finished run that failed.
 */
#include "PrintRun.h"

#include "ExtractionJob.h"
#include "FileChoosers.h"
#include "PrintRange.h"
#include "PrinterDll.h"
#include "PrinterStatus.h"
#include "TemporaryOutputs.h"
#include "resource.h"

namespace {

// The state text is 20 characters; the buffer handed over is larger than any caller documents (25, 30).
const size_t kStatusBuffer = 32;

// A success needs both the query's own result 0 and a zero return code in its text. The last byte
// is cleared so that a state text filling the whole buffer still reaches ReturnCodeIsZero
// terminated.
bool PrinterConfirmsLastCall() {
    char status[kStatusBuffer] = {};
    if (g_Printer.TIREL_Obter_Estado_Impressora(status) != 0) return false;
    status[kStatusBuffer - 1] = '\0';
    return ReturnCodeIsZero(status);
}

// Only Moved gives true; Missing and Failed each say why in their own box, so the caller shows
// nothing more.
bool SaveMirror(CWnd& owner, const MirrorTarget& mirror) {
    switch (MoveTemporaryOutput(mirror.temporary.c_str(), "", mirror.target.c_str())) {
        case OutputMove::Moved:
            return true;
        case OutputMove::Missing:
            ReportOutputMissing(owner.m_hWnd, mirror.target);
            return false;
        case OutputMove::Failed:
            ReportOutputsNotSaved(owner.m_hWnd, {mirror.target});
            return false;
    }
    // Reached only with a value outside the three cases, which counts as not saved.
    return false;
}

// A cancelled chooser says nothing; the other refusals report first, and none of them touches the
// port.
std::optional<MirrorTarget> PrepareMirror(CWnd& owner, const char* initialName, const char* filter,
                                          size_t pathSize) {
    const std::optional<std::string> target = ChooseSaveTarget(owner, initialName, filter);
    if (!target) return std::nullopt;
    const std::string temporary = TemporaryBesideTarget(*target);
    if (!FitsBesideTarget(*target, pathSize)) {
        ReportNameTooLong(owner.m_hWnd);
        return std::nullopt;
    }
    // The owner is repainted where the chooser covered it before the removal runs.
    owner.UpdateWindow();
    // A file an earlier run left there would be taken for this run's.
    if (!RemoveLeftover(temporary)) {
        ReportRunNotStarted(owner.m_hWnd, temporary);
        return std::nullopt;
    }
    return MirrorTarget{*target, temporary};
}

}  // namespace

// EM_LIMITTEXT stops typing at kPrintFieldChars in each edit.
void LimitPrintRangeEdits(CWnd& dialog) {
    for (int edit : {IDC_PRINT_START, IDC_PRINT_END})
        ::SendMessageA(dialog.GetDlgItem(edit), EM_LIMITTEXT, kPrintFieldChars, 0);
}

// When the user gives up waiting, PrinterDllReadyForNewWork has already said why and no port is
// opened.
bool OpenPortForWork(CWnd& owner) {
    if (!PrinterDllReadyForNewWork(&owner)) return false;
    if (g_Printer.TIREL_Serial_Abrir_PortaEX() == 0) return true;
    owner.MessageBox("Erro na abertura da porta de comunicação!", "Orvix", MB_OK | MB_ICONERROR);
    return false;
}

// The state is asked only after a result of 0. For example, a call returning 0 whose state carries
// another code leaves nResult 0 but bConfirmed false, so Succeeded is false. The port is closed
// whatever happened.
void RunPrintCall(PrintOutcome& outcome, const std::function<int()>& call) {
    outcome.nResult = call();
    outcome.bConfirmed = outcome.nResult == 0 && PrinterConfirmsLastCall();
    g_Printer.TIREL_Serial_Fechar_Porta();
}

std::optional<MirrorTarget> AskMirrorTarget(CWnd& owner, const char* initialName, const char* filter,
                                            size_t pathSize) {
    std::optional<MirrorTarget> mirror = PrepareMirror(owner, initialName, filter, pathSize);
    // Closing here keeps "nothing, with the port closed" true for every refusal.
    if (!mirror) g_Printer.TIREL_Serial_Fechar_Porta();
    return mirror;
}

bool ReportPrintEnd(CWnd& owner, WorkerWait ended, const PrintOutcome& outcome, const MirrorTarget* mirror,
                    const PrintTexts& texts) {
    // No worker ran to close the port, so it is closed here; the wait has already said why.
    if (ended == WorkerWait::NotStarted) {
        g_Printer.TIREL_Serial_Fechar_Porta();
        return false;
    }
    // A wait given up is a failure at once: the worker's result is not waited for.
    if (ended != WorkerWait::Finished || !outcome.Succeeded()) {
        // What a finished run wrote half is not kept; a worker still running leaves its file to the next run.
        if (mirror && ended == WorkerWait::Finished) RemoveLeftover(mirror->temporary);
        owner.MessageBox(texts.failure, texts.failureCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // A failed move shows its own box in place of the success box.
    if (mirror && !SaveMirror(owner, *mirror)) return false;
    owner.MessageBox(texts.success, texts.successCaption, MB_OK | MB_ICONINFORMATION);
    return true;
}
