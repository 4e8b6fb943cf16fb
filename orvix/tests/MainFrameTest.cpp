// The main frame in this process, over the simulated printer: its binding,
// toggles, Leitura X, console entry, navigation bar, menu, background, data
// folder and close.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <framework/Thread.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BackgroundLayout.h"
#include "DataFolder.h"
#include "DialogDriver.h"
#include "MainFrm.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"
#include "WorkerInsideDll.h"
#include "resource.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

class MainFrame : public testing::Test {
protected:
    // Keeps the opened frame in frame_ and returns it, so a test can assert on it and use it in
    // one step.
    CMainFrame* OpenFrame() { return frame_ = testFrame_.Open(); }

    // Clears frame_ after closing, so no later step reaches a destroyed frame through it.
    void CloseFrame() {
        testFrame_.Close();
        frame_ = nullptr;
    }

    void TearDown() override {
        // A worker a failed test left blocked in the DLL goes on, so that the frame can close.
        printer_.Sim().ClearSwitches();
        CloseFrame();
    }

    void Command(UINT id) { testFrame_.Command(id); }

    // For an export that was never called, returns the single entry "<no call>" rather than an
    // empty list, so a failed comparison prints something readable.
    std::vector<std::string> ArgsOfLast(const char* exportName) {
        const auto calls = printer_.Sim().CallsTo(exportName);
        return calls.empty() ? std::vector<std::string>{"<no call>"} : calls.back().args;
    }

    // Members are built in declaration order and destroyed in reverse, so printer_ exists before
    // testFrame_ is built and outlives it.
    orvixtest::SimulatedPrinter printer_;
    orvixtest::TestFrame testFrame_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrame, BindsEveryExportOfTheDll) {
    ASSERT_NE(OpenFrame(), nullptr);
    ASSERT_NE(g_hPrinterDll, nullptr);
    // Treats g_Printer as an array of pointers and checks as many slots as fit in it, so each
    // bound export is checked without naming it.
    const auto* slots = reinterpret_cast<void* const*>(&g_Printer);
    for (size_t i = 0; i < sizeof(g_Printer) / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
    char version[12] = {};
    EXPECT_EQ(g_Printer.TIREL_Obter_Versao_DLL(version), 0);
}

TEST_F(MainFrame, StoredEadSettingIsHandedToTheDllAtStart) {
    struct Case {
        const char* stored;  // nullptr: the setting cannot be read
        int expected;
    };
    // An empty or "0" setting gives 0, "1" gives 1, and a failed read also gives 0.
    for (const Case& test : {Case{"0", 0}, Case{"", 0}, Case{"1", 1}, Case{nullptr, 0}}) {
        SCOPED_TRACE(test.stored ? test.stored : "(unreadable)");
        // Resetting the simulator drops the settings and calls of the previous case before the
        // frame opens again.
        printer_.Sim().Reset();
        // When the case has no value, a non-zero result is forced on the registry-read export so
        // that the read fails.
        if (test.stored)
            printer_.Sim().Set("state", "setting.Ead", test.stored);
        else
            printer_.Sim().Set("TIREL_Obter_Valor_RegistroEX", "result", "1");
        ASSERT_NE(OpenFrame(), nullptr);
        EXPECT_EQ(frame_->m_bEad, test.expected);
        // The value handed to the DLL at start must equal the value the frame keeps in m_bEad.
        EXPECT_EQ(ArgsOfLast("TIREL_Config_Habilita_EAD"), std::vector<std::string>{std::to_string(test.expected)});
        CloseFrame();
    }
}

TEST_F(MainFrame, TogglesSwitchTheDllStoreTheValueAndSaySo) {
    struct Step {
        UINT command;
        const char* enableExport;
        std::vector<std::string> enableArgs;
        const char* storedName;
        const char* storedValue;
        const char* caption;
        const char* text;
    };
    // The stored settings start with EAD on and the log off.
    const Step steps[] = {
        {262, "TIREL_Config_Habilita_EAD", {"0"}, "\"EAD\"", "\"0\"", "EAD Desabilitada", "Assinatura Digital EAD Desabilitada!"},
        {262, "TIREL_Config_Habilita_EAD", {"1"}, "\"EAD\"", "\"1\"", "EAD Habilitada", "Assinatura Digital EAD Habilitada!"},
        {304, "TIREL_Sys_Log", {"\"\"", "1"}, "\"Log\"", "\"1\"", "LOG Habilitado", "Log Habilitado!"},
        {304, "TIREL_Sys_Log", {"\"\"", "0"}, "\"Log\"", "\"0\"", "LOG Desabilitado", "Log Desabilitado!"},
    };
    // One frame serves all the steps, so each toggle starts from where the previous one left it:
    // EAD goes on, off, on, and the log off, on, off.
    ASSERT_NE(OpenFrame(), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        // A new box script for each step, so Count and Last see only that step's box.
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Command(step.command);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, step.caption);
        EXPECT_EQ(boxes.Last().text, step.text);
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(boxes.Last().owner, frame_->m_hWnd);
        // The log export takes an empty quoted string before the flag, while the EAD export takes
        // the flag alone.
        EXPECT_EQ(ArgsOfLast(step.enableExport), step.enableArgs);
        EXPECT_EQ(ArgsOfLast("TIREL_Config_Valor_Registro"),
                  (std::vector<std::string>{step.storedName, step.storedValue}));
    }
}

