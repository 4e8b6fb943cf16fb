/*
 * Tests the framework against real dialogs from the test resources, driven by a UiScript that acts
 * on a window once a window with the given caption appears. The tests cover binding a control
 * object through data exchange, the placement of modal dialogs, the bytes of resource texts, the
 * template text-fit check, and the message box and file chooser seams with scripted answers. They
 * also cover loading system functions, bounded text exchange, command-line parsing, registry
 * profile values and held thread starts. Each script is set up before DoModal, whose modal loop
 * runs it; values are saved to locals while the dialog is open and checked after it closes.
 */
#include <framework/Framework.h>
#include <framework/Thread.h>
#include <gtest/gtest.h>
#include <winui/FileDialogSeam.h>
#include <winui/SystemLibrary.h>

#include <commdlg.h>

#include <atomic>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "ScriptedUi.h"
#include "res/framework_test_res.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The application object; the profile test sets its registry key and reads values through it.
CWinApp g_testApp;

// A dialog as the programs write them: a fixed buffer exchanged with an edit
// control, a question box and a save chooser.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* owner = nullptr) : CDialog(IDD_FRAMEWORK_TEST, owner) {}

    // Room for seven characters plus the terminator; TextExchangeIsBoundedByTheBuffer depends on
    // this size.
    char m_szCode[8] = "";
    int m_nAnswer = 0;

    BEGIN_MSG_MAP(CTestDialog)
        COMMAND_ID_HANDLER(IDC_ASK, OnAsk)
        COMMAND_ID_HANDLER(IDC_CHOOSE, OnChoose)
        CHAIN_MSG_MAP(CDialog)
    END_MSG_MAP()

protected:
    // Bounded by sizeof(m_szCode), so at most seven characters of the control's text come in.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_CODE, m_szCode, sizeof(m_szCode)); }

private:
    void OnAsk() {
        // The answer is kept so the test can check the reply the seam scripted.
        m_nAnswer = MessageBox("Deseja continuar a operação?", "Confirmação", MB_YESNO | MB_ICONQUESTION);
    }
    void OnChoose() {
        CFileDialog chooser(FALSE, "txt", "Ato_COTEPE.txt", 0x80E, "Arquivos texto (*.txt)|*.txt||", this);
        if (chooser.DoModal() == IDOK) SetDlgItemText(IDC_PATH, chooser.GetPathName().c_str());
    }
};

// A control object bound to the dialog's label: it answers one message of its
// own and leaves the rest to the label.
class CAnsweringLabel : public CWnd {
public:
    // A private message from the WM_APP range, which only OnQuestion answers.
    static constexpr UINT kQuestion = WM_APP + 1;
    BEGIN_MSG_MAP(CAnsweringLabel)
        MESSAGE_HANDLER(kQuestion, OnQuestion)
    END_MSG_MAP()

private:
    // Answers one more than wParam: 41 gives 42 in the binding test.
    LRESULT OnQuestion(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
};

class CBoundDialog : public CTestDialog {
public:
    CAnsweringLabel m_label;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CTestDialog::DoDataExchange(dx);
        // Runs on every exchange, including the one that UpdateData(FALSE) triggers in the binding
        // test.
        DDX_Control(dx, IDC_LABEL, m_label);
    }
};

}  // namespace

