// The form library driven as a program uses it: a main MDI form whose menu is
// built from actions, a modal form laid out from a template, an MDI child
// with a rich edit, and the boxes and choosers answered through the seams.
#include <windows.h>
#include <commctrl.h>
#include <winspool.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>

#include <TestFiles.h>

#include <jpeglib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DialogDriver.h"
#include "FormsTestKit.h"
#include "ScriptedUi.h"
#include "res/forms_test_res.h"

using formstest::MenuText;
using formstest::MenuTexts;
using formstest::PumpUntil;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedCommonDialogs;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

const char kTitle[] = "Teste de Formulários";
const char kFormCaption[] = "Formulário de Teste";

bool DigitKeys(char key) { return key == 8 || key == 13 || (key >= '0' && key <= '9'); }

class TTestMain : public TForm {
public:
    TTestMain() : TForm(0, fsMDIForm) {
        SetCaption("Principal de Teste");
        TAction& save = Actions.Add("AcSalvar", "&Salvar", [this](TAction&) { ++saves; });
        save.SetShortCut(CtrlKey('S'));
        TAction& print = Actions.Add("AcImprimir", "I&mprimir..", [this](TAction&) { ++prints; });
        print.SetShortCut(CtrlKey('P'));
        TAction& modelA = Actions.Add("AcModeloA", "Modelo A", [this](TAction& sender) { Choose(sender); });
        TAction& modelB = Actions.Add("AcModeloB", "Modelo B", [this](TAction& sender) { Choose(sender); });
        modelA.Tag = 4;
        modelB.Tag = 9;
        TAction& cascade = Actions.Add("WindowCascade1", "&Cascata");
        StdActions::WindowCascade(cascade, *this);
        Menu.Build({{"&Arquivo", nullptr, {{"", &save}, {"Ar&quivos Recentes"}, {"-"}, {"", &print}}},
                    {"&Modelo", nullptr, {{"", &modelA}, {"", &modelB}}},
                    {"&Window", nullptr, {{"", &cascade}}}});
        SetMenu(&Menu, &Menu.Items(2));
    }

    TActionList Actions;
    TMainMenu Menu;
    int saves = 0, prints = 0, chosenTag = 0;

private:
    void Choose(TAction& sender) {
        for (int i = 0; i < Actions.Count(); ++i)
            if (Actions.Actions(i).Name().rfind("AcModelo", 0) == 0) Actions.Actions(i).SetChecked(&Actions.Actions(i) == &sender);
        chosenTag = sender.Tag;
    }
};

class TTestForm : public TForm {
public:
    TTestForm() : TForm(IDD_TEST_FORM) {}

    TEdit Code{this, IDC_T_CODE};
    TEdit Name{this, IDC_T_NAME};
    TRadioButton Total{this, IDC_T_TOTAL};
    TRadioButton ByDate{this, IDC_T_BYDATE};
    TRadioButton ByCoo{this, IDC_T_BYCOO};
    TCheckBox Sign{this, IDC_T_SIGN};
    TComboBox Kind{this, IDC_T_KIND};
    TListBox Files{this, IDC_T_FILES};
    TDateTimePicker Date{this, IDC_T_DATE};
    TPanel Panel{this, IDC_T_PANEL};
    TPageControl Pages{this, IDC_T_PAGES};
    TEdit Serial{this, IDC_T_SERIAL};
    TButton Filter{this, IDC_T_FILTER};