TEST_F(MainFrame, ToggleRefusedByTheDllShowsItsMessageAndKeepsTheState) {
    // The forced non-zero result "5" makes the DLL refuse the EAD toggle.
    printer_.Sim().Set("TIREL_Config_Habilita_EAD", "result", "5");
    ASSERT_NE(OpenFrame(), nullptr);
    ASSERT_EQ(frame_->m_bEad, 1);
    char expected[101] = {};
    // The expected text comes from the DLL's own message for code "0005", so the test does not
    // hold its wording.
    g_Printer.TIREL_Obter_Mensagem_Erro("0005", expected);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Command(262);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, expected);
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(frame_->m_bEad, 1);
    // A refused toggle stores nothing, and m_bEad keeps 1.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Config_Valor_Registro").empty());
}

TEST_F(MainFrame, AdvancedModeToggleTellsTheNewState) {
    ASSERT_NE(OpenFrame(), nullptr);
    // The texts depend on the state at the start, so the test holds whichever state it finds.
    const unsigned char before = g_bAdvancedMode;
    ScriptedMessageBoxes boxes;
    // Two answers are queued, one for each of the two toggles' boxes.
    boxes.Answer(IDOK).Answer(IDOK);
    Command(306);
    Command(306);
    ASSERT_EQ(boxes.Count(), 2u);
    const auto calls = boxes.Calls();
    EXPECT_EQ(calls[0].caption, "Modo Avançado");
    EXPECT_EQ(calls[0].text, before ? "Modo Avançado desabilitado." : "Modo Avançado habilitado.");
    EXPECT_EQ(calls[1].text, before ? "Modo Avançado habilitado." : "Modo Avançado desabilitado.");
    // Two toggles bring the mode back to where it started.
    EXPECT_EQ(g_bAdvancedMode, before);
}

TEST_F(MainFrame, LeituraXPrintAsksClosesThePortAndReports) {
    struct Case {
        const char* name;
        const char* portResult;     // forced result of opening the port
        const char* readingResult;  // forced result of the reading
        int answer;                 // to "Deseja imprimir uma Leitura X?"
        std::vector<std::string> expectedBoxes;
        bool printed;
        bool portClosed;
    };
    const Case cases[] = {
        {"port fails", "1", nullptr, 0, {"Erro na abertura da porta de comunicação!"}, false, false},
        {"answered no", nullptr, nullptr, IDNO, {"Deseja imprimir uma Leitura X?"}, false, true},
        {"printed", nullptr, nullptr, IDYES, {"Deseja imprimir uma Leitura X?", "Leitura X impressa com sucesso"}, true, true},
        {"print fails", nullptr, "1", IDYES, {"Deseja imprimir uma Leitura X?", "Falha na impressão da Leitura X"}, true, true},
    };
    ASSERT_NE(OpenFrame(), nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Switches and journal are cleared for each case, so forced results and call counts do not
        // carry over from the previous case.
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        if (test.portResult) printer_.Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", test.portResult);
        if (test.readingResult) printer_.Sim().Set("TIREL_RelatorioFiscal_LeituraX", "result", test.readingResult);
        ScriptedMessageBoxes boxes;
        // The port-failure case has answer 0 and shows only an error box, which takes IDOK.
        boxes.Answer(test.answer ? test.answer : IDOK);
        // A second answer is queued only for cases that expect the result box after the question.
        if (test.expectedBoxes.size() > 1) boxes.Answer(IDOK);
        Command(150);
        std::vector<std::string> shown;
        for (const auto& box : boxes.Calls()) shown.push_back(box.text);
        EXPECT_EQ(shown, test.expectedBoxes);
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_RelatorioFiscal_LeituraX").size(), test.printed ? 1u : 0u);
        // The port is closed only when it was opened, so a failed open leads to no close call.
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").size(), test.portClosed ? 1u : 0u);
        const auto calls = boxes.Calls();
        // A failed port open shows an error box as the first box; otherwise the first box is the
        // Yes/No question.
        if (test.portResult) {
            EXPECT_EQ(calls[0].caption, "Orvix");
            EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        } else {
            EXPECT_EQ(calls[0].caption, "Confirmação");
            EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        }
        if (calls.size() > 1) {
            EXPECT_EQ(calls[1].caption, "Impressão da Leitura X");
            // The result box shows an error icon only when the reading was forced to fail.
            EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK | (test.readingResult ? MB_ICONERROR : MB_ICONINFORMATION)));
        }
    }
}

// Commands posted to the frame, caught before anything handles them.
std::vector<UINT>* g_postedCommands = nullptr;

// A WH_GETMESSAGE hook sees posted messages as they leave the queue, not sent ones. When a list is
// set, each WM_COMMAND taken out with PM_REMOVE has its id recorded, and the message is turned
// into WM_NULL so that the frame never runs the command.
LRESULT CALLBACK CatchCommands(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_COMMAND && g_postedCommands) {
        g_postedCommands->push_back(LOWORD(msg->wParam));
        msg->message = WM_NULL;
    }
    // Passing the message on keeps any other hook on the thread in the chain.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

