/*
 * Drives the advanced reading dialog. The ticked outputs, list and combo choices and the range
 * become flags in g_AdvancedJob, a worker run is started, and a 100 ms timer polls it while a
 * progress strip is shown. StartReading checks the range, picks dump files, asks for parameter
 * dialogs and target names, then fills the job and starts the run; only a started run commits its
 * names into the dialog. When a run ends with nResult 0, OnReadingDone moves each temporary output
 * over its target and sets the ready flags the view buttons read. Cancelling or closing abandons
 * the worker.
 */
#include "cReading_TDM.h"

#include <commctrl.h>

#include "BoundedText.h"
#include "C_MIRRORview.h"
#include "DataFolder.h"
#include "FileChoosers.h"
#include "ProgressDlg.h"
#include "ProgressText.h"
#include "ReportViewer.h"
#include "SavePAFECFData.h"
#include "SaveSPEDdata.h"
#include "TemporaryOutputs.h"
#include "WindowEdge.h"
#include "WorkerDone.h"
#include "cSaveSintegraData.h"
#include "c_COTEPEview.h"

namespace {

// Id of the timer that polls the run every 100 ms; OnTimer passes every other id to the default
// handler.
const UINT_PTR kPollTimer = 2;
// Height in pixels of the progress strip; the dialog's bottom edge moves up by it at init and at a
// run's end, and down by it when a run starts.
const int kStripHeight = 70;
// The lists' items are the dialog's own texts, all shorter than this.
const size_t kListTextSize = 128;

// The text of one list item; an item too long for the buffer, or a bad index, comes back empty
// rather than cut.
std::string ListItemText(HWND list, int index) {
    char text[kListTextSize] = {};
    if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof(text)))
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

}  // namespace

void cReading_TDM::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_READING_START_DATE, m_strInicio);
    DDX_Text(dx, IDC_READING_END_DATE, m_strFim);
    DDX_Check(dx, IDC_READING_FROM_FILES, m_bLeituraPorArquivo);
    DDX_Check(dx, IDC_READING_MIRROR, m_bGerarEspelho);
    DDX_Check(dx, IDC_READING_COTEPE, m_bAtoCotepePaf);
    DDX_Check(dx, IDC_READING_SINTEGRA, m_bRelatorioSintegra);
    DDX_Check(dx, IDC_READING_SPED, m_bSpedFiscal);
}

// The five names start as a single space and the five ready flags as 0, so before any run each
// view button goes to the chooser.
BOOL cReading_TDM::OnInitDialog() {
    for (char* name : {m_szAtoCotepeFile, m_szDocPafFile, m_szSintegraFile, m_szEspelhoFile, m_szTempBase})
        CopyText(name, kPathSize, " ");
    m_bEspelhoReady = m_bSintegraReady = m_bAtoCotepeReady = m_bDocPafReady = m_bSpedReady = 0;
    CDialog::OnInitDialog();

    // The job's range texts hold 10 characters.
    for (int edit : {IDC_READING_START_DATE, IDC_READING_END_DATE})
        ::SendMessageA(GetDlgItem(edit), EM_LIMITTEXT, kRangeTextSize - 1, 0);
    // Adds each choice's text with the given add message, combo or list, in the order of the
    // choices.
    auto fill = [this](int id, const std::vector<ChoiceItem>& choices, UINT addMessage) {
        for (const ChoiceItem& item : choices)
            ::SendMessageA(GetDlgItem(id), addMessage, 0, reinterpret_cast<LPARAM>(item.text));
    };
    fill(IDC_READING_MEMORIES, kMemoryChoices, CB_ADDSTRING);
    fill(IDC_READING_SPED_PROFILE, kSpedChoices, CB_ADDSTRING);
    fill(IDC_READING_DOCUMENTS, kDocumentChoices, LB_ADDSTRING);
    fill(IDC_READING_SINTEGRA_TYPES, kSintegraChoices, LB_ADDSTRING);
    ::SendMessageA(GetDlgItem(IDC_READING_MEMORIES), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>("Todas as Memórias (CAT52)"));
    ::SendMessageA(GetDlgItem(IDC_READING_SPED_PROFILE), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>("Perfil A"));
    // Each list starts with only "Nenhum" selected; `only` clears any other selection first.
    SelectListItem(IDC_READING_DOCUMENTS, "Nenhum", true);
    SelectListItem(IDC_READING_SINTEGRA_TYPES, "Nenhum", true);

    EnableControls();
    SetRadio(IDC_READING_BY_DATE);

    // The flags start at 0; ApplyListRule then recomputes the two list flags from the selections
    // just made.
    m_nMemorias = m_nSintegra = m_nDocumentos = 0;
    ApplyListRule(IDC_READING_DOCUMENTS, kDocumentChoices);
    ApplyListRule(IDC_READING_SINTEGRA_TYPES, kSintegraChoices);
    ::ShowWindow(GetDlgItem(IDC_READING_PROGRESS), SW_HIDE);
    // The strip stays cut off until a run starts, and StartRun and OnTimer move the edge by the
    // same height so the sizes stay paired.
    ResizeBy(-kStripHeight);
    return TRUE;
}