    int creates = 0, shows = 0;
    std::vector<std::string> events;

protected:
    void FormCreate() override {
        ++creates;
        Code.SetMaxLength(6);
        Code.SetKeyFilter(DigitKeys);
        Kind.Add("0 - MF", 10);
        Kind.Add("1 - MFD", 11);
        Pages.AddPage("Informações", IDD_TEST_PAGE_INFO);
        Pages.AddPage("Documentos", IDD_TEST_PAGE_DOCS);
    }
    void FormShow() override { ++shows; }
    const TEventTable& Events() const override {
        static const TEventTable table = {
            On(IDC_T_CODE, evExit, &TTestForm::CodeExit),
            On(IDC_T_TOTAL, evClick, &TTestForm::TotalClick),
            On(IDC_T_BYDATE, evClick, &TTestForm::ByDateClick),
            On(IDC_T_KIND, evChange, &TTestForm::KindChange),
            On(IDC_T_PAGES, evChange, &TTestForm::PagesChange),
            On(IDC_T_FAIL, evClick, &TTestForm::FailClick),
        };
        return table;
    }

private:
    void CodeExit() {
        if (StrToInt(Code.Text()) >= 1) return;
        MessageDlg("Código não pode ser menor que 1", mtError, mbOK);
        Code.SetFocus();
    }
    void TotalClick() { events.push_back("Total"); }
    void ByDateClick() { events.push_back("Por Data"); }
    void KindChange() { events.push_back("Tipo " + std::to_string(Kind.ItemIndex())); }
    void PagesChange() { events.push_back("Página " + std::to_string(Pages.ActivePageIndex())); }
    void FailClick() {
        events.push_back("Falhar");
        throw Exception("Arquivo sem dados validos");
    }
};

// An MDI child that is freed when closed.
class TTestText : public TForm {
public:
    explicit TTestText(bool* freed) : TForm(IDD_TEST_TEXT, fsMDIChild), freed_(freed) {}
    ~TTestText() override { *freed_ = true; }
    TRichEdit Rich{this, IDC_T_RICH};

protected:
    void FormCreate() override {
        SetAlign(IDC_T_RICH, alClient);
        Rich.SetFont("Courier New", 11, false);
    }
    void FormClose(TCloseAction& action) override { action = caFree; }

private:
    bool* freed_;
};

// A picture and a label that reports clicks.
class TPictureForm : public TForm {
public:
    TPictureForm() : TForm(IDD_TEST_PICTURE) {}
    TImage Picture{this, IDC_T_PICTURE};
    TLabel Link{this, IDC_T_LINK};
    int clicks = 0;

protected:
    const TEventTable& Events() const override {
        static const TEventTable table = {On(IDC_T_LINK, evClick, &TPictureForm::LinkClick)};
        return table;
    }

private:
    void LinkClick() { ++clicks; }
};

// A JPEG picture of `width` by `height` pixels whose left half is `left` and
// right half `right` (RGB), or grey when it has one component.
std::string EncodeJpeg(int width, int height, int components, COLORREF left, COLORREF right) {
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width * components));
    for (int x = 0; x < width; ++x) {
        const COLORREF color = x < width / 2 ? left : right;
        if (components == 1) {
            row[static_cast<size_t>(x)] = GetRValue(color);
            continue;
        }
        row[static_cast<size_t>(x * 3)] = GetRValue(color);
        row[static_cast<size_t>(x * 3 + 1)] = GetGValue(color);
        row[static_cast<size_t>(x * 3 + 2)] = GetBValue(color);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

// The colour of a pixel of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF color = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return color;
}