COutlook2Ctrl* NavigationBar(CMainFrame* frame) {
    // FromHandlePermanent gives null for a window with no permanent MFC object, and dynamic_cast
    // gives null for a different class, so either case fails the caller's ASSERT.
    return dynamic_cast<COutlook2Ctrl*>(CWnd::FromHandlePermanent(frame->GetDlgItem(128)));
}

void ClickAt(HWND window, const RECT& rect) {
    // Presses at the centre of the rectangle: left 10 and right 30 give x = 20.
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageA(window, WM_LBUTTONUP, 0, point);
}

TEST_F(MainFrame, NavigationBarItemsSendTheirCommands) {
    ASSERT_NE(OpenFrame(), nullptr);
    COutlook2Ctrl* bar = NavigationBar(frame_);
    ASSERT_NE(bar, nullptr);
    RECT barRect;
    ::GetWindowRect(bar->m_hWnd, &barRect);
    // 220 is the bar width that the background tests below also place the picture against.
    EXPECT_EQ(barRect.right - barRect.left, 220);

    // One list per group of the bar, each holding its items' commands from first to last; the
    // clicks follow this order.
    const std::vector<std::vector<UINT>> groups = {
        {303, 262, 304, 300}, {159, 197, 136, 237, 252, 261}, {150, 151}, {305}};
    std::vector<UINT> expected, posted;
    g_postedCommands = &posted;
    // Hooks only this thread, which owns the frame and pumps its messages.
    HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, CatchCommands, nullptr, ::GetCurrentThreadId());
    for (size_t group = 0; group < groups.size(); ++group)
        for (size_t item = 0; item < groups[group].size(); ++item) {
            RECT rect;
            ASSERT_TRUE(bar->GetItemRect(0, static_cast<int>(group), static_cast<int>(item), &rect));
            ClickAt(bar->m_hWnd, rect);
            // Pumping delivers the command the click posted, so the hook records it before the
            // next click.
            winui::test::PumpMessages(20);
            expected.push_back(groups[group][item]);
        }
    ::UnhookWindowsHookEx(hook);
    g_postedCommands = nullptr;
    // Compares the order as well as the commands, so two items that swapped commands would fail.
    EXPECT_EQ(posted, expected);
}

TEST_F(MainFrame, NavigationBarIsResizedByItsEdgeAndItsWidthStored) {
    ASSERT_NE(OpenFrame(), nullptr);
    COutlook2Ctrl* bar = NavigationBar(frame_);
    ASSERT_NE(bar, nullptr);
    HWND hwnd = bar->m_hWnd;
    auto width = [&] {
        RECT rect;
        ::GetWindowRect(hwnd, &rect);
        return rect.right - rect.left;
    };
    ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(218, 300));
    ::SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 300));
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(width(), 300);
    // A press away from the edge does not resize.
    ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 300));
    ::SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 300));
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 300));
    EXPECT_EQ(width(), 300);
    ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(298, 300));
    ::SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-40), 300));
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-40), 300));
    EXPECT_EQ(width(), 4);  // never below 4 pixels
    // Closing the frame stores the width; the registry value is read only after that.
    CloseFrame();
    DWORD stored = 0, size = sizeof(stored);
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, "Software\\Tirel\\Orvix\\Settings", "OutbarSize", RRF_RT_REG_DWORD,
                             nullptr, &stored, &size),
              ERROR_SUCCESS);
    // The stored width is the last one, 4, after the clamp.
    EXPECT_EQ(stored, 4u);
}

