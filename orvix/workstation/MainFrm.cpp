/*
 * The main frame window. On creation it loads the printer DLL, reads the EAD and log settings and
 * builds the navigation bar; its menu and bar items mostly open a modal dialog each. The EAD and
 * log toggles keep the DLL's behaviour and its stored value in step, and undo the DLL change when
 * storing fails. Every icon loaded for the bar and the menu is kept in m_icons and destroyed with
 * the frame. Closing waits until no worker is inside the DLL before releasing it.
 */
#include "MainFrm.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "BackgroundLayout.h"
#include "BackgroundPictures.h"
#include "COrvix_WizardDlg.h"
#include "CSaveFM.h"
#include "Cat52.h"
#include "CotepeBreaker.h"
#include "DataFolder.h"
#include "EJReading.h"
#include "FiscalMemoryPrint.h"
#include "MainDlg.h"
#include "PrintRun.h"
#include "PrinterDll.h"
#include "ProgressDlg.h"
#include "SaveReportX.h"
#include "ScriptDlg.h"
#include "StartupFolder.h"
#include "cLogoDlg.h"
#include "cPrinterInformationDlg.h"
#include "cReading_TDM.h"
#include "resource.h"

// Off at every start; flipped only by OnToggleAdvancedMode and read by OnSendCommands when it
// opens the console.
unsigned char g_bAdvancedMode = 0;

namespace {

// Width handed to the bar at creation; OnPaint asks the bar for its actual width instead of using
// this value.
const int kOutlookBarWidth = 220;
// Room for one digit and its terminator.
const size_t kSettingFlagSize = 2;

// One clickable line of a bar group; its command goes to the frame like a menu command.
struct BarItem {
    const char* text;
    UINT commandId;
};

// iconSize is used as both width and height when loading, so 256 asks for a 256x256 icon; one icon
// is shared by all items of the group.
struct BarGroup {
    const char* text;
    UINT iconId;
    int iconSize;
    std::vector<BarItem> items;
};

// The navigation bar. An item sends its command id (named in resource.h) to
// the frame, whose message map names the handler.
const BarGroup kBarGroups[] = {
    {"Configurações", IDI_BAR_SETTINGS, 256,
     {{"Verificar estado da impressora", ID_PRINTER_STATUS},
      {"Habilitar / Desabilitar EAD", ID_TOGGLE_EAD},
      {"Habilitar / Desabilitar Log do Sistema", ID_TOGGLE_LOG},
      {"Configurar logotipo", ID_CONFIGURE_LOGO}}},
    {"Leituras Seriais", IDI_BAR_READINGS, 16,
     {{"Espelho da Leitura X", ID_SAVE_READING_X},
      {"Espelho da L.M.F.", ID_FISCAL_MEMORY_MIRROR},
      {"Gerar relatórios modo avançado", ID_ADVANCED_READING},
      {"Gerar relatórios passo-a-passo", ID_STEP_BY_STEP_WIZARD},
      {"Salvar arquivos binários das Memórias", ID_SAVE_BINARY_MEMORIES},
      {"Separar CAT52 / Ato COTEPE 17/04", ID_SPLIT_COTEPE}}},
    {"Impressões", IDI_BAR_PRINTS, 16,
     {{"Imprimir Leitura X", ID_PRINT_READING_X}, {"Imprimir Leitura Memória Fiscal", ID_PRINT_FISCAL_MEMORY}}},
    {"Comandos", IDI_BAR_COMMANDS, 256, {{"Envio de Comandos", ID_SEND_COMMANDS}}},
};

// The fiscal-memory reading, printed (0) or written as a mirror file (1).
void RunFiscalMemoryPrint(unsigned char mirror) {
    // The mode is set on the dialog object before DoModal so the dialog sees it from the start.
    CFiscalMemoryPrint print;
    print.m_bMirror = mirror;
    print.DoModal();
}

// The Ato COTEPE / CAT 52 reading, its file proposed as a CAT 52 (1) or an Ato COTEPE (0) one.
void RunCat52Reading(unsigned char mode) {
    CCat52 reading;
    // The mode travels through the global g_bCat52Mode, set before the modal dialog runs.
    g_bCat52Mode = mode;
    reading.DoModal();
}

}  // namespace