bool Near(COLORREF a, COLORREF b) {
    auto close = [](int p, int q) { return p - q <= 24 && q - p <= 24; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

class FormLayer : public testing::Test {
protected:
    void SetUp() override {
        Application->Initialize(::GetModuleHandleA(nullptr));
        Application->Title = kTitle;
    }
    void TearDown() override {
        if (main_) Application->Free(main_);
    }
    TTestMain& Main() {
        if (!main_) {
            Application->CreateForm(main_);
            main_->Show();
        }
        return *main_;
    }
    TTestMain* main_ = nullptr;
};

}  // namespace

TEST_F(FormLayer, MenuIsBuiltFromActionsAndFollowsThem) {
    TTestMain& main = Main();
    HMENU bar = ::GetMenu(main.Handle());
    ASSERT_EQ(bar, main.Menu.Handle());
    EXPECT_EQ(MenuTexts(bar), (std::vector<std::string>{"&Arquivo", "&Modelo", "&Window"}));
    HMENU file = ::GetSubMenu(bar, 0);
    EXPECT_EQ(MenuTexts(file),
              (std::vector<std::string>{"&Salvar\tCtrl+S", "Ar&quivos Recentes", "", "I&mprimir..\tCtrl+P"}));
    EXPECT_TRUE(::GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);

    // The item carries its action's command.
    ::SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(file, 3), 0), 0);
    EXPECT_EQ(main.prints, 1);
    // An item without an action runs nothing.
    EXPECT_EQ(::GetMenuItemID(file, 1), 0u);

    // Hidden, disabled, renamed, checked: the menu follows at once.
    TAction& print = main.Actions.Actions(1);
    print.SetVisible(false);
    EXPECT_EQ(MenuTexts(file), (std::vector<std::string>{"&Salvar\tCtrl+S", "Ar&quivos Recentes", ""}));
    print.SetVisible(true);
    print.SetEnabled(false);
    EXPECT_TRUE(::GetMenuState(file, 3, MF_BYPOSITION) & MF_GRAYED);
    ::SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(print.CommandId(), 0), 0);
    EXPECT_EQ(main.prints, 1) << "a disabled action does not run";
    main.Actions.Actions(0).SetCaption("Salvar &Como...");
    EXPECT_EQ(MenuText(file, 0), "Salvar &Como...\tCtrl+S");

    HMENU models = ::GetSubMenu(bar, 1);
    ::SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(models, 1), 0), 0);
    EXPECT_EQ(main.chosenTag, 9);
    EXPECT_FALSE(::GetMenuState(models, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(models, 1, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(FormLayer, ShortcutsRunTheirActions) {
    TTestMain& main = Main();
    // A key pressed with Ctrl held, as the message loop receives it.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), held);
    held[VK_CONTROL] = 0x80;
    ::SetKeyboardState(held);
    ::PostMessageA(main.Handle(), WM_KEYDOWN, 'S', 0);
    const bool ran = PumpUntil([&] { return main.saves == 1; });
    ::SetKeyboardState(keys);
    EXPECT_TRUE(ran);
}

TEST_F(FormLayer, ModalFormEndsWithItsButtonsAndKeepsItsContents) {
    TTestMain& main = Main();
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    bool mainDisabled = false;
    {
        UiScript script;
        script.OnWindow(kFormCaption, [&](DialogHandle& d) {
            mainDisabled = !::IsWindowEnabled(main.Handle());
            d.SetText(IDC_T_NAME, "Loja 1");
            d.Click(IDOK);
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
    }
    EXPECT_TRUE(mainDisabled) << "the other windows wait while a modal form is up";
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
    EXPECT_FALSE(form->Visible());

    std::string kept;
    {
        UiScript script;
        script.OnWindow(kFormCaption, [&](DialogHandle& d) {
            kept = d.Text(IDC_T_NAME);
            d.Activate();
            ::PostMessageA(d.Item(IDC_T_NAME), WM_KEYDOWN, VK_ESCAPE, 0);  // Esc presses "Cancelar"
        });
        EXPECT_EQ(form->ShowModal(), mrCancel);
    }
    EXPECT_EQ(kept, "Loja 1");
    EXPECT_EQ(form->creates, 1);
    EXPECT_EQ(form->shows, 2);
    Application->Free(form);
}

TEST_F(FormLayer, EditsFilterKeysKeepTheirLimitAndCheckTheirValueWhenLeft) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    HWND focusAfterRefusal = nullptr, focusAfterError = nullptr;
    UiScript script;
    script.OnWindow(kFormCaption, [&](DialogHandle& d) {
        d.Activate();
        for (WPARAM key : std::vector<WPARAM>{'A', '0', 'B', VK_SPACE, '0'}) ::PostMessageA(d.Item(IDC_T_CODE), WM_KEYDOWN, key, 0);
    });
    script.OnWindowWhen(
        kFormCaption, [](DialogHandle& d) { return d.Text(IDC_T_CODE).size() >= 2; },
        [&](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_T_CODE), "00");
            EXPECT_EQ(::SendMessageA(d.Item(IDC_T_CODE), EM_GETLIMITTEXT, 0, 0), 6);
            ::SetFocus(d.Item(IDC_T_CODE));
            ::SetFocus(d.Item(IDC_T_NAME));  // leaving the field runs its check
        });
    script.OnWindowWhen(
        kFormCaption, [&](DialogHandle&) { return boxes.Count() == 1; },
        [&](DialogHandle& d) {
            focusAfterRefusal = ::GetFocus();
            d.SetText(IDC_T_CODE, "");
            ::SetFocus(d.Item(IDC_T_NAME));  // an empty field cannot be converted
        });
    script.OnWindowWhen(
        kFormCaption, [&](DialogHandle&) { return boxes.Count() == 2; },
        [&](DialogHandle& d) {
            focusAfterError = ::GetFocus();
            d.Click(IDCANCEL);
        });
    form->ShowModal();
    ASSERT_EQ(boxes.Count(), 2u);
    const auto calls = boxes.Calls();
    EXPECT_EQ(calls[0].text, "Código não pode ser menor que 1");
    EXPECT_EQ(calls[0].caption, "Erro");
    EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(focusAfterRefusal, form->Control(IDC_T_CODE)) << "the refused field takes the focus back";
    // The conversion error reaches the application's handler, which says what failed.
    EXPECT_EQ(calls[1].text, "'' não é um valor inteiro válido.");
    EXPECT_EQ(calls[1].caption, kTitle);
    EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(focusAfterError, form->Control(IDC_T_NAME));
    Application->Free(form);
}

TEST_F(FormLayer, ExceptionInAHandlerIsShownAndTheFormStaysUp) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    bool stillShown = false;
    UiScript script;
    script.OnWindow(kFormCaption, [&](DialogHandle& d) {
        d.Click(IDC_T_FAIL);
        stillShown = form->Visible() && form->ModalResult == mrNone;
        d.Click(IDCANCEL);
    });
    form->ShowModal();
    EXPECT_TRUE(stillShown);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Arquivo sem dados validos.");
    EXPECT_EQ(boxes.Last().caption, kTitle);
    EXPECT_EQ(form->events, (std::vector<std::string>{"Falhar"}));
    Application->Free(form);
}

TEST_F(FormLayer, ChoiceControlsAndPages) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    UiScript script;
    script.OnWindow(kFormCaption, [&](DialogHandle& d) {
        // A radio checked by the program unchecks its group and runs its click.
        form->ByDate.SetChecked(true);
        form->Total.SetChecked(true);
        EXPECT_TRUE(d.IsChecked(IDC_T_TOTAL));
        EXPECT_FALSE(d.IsChecked(IDC_T_BYDATE));
        EXPECT_FALSE(d.IsChecked(IDC_T_BYCOO));
        form->Sign.SetChecked(true);
        EXPECT_TRUE(form->Sign.Checked());
        // The user's choice in a list runs the change event.
        d.SelectComboText(IDC_T_KIND, "1 - MFD");
        EXPECT_EQ(form->Kind.ItemIndex(), 1);
        EXPECT_EQ(form->Kind.Data(1), 11);
        EXPECT_EQ(form->Kind.Item(0), "0 - MF");
        form->Files.Add("Z:\\img\\a.bmp");
        form->Files.Add("Z:\\img\\b.bmp");
        form->Files.Delete(0);
        EXPECT_EQ(form->Files.Count(), 1);
        EXPECT_EQ(form->Files.Item(0), "Z:\\img\\b.bmp");
        const TDateTime day{2024, 3, 14, 10, 20, 30};
        form->Date.SetDateTime(day);
        EXPECT_EQ(form->Date.DateTime(), day);
        EXPECT_TRUE(TDateTime({2024, 3, 13, 23, 59, 59}) < day);
        form->Panel.SetVisible(false);
        EXPECT_FALSE(form->Panel.Visible());
        // Pages: the first one shows; a tab the user picks shows its own.
        EXPECT_EQ(form->Pages.PageCount(), 2);
        EXPECT_TRUE(d.IsVisible(IDC_T_SERIAL));
        EXPECT_FALSE(d.IsVisible(IDC_T_FILTER));
        HWND tabs = d.Item(IDC_T_PAGES);
        ::SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
        NMHDR change = {tabs, static_cast<UINT_PTR>(IDC_T_PAGES), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(::GetParent(tabs), WM_NOTIFY, IDC_T_PAGES, reinterpret_cast<LPARAM>(&change));
        EXPECT_FALSE(d.IsVisible(IDC_T_SERIAL));
        EXPECT_TRUE(d.IsVisible(IDC_T_FILTER));
        form->Pages.SetActivePageIndex(0);
        EXPECT_TRUE(d.IsVisible(IDC_T_SERIAL));
        form->Serial.SetText("BE0123456789");
        EXPECT_EQ(d.Text(IDC_T_SERIAL), "BE0123456789");
        d.Click(IDCANCEL);
    });
    form->ShowModal();
    EXPECT_EQ(form->events, (std::vector<std::string>{"Por Data", "Total", "Tipo 1", "Página 1"}));
    Application->Free(form);
}

TEST_F(FormLayer, MdiChildShowsTextFindsSavesAndIsFreedWhenClosed) {
    TTestMain& main = Main();
    TempFolder folder("forms");
    TAction& cascade = main.Actions.Actions(4);
    cascade.Update();
    EXPECT_FALSE(cascade.Enabled()) << "window actions wait for a child";

    bool freed = false;
    auto* text = new TTestText(&freed);
    Application->Own(text);
    text->Show();
    EXPECT_EQ(main.MDIChildCount(), 1);
    EXPECT_EQ(main.ActiveMDIChild(), text);
    EXPECT_EQ(text->Caption(), "Texto de Teste");
    cascade.Update();
    EXPECT_TRUE(cascade.Enabled());
    // The rich edit fills the child.
    RECT client, rich;
    ::GetClientRect(text->Handle(), &client);
    ::GetClientRect(text->Rich.Handle(), &rich);
    EXPECT_EQ(rich.right, client.right);
    EXPECT_EQ(rich.bottom, client.bottom);

    const std::string rtf = folder.File("relatorio.rtf");
    ASSERT_TRUE(WriteFileText(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 Redu\\'e7\\'e3o {\\b Z}\\par COO 000123\\par}"));
    text->Rich.LoadFromFile(rtf);
    EXPECT_EQ(text->Rich.Text().substr(0, 21), "Redução Z\rCOO 000123");
    EXPECT_EQ(text->Rich.Find("000123", 0, text->Rich.TextLength(), true), 14);
    EXPECT_EQ(text->Rich.Find("coo", 0, text->Rich.TextLength(), true), -1);
    EXPECT_EQ(text->Rich.Find("coo", 0, text->Rich.TextLength(), false), 10);

    const std::string plain = folder.File("retorno.txt");
    ASSERT_TRUE(WriteFileText(plain, "{\\b nada}\r\nLeitura X"));
    text->Rich.LoadFromFile(plain);
    EXPECT_EQ(text->Rich.Text().substr(0, 19), "{\\b nada}\rLeitura X") << "not rich text: shown as it is";
    text->Rich.SetSelection(10, 7);
    EXPECT_EQ(text->Rich.SelStart(), 10);
    EXPECT_EQ(text->Rich.SelLength(), 7);

    // Saved as rich text over an existing file.
    const std::string saved = folder.File("salvo.txt");
    ASSERT_TRUE(WriteFileText(saved, "antigo"));
    text->Rich.SaveToFile(saved);
    EXPECT_EQ(ReadFileText(saved).substr(0, 5), "{\\rtf");
    EXPECT_NE(ReadFileText(saved).find("Leitura X"), std::string::npos);
    EXPECT_THROW(text->Rich.SaveToFile(folder.File("sem\\pasta\\salvo.txt")), Exception);
    EXPECT_EQ(ReadFileText(saved).substr(0, 5), "{\\rtf");
    EXPECT_THROW(text->Rich.LoadFromFile(folder.File("ausente.txt")), Exception);
    EXPECT_EQ(text->Rich.Text().substr(0, 9), "{\\b nada}") << "a failed load leaves the text";

    // Printing without a printer set up (as on the test machines) says so.
    char printer[256];
    DWORD size = sizeof(printer);
    if (!::GetDefaultPrinterA(printer, &size)) {
        try {
            text->Rich.Print("Texto de Teste");
            ADD_FAILURE() << "printed without a printer";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Não há impressora padrão configurada");
        }
    }

    ::PostMessageA(text->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
    EXPECT_EQ(main.MDIChildCount(), 0);
}

TEST_F(FormLayer, MessageDialogsShowTheirKindAndReturnTheButton) {
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        int answer;
        const char* caption;
        UINT flags;
    };
    const Case cases[] = {
        {mtError, mbOK, IDOK, "Erro", MB_OK | MB_ICONERROR},
        {mtWarning, mbOK, IDOK, "Aviso", MB_OK | MB_ICONWARNING},
        {mtInformation, mbOK, IDOK, "Informação", MB_OK | MB_ICONINFORMATION},
        {mtConfirmation, mbYesNo, IDNO, "Confirmação", MB_YESNO | MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(MessageDlg("Texto não encontrado.", c.type, c.buttons), c.answer);
        EXPECT_EQ(boxes.Last().text, "Texto não encontrado.");
        EXPECT_EQ(boxes.Last().caption, c.caption);
        EXPECT_EQ(boxes.Last().type, c.flags);
    }
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ShowMessage("ERRO AO GERAR O ARQUIVO DE LOG");
    EXPECT_EQ(boxes.Last().caption, kTitle);
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
}

TEST_F(FormLayer, FileChooserAsksAgainWhileItsCloseCheckRefuses) {
    ScriptedFileDialogs choosers;
    choosers.Choose("Z:\\saida\\existe.mfd", 1).Choose("Z:\\saida\\novo.tdm", 2).Cancel();
    TSaveDialog dialog;
    dialog.DefaultExt = "*.mfd";
    dialog.Filter = "Memoria Fita Detalhe (*.mfd)|*.mfd|Arquivo TDM (*.tdm)|*.tdm";
    dialog.FileName = "fita.mfd";
    std::vector<std::string> asked;
    dialog.OnCanClose = [&](TOpenDialog& self) {
        asked.push_back(self.FileName);
        return self.FileName.find("existe") == std::string::npos;
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "Z:\\saida\\novo.tdm");
    EXPECT_EQ(dialog.FilterIndex, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"Z:\\saida\\existe.mfd", "Z:\\saida\\novo.tdm"}));
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].initialName, "fita.mfd");
    EXPECT_EQ(requests[0].defaultExt, "mfd") << "the chooser gets the extension alone";
    EXPECT_EQ(requests[1].initialName, "Z:\\saida\\existe.mfd") << "asked again on the refused name";
    EXPECT_FALSE(dialog.Execute()) << "cancelled";
}