TEST_F(MainFrame, MenuIsOwnerDrawnAndFindsItemsByTheirLetter) {
    ASSERT_NE(OpenFrame(), nullptr);
    // SetMenu does not destroy the menu it replaces, so the plain menu is destroyed once the
    // owner-drawn one is in place.
    HMENU plain = ::GetMenu(frame_->m_hWnd);
    ::SetMenu(frame_->m_hWnd, frame_->LoadOwnerDrawMenu());
    ::DestroyMenu(plain);
    HMENU program = ::GetSubMenu(::GetMenu(frame_->m_hWnd), 0);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(::GetMenuItemID(program, 0), 158u);
    EXPECT_EQ(::GetMenuItemID(program, 1), 306u);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(::GetMenuItemInfoA(program, 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    // WM_MENUCHAR with a letter must return the index of the item it matches together with
    // MNC_EXECUTE: 's' selects item 0 and 'H' selects item 1.
    EXPECT_EQ(frame_->SendMessage(WM_MENUCHAR, MAKEWPARAM('s', MF_POPUP), reinterpret_cast<LPARAM>(program)),
              MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(frame_->SendMessage(WM_MENUCHAR, MAKEWPARAM('H', MF_POPUP), reinterpret_cast<LPARAM>(program)),
              MAKELRESULT(1, MNC_EXECUTE));
}

// Every text of every dialog shows whole with the font the dialog gets.
TEST_F(MainFrame, EveryDialogTemplateShowsItsWholeTexts) {
    // Checks the templates stored in the running executable's own resources.
    winui::test::ExpectWholeTextsInTemplates(::GetModuleHandleA(nullptr),
                                             {
                                                 {"IDD_ABOUT", IDD_ABOUT},
                                                 {"IDD_CAT52", IDD_CAT52},
                                                 {"IDD_COTEPE_BREAKER", IDD_COTEPE_BREAKER},
                                                 {"IDD_COTEPE_VIEW", IDD_COTEPE_VIEW},
                                                 {"IDD_EJ_READING", IDD_EJ_READING},
                                                 {"IDD_FISCAL_MEMORY_PRINT", IDD_FISCAL_MEMORY_PRINT},
                                                 {"IDD_LAUNCHER", IDD_LAUNCHER},
                                                 {"IDD_LOGO", IDD_LOGO},
                                                 {"IDD_MIRROR_VIEW", IDD_MIRROR_VIEW},
                                                 {"IDD_PAFECF_DATA", IDD_PAFECF_DATA},
                                                 {"IDD_PRINTER_INFO", IDD_PRINTER_INFO},
                                                 {"IDD_PROGRESS", IDD_PROGRESS},
                                                 {"IDD_READING_TDM", IDD_READING_TDM},
                                                 {"IDD_SAVE_FM", IDD_SAVE_FM},
                                                 {"IDD_SAVE_REPORT_X", IDD_SAVE_REPORT_X},
                                                 {"IDD_SCRIPT", IDD_SCRIPT},
                                                 {"IDD_SINTEGRA_DATA", IDD_SINTEGRA_DATA},
                                                 {"IDD_SPED_DATA", IDD_SPED_DATA},
                                                 {"IDD_WIZARD", IDD_WIZARD},
                                             });
}

TEST_F(MainFrame, BackgroundKeepsThePictureShapeWithBandsWhenCutShort) {
    struct Case {
        int clientWidth, clientHeight, bar;
        bool draw;
        int width, height, x, y;
        bool bands;
        int bandHeight;
    };
    // The first case shows a picture of 608 by 407 filling the 608 pixels right of the bar
    // exactly. In the taller case, 1024 wide gives 1024 * 407 / 608 = 685, and (700 - 685) / 2 = 7
    // above and below. In the wider case, 500 high gives 746 wide, centred at 220 + (1400 - 746) /
    // 2 = 547.
    const Case cases[] = {
        {828, 407, 220, true, 608, 407, 220, 0, false, 0},      // exactly the picture's shape
        {1244, 700, 220, true, 1024, 685, 220, 7, true, 7},     // taller: fitted to the width, strips
        {1436, 900, 220, true, 1216, 814, 220, 43, false, 43},  // width a multiple of 608: exact, no strips
        {1620, 500, 220, true, 746, 500, 547, 0, false, 0},     // wider: fitted to the height, centred
        {220, 500, 220, false, 0, 0, 0, 0, false, 0},           // nothing right of the bar
        {900, 0, 220, false, 0, 0, 0, 0, false, 0},             // no height
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.clientWidth) + "x" + std::to_string(test.clientHeight));
        const BackgroundLayout layout = ComputeBackgroundLayout(test.clientWidth, test.clientHeight, test.bar);
        EXPECT_EQ(layout.draw, test.draw);
        if (!test.draw) continue;
        EXPECT_EQ(layout.width, test.width);
        EXPECT_EQ(layout.height, test.height);
        EXPECT_EQ(layout.x, test.x);
        EXPECT_EQ(layout.y, test.y);
        EXPECT_EQ(layout.bands, test.bands);
        if (test.bands) {
            EXPECT_EQ(layout.bandHeight, test.bandHeight);
            // The lower band starts just below the picture: 7 + 685 = 692.
            EXPECT_EQ(layout.lowerBandY, test.y + test.height);
        }
    }
}

TEST_F(MainFrame, BackgroundComesFromTheCurrentFolderAtEachPaint) {
    ASSERT_NE(OpenFrame(), nullptr);
    char start[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(start), start);
    auto pixelAtCentre = [&] {
        ::RedrawWindow(frame_->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client;
        frame_->GetClientRect(&client);
        HDC dc = ::GetDC(frame_->m_hWnd);
        // Samples the middle of the area right of the 220-pixel bar.
        const COLORREF colour = ::GetPixel(dc, (client.right + 220) / 2, client.bottom / 2);
        ::ReleaseDC(frame_->m_hWnd, dc);
        return colour;
    };
    // The colour the client area shows where no picture is drawn.
    const COLORREF empty = ::GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_NE(pixelAtCentre(), empty);
    orvixtest::TempFolder elsewhere("nopictures");
    ::SetCurrentDirectoryA(elsewhere.Path().c_str());
    // With no pictures in the current folder, the next paint leaves the area empty, so the picture
    // is looked up again at each paint.
    EXPECT_EQ(pixelAtCentre(), empty);
    ::SetCurrentDirectoryA(start);
}

// The background pictures below `folder`: the program's own, or the same with
// every colour turned to its opposite. Either way the files have the size and
// the time of writing of the program's own, so that only their path tells them apart.
void PutPictures(const std::string& folder, bool opposite) {
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\Figuras").c_str(), nullptr));
    for (const char* name : {"Orvix.BMP", "Orvix_s.BMP", "Orvix_i.BMP"}) {
        const std::string own = std::string("Figuras\\") + name;
        // Reads through a path relative to the current folder, which must hold the program's own
        // pictures.
        std::string picture = orvixtest::ReadFileText(own);
        ASSERT_GT(picture.size(), 14u);
        if (opposite) {
            // The pixels begin where the file header's last field says.
            size_t pixels = 0;
            // The offset is stored least significant byte first at bytes 10 to 13; the loop builds
            // it from byte 13 down, so bytes 36 00 00 00 give 54.
            for (int i = 3; i >= 0; --i) pixels = pixels << 8 | static_cast<unsigned char>(picture[10 + i]);
            // Only bytes from the pixel offset on are inverted, so the headers stay readable.
            for (size_t i = pixels; i < picture.size(); ++i) picture[i] = static_cast<char>(~picture[i]);
        }
        const std::string path = folder + "\\Figuras\\" + name;
        ASSERT_TRUE(orvixtest::WriteFileText(path, picture));
        WIN32_FILE_ATTRIBUTE_DATA original;
        ASSERT_TRUE(::GetFileAttributesExA(own.c_str(), GetFileExInfoStandard, &original));
        // Opened only to write attributes, so that the file's write time can be set.
        HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &original.ftLastWriteTime));
        ::CloseHandle(file);
    }
}