CMainFrame::~CMainFrame() {
    // Only icons that loaded were stored, so no null handle reaches DestroyIcon.
    for (HICON icon : m_icons) ::DestroyIcon(icon);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    // The base class fills cs first; its style is then replaced outright.
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Exactly this style: without the add-to-title flag the title stays "Orvix".
    cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
    // The startup folder text is joined to the name without adding a separator; CreateDirectoryA's
    // result is ignored, so an existing folder is fine.
    const std::string folder = StartupFolder().GetFolder() + "Leituras Fiscais";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return TRUE;
}

LRESULT CMainFrame::OnCreate(WPARAM, LPARAM) {
    // Without the DLL nothing can run: the process ends at once with exit code 0, before the frame
    // is fully created.
    if (!LoadPrinterDll()) {
        MessageBox("Não foi possível encontrar o arquivo InterfaceTirel.dll.\nO programa será encerrado.",
                   "Erro no sistema", MB_OK | MB_ICONERROR);
        ::ExitProcess(0);
    }
    RefreshDataFolder();
    // One variable serves both reads; each Read*Flag always assigns it, so nothing carries over
    // from the first read.
    int number = 0;
    ReadEadFlag(number);
    m_bEad = number != 0;
    // The stored EAD state is applied to the DLL right away; its return code is not checked here.
    g_Printer.TIREL_Config_Habilita_EAD(m_bEad);
    ReadLogFlag(number);
    m_bLog = number != 0;

    // The bar must exist before FillNavigationBar adds to it.
    m_wndOutlookBar.Create(m_hWnd, IDC_NAVIGATION_BAR, kOutlookBarWidth);
    FillNavigationBar();
    return 0;
}