TEST_F(FormLayer, FindFolderAndPrinterDialogsGoThroughTheSeam) {
    ScriptedCommonDialogs dialogs;
    dialogs.Accept("abab", FR_MATCHCASE).Accept("Z:\\destino").Cancel();
    TFindDialog find;
    find.FindText = "ab";
    std::vector<std::string> finds;
    find.OnFind = [&](TFindDialog& self) {
        finds.push_back(self.FindText + (self.Down() ? " baixo" : " cima") + (self.MatchCase() ? " caixa" : ""));
    };
    find.Execute();
    EXPECT_EQ(finds, (std::vector<std::string>{"abab cima caixa"}));
    std::string folder;
    EXPECT_TRUE(SelectDirectory("Selecione o path de destino dos arquivos", folder));
    EXPECT_EQ(folder, "Z:\\destino");
    TPrinterSetupDialog setup;
    EXPECT_FALSE(setup.Execute());
    const auto requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, winui::CommonDialogKind::Find);
    EXPECT_EQ(requests[0].text, "ab");
    EXPECT_EQ(requests[0].flags, static_cast<DWORD>(FR_DOWN));
    EXPECT_EQ(requests[1].kind, winui::CommonDialogKind::Folder);
    EXPECT_EQ(requests[1].title, "Selecione o path de destino dos arquivos");
    EXPECT_EQ(requests[2].kind, winui::CommonDialogKind::PrinterSetup);
}