COLORREF Opposite(COLORREF colour) {
    // Each channel is reflected: RGB(10, 200, 255) becomes RGB(245, 55, 0).
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

TEST_F(MainFrame, BackgroundPicturesKeptByPathFollowTheCurrentFolderAndTheirFiles) {
    ASSERT_NE(OpenFrame(), nullptr);
    char start[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(start), start);
    orvixtest::TempFolder own("pictures-own"), opposite("pictures-opposite"), none("pictures-none");
    PutPictures(own.Path(), false);
    PutPictures(opposite.Path(), true);
    // The centre of the picture and of the upper band (when the frame's shape gives one).
    RECT client;
    frame_->GetClientRect(&client);
    // The expected spots are computed from the frame's client size and the 220-pixel bar.
    const BackgroundLayout layout = ComputeBackgroundLayout(client.right, client.bottom, 220);
    ASSERT_TRUE(layout.draw);
    auto painted = [&] {
        ::RedrawWindow(frame_->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(frame_->m_hWnd);
        const int x = layout.x + layout.width / 2;
        const std::vector<COLORREF> colours = {::GetPixel(dc, x, layout.y + layout.height / 2),
                                               layout.bands ? ::GetPixel(dc, x, layout.bandHeight / 2) : CLR_INVALID};
        ::ReleaseDC(frame_->m_hWnd, dc);
        return colours;
    };
    ::SetCurrentDirectoryA(own.Path().c_str());
    const std::vector<COLORREF> ownColours = painted();
    const COLORREF empty = ::GetSysColor(COLOR_APPWORKSPACE);
    ASSERT_NE(ownColours[0], empty);
    std::vector<COLORREF> oppositeColours, emptyColours;
    for (COLORREF colour : ownColours) {
        oppositeColours.push_back(colour == CLR_INVALID ? colour : Opposite(colour));
        emptyColours.push_back(colour == CLR_INVALID ? colour : empty);
    }
    const std::string ownPicture = own.Path() + "\\Figuras\\Orvix.BMP";
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<COLORREF> expected;
    };
    // The steps act on the same folders and current folder in turn, so each starts from where the
    // one before it left them.
    const Step steps[] = {
        {"another folder's pictures", [&] { ::SetCurrentDirectoryA(opposite.Path().c_str()); }, oppositeColours},
        {"a folder without pictures", [&] { ::SetCurrentDirectoryA(none.Path().c_str()); }, emptyColours},
        {"the first folder again", [&] { ::SetCurrentDirectoryA(own.Path().c_str()); }, ownColours},
        {"its picture replaced",
         [&] {
             ASSERT_TRUE(orvixtest::WriteFileText(
                 ownPicture, orvixtest::ReadFileText(opposite.Path() + "\\Figuras\\Orvix.BMP")));
         },
         {oppositeColours[0], ownColours[1]}},
        {"its picture removed", [&] { ASSERT_TRUE(::DeleteFileA(ownPicture.c_str())); }, emptyColours},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(painted(), step.expected);
    }
    ::SetCurrentDirectoryA(start);
}

// The frame's close ends the message loop with this code, or -1 when it did not.
int QuitCode() {
    MSG quit;
    // Removing the WM_QUIT also keeps it from ending a later message loop in this thread.
    return ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(quit.wParam) : -1;
}

TEST_F(MainFrame, DataFolderIsFixedAtCreation) {
    orvixtest::TempFolder good("frame-data");
    struct Case {
        const char* name;
        std::string path;  // the DLL's "Path"
        bool fallbackExists;
        std::string folder;
    };
    const Case cases[] = {
        {"the DLL's Path", good.Path(), false, good.Path()},
        {"the fallback", good.File("nada"), true, "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp\\"},
        {"neither", good.File("nada"), false, "??"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        printer_.Sim().Reset();
        // Each case sets the DLL's Path first: an existing folder, or a file name that does not
        // exist.
        printer_.Sim().Set("state", "setting.Path", test.path);
        // The fallback is used only when it exists, so it is created, or its whole tree is
        // removed, before the frame opens.
        if (test.fallbackExists)
            ::SHCreateDirectoryExA(nullptr, "C:\\Tirel\\InterfaceTirel\\DataFiles\\Temp", nullptr);
        else
            orvixtest::RemoveTree("C:\\Tirel");
        // Filling the buffer with 'z' shows any byte the frame did not write.
        std::memset(g_szDataFolder, 'z', sizeof(g_szDataFolder));
        ASSERT_NE(OpenFrame(), nullptr);
        EXPECT_EQ(std::string(g_szDataFolder), test.folder);
        // "??" fills the whole buffer with zeros first.
        if (test.folder == "??") {
            EXPECT_EQ(g_szDataFolder[sizeof(g_szDataFolder) - 1], '\0');
        }
        CloseFrame();
    }
    // Removes the fallback tree the cases created, so no later test finds it.
    orvixtest::RemoveTree("C:\\Tirel");
}

TEST_F(MainFrame, ConsoleEntryOpensThePortOrSaysItCannot) {
    ASSERT_NE(OpenFrame(), nullptr);
    {
        ScriptedMessageBoxes boxes;  // none
        UiScript script;
        script.OnWindow("Envio de comandos para impressoras fiscais Tirel", [](DialogHandle& d) { d.Close(); });
        Command(305);
        EXPECT_TRUE(script.AllDone());
        EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaEX").size(), 1u);
        // The port the console opened is closed as its window closes, and that close is the last
        // call.
        EXPECT_EQ(printer_.Sim().Journal().back().name, "TIREL_Serial_Fechar_Porta");
    }
    printer_.Sim().ClearJournal();
    // The forced result "2" makes the port open fail, so the console window never opens.
    printer_.Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "2");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Command(305);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro na abertura da porta de comunicação!");
    EXPECT_EQ(boxes.Last().caption, "Orvix");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes.Last().owner, frame_->m_hWnd);
    // A failed open is never followed by a close.
    EXPECT_TRUE(printer_.Sim().CallsTo("TIREL_Serial_Fechar_Porta").empty());
}