TEST(Framework, ControlExchangeBindsAnObjectToTheControl) {
    CBoundDialog dialog;
    HWND bound = nullptr, label = nullptr;
    LRESULT answer = 0;
    std::string text;
    UiScript script;
    script.OnWindow("Configuração", [&](DialogHandle& d) {
        // Read while the dialog is open; after DoModal the object has been released from its
        // window.
        bound = dialog.m_label.m_hWnd;
        label = d.Item(IDC_LABEL);
        // Sent straight to the label's window, so it passes through the bound object's procedure
        // to OnQuestion.
        answer = ::SendMessageA(label, CAnsweringLabel::kQuestion, 41, 0);
        dialog.UpdateData(FALSE);  // a second exchange keeps the binding
        ::SetWindowTextA(label, "Outro texto");
        text = d.Text(IDC_LABEL);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(bound, label);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(text, "Outro texto");  // what the object leaves reaches the label's own procedure
    EXPECT_EQ(dialog.m_label.m_hWnd, nullptr);  // released with its window
}

// A dialog that places itself when it starts.
class CPlacedDialog : public CTestDialog {
public:
    using CTestDialog::CTestDialog;

protected:
    // Moves itself before the base OnInitDialog runs; the test expects the dialog to stay at 30,
    // 40, so no later centring may move it.
    BOOL OnInitDialog() override {
        ::SetWindowPos(m_hWnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return CTestDialog::OnInitDialog();
    }
};

TEST(Framework, ModalDialogsOpenCentredOnTheirOwnerWithinTheScreenUnlessTheyPlaceThemselves) {
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // An x of -2 means the dialog must end flush with the work area's right and bottom edges. That
    // owner spans work.right - 200 to work.right + 300, so its centre lies 50 pixels past the
    // edge, and centring alone would push the dialog off the screen.
    const struct {
        const char* name;
        RECT owner;
        bool placed;
        POINT expected;  // the dialog's top-left corner; x, y of -1: centred on the owner
    } cases[] = {
        {"centred", {100, 120, 700, 520}, false, {-1, -1}},
        {"kept on the screen", {work.right - 200, work.bottom - 100, work.right + 300, work.bottom + 300}, false,
         {-2, -2}},
        {"placed by itself", {100, 120, 700, 520}, true, {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd owner;
        // A visible captioned popup at the case's rectangle acts as owner; CreateEx turns right
        // and bottom into width and height.
        ASSERT_TRUE(owner.CreateEx(0, "Dono", WS_POPUP | WS_VISIBLE | WS_CAPTION, c.owner, nullptr, nullptr));
        CTestDialog centred(&owner);
        CPlacedDialog placed(&owner);
        // Both dialogs are built on every pass; only the chosen one runs DoModal.
        CTestDialog& dialog = c.placed ? placed : centred;
        RECT rect = {};
        UiScript script;
        script.OnWindow("Configuração", [&](DialogHandle& d) {
            ::GetWindowRect(d.Hwnd(), &rect);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        owner.DestroyWindow();
        if (c.expected.x == -1) {
            // Comparing sums of opposite edges checks that the centres match without knowing the
            // dialog's size. For example, an owner from 100 to 700 sums to 800, so the dialog's
            // left plus right must be 800 give or take 1, which allows for halving an odd
            // difference.
            EXPECT_NEAR(rect.left + rect.right, c.owner.left + c.owner.right, 1);
            EXPECT_NEAR(rect.top + rect.bottom, c.owner.top + c.owner.bottom, 1);
        } else if (c.expected.x == -2) {
            EXPECT_EQ(rect.right, work.right);
            EXPECT_EQ(rect.bottom, work.bottom);
        } else {
            EXPECT_EQ(rect.left, c.expected.x);
            EXPECT_EQ(rect.top, c.expected.y);
        }
    }
}

TEST(Framework, DialogResourceTextsComeOutAsWindows1252) {
    CTestDialog dialog;
    std::string caption, label;
    UiScript script;
    // The caption is matched as the exact bytes the resource yields.
    script.OnWindow("Configura\xE7\xE3o", [&](DialogHandle& d) {
        caption = d.Caption();
        label = d.Text(IDC_LABEL);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "Configura\xE7\xE3o");
    // The literal is split after the \xF3 escape so that the following d is not read as another
    // hex digit.
    EXPECT_EQ(label, "Informe o c\xF3" "digo da opera\xE7\xE3o:");
    // Our own literals are compiled to the same bytes.
    EXPECT_EQ(std::string("Configuração"), caption);
}

// The kit's text check names the controls whose text is cut off, and only those.
TEST(Framework, TextCheckNamesTheTextsCutOff) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    const std::vector<std::string> cut = winui::test::TextsCutOffInTemplate(module, IDD_TEXT_FIT_TEST);
    std::vector<int> ids;
    // Each entry begins with the control's id, so stoi reads the id and stops at the space.
    for (const std::string& entry : cut) ids.push_back(std::stoi(entry));
    EXPECT_EQ(ids, (std::vector<int>{IDC_CUT_LABEL, IDC_CUT_ONE_LINE_LABEL, IDC_CUT_BUTTON, IDC_CUT_CHECK}))
        << testing::PrintToString(cut);
    ASSERT_FALSE(cut.empty());
    // An entry is the id, a space, the quoted text and then a part starting with " needs"; only
    // what comes before that part is compared.
    EXPECT_EQ(cut[0].substr(0, cut[0].find(" needs")),
              std::to_string(IDC_CUT_LABEL) + " \"Estado da Execu\xE7\xE3o do Comando:\"");
    // The module must hold exactly these two dialog templates.
    EXPECT_EQ(winui::test::DialogTemplates(module), (std::vector<int>{IDD_FRAMEWORK_TEST, IDD_TEXT_FIT_TEST}));
}

TEST(Framework, MessageBoxSeamRecordsWhatWasShownAndAnswers) {
    CTestDialog dialog;
    ScriptedMessageBoxes boxes;
    // Queued before the dialog opens; the box that IDC_ASK shows takes this answer instead of a
    // real one.
    boxes.Answer(IDNO);
    HWND dialogWindow = nullptr;
    UiScript script;
    script.OnWindow("Configuração", [&](DialogHandle& d) {
        dialogWindow = d.Hwnd();
        d.Click(IDC_ASK);
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    // Exactly one box, from the single click on IDC_ASK.
    ASSERT_EQ(boxes.Count(), 1u);
    const winui::MessageBoxCall box = boxes.Last();
    EXPECT_EQ(box.text, "Deseja continuar a opera\xE7\xE3o?");
    EXPECT_EQ(box.caption, "Confirma\xE7\xE3o");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    // CWnd::MessageBox passes its own window as owner, here the dialog.
    EXPECT_EQ(box.owner, dialogWindow);
    EXPECT_EQ(dialog.m_nAnswer, IDNO);
}

TEST(Framework, FileDialogSeamAnswersTheChooser) {
    CTestDialog dialog;
    ScriptedFileDialogs choosers;
    // Two answers, taken in order: the first click gets the path, the second a cancel.
    choosers.Choose("Z:\\tmp\\saida\\Ato_COTEPE.txt").Cancel();
    std::string shown;
    UiScript script;
    script.OnWindow("Configuração", [&](DialogHandle& d) {
        d.Click(IDC_CHOOSE);
        shown = d.Text(IDC_PATH);
        d.Click(IDC_CHOOSE);  // cancelled: the field keeps the first choice
        EXPECT_EQ(d.Text(IDC_PATH), shown);
        d.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(shown, "Z:\\tmp\\saida\\Ato_COTEPE.txt");
    const auto requests = choosers.Requests();
    // Both clicks reach the seam, the cancelled one included.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].open);
    // The flags reach the seam exactly as CFileDialog was given them.
    EXPECT_EQ(requests[0].flags, 0x80Eu);
    EXPECT_EQ(requests[0].initialName, "Ato_COTEPE.txt");
    EXPECT_EQ(requests[0].defaultExt, "txt");
}

TEST(Framework, WithoutAScriptTheSeamShowsTheSystemsChooserBoundWhenFirstShown) {
    winui::FileDialogRequest request;
    request.open = false;
    request.title = "Escolha do arquivo";
    request.initialName = "Ato_COTEPE.txt";
    // The guard every test runs under, which refuses choosers, is set aside for this one.
    const winui::FileDialogHandler guard = winui::SetFileDialogHandler({});
    UiScript script;
    // With no handler set, the system chooser opens and the script cancels it, found by its title.
    script.OnWindow(request.title, [](DialogHandle& d) { d.Click(IDCANCEL); });
    EXPECT_FALSE(winui::ShowFileDialog(request).accepted);
    // Proves the system chooser really appeared, since the script found its title.
    EXPECT_TRUE(script.AllDone());
    // Puts the guard back so that later tests refuse choosers again.
    winui::SetFileDialogHandler(guard);
}

TEST(Framework, SystemFunctionsComeFromTheSystemFolder) {
    const auto open = winui::SystemFunction<decltype(&::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    ASSERT_NE(open, nullptr);
    HMODULE library = nullptr;
    const DWORD byAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    // Finds the module that contains the returned address without changing its reference count.
    ASSERT_TRUE(::GetModuleHandleExA(byAddress, reinterpret_cast<const char*>(open), &library));
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    ::GetModuleFileNameA(library, path, sizeof(path));
    ::GetSystemDirectoryA(system, sizeof(system));
    EXPECT_EQ(_stricmp(path, (std::string(system) + "\\comdlg32.dll").c_str()), 0) << path;
    // Both an unknown function and an unknown library give null.
    EXPECT_EQ(winui::SystemLibraryFunction("comdlg32.dll", "NoSuchFunction"), nullptr);
    EXPECT_EQ(winui::SystemLibraryFunction("no_such_library.dll", "GetOpenFileNameA"), nullptr);
}

TEST(Framework, TextExchangeIsBoundedByTheBuffer) {
    CTestDialog dialog;
    UiScript script;
    script.OnWindow("Configuração", [&](DialogHandle& d) {
        // Sixteen characters into a buffer of eight.
        d.SetText(IDC_CODE, "0123456789ABCDEF");
        EXPECT_EQ(d.Text(IDC_CODE), "0123456789ABCDEF");  // a program may still set more than a user can type
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // "0123456789ABCDEF" is cut to its first seven characters, with the eighth byte the
    // terminator.
    EXPECT_STREQ(dialog.m_szCode, "0123456");
    EXPECT_EQ(dialog.m_szCode[7], '\0');
}

TEST(Framework, CommandLineArgumentsAreWhatFollowsTheProgramName) {
    // A quoted program name ends at its closing quote, so an x right after it counts as an
    // argument. Blanks alone after the name are no arguments, and an unclosed quote yields none.
    const struct {
        const wchar_t* commandLine;
        bool arguments;
    } cases[] = {
        {L"orvix.exe", false},
        {L"orvix.exe   \t ", false},
        {L"\"C:\\Program Files\\orvix.exe\"", false},
        {L"\"C:\\Program Files\\orvix.exe\"  ", false},
        {L"\"C:\\Program Files\\orvix.exe\"x", true},
        {L"\"C:\\Program Files\\orvix.exe\" doc.txt", true},
        {L"orvix.exe 1", true},
        {L"orvix.exe\t/x", true},
        {L"\"unclosed quote", false},
        {L"", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(test.commandLine)));
        EXPECT_EQ(AfxHasCommandLineArguments(test.commandLine), test.arguments);
    }
}

TEST(Framework, ProfileValuesRoundTripThroughTheRegistry) {
    // Values go under Software\FrameworkTest in HKEY_CURRENT_USER, which the test deletes at the
    // end.
    g_testApp.SetRegistryKey("FrameworkTest");
    ASSERT_TRUE(g_testApp.WriteProfileInt("Settings", "Numero", 8774));
    ASSERT_TRUE(g_testApp.WriteProfileString("Settings", "Texto", "Caminho\\Então"));
    EXPECT_EQ(g_testApp.GetProfileInt("Settings", "Numero", 0), 8774u);
    // The source literal reads back as the same bytes as the escaped one.
    EXPECT_EQ(g_testApp.GetProfileString("Settings", "Texto"), "Caminho\\Ent\xE3o");
    // A missing value gives the default passed.
    EXPECT_EQ(g_testApp.GetProfileInt("Settings", "Ausente", 5), 5u);
    EXPECT_STREQ(AfxGetAppName(), "Orvix Teste");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\FrameworkTest");
}

// What a held thread's procedure records.
std::atomic<int> g_heldRuns{0};

// Counts each run so the test can see when the procedure has actually run.
UINT __cdecl CountRun(LPVOID) {
    ++g_heldRuns;
    return 0;
}

TEST(Framework, AThreadStartedWhileStartsAreHeldRunsOnlyOnceTheHoldEnds) {
    // Reset because the counter is global across runs of the test.
    g_heldRuns = 0;
    // Returns the previous state: false, since nothing was held before.
    EXPECT_FALSE(framework::HoldThreadStarts(true));
    ASSERT_NE(AfxBeginThread(&CountRun, nullptr), 0u) << "the thread itself is created";
    // However long it is given, the procedure does not run while the hold lasts.
    winui::test::PumpMessages(200);
    EXPECT_EQ(g_heldRuns.load(), 0);
    // True now, because starts were held until this call.
    EXPECT_TRUE(framework::HoldThreadStarts(false));
    EXPECT_TRUE(winui::test::PumpUntil([] { return g_heldRuns.load() == 1; }));
    // Not held, a thread runs at once.
    ASSERT_NE(AfxBeginThread(&CountRun, nullptr), 0u);
    EXPECT_TRUE(winui::test::PumpUntil([] { return g_heldRuns.load() == 2; }));
}