TEST_F(FormLayer, QueuedCallsRunOnTheInterfaceThread) {
    DWORD ranOn = 0;
    std::thread worker([&] { Application->Queue([&] { ranOn = ::GetCurrentThreadId(); }); });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return ranOn != 0; }));
    EXPECT_EQ(ranOn, ::GetCurrentThreadId());
}

TEST_F(FormLayer, WaitingForAnObjectHandlesMessagesKeepsAQuitAndDisablesOnlyTheOtherWindows) {
    TTestMain& main = Main();
    auto* other = new TTestForm();
    Application->Own(other);
    other->Show();
    const std::vector<HWND> disabled = DisableTaskWindows(other->Handle());
    EXPECT_FALSE(::IsWindowEnabled(main.Handle()));
    EXPECT_TRUE(::IsWindowEnabled(other->Handle()));
    // A worker that queues a call and asks the program to quit, then ends.
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> ranOn{0};
    std::thread worker([&] {
        Application->Queue([&] {
            ranOn = ::GetCurrentThreadId();
            ::PostQuitMessage(3);
        });
        // The queued call has run (on the waiting thread) before the wait ends.
        while (ranOn == 0) ::Sleep(10);
        ::SetEvent(done);
    });
    Application->SetWaitCursor(true);
    EXPECT_TRUE(Application->WaitCursor());
    Application->HandleMessagesUntil(done);
    Application->SetWaitCursor(false);
    worker.join();
    ::CloseHandle(done);
    EXPECT_EQ(ranOn.load(), ::GetCurrentThreadId());
    EnableTaskWindows(disabled);
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
    EXPECT_FALSE(Application->WaitCursor());
    // The quit waits for the outer loop.
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    Application->Free(other);
}