// Checks `id` and clears the others in the group from IDC_READING_BY_DATE to IDC_READING_BY_COO;
// the date hint is visible only for the date range.
void cReading_TDM::SetRadio(int id) {
    ::CheckRadioButton(m_hWnd, IDC_READING_BY_DATE, IDC_READING_BY_COO, id);
    ::ShowWindow(GetDlgItem(IDC_READING_DATE_HINT), id == IDC_READING_BY_DATE ? SW_SHOW : SW_HIDE);
}

// CRZ wins over COO when both are checked; with neither checked the answer is the date range, even
// if the date radio is unchecked too.
int cReading_TDM::CheckedRange() const {
    if (::IsDlgButtonChecked(m_hWnd, IDC_READING_BY_CRZ)) return IDC_READING_BY_CRZ;
    if (::IsDlgButtonChecked(m_hWnd, IDC_READING_BY_COO)) return IDC_READING_BY_COO;
    return IDC_READING_BY_DATE;
}

// Selects the item whose text matches exactly; an absent text changes nothing. With `only`, index
// -1 clears every selection first; without it the item is added to the selection. The caret moves
// to the item, so a later ApplyListRule receives it as the caret.
void cReading_TDM::SelectListItem(int listId, const char* text, bool only) {
    HWND list = GetDlgItem(listId);
    const LRESULT index = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (index == LB_ERR) return;
    if (only) ::SendMessageA(list, LB_SETSEL, FALSE, -1);
    ::SendMessageA(list, LB_SETSEL, TRUE, index);
    ::SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
}

// Texts of the selected items, in list order; empty when nothing is selected.
std::vector<std::string> cReading_TDM::SelectedTexts(int listId) const {
    HWND list = GetDlgItem(listId);
    std::vector<std::string> texts;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) texts.push_back(ListItemText(list, i));
    return texts;
}

