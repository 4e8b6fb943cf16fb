/*
 * Runs a multi-page wizard inside one dialog. At start the controls of each later page are moved
 * up to the first page's place, and ShowPage then hides all pages, shows one, records it in a
 * history for Back, runs that page's entry step and refreshes the buttons. NextFrom decides what
 * Next does on each page: show a page, check the date range, start the reading, or ask for a
 * fiscal-memory dump. The reading and the dump run on workers held in m_pThread and m_pDump, which
 * timers poll; when one ends, its results are copied into g_ExtractionJob or g_MfDumpJob.
 * Cancelling or closing abandons the workers instead of waiting for them.
 */
#include "COrvix_WizardDlg.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "BoundedText.h"
#include "C_MIRRORview.h"
#include "DataFolder.h"
#include "OpenDetectedPort.h"
#include "FileChoosers.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"
#include "ProgressText.h"
#include "ReadingChoices.h"
#include "ReportViewer.h"
#include "SaveSPEDdata.h"
#include "TemporaryOutputs.h"
#include "TitleFont.h"
#include "cSaveSintegraData.h"
#include "c_COTEPEview.h"

// Positions of the two cycling progress bars, kept from one timer tick to the next so that each
// tick moves them one step on.
int g_nWizardTick = 0;
int g_nWizardMfTick = 0;
// Flipped between 0 and 1 by the blink timer; the arrow on the running page is shown only while it
// is 1.
int g_bWizardBlink = 0;
// 1 when the port page must refill its lists and detect the printer on its next visit. The source
// page and a failed start set it; the port page clears it, so coming back to the port page by Back
// keeps the port already found.
unsigned char g_bPortPageFresh = 1;

namespace {

const char kCaption[] = "Orvix Wizard";
const int kBottomMargin = 7;  // dialog units below the navigation buttons
const UINT_PTR kReadingTimer = 2;
const UINT_PTR kDumpTimer = 3;
const UINT_PTR kBlinkTimer = 4;
const UINT kPollMs = 100;
const UINT kBlinkMs = 300;
// The bar's position once a reading has ended, whatever position the run last showed.
const int kFinishedBar = 99;
// The DLL's identification text and state reply, zeroed, with room to spare.
const size_t kIdentificationSize = 116;
const size_t kPortStateSize = 32;

// The controls of one output on the outputs, names and results pages (its
// button on the outputs page reaches it through the message map).
struct OutputControls {
    WizardOutput output;
    int mark, label, name, saveAs, open;
    const char* initialName;
    const char* filter;
    const char* suffix;  // of the DLL's temporary file
};

// One row per output, searched by ControlsOf. MfdRj and Cat52 both name the kSuffixCotepe
// temporary file.
const OutputControls kOutputControls[] = {
    {WizardOutput::Sped, IDC_WIZARD_SPED_MARK, IDC_WIZARD_SPED_LABEL, IDC_WIZARD_SPED_NAME,
     IDC_WIZARD_SPED_SAVE_AS, IDC_WIZARD_OPEN_SPED, "SPED.txt", "SPED(*.txt)|*.txt||", kSuffixSped},
    {WizardOutput::Sintegra, IDC_WIZARD_SINTEGRA_MARK, IDC_WIZARD_SINTEGRA_LABEL,
     IDC_WIZARD_SINTEGRA_NAME, IDC_WIZARD_SINTEGRA_SAVE_AS, IDC_WIZARD_OPEN_SINTEGRA, "Sintegra.txt",
     "Sintegra(*.txt)|*.txt||", kSuffixSintegra},
    {WizardOutput::Mirrors, IDC_WIZARD_MIRRORS_MARK, IDC_WIZARD_MIRROR_LABEL,
     IDC_WIZARD_MIRROR_NAME, IDC_WIZARD_MIRROR_SAVE_AS, IDC_WIZARD_OPEN_MIRROR, "Espelho", "Espelho(*.txt)|*.txt||", kSuffixMirror},
    {WizardOutput::MfdRj, IDC_WIZARD_MFD_RJ_MARK, IDC_WIZARD_MFD_RJ_LABEL, IDC_WIZARD_MFD_RJ_NAME,
     IDC_WIZARD_MFD_RJ_SAVE_AS, IDC_WIZARD_OPEN_MFD_RJ, "Arquivo_MFD", "Arquivo_MFD(*.txt)|*.txt||", kSuffixCotepe},
    {WizardOutput::Cat52, IDC_WIZARD_CAT52_MARK, IDC_WIZARD_CAT52_LABEL, IDC_WIZARD_CAT52_NAME,
     IDC_WIZARD_CAT52_SAVE_AS, IDC_WIZARD_OPEN_CAT52, "CAT52", "CAT52(*.txt)|*.txt||", kSuffixCotepe},
};

const OutputControls& ControlsOf(WizardOutput output) {
    for (const OutputControls& controls : kOutputControls)
        if (controls.output == output) return controls;
    // An output with no row falls back to the first row, the SPED one.
    return kOutputControls[0];
}

}  // namespace