// Returns null when the resource is missing or cannot be loaded at that size; callers pass it on
// as is.
HICON CMainFrame::LoadIconResource(UINT id, int size) {
    HICON icon = static_cast<HICON>(
        ::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (icon) m_icons.push_back(icon);
    return icon;
}

void CMainFrame::FillNavigationBar() {
    // A single folder, "Menu", holds every group; its icon is the readings icon at 16 pixels.
    const int folder = m_wndOutlookBar.AddFolder("Menu", LoadIconResource(IDI_BAR_READINGS, 16));
    for (const BarGroup& group : kBarGroups) {
        const int index = m_wndOutlookBar.AddGroup(folder, group.text);
        // Loaded once per group, so a group of four items still costs one icon handle.
        HICON icon = LoadIconResource(group.iconId, group.iconSize);
        for (const BarItem& item : group.items) m_wndOutlookBar.AddItem(folder, index, item.text, icon, item.commandId);
    }
}

// The menu handle is detached and returned so the caller can set it on the window and owns it from
// then on.
HMENU CMainFrame::LoadOwnerDrawMenu() {
    m_menu.LoadMenu(IDR_MAINFRAME);
    m_menu.SetItemIcon(ID_APP_EXIT_ORVIX, LoadIconResource(IDI_BAR_PRINTS, 16));
    m_menu.SetItemIcon(ID_TOGGLE_ADVANCED_MODE, LoadIconResource(IDI_BAR_COMMANDS, 16));
    m_menu.SetItemIcon(ID_APP_ABOUT, LoadIconResource(IDI_BAR_READINGS, 16));
    return m_menu.Detach();
}

// Reads a stored one-digit setting through the DLL. Any non-zero DLL result gives 0. The second
// byte is forced to a terminator so only the first character is parsed: "1" gives 1, "12" is cut
// to "1" and gives 1, and a non-digit gives 0 through atoi.
int CMainFrame::ReadSettingNumber(const char* name) {
    // A one-digit setting: "0" or "1".
    char buffer[kSettingFlagSize] = {};
    // A setting that cannot be read counts as 0.
    if (g_Printer.TIREL_Obter_Valor_RegistroEX(name, buffer, 2) != 0) return 0;
    buffer[kSettingFlagSize - 1] = '\0';
    return std::atoi(buffer);
}

void CMainFrame::ReadEadFlag(int& value) { value = ReadSettingNumber("Ead"); }
void CMainFrame::ReadLogFlag(int& value) { value = ReadSettingNumber("Log"); }

// The DLL is switched first; only if that succeeds is the new value stored as "1" or "0". If
// storing fails, the DLL is switched back with !next, whose own result is ignored, and the store's
// error code is the one shown. Returns true only when both steps returned 0.
bool CMainFrame::SwitchDllSetting(const std::function<int(int)>& enable, const char* storedName, int next) {
    int code = enable(next);
    if (code == 0) {
        code = g_Printer.TIREL_Config_Valor_Registro(storedName, next ? "1" : "0");
        // What the DLL does must match what it stores.
        if (code != 0) enable(!next);
    }
    if (code != 0) ShowPrinterError(m_hWnd, code);
    return code == 0;
}

void CMainFrame::OnToggleEad() {
    // m_bEad changes only after SwitchDllSetting succeeds, so the message shown always matches the
    // DLL's state.
    const int next = m_bEad ? 0 : 1;
    if (!SwitchDllSetting([](int on) { return g_Printer.TIREL_Config_Habilita_EAD(on); }, "EAD", next)) return;
    m_bEad = next;
    if (next)
        MessageBox("Assinatura Digital EAD Habilitada!", "EAD Habilitada", MB_OK);
    else
        MessageBox("Assinatura Digital EAD Desabilitada!", "EAD Desabilitada", MB_OK);
}

void CMainFrame::OnToggleLog() {
    const int next = m_bLog ? 0 : 1;
    // Logging is switched through TIREL_Sys_Log with an empty text and stored under "Log".
    if (!SwitchDllSetting([](int on) { return g_Printer.TIREL_Sys_Log("", on); }, "Log", next)) return;
    m_bLog = next;
    if (next)
        MessageBox("Log Habilitado!", "LOG Habilitado", MB_OK);
    else
        MessageBox("Log Desabilitado!", "LOG Desabilitado", MB_OK);
}

void CMainFrame::OnToggleAdvancedMode() {
    // Toggled in memory only; a console already open keeps the mode it was given.
    g_bAdvancedMode = !g_bAdvancedMode;
    MessageBox(g_bAdvancedMode ? "Modo Avançado habilitado." : "Modo Avançado desabilitado.", "Modo Avançado", MB_OK);
}

void CMainFrame::OnPrintReadingX() {
    // Once the port is open, every path below closes it, including a declined confirmation.
    if (!OpenPortForWork(*this)) return;
    if (MessageBox("Deseja imprimir uma Leitura X?", "Confirmação", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        g_Printer.TIREL_Serial_Fechar_Porta();
        return;
    }
    // The DLL returns 0 on success; any other value is reported as a failed print.
    if (g_Printer.TIREL_RelatorioFiscal_LeituraX() == 0)
        MessageBox("Leitura X impressa com sucesso", "Impressão da Leitura X", MB_OK | MB_ICONINFORMATION);
    else
        MessageBox("Falha na impressão da Leitura X", "Impressão da Leitura X", MB_OK | MB_ICONERROR);
    g_Printer.TIREL_Serial_Fechar_Porta();
}

// 0 prints the fiscal-memory reading, 1 writes its mirror file.
void CMainFrame::OnPrintFiscalMemory() { RunFiscalMemoryPrint(0); }
void CMainFrame::OnFiscalMemoryMirror() { RunFiscalMemoryPrint(1); }

void CMainFrame::OnPrintDetailTape() {
    CEJReading print;
    print.DoModal();
}

void CMainFrame::OnSaveReadingX() {
    CSaveReportX save;
    save.DoModal();
}

void CMainFrame::OnSendCommands() {
    // A worker given up earlier may still be inside the DLL: the port is opened once it has left.
    if (!OpenPortForWork(*this)) return;
    // The console carries the whole command table: on the heap.
    auto console = std::make_unique<CScriptDlg>();
    console->SetAdvancedMode(g_bAdvancedMode);
    console->DoModal();
    console.reset();
    // A command whose wait was given up may still be using the port: it is
    // closed once that command has ended, also when this wait is given up too.
    WaitForPrinterDll(this);
    ClosePortOnceDllFree();
}

void CMainFrame::OnStepByStepWizard() {
    COrvix_WizardDlg wizard;
    wizard.DoModal();
}

void CMainFrame::OnAdvancedReading() {
    cReading_TDM reading;
    reading.DoModal();
}

// 1 proposes a CAT 52 file, 0 an Ato COTEPE one.
void CMainFrame::OnCat52() { RunCat52Reading(1); }
void CMainFrame::OnAtoCotepe() { RunCat52Reading(0); }

void CMainFrame::OnAssistant() {
    // Runs modally; its buttons send commands back to this frame while it waits hidden.
    CMainDlg launcher;
    launcher.DoModal();
}

void CMainFrame::OnPrinterStatus() {
    cPrinterInformationDlg state;
    state.DoModal();
}

void CMainFrame::OnSaveBinaryMemories() {
    CSaveFM dumps;
    dumps.DoModal();
}

void CMainFrame::OnSplitCotepe() {
    CCotepeBreaker splitter;
    splitter.DoModal();
}

void CMainFrame::OnConfigureLogo() {
    cLogoDlg logo;
    logo.DoModal();
}

void CMainFrame::OnClose() {
    // While a close waits for a worker to leave the DLL, further closes are ignored.
    if (m_bClosing) return;
    m_bClosing = true;
    // The wait box shows the wait; closing it gives the close up and the program goes on.
    if (!WaitForPrinterDll(this)) {
        m_bClosing = false;
        return;
    }
    // The DLL is released only after the wait succeeded, and before the base close destroys the
    // window.
    ReleasePrinterDll();
    CFrameWnd::OnClose();
}

// The Exit command goes through the same guarded close as the window's close box.
void CMainFrame::OnExit() { OnClose(); }

LRESULT CMainFrame::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    // The bar's width counts only when the bar exists and is visible; otherwise the pictures use
    // the whole client area.
    const int bar = m_wndOutlookBar.m_hWnd && ::IsWindowVisible(m_wndOutlookBar.m_hWnd) ? m_wndOutlookBar.GetWidth() : 0;
    const BackgroundLayout layout = ComputeBackgroundLayout(client.right, client.bottom, bar);
    // Nothing is drawn when the client area ends at or before the bar, or has no height, as when
    // minimized.
    if (client.right > bar && client.bottom > 0) {
        // The pictures first, then the workspace colour around them: each pixel
        // is painted once, so nothing flickers while resizing.
        if (layout.draw) {
            // The pictures are looked up under the current directory's Figuras folder, not under
            // the startup folder used in PreCreateWindow.
            char current[MAX_PATH] = {};
            ::GetCurrentDirectoryA(sizeof(current), current);
            const std::string figures = std::string(current) + "\\Figuras\\";
            // The upper band is tried only when the main picture drew and the layout has bands,
            // and the lower band only when the upper one drew as well.
            if (DrawPicture(dc, m_pictures.Find(figures + "Orvix.BMP"), layout.x, layout.y, layout.width,
                            layout.height) &&
                layout.bands &&
                DrawPicture(dc, m_pictures.Find(figures + "Orvix_s.BMP"), bar, 0, layout.width, layout.bandHeight))
                DrawPicture(dc, m_pictures.Find(figures + "Orvix_i.BMP"), bar, layout.lowerBandY, layout.width,
                            layout.bandHeight);
        }
        const RECT workspace = {bar, 0, client.right, client.bottom};
        ::FillRect(dc, &workspace, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CMainFrame::OnMeasureItem(WPARAM wParam, LPARAM lParam) {
    // BCMenu items are measured by m_menu; any other owner-drawn item gets the default handling.
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (BCMenu::IsMenuItem(item)) {
        m_menu.MeasureItem(item);
        return TRUE;
    }
    return DefWindowProc(WM_MEASUREITEM, wParam, lParam);
}

LRESULT CMainFrame::OnMenuChar(WPARAM wParam, LPARAM lParam) {
    HMENU menu = reinterpret_cast<HMENU>(lParam);
    // Mnemonic keys in BCMenu menus are resolved by BCMenu; other menus get the default handling.
    if (BCMenu::IsMenu(menu)) return BCMenu::FindKeyboardShortcut(LOWORD(wParam), HIWORD(wParam), menu);
    return DefWindowProc(WM_MENUCHAR, wParam, lParam);
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    // The default handling runs first; BCMenu then refreshes the popup, except when HIWORD(lParam)
    // marks it as the window menu.
    const LRESULT result = DefWindowProc(WM_INITMENUPOPUP, wParam, lParam);
    if (!HIWORD(lParam)) BCMenu::UpdateMenu(reinterpret_cast<HMENU>(wParam));
    return result;
}
