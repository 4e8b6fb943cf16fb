#pragma once
#include <framework/Framework.h>

#include <memory>
#include <string>

#include "BinaryDumpJob.h"
#include "resource.h"

// Position of the fiscal-memory dump's cycling bar; the next dump goes on from it.
extern int g_nMfDumpTick;

// One of the dialog's two dumps: its memory, job, timers and file chooser.
struct SaveFMDump;

// Saves the printer's fiscal memory and detail-tape memory as binary files,
// one dump at a time. While a dump runs, the window is taller by the strip
// that shows its progress and port, and "Sair" becomes "Cancelar".
class CSaveFM : public CDialog {
public:
    explicit CSaveFM(CWnd* parent = nullptr) : CDialog(IDD_SAVE_FM, parent) {}
    ~CSaveFM() override;

    BEGIN_MSG_MAP(CSaveFM)
        COMMAND_ID_HANDLER(IDC_SAVEFM_SAIR, OnSair)
        COMMAND_ID_HANDLER(IDC_SAVEFM_SAVE_MF, OnSalvarMemoriaFiscal)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDC_SAVEFM_SAVE_MFD, OnSalvarMemoriaFitaDetalhe)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The cancel key ends the dialog at once; a dump it interrupts is given up
    // as "Cancelar" gives it up.
    void OnCancel() override;

private:
    void OnSair();
    void OnSalvarMemoriaFiscal();
    void OnSalvarMemoriaFitaDetalhe();
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);

    void StartDump(const SaveFMDump& dump);
    void OnProgressTick();
    void OnPortTick();
    // A finished worker's results go into the dump's job.
    void CollectDump();
    // The dump has ended (or was given up): its success told, the dialog idle again.
    void EndDump();
    // Cancelled: the worker is left to end on its own, and the job ends with result 1.
    void GiveUpDump();
    // What is shown, enabled and written for an idle dialog or a running dump,
    // and the window's height with or without the strip.
    void ShowState();
    void ResizeBy(int delta);

    HWND m_progress = nullptr;                 // the bar, control 2097
    std::shared_ptr<BinaryDumpRun> m_pThread;  // the running dump's worker
    const SaveFMDump* m_running = nullptr;     // which dump runs; null while idle
    std::string m_strPercent;                  // the detail tape's percentage, control 2132
    bool m_bStripShown = true;                 // the template holds the strip
};