COrvix_WizardDlg::COrvix_WizardDlg()
    : CDialog(IDD_WIZARD), m_hIcon(::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
    ::GetLocalTime(&m_dtStart);
    // Both dates start at today, so the range page first offers a one-day range.
    m_dtEnd = m_dtStart;
}

COrvix_WizardDlg::~COrvix_WizardDlg() {
    // However the wizard ended, a worker still running no longer reports into it.
    if (m_pThread) m_pThread->Abandon();
    if (m_pDump) m_pDump->Abandon();
}

void COrvix_WizardDlg::DoDataExchange(CDataExchange* dx) {
    for (const OutputControls& controls : kOutputControls)
        DDX_Text(dx, controls.name, OutputName(*this, controls.output), kWizardPathSize);
    DDX_Text(dx, IDC_WIZARD_MFD_FILE, m_szMfdFile, sizeof(m_szMfdFile));
    DDX_Text(dx, IDC_WIZARD_MF_FILE, m_szMfFile, sizeof(m_szMfFile));
    DDX_DateTimeCtrl(dx, IDC_WIZARD_START_DATE, m_dtStart);
    DDX_DateTimeCtrl(dx, IDC_WIZARD_END_DATE, m_dtEnd);
}

// Maps a control's screen rectangle into this dialog's client coordinates by converting its two
// corner points.
RECT COrvix_WizardDlg::ClientRectOf(int id) const {
    RECT rect = {};
    ::GetWindowRect(GetDlgItem(id), &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

BOOL COrvix_WizardDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // The template stacks the pages; each is shown where the first one lies.
    m_pageArea = ClientRectOf(kWizardPages.front().id);
    // Slot 0 already lies in the page area, so only later pages' controls are moved.
    for (size_t slot = 1; slot < kWizardPages.size(); ++slot)
        for (int id : kWizardPages[slot].controls) MoveControlUp(id, static_cast<int>(slot));

    // The window ends below the navigation buttons, in dialog units: the same
    // look whatever font the system gives the dialog.
    RECT margin = {0, 0, 0, kBottomMargin};
    ::MapDialogRect(m_hWnd, &margin);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    RECT client;
    GetClientRect(&client);
    // The frame height, title bar and borders together, is the window height less the client
    // height. For example, a window 500 tall with a client 470 tall gives a frame of 30.
    const int frame = (window.bottom - window.top) - client.bottom;
    // The new window height puts the exit button's bottom, plus the margin converted to pixels, at
    // the client's bottom. For example, a button ending at 420, a 7-unit margin of 11 pixels and a
    // frame of 30 give a window 461 pixels tall.
    const int height = ClientRectOf(IDC_WIZARD_EXIT).bottom + margin.bottom + frame;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    SetTitleFont(m_hWnd, IDC_WIZARD_TITLE, m_titleFont);

    // The history starts empty, so the source page shown next is its first entry.
    m_history.Clear();
    ShowPage(IDC_WIZARD_PAGE_SOURCE);
    // The wizard opens reading from the printer, with no fiscal-memory dump asked for.
    m_bFromFiles = 0;
    m_bMfDumpRequest = 0;
    return TRUE;
}

// The rise is the gap between the page's group box and the first page's box, read from where the
// box is at that moment. For example, a box at top 300 when the first box is at 60 lifts each
// control by 240. The boxes themselves are placed later by ShowPage.
void COrvix_WizardDlg::MoveControlUp(int id, int slot) {
    // As far up as its page's group box lies below the first page's: it keeps
    // its place within its page.
    const int rise = ClientRectOf(kWizardPages[static_cast<size_t>(slot)].id).top - m_pageArea.top;
    const RECT rect = ClientRectOf(id);
    ::SetWindowPos(GetDlgItem(id), nullptr, rect.left, rect.top - rise, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows or hides a page's group box together with the controls listed for it; an id that matches
// no page changes nothing.
void COrvix_WizardDlg::ShowPageControls(int page, int show) {
    for (const WizardPage& candidate : kWizardPages) {
        if (candidate.id != page) continue;
        ::ShowWindow(GetDlgItem(page), show);
        for (int id : candidate.controls) ::ShowWindow(GetDlgItem(id), show);
    }
}

void COrvix_WizardDlg::ShowPage(int page) {
    // All pages are hidden first, so only the requested one is left visible; its box is then
    // stretched over the first page's area.
    for (const WizardPage& each : kWizardPages) ShowPageControls(each.id, SW_HIDE);
    ::SetWindowPos(GetDlgItem(page), nullptr, m_pageArea.left, m_pageArea.top, m_pageArea.right - m_pageArea.left,
                   m_pageArea.bottom - m_pageArea.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowPageControls(page, SW_SHOW);
    // The page is made current and recorded before EnterPage runs, because EnterPage may itself
    // move on or back. UpdateControls comes last, so the buttons follow whichever page ended up
    // current.
    m_nCurrentPage = page;
    m_history.Record(page);
    EnterPage(page);
    UpdateControls();
}

void COrvix_WizardDlg::EnterPage(int page) {
    switch (page) {
        case IDC_WIZARD_PAGE_SOURCE:
            // Going from here toward the printer makes the port page search again.
            g_bPortPageFresh = 1;
            break;
        case IDC_WIZARD_PAGE_PORT: {
            const bool fresh = g_bPortPageFresh != 0;
            if (fresh) FillPortLists();
            // Each visit forgets the previous choice, disarms the test button and drops any dump
            // request made earlier.
            m_nPort = -1;
            m_nSpeed = 0;
            m_bTestArmed = false;
            m_bMfDumpRequest = 0;
            // Shown again by Back, the page keeps the port the printer answered on.
            if (!fresh) break;
            g_bPortPageFresh = 0;
            OnAutoDetect();
            // The printer was found on a port of the list: on to the next page at once.
            if (m_foundPort.found) OnNext();
            break;
        }
        case IDC_WIZARD_PAGE_OUTPUTS:
            ClearOutputs(*this);
            break;
        case IDC_WIZARD_PAGE_SOURCE_FILES:
            // The dump job reads as idle until a dump is started from this page.
            g_MfDumpJob.bDone = 1;
            // Asked for on the port page: the files chosen stay, and the dump starts.
            if (m_bMfDumpRequest) {
                UpdateControls();
                StartMfExtraction();
                break;
            }
            // Without a dump request, the page opens with no source files chosen, both in the
            // fields and in the edits.
            m_szMfdFile[0] = m_szMfFile[0] = '\0';
            SetDlgItemText(IDC_WIZARD_MFD_FILE, "");
            SetDlgItemText(IDC_WIZARD_MF_FILE, "");
            break;
        case IDC_WIZARD_PAGE_FILTER:
            // Entering the filter page picks the date range and shows the range page at once.
            OnFilterDate();
            break;
        case IDC_WIZARD_PAGE_NAMES:
            ClearOutputNames(*this);
            // Names are cleared both in the fields and on screen, so each reading asks for its
            // targets again.
            for (const OutputControls& controls : kOutputControls) SetDlgItemText(controls.name, "");
            break;
        default:
            break;
    }
}

void COrvix_WizardDlg::ShowControl(int id, bool shown, bool enabled) const {
    HWND control = GetDlgItem(id);
    ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    ::EnableWindow(control, enabled);
}

void COrvix_WizardDlg::UpdateControls() {
    // A dump still held in m_pDump counts as running even if it has ended, until PollDump or
    // GiveUpRuns releases it.
    const bool dumping = m_pDump != nullptr;
    const NavigationButtons buttons = NavigationOn(m_nCurrentPage, *this, dumping);
    ShowControl(IDC_WIZARD_BACK, buttons.back, buttons.backEnabled);
    ShowControl(IDC_WIZARD_NEXT, buttons.next, buttons.nextEnabled);
    ShowControl(IDC_WIZARD_EXIT, buttons.exit, buttons.exitEnabled);
    switch (m_nCurrentPage) {
        case IDC_WIZARD_PAGE_PORT:
            // Test is enabled only after the user has changed the port or speed, and only for a
            // pair that CanTestPort accepts.
            ShowControl(IDC_WIZARD_TEST_PORT, true, m_bTestArmed && CanTestPort(m_nPort, m_nSpeed));
            break;
        case IDC_WIZARD_PAGE_OUTPUTS:
            for (const OutputControls& controls : kOutputControls)
                ShowControl(controls.mark, IsChosen(*this, controls.output), true);
            break;
        case IDC_WIZARD_PAGE_SOURCE_FILES:
            for (int id : {IDC_WIZARD_MF_LABEL, IDC_WIZARD_MF_FILE})
                ShowControl(id, NeedsMfFile(*this), true);
            for (int id : {IDC_WIZARD_MFD_LABEL, IDC_WIZARD_MFD_FILE})
                ShowControl(id, NeedsMfdFile(*this), true);
            // The choosers wait for a running dump, whose text and bar are shown only while it runs.
            ShowControl(IDC_WIZARD_BROWSE_MF, NeedsMfFile(*this), !dumping);
            ShowControl(IDC_WIZARD_BROWSE_MFD, NeedsMfdFile(*this), !dumping);
            for (int id : {IDC_WIZARD_DUMP_TEXT, IDC_WIZARD_DUMP_PROGRESS}) ShowControl(id, dumping, true);
            break;
        case IDC_WIZARD_PAGE_RUNNING:
            for (int id : {IDC_WIZARD_RUN_PRINTER_PICTURE, IDC_WIZARD_RUN_LAPTOP_PICTURE})
                ShowControl(id, !m_bFromFiles, true);
            // The arrow blinks while the printer is read.
            ShowControl(IDC_WIZARD_RUN_ARROW_PICTURE, !m_bFromFiles && g_bWizardBlink, true);
            ShowControl(IDC_WIZARD_RUN_GEARS_PICTURE, m_bFromFiles != 0, true);
            break;
        case IDC_WIZARD_PAGE_RESULTS:
            // Only a file this reading wrote at its name is opened from here.
            for (const OutputControls& controls : kOutputControls)
                ShowControl(controls.open, true, m_bOutputReady[static_cast<int>(controls.output)]);
            break;
        case IDC_WIZARD_PAGE_NAMES:
            for (const OutputControls& controls : kOutputControls)
                for (int id : {controls.label, controls.name, controls.saveAs})
                    ShowControl(id, true, IsChosen(*this, controls.output));
            break;
        default:
            break;
    }
}

void COrvix_WizardDlg::OnNext() {
    // NextFrom decides the step from the current page, the source and whether SPED is chosen; each
    // kind of step is handled below.
    const NextMove move = NextFrom(m_nCurrentPage, m_bFromFiles != 0, m_bSped != 0);
    switch (move.step) {
        case NextStep::None:
            return;
        case NextStep::Show:
            ShowPage(move.page);
            return;
        case NextStep::DumpThenBack:
            // The request is kept while Back runs. When Back shows the source-files page,
            // EnterPage starts the fiscal-memory dump there instead of clearing the chosen files.
            m_bMfDumpRequest = 1;
            OnBack();
            return;
        case NextStep::CheckRange:
            if (ValidateRange()) ShowPage(move.page);
            return;
        case NextStep::StartReading:
            // The SINTEGRA and SPED parameters are asked for before anything starts; a false
            // answer from either leaves the wizard on this page.
            if (!AskSintegraData() || !AskSpedData()) return;
            if (StartExtraction()) {
                ShowPage(move.page);
                return;
            }
            // Back to the port page, which looks for the printer again, with only the source page to return to.
            g_bPortPageFresh = 1;
            m_history.KeepFirst(1);
            ShowPage(IDC_WIZARD_PAGE_PORT);
            return;
    }
}

void COrvix_WizardDlg::OnBack() {
    // Back yields 0 when there is no earlier page, and then the page does not change.
    if (const int page = m_history.Back()) ShowPage(page);
}

void COrvix_WizardDlg::OnNewReading() {
    // A new reading starts from an empty history, just as on opening.
    m_history.Clear();
    ShowPage(IDC_WIZARD_PAGE_SOURCE);
}

void COrvix_WizardDlg::OnSourcePrinter() {
    m_bFromFiles = 0;
    ShowPage(IDC_WIZARD_PAGE_PORT);
}

void COrvix_WizardDlg::OnSourceFiles() {
    m_bFromFiles = 1;
    ShowPage(IDC_WIZARD_PAGE_OUTPUTS);
}

void COrvix_WizardDlg::OnOutput(WizardOutput output) {
    ToggleOutput(*this, output);
    UpdateControls();
}

void COrvix_WizardDlg::ChooseSpedProfile(int profile) {
    // Choosing a profile also moves on, so each profile button acts as Next.
    m_nSpedProfile = profile;
    OnNext();
}

void COrvix_WizardDlg::OnSpedProfileA() { ChooseSpedProfile(kFileSpedProfileA); }
void COrvix_WizardDlg::OnSpedProfileB() { ChooseSpedProfile(kFileSpedProfileB); }
void COrvix_WizardDlg::OnSpedProfileC() { ChooseSpedProfile(kFileSpedProfileC); }

void COrvix_WizardDlg::SayPathTooLong() const {
    MessageBox("O caminho escolhido tem mais de 1024 caracteres. Escolha um caminho mais curto.", kCaption,
               MB_OK | MB_ICONERROR);
}

void COrvix_WizardDlg::ChooseSourceFile(const char* filter, int edit, char (&file)[kWizardPathSize]) {
    const std::optional<std::string> path = ChooseFile({true, "*.bin", nullptr, kOpenChooserFlags, filter, false}, this);
    if (!path) return;
    // A path that FitsPathField rejects is refused with a message, and the edit and the field keep
    // their earlier value.
    if (!FitsPathField(*path)) return SayPathTooLong();
    SetDlgItemText(edit, path->c_str());
    CopyText(file, *path);
    UpdateControls();
}

void COrvix_WizardDlg::OnBrowseMfdFile2() {
    ChooseSourceFile("Arquivo Binário da MFD (*.bin, *.mfd)|*.bin; *.mfd||", IDC_WIZARD_MFD_FILE, m_szMfdFile);
}

void COrvix_WizardDlg::OnBrowseMfFile() {
    ChooseSourceFile("Arquivo Binário da MF (*.bin, *.mf)|*.bin; *.mf||", IDC_WIZARD_MF_FILE, m_szMfFile);
}

void COrvix_WizardDlg::OnFilterDate() {
    m_nRangeType = kRangeByDate;
    SetDlgItemText(IDC_WIZARD_START_LABEL, "Data Inicial:");
    SetDlgItemText(IDC_WIZARD_END_LABEL, "Data Final:");
    ShowPage(IDC_WIZARD_PAGE_RANGE);
}

bool COrvix_WizardDlg::ValidateRange() {
    // The pickers are read into m_dtStart and m_dtEnd and written straight back, so the controls
    // show exactly the dates being checked.
    UpdateData(TRUE);
    UpdateData(FALSE);
    const std::string start = DateText(m_dtStart.wDay, m_dtStart.wMonth, m_dtStart.wYear);
    const std::string end = DateText(m_dtEnd.wDay, m_dtEnd.wMonth, m_dtEnd.wYear);
    // The date texts are kept even when the range is refused; StartExtraction copies them into the
    // job.
    CopyText(m_szStart, start);
    CopyText(m_szEnd, end);
    switch (CheckDateRange(start, end)) {
        case RangeProblem::None:
            return true;
        case RangeProblem::NoStart:
            MessageBox("Campo Início não preenchido.", kCaption, MB_OK | MB_ICONINFORMATION);
            return false;
        case RangeProblem::NoEnd:
            MessageBox("Campo Fim não preenchido.", kCaption, MB_OK | MB_ICONINFORMATION);
            return false;
        // Bad dates fall through to the error box after the switch.
        case RangeProblem::BadDates:
            break;
    }
    MessageBox("Intervalo de Leitura por data incorreto!", kCaption, MB_OK | MB_ICONERROR);
    return false;
}

void COrvix_WizardDlg::SaveOutputAs(WizardOutput output) {
    const OutputControls& controls = ControlsOf(output);
    const std::optional<std::string> chosen = ChooseSaveTarget(*this, controls.initialName, controls.filter);
    if (!chosen) return;
    // The text extension is added before the length check, so the check covers the name that is
    // actually stored.
    const std::string name = WithTextExtension(*chosen);
    if (!FitsPathField(name)) return SayPathTooLong();
    SetDlgItemText(controls.name, name.c_str());
    CopyText(OutputName(*this, output), name);
    UpdateControls();
}

bool COrvix_WizardDlg::AskSintegraData() {
    // Asked only for a chosen output.
    return !m_bSintegra || AskParamData<cSaveSintegraData>(g_ExtractionJob.sintegraParams);
}

bool COrvix_WizardDlg::AskSpedData() {
    return !m_bSped || AskParamData<SaveSPEDdata>(g_ExtractionJob.spedParams);
}

bool COrvix_WizardDlg::StartExtraction() {
    // Without a data folder, or when no output prefix can be built in it, nothing starts; the
    // false return sends OnNext back to the port page.
    if (!HasDataFolder() || !BuildOutputPrefix(g_szDataFolder, m_szOutputPrefix)) {
        ReportNoDataFolder(m_hWnd);
        return false;
    }
    // A worker given up earlier may still be inside the DLL, writing under the same prefix.
    if (!PrinterDllReadyForNewWork(this)) return false;
    ExtractionJob& job = g_ExtractionJob;
    // The shared job is reset to a running state with no port opened before the worker gets it.
    job.bDone = 0;
    job.nResult = 1;
    job.bPortOpened = 0;
    CopyText(job.szOutputPrefix, m_szOutputPrefix);
    job.nRangeType = m_nRangeType;
    CopyText(job.szStart, m_szStart);
    CopyText(job.szEnd, m_szEnd);
    job.nMemoryFlags = m_nMemoryFlags;
    job.nDocumentFlags = m_nDocumentFlags;
    job.nFileFlags = FileFlags(*this);
    job.bFromFiles = m_bFromFiles;
    if (m_bFromFiles) {
        CopyText(job.szMfdFile, m_szMfdFile);
        CopyText(job.szMfFile, m_szMfFile);
        // A reading from files shows the cycling bar rather than a percentage.
        m_bRealProgress = 0;
    } else {
        if (!ProbePrinter()) {
            // A printer that does not answer leaves the job reading as done, and the false return
            // sends the wizard back to the port page.
            job.bDone = 1;
            MessageBox("Erro ao tentar comunicação com o ECF. Verifique se está ligado e conectado ao PC.", "Orvix",
                       MB_OK | MB_ICONERROR);
            return false;
        }
        // The reading opens the port the printer answered on (0, USB: the worker looks for it).
        job.nPort = m_foundPort.port;
        job.nSpeed = m_foundPort.speed;
    }
    // A null run means the worker did not start; OnNext then also returns to the port page.
    m_pThread = StartRunFromDialog(m_hWnd, job, ExtractionRun::Kind::Extraction);
    if (!m_pThread) return false;
    // The bar and percentage start from zero. The poll timer and the blink timer run until
    // PollReading sees the end of the run.
    g_bWizardBlink = 0;
    m_strPercent.clear();
    SetDlgItemText(IDC_WIZARD_PERCENT, "");
    ::SendMessageA(GetDlgItem(IDC_WIZARD_PROGRESS), PBM_SETPOS, 0, 0);
    SetTimer(kReadingTimer, kPollMs);
    SetTimer(kBlinkTimer, kBlinkMs);
    return true;
}

bool COrvix_WizardDlg::ProbePrinter() {
    // A port that no longer answers is forgotten: the port page looks for the printer again.
    const FoundPort port = m_foundPort;
    m_foundPort = FoundPort{};
    if (!port.found) return false;
    // The port is opened only for this check and closed again before the worker starts.
    g_Printer.TIREL_Serial_Fechar_Porta();
    if (g_Printer.TIREL_Serial_Abrir_Porta(port.speed, static_cast<unsigned short>(port.port)) != 0) return false;
    char identification[kIdentificationSize] = {};
    // A failed identification carries no marker.
    m_bRealProgress = g_Printer.TIREL_Obter_Dados_Impressora(identification) == 0 &&
                      ReportsRealProgress(identification, sizeof(identification));
    g_Printer.TIREL_Serial_Fechar_Porta();
    // Restored only on success; each early return leaves m_foundPort empty.
    m_foundPort = port;
    return true;
}

LRESULT COrvix_WizardDlg::OnTimer(WPARAM id, LPARAM lParam) {
    switch (id) {
        case kReadingTimer:
            PollReading();
            break;
        case kDumpTimer:
            PollDump();
            break;
        case kBlinkTimer:
            // Flips the blink state between 0 and 1; only the running page redraws for it.
            g_bWizardBlink = 1 - g_bWizardBlink;
            if (m_nCurrentPage == IDC_WIZARD_PAGE_RUNNING) UpdateControls();
            break;
        default:
            break;
    }
    // Each timer message, whatever its id, also goes to the default handler.
    return DefWindowProc(WM_TIMER, id, lParam);
}

void COrvix_WizardDlg::PollReading() {
    HWND bar = GetDlgItem(IDC_WIZARD_PROGRESS);
    // While the run lasts, each tick moves the bar, either to the DLL's progress or one step along
    // the cycle, and then returns.
    if (m_pThread && !m_pThread->IsDone()) {
        int position;
        m_strPercent.clear();
        if (m_bRealProgress) {
            const int value = m_pThread->Progress();
            // m_bRealProgress was set by ProbePrinter from the printer's identification; file
            // readings clear it and so take the cycling branch.
            position = ProgressBarPosition(value);
            char percent[kPercentTextSize] = {};
            FormatProgress(value, percent, sizeof(percent));
            m_strPercent = percent;
        } else {
            // This printer tells no progress: the bar cycles.
            g_nWizardTick = NextCyclingPosition(g_nWizardTick);
            position = g_nWizardTick;
        }
        ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
        SetDlgItemText(IDC_WIZARD_PERCENT, m_strPercent.c_str());
        return;
    }
    ::SendMessageA(bar, PBM_SETPOS, kFinishedBar, 0);
    m_strPercent.clear();
    SetDlgItemText(IDC_WIZARD_PERCENT, "");
    KillTimer(kReadingTimer);
    KillTimer(kBlinkTimer);
    // Moving the pointer out clears m_pThread first, so later ticks or a cancel find no run. A
    // tick with no run only stops the timers and leaves the bar full.
    const std::shared_ptr<ExtractionRun> run = std::move(m_pThread);
    if (!run) return;
    run->CopyResultsTo(g_ExtractionJob);
    // On success the outputs are moved to their names and the results page is shown; any other
    // result goes back a page and shows the failure.
    if (g_ExtractionJob.nResult == 0) return RenameOutputs(run->Job().szOutputPrefix);
    // The port the printer answered on did not open: the next start looks for it again.
    if (!m_bFromFiles && !run->IsPortOpened()) m_foundPort = FoundPort{};
    // Back on the range page, the one box says what went wrong.
    OnBack();
    run->ShowFailure(m_hWnd);
}

void COrvix_WizardDlg::RenameOutputs(const char* prefix) {
    std::vector<std::string> failed;
    // Each output's ready flag is reset first, chosen or not, so no Open button stays enabled from
    // an earlier reading.
    for (WizardOutput output :
         {WizardOutput::Mirrors, WizardOutput::MfdRj, WizardOutput::Cat52, WizardOutput::Sintegra, WizardOutput::Sped}) {
        bool& ready = m_bOutputReady[static_cast<int>(output)];
        ready = false;
        if (!IsChosen(*this, output)) continue;
        const char* target = OutputName(*this, output);
        // A file the DLL did not write is skipped; one that cannot replace its target is named.
        switch (MoveTemporaryOutput(prefix, ControlsOf(output).suffix, target)) {
            case OutputMove::Moved:
                ready = true;
                break;
            case OutputMove::Missing:
                break;
            case OutputMove::Failed:
                failed.push_back(target);
                break;
        }
    }
    // All targets that could not be replaced are named together in one box before the results page
    // is shown.
    if (!failed.empty()) ReportOutputsNotSaved(m_hWnd, failed);
    ShowPage(IDC_WIZARD_PAGE_RESULTS);
}

void COrvix_WizardDlg::OnCancelReading() {
    // Polling pauses while the question is open: a reading that ends meanwhile
    // is taken as it ended after a No, and given up after a Yes.
    KillTimer(kReadingTimer);
    KillTimer(kBlinkTimer);
    // No is the default button, so pressing Enter keeps the reading running.
    if (MessageBox("Tem certeza que deseja Cancelar?", kCaption, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        SetTimer(kReadingTimer, kPollMs);
        SetTimer(kBlinkTimer, kBlinkMs);
        return;
    }
    // GiveUpRuns stops all timers and shows the cancel message before the wizard goes back a page.
    GiveUpRuns();
    OnBack();
}

void COrvix_WizardDlg::GiveUpRuns() {
    KillTimer(kReadingTimer);
    KillTimer(kBlinkTimer);
    KillTimer(kDumpTimer);
    // The reading is abandoned whatever its state, and the shared job then reads as stopped, with
    // result 1 and done.
    if (m_pThread) {
        m_pThread->Abandon();
        m_pThread.reset();
        g_ExtractionJob.nResult = 1;
        g_ExtractionJob.bDone = 1;
    }
    // A dump that has just ended keeps its outcome.
    if (m_pDump && m_pDump->Abandon()) {
        m_pDump.reset();
        g_MfDumpJob.nResult = 1;
        g_MfDumpJob.bDone = 1;
    }
    MessageBox("Processo cancelado.", "Alerta!", MB_OK);
}

void COrvix_WizardDlg::OnCancel() {
    // Closed during a run: the run is given up as "Cancelar Leitura" gives it up.
    if (m_pThread || (m_pDump && !m_pDump->IsDone())) GiveUpRuns();
    CDialog::OnCancel();
}

void COrvix_WizardDlg::OpenOutput(WizardOutput output) {
    char path[kViewerPathSize];
    // PickReadingToShow fills path with the file to show; when it returns false, nothing is
    // opened.
    if (!PickReadingToShow(*this, true, OutputName(*this, output), nullptr, nullptr, path)) return;
    // Mirrors open in their own viewer; every other output opens as plain text.
    if (output != WizardOutput::Mirrors) return ShowTextReport(path, nullptr);
    ShowMirrorReport(path);
}

void COrvix_WizardDlg::OnOpenMirror() { OpenOutput(WizardOutput::Mirrors); }

// ----------------------------------------------------------------- port page

void COrvix_WizardDlg::FillPortLists() {
    // Each combo is emptied before it is filled, so repeated visits do not duplicate the entries.
    const std::pair<int, std::vector<const char*>> lists[] = {
        {IDC_WIZARD_PORT, {std::begin(kWizardPortNames), std::end(kWizardPortNames)}},
        {IDC_WIZARD_SPEED, {std::begin(kWizardSpeedNames), std::end(kWizardSpeedNames)}}};
    for (const auto& [combo, entries] : lists) {
        HWND list = GetDlgItem(combo);
        ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
        for (const char* entry : entries) ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
}

void COrvix_WizardDlg::SelectEntry(int combo, int index) {
    ::SendMessageA(GetDlgItem(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void COrvix_WizardDlg::SetPortStatus(const char* text) {
    SetDlgItemText(IDC_WIZARD_PORT_STATUS, text);
    // The DLL's call that follows blocks: the text is painted first.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void COrvix_WizardDlg::OnAutoDetect() {
    // Index -1 clears the selection in both lists.
    SelectEntry(IDC_WIZARD_PORT, -1);
    SelectEntry(IDC_WIZARD_SPEED, -1);
    m_nPort = -1;
    m_nSpeed = 0;
    m_bTestArmed = false;
    m_foundPort = FoundPort{};
    UpdateControls();
    SetPortStatus("");
    // While an earlier worker is still inside the DLL, detection is skipped and nothing is found,
    // so the port page does not move on.
    if (!PrinterDllReadyForNewWork(this)) return;
    SetPortStatus("Iniciando comunicação com a Impressora.");
    g_Printer.TIREL_Serial_Fechar_Porta();
    DetectedPort where;
    if (OpenDetectedPort(where) != 0) {
        SetPortStatus("Impressora não encontrada.");
        return UpdateControls();
    }
    // The detected port is closed again at once; only its speed and number are kept for the
    // reading.
    g_Printer.TIREL_Serial_Fechar_Porta();
    SetPortStatus("Comunicação realizada com sucesso.");
    const int speed = std::atoi(where.szSpeed);
    const int speedEntry = EntryOfSpeed(speed);
    SelectEntry(IDC_WIZARD_SPEED, speedEntry);
    m_nPort = EntryOfPort(std::atoi(where.szPort));
    SelectEntry(IDC_WIZARD_PORT, m_nPort);
    // A detected speed that is in the list is taken from its entry; one missing from the list
    // (entry below 0) is kept as detected.
    m_nSpeed = speedEntry >= 0 ? SpeedOfEntry(speedEntry) : speed;
    // A port the list cannot show (above COM8) cannot be taken on from here.
    if (m_nPort >= 0) m_foundPort = FoundPort{true, m_nSpeed, m_nPort};
    UpdateControls();
}

int COrvix_WizardDlg::SelectedEntry(int combo) const {
    return static_cast<int>(::SendMessageA(GetDlgItem(combo), CB_GETCURSEL, 0, 0));
}

void COrvix_WizardDlg::OnSelchangePort() {
    m_nPort = EntryOfPort(SelectedEntry(IDC_WIZARD_PORT));
    OnPortChoice();
}

void COrvix_WizardDlg::OnSelchangeSpeed() {
    m_nSpeed = SpeedOfEntry(SelectedEntry(IDC_WIZARD_SPEED));
    OnPortChoice();
}

void COrvix_WizardDlg::OnPortChoice() {
    // Any other choice needs a new test before Next.
    m_bTestArmed = true;
    m_foundPort = FoundPort{};
    UpdateControls();
}

void COrvix_WizardDlg::OnTestPort() {
    m_foundPort = FoundPort{};
    UpdateControls();
    // Like detection, the test does nothing while an earlier worker is still inside the DLL.
    if (!PrinterDllReadyForNewWork(this)) return;
    SetPortStatus("Iniciando comunicação com a Impressora.");
    g_Printer.TIREL_Serial_Fechar_Porta();
    // A port that does not open is reported and the test stops there; nothing was opened, so
    // nothing is closed.
    if (g_Printer.TIREL_Serial_Abrir_Porta(m_nSpeed, static_cast<unsigned short>(m_nPort)) != 0) {
        SetPortStatus("Erro na abertura da porta de comunicação!");
        return;
    }
    char state[kPortStateSize] = {};
    // Only a printer that answers the state query counts as found; a port that merely opens does
    // not.
    if (g_Printer.TIREL_Obter_Estado_Impressora(state) == 0) {
        SetPortStatus("Comunicação realizada com sucesso.");
        m_foundPort = FoundPort{true, m_nSpeed, m_nPort};
    } else {
        SetPortStatus("Impressora não encontrada.");
    }
    g_Printer.TIREL_Serial_Fechar_Porta();
    UpdateControls();
}

// ------------------------------------------------------- fiscal-memory dump

void COrvix_WizardDlg::StartMfExtraction() {
    const std::optional<std::string> chosen = ChooseSaveTarget(*this, "Memoria_Fiscal.bin", "Memoria_Fiscal(*.bin)|*.bin||");
    if (!chosen) return;
    const std::string& path = *chosen;
    // The DLL writes the dump under its temporary name, which must fit the job's path.
    if (!FitsBesideTarget(path, sizeof(g_MfDumpJob.szPath))) return ReportNameTooLong(m_hWnd);
    // A worker given up earlier may still be inside the DLL.
    if (!PrinterDllReadyForNewWork(this)) return;
    // The shared job is reset to a fresh running state before Start copies it; the worker then
    // works on its own copy.
    BinaryDumpJob& job = g_MfDumpJob;
    CopyText(job.szPath, path);
    job.bDone = 0;
    job.nResult = 1;
    job.bPortOpened = 0;
    job.szProgress[0] = '\0';
    // The port the printer answered on; USB, or none, has the worker look for it.
    job.nSpeed = m_foundPort.found ? m_foundPort.speed : 0;
    job.nPort = static_cast<unsigned short>(m_foundPort.found ? m_foundPort.port : 0);
    // A fiscal-memory dump reports no progress, so its bar cycles.
    m_bRealProgress = 0;
    std::string leftover;
    m_pDump = BinaryDumpRun::Start(job, DumpMemory::Fiscal, &leftover);
    // When the run did not start, the report names the leftover file if one was in the way, and
    // the job reads as idle again.
    if (!m_pDump) {
        ReportRunNotStarted(m_hWnd, leftover);
        job.bDone = 1;
        job.nResult = 1;
        return;
    }
    ::SendMessageA(GetDlgItem(IDC_WIZARD_DUMP_PROGRESS), PBM_SETPOS, 0, 0);
    SetTimer(kDumpTimer, kPollMs);
    UpdateControls();
}

void COrvix_WizardDlg::PollDump() {
    if (m_pDump && !m_pDump->IsDone()) {
        // This dump tells no progress: the bar cycles.
        g_nWizardMfTick = NextCyclingPosition(g_nWizardMfTick);
        ::SendMessageA(GetDlgItem(IDC_WIZARD_DUMP_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(g_nWizardMfTick), 0);
        return;
    }
    KillTimer(kDumpTimer);
    // m_pDump is cleared first, so UpdateControls no longer counts a dump and enables the file
    // choosers again.
    const std::shared_ptr<BinaryDumpRun> run = std::move(m_pDump);
    if (!run) return;
    run->CopyResultsTo(g_MfDumpJob);
    UpdateControls();
    // A failure was told by the worker.
    if (g_MfDumpJob.nResult != 0) return;
    MessageBox("Leitura concluída com sucesso.", "Leitura Finalizada", MB_OK | MB_ICONINFORMATION);
    // The dumped file becomes the fiscal-memory source, both in the field and in its edit.
    CopyText(m_szMfFile, g_MfDumpJob.szPath);
    SetDlgItemText(IDC_WIZARD_MF_FILE, m_szMfFile);
    UpdateControls();
}