TEST_F(FormLayer, PicturesShowDecodedJpegsAndDamagedOnesLeaveTheControlEmpty) {
    auto* form = new TPictureForm();
    Application->Own(form);
    const COLORREF red = RGB(220, 30, 30), blue = RGB(20, 40, 200), grey = RGB(128, 128, 128);
    const std::string colour = EncodeJpeg(32, 16, 3, red, blue);
    ASSERT_TRUE(form->Picture.LoadJpeg(colour));
    EXPECT_EQ(form->Picture.PictureSize().cx, 32);
    EXPECT_EQ(form->Picture.PictureSize().cy, 16);
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 4, 2), red));
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 28, 13), blue)) << "rows and colours in their places";
    ASSERT_TRUE(form->Picture.LoadJpeg(EncodeJpeg(9, 5, 1, grey, grey)));
    EXPECT_EQ(form->Picture.PictureSize().cx, 9) << "odd widths keep their rows";
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 8, 4), grey));

    // A picture of more than 16 million pixels is refused before anything is made for it.
    const std::string huge = EncodeJpeg(4097, 4097, 1, grey, grey);
    const std::string damaged[] = {std::string(), "isto nao e uma figura", colour.substr(0, colour.size() / 2), huge};
    for (const std::string& bytes : damaged) {
        ASSERT_TRUE(form->Picture.LoadJpeg(colour));
        EXPECT_FALSE(form->Picture.LoadJpeg(bytes)) << bytes.size();
        EXPECT_EQ(form->Picture.Picture(), nullptr);
        EXPECT_EQ(form->Picture.PictureSize().cx, 0);
    }
    EXPECT_FALSE(form->Picture.LoadJpegResource(IDD_TEST_PICTURE)) << "no such picture among the resources";
    Application->Free(form);
}

