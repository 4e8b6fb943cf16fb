#include "COrvix_WizardDlg.h"

#include <cstring>
#include <string>

#include "BoundedText.h"
#include "ExtractionJob.h"
#include "ReadingChoices.h"
#include "SaveSPEDdata.h"
#include "TitleFont.h"
#include "cSaveSintegraData.h"

namespace {

const UINT kSaveFlags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
const UINT kOpenFlags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
const char kCaption[] = "Orvix Wizard";
const int kBottomMargin = 7;  // dialog units below the navigation buttons

// The controls of one output on the outputs, names and results pages (its
// button on the outputs page reaches it through the message map).
struct OutputControls {
    WizardOutput output;
    int mark, label, name, saveAs, open;
    const char* initialName;
    const char* filter;
};

const OutputControls kOutputControls[] = {
    {WizardOutput::Sped, IDC_WIZARD_SPED_MARK, IDC_WIZARD_SPED_LABEL, IDC_WIZARD_SPED_NAME,
     IDC_WIZARD_SPED_SAVE_AS, IDC_WIZARD_OPEN_SPED, "SPED.txt", "SPED(*.txt)|*.txt||"},
    {WizardOutput::Sintegra, IDC_WIZARD_SINTEGRA_MARK, IDC_WIZARD_SINTEGRA_LABEL,
     IDC_WIZARD_SINTEGRA_NAME, IDC_WIZARD_SINTEGRA_SAVE_AS, IDC_WIZARD_OPEN_SINTEGRA, "Sintegra.txt",
     "Sintegra(*.txt)|*.txt||"},
    {WizardOutput::Mirrors, IDC_WIZARD_MIRRORS_MARK, IDC_WIZARD_MIRROR_LABEL,
     IDC_WIZARD_MIRROR_NAME, IDC_WIZARD_MIRROR_SAVE_AS, IDC_WIZARD_OPEN_MIRROR, "Espelho", "Espelho(*.txt)|*.txt||"},
    {WizardOutput::MfdRj, IDC_WIZARD_MFD_RJ_MARK, IDC_WIZARD_MFD_RJ_LABEL, IDC_WIZARD_MFD_RJ_NAME,
     IDC_WIZARD_MFD_RJ_SAVE_AS, IDC_WIZARD_OPEN_MFD_RJ, "Arquivo_MFD", "Arquivo_MFD(*.txt)|*.txt||"},
    {WizardOutput::Cat52, IDC_WIZARD_CAT52_MARK, IDC_WIZARD_CAT52_LABEL, IDC_WIZARD_CAT52_NAME,
     IDC_WIZARD_CAT52_SAVE_AS, IDC_WIZARD_OPEN_CAT52, "CAT52", "CAT52(*.txt)|*.txt||"},
};

const OutputControls& ControlsOf(WizardOutput output) {
    for (const OutputControls& controls : kOutputControls)
        if (controls.output == output) return controls;
    return kOutputControls[0];
}

// A parameter dialog, asked only for a chosen output; its file lies in the data folder.
template <class Dialog, class Record>
bool AskParameterData(bool chosen, Record& target) {
    if (!chosen) return true;
    if (std::strncmp(g_szDataFolder, "??", 2) != 0) ::SetCurrentDirectoryA(g_szDataFolder);
    Dialog dialog;
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetData(target);
    return true;
}

}  // namespace

COrvix_WizardDlg::COrvix_WizardDlg()
    : CDialog(IDD_WIZARD), m_hIcon(::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
    ::GetLocalTime(&m_dtStart);
    m_dtEnd = m_dtStart;
}