TEST_F(MainFrame, PrinterStatusCommandOpensTheStateDialogOwnedByTheFrame) {
    ASSERT_NE(OpenFrame(), nullptr);
    ScriptedMessageBoxes boxes;  // none
    HWND owner = nullptr;
    std::string text;
    UiScript script;
    script.OnWindow("Estado da Impressora", [&](DialogHandle& d) {
        owner = ::GetWindow(d.Hwnd(), GW_OWNER);
        text = d.Text(IDC_PRINTER_INFO_TEXT);
        d.Close();
    });
    Command(303);
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(owner, frame_->m_hWnd);
    // Takes 27 characters: the text up to and including the first "\r\n".
    EXPECT_EQ(text.substr(0, 27), "Impressora na porta: USB \r\n");
    // The state dialog opens the port with the AD export, not with the EX one the other entries
    // use.
    EXPECT_EQ(printer_.Sim().CallsTo("TIREL_Serial_Abrir_PortaAD").size(), 1u);
}

TEST_F(MainFrame, SairClosesTheFrameAndReleasesTheDll) {
    ASSERT_NE(OpenFrame(), nullptr);
    ASSERT_NE(::GetModuleHandleA("InterfaceTirel.dll"), nullptr);
    const HWND frame = frame_->m_hWnd;
    Command(158);
    // The command destroyed the window, so the stale pointer is dropped.
    frame_ = nullptr;
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(g_hPrinterDll, nullptr);
    EXPECT_EQ(::GetModuleHandleA("InterfaceTirel.dll"), nullptr);
    char version[12] = {};
    EXPECT_NE(g_Printer.TIREL_Obter_Versao_DLL(version), 0) << "a call after the release must fail, not jump";
    // The close posts WM_QUIT with the code 0.
    EXPECT_EQ(QuitCode(), 0);
}

TEST_F(MainFrame, CloseWaitsForAWorkerStillInsideTheDllAndIgnoresMoreCloses) {
    orvixtest::TempFolder data("frame-data"), out("frame-out");
    printer_.Sim().Set("state", "setting.Path", data.Path());
    // The "block" switch keeps a call to the progress export inside the DLL until the switches are
    // cleared.
    printer_.Sim().Set("TIREL_Obter_Dados_MF_MFD_Progresso", "block", "1");
    ASSERT_NE(OpenFrame(), nullptr);
    const HWND frame = frame_->m_hWnd;
    {
        // A reading cancelled while the printer is slow: its worker stays inside the DLL.
        ScriptedFileDialogs choosers;
        choosers.Choose(out.File("Ato_COTEPE.txt"));
        ScriptedMessageBoxes boxes;
        // IDYES confirms the cancel, and IDOK closes the "Processo cancelado." box.
        boxes.Answer(IDYES).Answer(IDOK);
        UiScript script;
        script.OnWindow("Leituras Seriais", [](DialogHandle& d) {
            d.Click(IDC_READING_COTEPE);
            d.SetText(IDC_READING_START_DATE, "11032024");
            d.SetText(IDC_READING_END_DATE, "14032024");
            d.Click(IDC_READING_START);
        });
        // Cancels only once the worker has reached the blocked progress export, so the worker is
        // left inside the DLL.
        script.OnWindowWhen(
            "Leituras Seriais",
            [&](DialogHandle&) { return !printer_.Sim().CallsTo("TIREL_Obter_Dados_MF_MFD_Progresso").empty(); },
            [](DialogHandle& d) { d.Click(IDC_READING_CANCELAR); });
        // Closes the window once Start is enabled again, after the cancel.
        script.OnWindowWhen("Leituras Seriais", [](DialogHandle& d) { return d.IsEnabled(IDC_READING_START); },
                            [](DialogHandle& d) { d.Close(); });
        Command(136);
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(boxes.Last().text, "Processo cancelado.");
    }
    // The dialog is closed, but the blocked worker still holds the DLL.
    ASSERT_TRUE(IsPrinterDllInUse());

    bool waitShown = false, closesIgnored = false;
    UiScript script;
    // The step registered with an empty title handles the wait window that the close shows.
    script.OnWindow("", [&](DialogHandle& d) {
        // The wait is shown over a frame that takes no input, with the DLL still loaded.
        waitShown = ::GetWindow(d.Hwnd(), GW_OWNER) == frame && !::IsWindowEnabled(frame) && g_hPrinterDll;
        // Closing again, by the close box and by "Sair", while the first close waits.
        ::SendMessageA(frame, WM_CLOSE, 0, 0);
        ::SendMessageA(frame, WM_COMMAND, 158, 0);
        closesIgnored = ::IsWindow(frame) && ::IsWindowVisible(d.Hwnd()) && g_hPrinterDll;
        printer_.Sim().ClearSwitches();  // the printer answers: the worker leaves the DLL
    });
    ::SendMessageA(frame, WM_CLOSE, 0, 0);
    frame_ = nullptr;

    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(closesIgnored);
    EXPECT_FALSE(::IsWindow(frame));
    // After the worker has left, no use of the DLL remains, and only then is it released.
    EXPECT_EQ(PrinterDllUse::ActiveCount(), 0);
    EXPECT_EQ(g_hPrinterDll, nullptr);
    EXPECT_EQ(::GetModuleHandleA("InterfaceTirel.dll"), nullptr);
    EXPECT_EQ(QuitCode(), 0);
    // The cancelled reading writes no output file.
    EXPECT_FALSE(FileExists(out.File("Ato_COTEPE.txt").c_str()));
}