TEST_F(FormLayer, LabelsTakeColoursFontsAndCursorsAndReportClicks) {
    auto* form = new TPictureForm();
    Application->Own(form);
    form->Show();
    HWND link = form->Link.Handle();
    auto colours = [link] {
        HDC dc = ::CreateCompatibleDC(nullptr);
        const LRESULT brush = ::SendMessageA(::GetParent(link), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(link));
        LOGBRUSH fill = {};
        ::GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof(fill), &fill);
        const std::vector<COLORREF> result = {::GetTextColor(dc), ::GetBkColor(dc), fill.lbColor};
        ::DeleteDC(dc);
        return result;
    };
    form->Link.SetColors(RGB(0, 0, 255), clDefault);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(colours(), (std::vector<COLORREF>{RGB(0, 0, 255), face, face}));
    form->Link.SetColors(clDefault, RGB(255, 255, 255));
    EXPECT_EQ(colours(), (std::vector<COLORREF>{::GetSysColor(COLOR_BTNTEXT), RGB(255, 255, 255), RGB(255, 255, 255)}));

    form->Link.SetFont("Tahoma", 11, false, true);
    LOGFONTA font = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(link, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_EQ(font.lfHeight, -11);

    form->Link.SetCursor(IDC_HAND);
    EXPECT_EQ(::SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_HAND));

    DialogHandle(form->Handle()).Click(IDC_T_LINK);
    EXPECT_EQ(form->clicks, 1);
    Application->Free(form);
}