// Reads each item's text and selection and the caret, and lets the free ApplyListRule decide the
// new selection. Only the items whose state differs are changed, then the flags of the result are
// stored. The documents list writes m_nDocumentos; any other id writes m_nSintegra.
void cReading_TDM::ApplyListRule(int listId, const std::vector<ChoiceItem>& choices) {
    HWND list = GetDlgItem(listId);
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<std::string> items;
    std::vector<bool> selected;
    for (int i = 0; i < count; ++i) {
        items.push_back(ListItemText(list, i));
        selected.push_back(::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
    }
    const int caret = static_cast<int>(::SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    // choices.back() is read, so `choices` must not be empty; its last text is handed to the rule.
    const std::vector<bool> rule = ::ApplyListRule(items, selected, caret, choices.back().text);
    for (int i = 0; i < count; ++i)
        if (rule[static_cast<size_t>(i)] != selected[static_cast<size_t>(i)])
            ::SendMessageA(list, LB_SETSEL, rule[static_cast<size_t>(i)], i);
    const int flags = SelectedFlags(choices, SelectedTexts(listId));
    (listId == IDC_READING_DOCUMENTS ? m_nDocumentos : m_nSintegra) = flags;
}

void cReading_TDM::OnSelchangeDocumentos() { ApplyListRule(IDC_READING_DOCUMENTS, kDocumentChoices); }
void cReading_TDM::OnSelchangeSintegra() { ApplyListRule(IDC_READING_SINTEGRA_TYPES, kSintegraChoices); }

// Every state comes from EnabledReadingControls, given the four output ticks and whether a run
// exists; the range edits, the ticks and the view buttons all follow controls.idle.
void cReading_TDM::EnableControls() {
    const ReadingControls controls = EnabledReadingControls(
        {m_bGerarEspelho != 0, m_bAtoCotepePaf != 0, m_bRelatorioSintegra != 0, m_bSpedFiscal != 0}, m_pThread != nullptr);
    const std::pair<int, bool> states[] = {
        {IDC_READING_START, controls.start},
        {IDC_READING_DOCUMENTS, controls.documents},
        {IDC_READING_MEMORIES, controls.memories},
        {IDC_READING_SINTEGRA_TYPES, controls.sintegraTypes},
        {IDC_READING_SPED_PROFILE, controls.spedProfile},
        {IDC_READING_BY_CRZ, controls.byCrz},
        {IDC_READING_BY_COO, controls.byCoo},
        {IDC_READING_START_DATE, controls.idle},
        {IDC_READING_END_DATE, controls.idle},
        {IDC_READING_FROM_FILES, controls.idle},
        {IDC_READING_MIRROR, controls.idle},
        {IDC_READING_COTEPE, controls.idle},
        {IDC_READING_SINTEGRA, controls.idle},
        {IDC_READING_SPED, controls.idle},
        {IDC_READING_VIEW_MIRROR, controls.idle},
        {IDC_READING_VIEW_COTEPE, controls.idle},
        {IDC_READING_VIEW_SINTEGRA, controls.idle},
        {IDC_READING_VIEW_DOCPAF, controls.idle},
        {IDC_READING_VIEW_SPED, controls.idle},
    };
    for (const auto& [id, enabled] : states) EnableDlgItem(id, enabled ? TRUE : FALSE);
}

// Does nothing unless `refused`; then it warns with `alert` and moves the range back to the date
// radio.
void cReading_TDM::BackToDateRange(bool refused, const char* alert) {
    if (!refused) return;
    MessageBox(alert, "Alerta", MB_OK);
    SetRadio(IDC_READING_BY_DATE);
}

void cReading_TDM::OnGerarEspelho() {
    UpdateData(TRUE);
    EnableControls();
    SelectListItem(IDC_READING_DOCUMENTS, m_bGerarEspelho ? "Todos os Documentos" : "Nenhum", false);
    ApplyListRule(IDC_READING_DOCUMENTS, kDocumentChoices);
}

// Unticked, the memory flags clear at once; ticked, a COO range is sent back to date before
// OnSelchangeMemorias runs.
void cReading_TDM::OnAtoCotepePaf() {
    UpdateData(TRUE);
    EnableControls();
    if (!m_bAtoCotepePaf) {
        m_nMemorias = 0;
        return;
    }
    BackToDateRange(CheckedRange() == IDC_READING_BY_COO, "Leitura não permitida por intervalo de COO.");
    OnSelchangeMemorias();
}

// Sintegra takes only a date range: ticking it with CRZ or COO checked warns and returns to date,
// while unticking just selects "Nenhum".
void cReading_TDM::OnRelatorioSintegra() {
    UpdateData(TRUE);
    EnableControls();
    SelectListItem(IDC_READING_SINTEGRA_TYPES, m_bRelatorioSintegra ? "Todos os Relatórios" : "Nenhum", false);
    if (m_bRelatorioSintegra)
        BackToDateRange(CheckedRange() != IDC_READING_BY_DATE, "Leitura permitida somente por intervalo de Data.");
    ApplyListRule(IDC_READING_SINTEGRA_TYPES, kSintegraChoices);
}

// SPED also needs the date range; OnSelchangeSped runs only when the box is ticked.
void cReading_TDM::OnSpedFiscal() {
    UpdateData(TRUE);
    EnableControls();
    if (!m_bSpedFiscal) return;
    BackToDateRange(CheckedRange() != IDC_READING_BY_DATE, "Leitura não permitida por intervalo de CRZ ou COO.");
    OnSelchangeSped();
}

// Gives 0 when the output is unticked. A ticked output with nothing selected gets "Nenhum"
// selected and still reads as 0; otherwise the flags of the selected texts are returned.
int cReading_TDM::ReadListFlags(bool ticked, int listId, const std::vector<ChoiceItem>& choices) {
    if (!ticked) return 0;
    const std::vector<std::string> selected = SelectedTexts(listId);
    if (selected.empty()) {
        SelectListItem(listId, "Nenhum", false);
        return 0;
    }
    return SelectedFlags(choices, selected);
}

void cReading_TDM::ReadDocumentFlags() {
    m_nDocumentos = ReadListFlags(m_bGerarEspelho, IDC_READING_DOCUMENTS, kDocumentChoices);
}

void cReading_TDM::ReadSintegraFlags() {
    m_nSintegra = ReadListFlags(m_bRelatorioSintegra, IDC_READING_SINTEGRA_TYPES, kSintegraChoices);
}

void cReading_TDM::OnIniciarLeitura() { StartReading(); }

std::optional<std::string> cReading_TDM::ChooseBinaryFile(const char* filter) {
    return ChooseFile({true, "*.bin", nullptr, kOpenChooserFlags, filter}, this);
}

std::optional<std::string> cReading_TDM::ChooseMfdFile() {
    return ChooseBinaryFile("Arquivo Binário da MFD (*.bin, *.mfd)|*.bin; *.mfd||");
}

std::optional<std::string> cReading_TDM::ChooseMfFile() {
    return ChooseBinaryFile("Arquivo Binário da MF (*.bin, *.mf)|*.bin; *.mf||");
}

// Returns 1 when the save chooser is cancelled; otherwise 0, with the chosen path cut to its first
// kNameChars characters in `target`.
int cReading_TDM::AskOutputFile(const char* initialName, const char* filter, std::string& target) {
    const std::optional<std::string> chosen = ChooseFile({false, nullptr, initialName, kSaveChooserFlags, filter}, this);
    if (!chosen) return 1;
    target = chosen->substr(0, kNameChars);
    return 0;
}

// Each step that refuses or is cancelled returns before FillJob, so g_AdvancedJob's range, prefix
// and flags keep their values. ChooseBinaryFiles, though, has already written the dump paths into
// g_AdvancedJob by then.
void cReading_TDM::StartReading() {
    UpdateData(TRUE);
    ReadChoices();
    TypedRange range;
    if (!CheckTypedRange(range)) return;
    if (m_bLeituraPorArquivo && !ChooseBinaryFiles()) return;
    // The names chosen here become the dialog's only once the run starts: a
    // refused start leaves the earlier run's names and ready flags together.
    RunChoices run{m_nDocumentos, m_nMemorias, m_nSintegra, m_nSped, {}, {}, {}, {}, {}, {}};
    if (!AskTargets(run)) return;
    if (RefuseWithoutDataFolder(m_hWnd)) return;
    // A worker given up earlier may still be inside the DLL, writing under the same prefix.
    if (!PrinterDllReadyForNewWork(this)) return;
    FillJob(range, run);
    StartRun(run);
}

// An unticked output gives 0. SPED and the memories take the value that their choice tables give
// the combo's current text.
void cReading_TDM::ReadChoices() {
    ReadDocumentFlags();
    ReadSintegraFlags();
    m_nSped = m_bSpedFiscal ? ChoiceValue(kSpedChoices, GetDlgItemText(IDC_READING_SPED_PROFILE)) : 0;
    m_nMemorias = m_bAtoCotepePaf ? ChoiceValue(kMemoryChoices, GetDlgItemText(IDC_READING_MEMORIES)) : 0;
}

// Both edits must hold more than spaces. The checked radio picks the range type, and CheckRange
// parses the edit texts into range.start and range.end. It returns a message, which is shown, on
// failure, or null when the range is accepted.
bool cReading_TDM::CheckTypedRange(TypedRange& range) {
    if (TrimSpaces(m_strInicio).empty()) {
        MessageBox("Campo Início não preenchido.", "Iniciar Leitura", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (TrimSpaces(m_strFim).empty()) {
        MessageBox("Campo Fim não preenchido.", "Iniciar Leitura", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const int radio = CheckedRange();
    range.type = radio == IDC_READING_BY_CRZ ? kRangeByCrz : radio == IDC_READING_BY_COO ? kRangeByCoo : kRangeByDate;
    const char* problem = CheckRange(range.type, GetDlgItemText(IDC_READING_START_DATE),
                                     GetDlgItemText(IDC_READING_END_DATE), &range.start, &range.end);
    if (problem) MessageBox(problem, "Intervalo de Leitura", MB_OK | MB_ICONERROR);
    return problem == nullptr;
}

// The MFD is asked for before the MF. A cancelled chooser shows "Leitura Cancelada!" and stops
// before the next one. A dump not needed gets an empty path without a chooser.
bool cReading_TDM::ChooseBinaryFiles() {
    // Each dump is asked for only when the outputs need it; a dump not needed is emptied.
    auto choose = [this](bool needed, std::optional<std::string> (cReading_TDM::*chooser)(), char (&target)[kPathSize]) {
        const std::optional<std::string> path = needed ? (this->*chooser)() : std::string();
        if (!path) {
            MessageBox("Leitura Cancelada!", "Orvix", MB_OK);
            return false;
        }
        CopyText(target, *path);
        return true;
    };
    // The MFD dump serves every output but the fiscal memory's own Ato COTEPE file.
    const bool mfd = m_nDocumentos || m_nSintegra || m_nSped || m_nMemorias > kMemoryMf;
    // Example: with m_nMemorias equal to kMemoryMf and no other flags, only the MF is asked for; a
    // memory value above kMemoryMf also calls for the MFD.
    return choose(mfd, &cReading_TDM::ChooseMfdFile, g_AdvancedJob.szMfdFile) &&
           choose((m_nMemorias & kMemoryMf) != 0, &cReading_TDM::ChooseMfFile, g_AdvancedJob.szMfFile);
}

// Questions come in this order: Sintegra parameters (only with kFileSintegraTaxpayer) and name,
// SPED parameters and name, Espelho, Ato COTEPE, then with kMemoryPafEcf the PAF-ECF parameters
// and the DOCPAF name. Parameter dialogs write straight into g_AdvancedJob; names go only into
// `run`.
bool cReading_TDM::AskTargets(RunChoices& run) {
    // A cancelled parameter dialog stops silently; a cancelled name says so.
    auto named = [this](const char* initialName, const char* filter, std::string& target) {
        if (AskOutputFile(initialName, filter, target) == 0) return true;
        MessageBox("Leitura cancelada!", "Orvix", MB_OK);
        return false;
    };
    if (m_nSintegra) {
        if ((m_nSintegra & kFileSintegraTaxpayer) && !AskParamData<cSaveSintegraData>(g_AdvancedJob.sintegraParams))
            return false;
        if (!named("Sintegra.txt", "Sintegra(*.txt)|*.txt||", run.sintegraFile)) return false;
    }
    if (m_nSped) {
        if (!AskParamData<SaveSPEDdata>(g_AdvancedJob.spedParams)) return false;
        if (!named("SPED.txt", "SPED(*.txt)|*.txt||", run.spedFile)) return false;
    }
    if (m_nDocumentos && !named("Espelho.txt", "Espelho(*.txt)|*.txt||", run.espelho)) return false;
    if (m_nMemorias) {
        if (!named("Ato_COTEPE.txt", "Ato_COTEPE(*.txt)|*.txt||", run.atoCotepe)) return false;
        if (m_nMemorias & kMemoryPafEcf) {
            if (!AskParamData<SavePAFECFData>(g_AdvancedJob.pafEcfParams)) return false;
            if (!named("DOCPAF.txt", "DOCPAF(*.txt)|*.txt||", run.docPaf)) return false;
        }
    }
    return true;
}

// The prefix is built once and copied into both run.tempBase and job.szOutputPrefix, so the later
// moves look under the prefix the worker writes. Sintegra and SPED flags share nFileFlags.
void cReading_TDM::FillJob(const TypedRange& range, RunChoices& run) {
    char tempBase[sizeof(m_szTempBase)];
    BuildOutputPrefix(g_szDataFolder, tempBase);
    run.tempBase = tempBase;
    ExtractionJob& job = g_AdvancedJob;
    job.bDone = 0;
    CopyText(job.szStart, range.start);
    CopyText(job.szEnd, range.end);
    CopyText(job.szOutputPrefix, tempBase);
    job.nRangeType = range.type;
    job.nMemoryFlags = m_nMemorias;
    job.nDocumentFlags = m_nDocumentos;
    job.nFileFlags = m_nSintegra | m_nSped;
    job.bFromFiles = m_bLeituraPorArquivo ? 1 : 0;
}

// A null thread means the start failed: nothing is committed, and the dialog keeps the earlier
// run's names and ready flags. Otherwise the strip shows, polling starts and the controls are
// evaluated with a run present.
void cReading_TDM::StartRun(const RunChoices& run) {
    m_pThread = StartRunFromDialog(m_hWnd, g_AdvancedJob, ExtractionRun::Kind::Advanced);
    if (!m_pThread) return;
    CommitRun(run);
    ::ShowWindow(GetDlgItem(IDC_READING_PROGRESS), SW_SHOW);
    SetTimer(kPollTimer, 100);
    ResizeBy(kStripHeight);
    EnableControls();
}

// Only non-empty chosen names replace the members, so an output not asked for this time keeps its
// earlier name for its viewer.
void cReading_TDM::CommitRun(const RunChoices& run) {
    m_run = run;
    CopyText(m_szTempBase, run.tempBase);
    const std::pair<const std::string&, char*> names[] = {
        {run.espelho, m_szEspelhoFile}, {run.atoCotepe, m_szAtoCotepeFile}, {run.docPaf, m_szDocPafFile},
        {run.sintegraFile, m_szSintegraFile}, {run.spedFile, m_szSpedFile}};
    for (const auto& [chosen, member] : names)
        if (!chosen.empty()) CopyText(member, kPathSize, chosen);
    // A viewer opens without asking only what this run produces.
    m_bEspelhoReady = m_bSintegraReady = m_bAtoCotepeReady = m_bDocPafReady = m_bSpedReady = 0;
}

// A null, done or abandoned run ends polling. The pointer is moved out, so m_pThread is already
// null when EnableControls runs below.
LRESULT cReading_TDM::OnTimer(WPARAM wParam, LPARAM lParam) {
    if (wParam != kPollTimer) return DefWindowProc(WM_TIMER, wParam, lParam);
    const bool done = !m_pThread || m_pThread->IsDone() || m_pThread->IsAbandoned();
    if (!done) {
        // While the worker works, each tick advances the cycling progress position.
        g_nProgressTick = NextCyclingPosition(g_nProgressTick);
        ::SendMessageA(GetDlgItem(IDC_READING_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(g_nProgressTick), 0);
        return 0;
    }
    KillTimer(kPollTimer);
    const std::shared_ptr<ExtractionRun> run = std::move(m_pThread);
    // An abandoned run's results are not copied, so nResult keeps the 1 that GiveUpRun stored and
    // no output is moved.
    const bool taken = run && !run->IsAbandoned();
    if (taken) run->CopyResultsTo(g_AdvancedJob);
    if (g_AdvancedJob.nResult == 0) OnReadingDone();
    EnableControls();
    ::ShowWindow(GetDlgItem(IDC_READING_PROGRESS), SW_HIDE);
    ResizeBy(-kStripHeight);
    // Idle again, the one box says what went wrong.
    if (taken) run->ShowFailure(m_hWnd);
    return 0;
}

void cReading_TDM::OnReadingDone() {
    std::vector<std::string> failed;
    // A missing temporary file is skipped; one that cannot replace its target is reported.
    // A ready flag says the file at its name is this run's: only a moved output sets it.
    auto move = [&](const char* suffix, const std::string& target) {
        const OutputMove result = MoveTemporaryOutput(m_run.tempBase.c_str(), suffix, target.c_str());
        if (result == OutputMove::Failed) failed.push_back(target);
        return result;
    };
    if (m_run.documentos && move(kSuffixMirror, m_run.espelho) == OutputMove::Moved) m_bEspelhoReady = 1;
    if (m_run.memorias) {
        const OutputMove cotepe = move(kSuffixCotepe, m_run.atoCotepe);
        // DOCPAF is moved only when the Ato COTEPE file was there; otherwise it is counted missing
        // without being looked for.
        const OutputMove paf = cotepe == OutputMove::Missing ? OutputMove::Missing : move(kSuffixPafEcf, m_run.docPaf);
        // With the PAF-ECF records, the records' viewer opens its file and the Ato COTEPE one asks.
        if (m_run.memorias & kMemoryPafEcf)
            m_bDocPafReady = paf == OutputMove::Moved;
        else
            m_bAtoCotepeReady = cotepe == OutputMove::Moved;
    }
    if (m_run.sintegra && move(kSuffixSintegra, m_run.sintegraFile) == OutputMove::Moved) m_bSintegraReady = 1;
    if (m_run.sped && move(kSuffixSped, m_run.spedFile) == OutputMove::Moved) m_bSpedReady = 1;
    // The success box shows whenever no move failed, even when some outputs were missing.
    if (failed.empty())
        MessageBox("Leitura concluída com sucesso.", "Leitura Finalizada", MB_OK | MB_ICONINFORMATION);
    else
        ReportOutputsNotSaved(m_hWnd, failed);
}

void cReading_TDM::OnCancelar() {
    // Polling pauses while the question is open: a run that ends meanwhile
    // is renamed and reported only after a No.
    const bool polling = m_pThread != nullptr;
    if (polling) KillTimer(kPollTimer);
    // MB_DEFBUTTON2 makes No the default, so Enter does not cancel the run.
    if (MessageBox("Tem certeza que deseja Cancelar?", "Orvix Wizard", MB_YESNO | MB_DEFBUTTON2) == IDYES)
        GiveUpRun();
    // The next tick restores the dialog after a Yes, or goes on waiting after a No.
    if (polling) SetTimer(kPollTimer, 100);
}

// Storing bDone and nResult 1 in the shared job makes the timer's end path move nothing. m_pThread
// stays for the next tick to clear.
void cReading_TDM::GiveUpRun() {
    // Even a run that has just ended is given up: a cancelled reading renames nothing.
    if (m_pThread) m_pThread->Abandon();
    g_AdvancedJob.bDone = 1;
    g_AdvancedJob.nResult = 1;
    MessageBox("Processo cancelado.", "Alerta!", MB_OK);
}

void cReading_TDM::OnCancel() {
    // Closed during a run: the run is given up as "Cancelar" gives it up.
    if (m_pThread) {
        KillTimer(kPollTimer);
        GiveUpRun();
        // Once the timer is killed no tick will clear the pointer, so it is dropped here.
        m_pThread.reset();
    }
    CDialog::OnCancel();
}

cReading_TDM::~cReading_TDM() {
    // However the dialog ended, a worker still running no longer reports into it.
    if (m_pThread) m_pThread->Abandon();
}



void cReading_TDM::ResizeBy(int delta) { MoveBottomEdgeBy(m_hWnd, delta); }

// PickReadingToShow yields this run's file when `ready`, else a picked one. `mirror` sends it to
// the mirror viewer, which takes no title.
void cReading_TDM::ShowViewer(bool ready, const char* file, const char* filter, const char* title, bool mirror) {
    char path[kViewerPathSize];
    if (!PickReadingToShow(*this, ready, file, "*.txt", filter, path)) return;
    if (!mirror) return ShowTextReport(path, title);
    ShowMirrorReport(path);
}

// The Espelho goes to the mirror viewer, so no title is passed.
void cReading_TDM::OnViewEspelho() {
    ShowViewer(m_bEspelhoReady, m_szEspelhoFile, "Espelho(*.txt)|*.txt||", nullptr, true);
}
void cReading_TDM::OnViewAtoCotepe() {
    ShowViewer(m_bAtoCotepeReady, m_szAtoCotepeFile, "COTEPE(*.txt)|*.txt||", "Visualização Retatório Ato COTEPE 17/04",
               false);
}
void cReading_TDM::OnViewSintegra() {
    ShowViewer(m_bSintegraReady, m_szSintegraFile, "Sintegra(*.txt)|*.txt||", "Visualização Retatório Sintegra", false);
}
void cReading_TDM::OnViewDocPaf() {
    ShowViewer(m_bDocPafReady, m_szDocPafFile, "DOCPAF(*.txt)|*.txt||", "Visualização Registros PAF-ECF", false);
}
void cReading_TDM::OnViewSped() {
    ShowViewer(m_bSpedReady, m_szSpedFile, "SPED(*.txt)|*.txt||", "Visualização Retatório SPED", false);
}