// Each entry that calls the DLL, as a user reaches its first call: the frame's
// command, then what the user does in the window it opens.
struct DllEntry {
    const char* name;
    UINT command;
    const char* window;  // the window the command opens; nullptr: none (the frame itself asks)
    std::function<void(DialogHandle&)> reach;  // in that window, up to the call; none: the window calls at once
    std::vector<int> answers;                  // the boxes that follow, answered in turn
    bool chooser;                              // a file chooser comes before the call
    const char* firstCall;                     // the entry's first call, once the earlier worker has left
};

std::vector<DllEntry> DllEntries() {
    // Fills the start and end fields of a range dialog.
    auto typeRange = [](DialogHandle& d, const char* start, const char* end) {
        d.SetText(IDC_PRINT_START, start);
        d.SetText(IDC_PRINT_END, end);
    };
    return {
        {"console", 305, "Envio de comandos para impressoras fiscais Tirel", nullptr, {}, false,
         "TIREL_Serial_Abrir_PortaEX"},
        {"Leitura X print", 150, nullptr, nullptr, {IDNO}, false, "TIREL_Serial_Abrir_PortaEX"},
        {"fiscal-memory print", 151, "Imprimir Leitura da Memória Fiscal",
         [typeRange](DialogHandle& d) {
             typeRange(d, "1", "4");
             d.Click(IDOK);
         },
         {IDOK}, false, "TIREL_Serial_Abrir_PortaEX"},
        {"detail-tape print", 152, "Imprimir Memória de Fita Detalhe",
         [typeRange](DialogHandle& d) {
             d.Click(IDC_EJ_COO);
             typeRange(d, "1", "2");
             d.Click(IDOK);
         },
         {IDNO}, false, "TIREL_Serial_Abrir_PortaEX"},
        {"Leitura X mirror", 159, "Gravação da Leitura X", [](DialogHandle& d) { d.Click(IDC_LX_INICIAR); }, {},
         false, "TIREL_Serial_Abrir_PortaEX"},
        {"splitter", 261, "Separar Ato COTEPE 17/04 (CAT52) ", [](DialogHandle& d) { d.Click(IDOK); }, {IDOK}, true,
         "TIREL_Obter_AtoCOTEPE_SeparadoEX"},
        {"logo", 300, "Configurar Logotipo", [](DialogHandle& d) { d.Click(IDC_LOGO_DESABILITAR); }, {}, false,
         "TIREL_Serial_Abrir_PortaEX"},
        {"printer state", 303, "Estado da Impressora", nullptr, {}, false, "TIREL_Serial_Abrir_PortaAD"},
    };
}