void COrvix_WizardDlg::DoDataExchange(CDataExchange* dx) {
    for (const OutputControls& controls : kOutputControls)
        DDX_Text(dx, controls.name, OutputName(*this, controls.output), kWizardPathSize);
    DDX_Text(dx, IDC_WIZARD_MFD_FILE, m_szMfdFile, sizeof(m_szMfdFile));
    DDX_Text(dx, IDC_WIZARD_MF_FILE, m_szMfFile, sizeof(m_szMfFile));
    DDX_DateTimeCtrl(dx, IDC_WIZARD_START_DATE, m_dtStart);
    DDX_DateTimeCtrl(dx, IDC_WIZARD_END_DATE, m_dtEnd);
}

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
    const int frame = (window.bottom - window.top) - client.bottom;
    const int height = ClientRectOf(IDC_WIZARD_EXIT).bottom + margin.bottom + frame;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    SetTitleFont(m_hWnd, IDC_WIZARD_TITLE, m_titleFont);

    m_history.Clear();
    ShowPage(IDC_WIZARD_PAGE_SOURCE);
    m_bFromFiles = 0;
    m_bMfDumpRequest = 0;
    return TRUE;
}

void COrvix_WizardDlg::MoveControlUp(int id, int slot) {
    // As far up as its page's group box lies below the first page's: it keeps
    // its place within its page.
    const int rise = ClientRectOf(kWizardPages[static_cast<size_t>(slot)].id).top - m_pageArea.top;
    const RECT rect = ClientRectOf(id);
    ::SetWindowPos(GetDlgItem(id), nullptr, rect.left, rect.top - rise, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void COrvix_WizardDlg::ShowPageControls(int page, int show) {
    for (const WizardPage& candidate : kWizardPages) {
        if (candidate.id != page) continue;
        ::ShowWindow(GetDlgItem(page), show);
        for (int id : candidate.controls) ::ShowWindow(GetDlgItem(id), show);
    }
}

void COrvix_WizardDlg::ShowPage(int page) {
    for (const WizardPage& each : kWizardPages) ShowPageControls(each.id, SW_HIDE);
    ::SetWindowPos(GetDlgItem(page), nullptr, m_pageArea.left, m_pageArea.top, m_pageArea.right - m_pageArea.left,
                   m_pageArea.bottom - m_pageArea.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowPageControls(page, SW_SHOW);
    m_nCurrentPage = page;
    m_history.Record(page);
    EnterPage(page);
    UpdateControls();
}

void COrvix_WizardDlg::EnterPage(int page) {
    switch (page) {
        case IDC_WIZARD_PAGE_PORT:
            m_bMfDumpRequest = 0;
            break;
        case IDC_WIZARD_PAGE_OUTPUTS:
            ClearOutputs(*this);
            break;
        case IDC_WIZARD_PAGE_SOURCE_FILES:
            if (m_bMfDumpRequest) break;
            m_szMfdFile[0] = m_szMfFile[0] = '\0';
            SetDlgItemText(IDC_WIZARD_MFD_FILE, "");
            SetDlgItemText(IDC_WIZARD_MF_FILE, "");
            break;
        case IDC_WIZARD_PAGE_FILTER:
            OnFilterDate();
            break;
        case IDC_WIZARD_PAGE_NAMES:
            ClearOutputNames(*this);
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
    const NavigationButtons buttons = NavigationOn(m_nCurrentPage, *this);
    ShowControl(IDC_WIZARD_BACK, buttons.back, buttons.back);
    ShowControl(IDC_WIZARD_NEXT, buttons.next, buttons.nextEnabled);
    ShowControl(IDC_WIZARD_EXIT, buttons.exit, buttons.exit);
    switch (m_nCurrentPage) {
        case IDC_WIZARD_PAGE_OUTPUTS:
            for (const OutputControls& controls : kOutputControls)
                ShowControl(controls.mark, IsChosen(*this, controls.output), true);
            break;
        case IDC_WIZARD_PAGE_SOURCE_FILES:
            for (int id : {IDC_WIZARD_MF_LABEL, IDC_WIZARD_MF_FILE, IDC_WIZARD_BROWSE_MF})
                ShowControl(id, NeedsMfFile(*this), true);
            for (int id : {IDC_WIZARD_MFD_LABEL, IDC_WIZARD_MFD_FILE, IDC_WIZARD_BROWSE_MFD})
                ShowControl(id, NeedsMfdFile(*this), true);
            // Shown only while a fiscal-memory dump runs.
            for (int id : {IDC_WIZARD_DUMP_TEXT, IDC_WIZARD_DUMP_PROGRESS}) ShowControl(id, false, true);
            break;
        case IDC_WIZARD_PAGE_RUNNING:
            for (int id : {IDC_WIZARD_RUN_PRINTER_PICTURE, IDC_WIZARD_RUN_ARROW_PICTURE, IDC_WIZARD_RUN_LAPTOP_PICTURE})
                ShowControl(id, !m_bFromFiles, true);
            ShowControl(IDC_WIZARD_RUN_GEARS_PICTURE, m_bFromFiles != 0, true);
            break;
        case IDC_WIZARD_PAGE_RESULTS:
            for (const OutputControls& controls : kOutputControls)
                ShowControl(controls.open, true, IsChosen(*this, controls.output));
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
    const NextMove move = NextFrom(m_nCurrentPage, m_bFromFiles != 0, m_bSped != 0);
    switch (move.step) {
        case NextStep::None:
            return;
        case NextStep::Show:
            ShowPage(move.page);
            return;
        case NextStep::DumpThenBack:
            m_bMfDumpRequest = 1;
            OnBack();
            return;
        case NextStep::CheckRange:
            if (ValidateRange()) ShowPage(move.page);
            return;
        case NextStep::StartReading:
            if (!AskSintegraData() || !AskSpedData()) return;
            if (StartExtraction()) {
                ShowPage(move.page);
                return;
            }
            // Back to the port page, with only the source page to return to.
            m_history.KeepFirst(1);
            ShowPage(IDC_WIZARD_PAGE_PORT);
            return;
    }
}

void COrvix_WizardDlg::OnBack() {
    if (const int page = m_history.Back()) ShowPage(page);
}

void COrvix_WizardDlg::OnNewReading() {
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
    CFileDialog chooser(TRUE, "*.bin", nullptr, kOpenFlags, filter, this);
    if (chooser.DoModal() != IDOK) return;
    const std::string path = chooser.GetPathName();
    if (!FitsPathField(path)) return SayPathTooLong();
    SetDlgItemText(edit, path.c_str());
    CopyText(file, path);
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
    UpdateData(TRUE);
    UpdateData(FALSE);
    const std::string start = DateText(m_dtStart.wDay, m_dtStart.wMonth, m_dtStart.wYear);
    const std::string end = DateText(m_dtEnd.wDay, m_dtEnd.wMonth, m_dtEnd.wYear);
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
        case RangeProblem::BadDates:
            break;
    }
    MessageBox("Intervalo de Leitura por data incorreto!", kCaption, MB_OK | MB_ICONERROR);
    return false;
}

void COrvix_WizardDlg::SaveOutputAs(WizardOutput output) {
    const OutputControls& controls = ControlsOf(output);
    CFileDialog chooser(FALSE, nullptr, controls.initialName, kSaveFlags, controls.filter, this);
    if (chooser.DoModal() != IDOK) return;
    const std::string name = WithTextExtension(chooser.GetPathName());
    if (!FitsPathField(name)) return SayPathTooLong();
    SetDlgItemText(controls.name, name.c_str());
    CopyText(OutputName(*this, output), name);
    UpdateControls();
}

bool COrvix_WizardDlg::AskSintegraData() {
    return AskParameterData<cSaveSintegraData>(m_bSintegra != 0, g_ExtractionJob.sintegraParams);
}

bool COrvix_WizardDlg::AskSpedData() {
    return AskParameterData<SaveSPEDdata>(m_bSped != 0, g_ExtractionJob.spedParams);
}

bool COrvix_WizardDlg::StartExtraction() {
    if (std::strncmp(g_szDataFolder, "??", 2) == 0 || !BuildOutputPrefix(g_szDataFolder, m_szOutputPrefix)) {
        ReportNoDataFolder(m_hWnd);
        return false;
    }
    ExtractionJob& job = g_ExtractionJob;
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
    }
    // The job is ready; the printer probe, the worker and its progress are not started from the wizard yet.
    return false;
}