TEST_F(MainFrame, EveryEntryToTheDllWaitsForAWorkerStillInsideIt) {
    orvixtest::TempFolder files("frame-entries");
    const std::string source = files.File("Ato_COTEPE.txt");
    // A one-record file for the entry whose chooser picks a file.
    ASSERT_TRUE(orvixtest::WriteFileText(source, "E01\r\n"));
    ASSERT_NE(OpenFrame(), nullptr);
    for (const DllEntry& entry : DllEntries()) {
        SCOPED_TRACE(entry.name);
        printer_.Sim().ClearSwitches();
        printer_.Sim().ClearJournal();
        // For each entry, a worker is held inside the DLL on kHeldExport before the entry's
        // command runs.
        orvixtest::WorkerInsideDll earlier(printer_.Sim());
        ScriptedMessageBoxes boxes;
        for (int answer : entry.answers) boxes.Answer(answer);
        ScriptedFileDialogs choosers;
        if (entry.chooser)
            choosers.Choose(source);
        else if (entry.command == 159)
            choosers.Cancel();
        std::vector<std::string> callsWhileWaiting;
        bool ownerDisabled = false;
        UiScript script;
        if (entry.reach) script.OnWindow(entry.window, entry.reach);
        // The step registered with an empty title handles the wait window: it records the calls
        // made so far, then releases the earlier worker so the entry can go on.
        script.OnWindow("", [&](DialogHandle& d) {
            // The wait is shown, and nothing but the earlier worker has reached the DLL.
            ownerDisabled = !::IsWindowEnabled(::GetWindow(d.Hwnd(), GW_OWNER));
            for (const auto& call : printer_.Sim().Journal()) callsWhileWaiting.push_back(call.name);
            earlier.Release();
        });
        // Closes the entry's window once it takes input again, after the wait.
        if (entry.window)
            script.OnWindowWhen(entry.window, [](DialogHandle& d) { return ::IsWindowEnabled(d.Hwnd()) != FALSE; },
                                [](DialogHandle& d) { d.Close(); });
        Command(entry.command);
        EXPECT_TRUE(script.AllDone()) << "steps done: " << script.StepsDone();

        // While waiting, the journal holds only the held call, so the entry reached the DLL only
        // after the wait.
        EXPECT_EQ(callsWhileWaiting, std::vector<std::string>{orvixtest::WorkerInsideDll::kHeldExport});
        EXPECT_TRUE(ownerDisabled);
        const auto journal = printer_.Sim().Journal();
        ASSERT_GE(journal.size(), 2u);
        // journal[0] is the held call, so journal[1] is the entry's own first call.
        EXPECT_EQ(journal[1].name, entry.firstCall) << "once the earlier worker had left";
        EXPECT_EQ(boxes.Count(), entry.answers.size());
        // Releases the held worker and checks that it finished, so it does not run into the next
        // entry.
        EXPECT_TRUE(earlier.ReleaseAndWait());
    }
}

TEST_F(MainFrame, AWaitGivenUpForAWorkerStillInsideTheDllStartsNothingAndSaysWhy) {
    ASSERT_NE(OpenFrame(), nullptr);
    printer_.Sim().ClearJournal();
    orvixtest::WorkerInsideDll earlier(printer_.Sim());
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES).Answer(IDOK);  // "Cancelar a Leitura?", then why nothing starts
    UiScript script;
    // Cancelling the wait window gives up on the entry.
    script.OnWindow("", [](DialogHandle& d) { d.Click(IDC_PROGRESS_CANCEL); });
    Command(305);
    EXPECT_TRUE(script.AllDone());

    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text,
              "A impressora ainda está atendendo uma operação anterior.\nAguarde o término dela e tente novamente.");
    EXPECT_EQ(boxes.Last().caption, "Orvix");
    EXPECT_EQ(boxes.Last().owner, frame_->m_hWnd);
    // The console window was never created.
    EXPECT_FALSE(winui::test::FindThreadWindow("Envio de comandos para impressoras fiscais Tirel"));
    const auto journal = printer_.Sim().Journal();
    ASSERT_EQ(journal.size(), 1u) << "no port opened, none closed";
    EXPECT_EQ(journal[0].name, orvixtest::WorkerInsideDll::kHeldExport);
    EXPECT_TRUE(earlier.ReleaseAndWait());
}

// The call a worker makes as its first step.
UINT __cdecl AskVersion(LPVOID) {
    char version[12] = {};
    // The result is ignored; the test checks only that the call reached the DLL.
    g_Printer.TIREL_Obter_Versao_DLL(version);
    return 0;
}

TEST_F(MainFrame, TheDllIsHeldFromAWorkersStartNotFromItsFirstStep) {
    ASSERT_NE(OpenFrame(), nullptr);
    const HWND frame = frame_->m_hWnd;
    printer_.Sim().ClearJournal();
    // The worker's thread exists, but has not run a step yet.
    framework::HoldThreadStarts(true);
    ASSERT_TRUE(StartPrinterWorker(&AskVersion, nullptr));
    EXPECT_TRUE(IsPrinterDllInUse()) << "held by its start, before its thread has run";

    // The frame closes meanwhile: it waits for the worker, the DLL still loaded.
    bool waitedWithTheDll = false;
    UiScript script;
    // In the wait window, the DLL must still be loaded and the journal empty; the step then lets
    // the held worker run.
    script.OnWindow("", [&](DialogHandle&) {
        waitedWithTheDll = g_hPrinterDll != nullptr && printer_.Sim().Journal().empty();
        framework::HoldThreadStarts(false);
    });
    ::SendMessageA(frame, WM_CLOSE, 0, 0);
    frame_ = nullptr;
    // Lets threads start even if the wait window never came, so no later test inherits held
    // starts.
    framework::HoldThreadStarts(false);

    EXPECT_TRUE(script.AllDone());
    EXPECT_TRUE(waitedWithTheDll);
    EXPECT_FALSE(::IsWindow(frame));
    // The worker's call reached the DLL, before it was released.
    const auto calls = printer_.Sim().CallsTo("TIREL_Obter_Versao_DLL");
    // The worker made its one call before the DLL was released.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(g_hPrinterDll, nullptr);
    EXPECT_EQ(QuitCode(), 0);
}

}  // namespace
