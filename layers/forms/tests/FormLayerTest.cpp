// The form library driven as a program uses it: a main MDI form whose menu is
// built from actions, a modal form laid out from a template, an MDI child
// with a rich edit, spin edits, radio groups, hints, keys, pages, a drawn
// picture, prints on printers of the test's own, and the boxes and choosers
// answered through the seams.
#include <windows.h>
#include <commctrl.h>
#include <winspool.h>

#include <forms/Forms.h>
#include <gtest/gtest.h>
#include <winui/WindowQuery.h>

#include <TestFiles.h>

#include <jpeglib.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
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
using formstest::SetPickerDate;
using testsupport::ReadFileText;
using testsupport::TempFolder;
using testsupport::WriteFileText;
using winui::test::DialogHandle;
using winui::test::ScriptedCommonDialogs;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

namespace {

// The application title. The tests expect it as the caption of ShowMessage boxes and of the boxes
// the application shows for exceptions escaping a handler.
const char kTitle[] = "Teste de Formulários";
// The scripts find TTestForm's window by this caption.
const char kFormCaption[] = "Formulário de Teste";

// Key filter for the code field: only digits, 8 (backspace) and 13 (enter) are let through. For
// example, typing 'A', '0', 'B', space, '0' leaves "00".
bool DigitKeys(char key) { return key == 8 || key == 13 || (key >= '0' && key <= '9'); }

// The MDI main form. Its menu is built from actions that count their runs. The tests reach actions
// by index in the order they are added: 0 save, 1 print, 2 and 3 the models, 4 cascade. Adding an
// action in between shifts those indexes.
class TTestMain : public TForm {
public:
    TTestMain() : TForm(0, fsMDIForm) {
        SetCaption("Principal de Teste");
        // The shortcut set on the next line shows in the menu text after a tab, for example
        // "&Salvar\tCtrl+S".
        TAction& save = Actions.Add("AcSalvar", "&Salvar", [this](TAction&) { ++saves; });
        save.SetShortCut(CtrlKey('S'));
        TAction& print = Actions.Add("AcImprimir", "I&mprimir..", [this](TAction&) { ++prints; });
        print.SetShortCut(CtrlKey('P'));
        TAction& modelA = Actions.Add("AcModeloA", "Modelo A", [this](TAction& sender) { Choose(sender); });
        TAction& modelB = Actions.Add("AcModeloB", "Modelo B", [this](TAction& sender) { Choose(sender); });
        // Distinct tags let a test tell from chosenTag which model action ran.
        modelA.Tag = 4;
        modelB.Tag = 9;
        // The action gets no handler here; StdActions::WindowCascade sets its OnExecute and
        // OnUpdate.
        TAction& cascade = Actions.Add("WindowCascade1", "&Cascata");
        StdActions::WindowCascade(cascade, *this);
        // An item with an empty caption takes its action's caption. An item without an action gets
        // command id 0 and runs nothing, and "-" makes a separator.
        Menu.Build({{"&Arquivo", nullptr, {{"", &save}, {"Ar&quivos Recentes"}, {"-"}, {"", &print}}},
                    {"&Modelo", nullptr, {{"", &modelA}, {"", &modelB}}},
                    {"&Window", nullptr, {{"", &cascade}}}});
        // The third top item, "&Window", is passed along with the menu. Its index must follow if
        // the top items are reordered.
        SetMenu(&Menu, &Menu.Items(2));
    }

    TActionList Actions;
    TMainMenu Menu;
    int saves = 0, prints = 0, chosenTag = 0;

private:
    // Radio-like checking among the actions whose names start with "AcModelo": only the sender
    // ends checked, and the other actions are left untouched.
    void Choose(TAction& sender) {
        for (int i = 0; i < Actions.Count(); ++i)
            if (Actions.Actions(i).Name().rfind("AcModelo", 0) == 0) Actions.Actions(i).SetChecked(&Actions.Actions(i) == &sender);
        chosenTag = sender.Tag;
    }
};

// A modal form laid out from the IDD_TEST_FORM template. Each control member is bound to a
// template control by its id.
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

    // FormCreate runs once per form and FormShow on every showing. Two ShowModal calls therefore
    // give creates 1 and shows 2.
    int creates = 0, shows = 0;
    std::vector<std::string> events;

protected:
    void FormCreate() override {
        ++creates;
        // Code takes at most 6 characters; the edit's EM_GETLIMITTEXT reports 6.
        Code.SetMaxLength(6);
        Code.SetKeyFilter(DigitKeys);
        // The second argument is kept as the item's data, so Data(1) returns 11.
        Kind.Add("0 - MF", 10);
        Kind.Add("1 - MFD", 11);
        Pages.AddPage("Informações", IDD_TEST_PAGE_INFO);
        Pages.AddPage("Documentos", IDD_TEST_PAGE_DOCS);
    }
    void FormShow() override { ++shows; }
    // The table is a function-local static, built on first use and shared by every TTestForm. Each
    // entry binds a control id and an event kind to a member handler.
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
        // StrToInt throws on text that is not a number, such as "". That exception leaves CodeExit
        // and reaches the application's handler, so no message box from this handler is shown for
        // it.
        if (StrToInt(Code.Text()) >= 1) return;
        MessageDlg("Código não pode ser menor que 1", mtError, mbOK);
        // The refused field takes the focus back, so the user cannot leave it with a value below
        // 1.
        Code.SetFocus();
    }
    void TotalClick() { events.push_back("Total"); }
    void ByDateClick() { events.push_back("Por Data"); }
    void KindChange() { events.push_back("Tipo " + std::to_string(Kind.ItemIndex())); }
    void PagesChange() { events.push_back("Página " + std::to_string(Pages.ActivePageIndex())); }
    // Records the click before throwing, so a test can see that the handler ran even though it
    // failed.
    void FailClick() {
        events.push_back("Falhar");
        throw Exception("Arquivo sem dados validos");
    }
};

// An MDI child that is freed when closed.
class TTestText : public TForm {
public:
    // freed must stay valid until the form is deleted, because the destructor writes through it.
    explicit TTestText(bool* freed) : TForm(IDD_TEST_TEXT, fsMDIChild), freed_(freed) {}
    ~TTestText() override { *freed_ = true; }
    TRichEdit Rich{this, IDC_T_RICH};

protected:
    void FormCreate() override {
        // alClient makes the rich edit take the whole client area of the child; the test compares
        // both client rectangles.
        SetAlign(IDC_T_RICH, alClient);
        Rich.SetFont("Courier New", 11, false);
    }
    // caFree deletes the form on close, which runs the destructor and sets *freed_.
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
    // jpeg_set_defaults reads in_color_space, so the colour space and component count must be set
    // before this call.
    jpeg_set_defaults(&info);
    // A high quality keeps decoded colours close enough for Near's tolerance of 24 per channel.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row holds width * components samples, for example 32 * 3 = 96 bytes for a 32-pixel RGB
    // picture.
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
    // The same prepared row is written until next_scanline reaches image_height.
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into the string before the buffer that jpeg_mem_dest allocated is
    // released with free.
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

// The colour of a pixel of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The previous object is selected back before DeleteDC, so the bitmap is no longer selected
    // into the DC when the DC is deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF color = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return color;
}

bool Near(COLORREF a, COLORREF b) {
    // Each channel may differ by up to 24 either way. For example, red channels of 220 and 200
    // count as close, while 220 and 190 do not.
    auto close = [](int p, int q) { return p - q <= 24 && q - p <= 24; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

const char kPiecesCaption[] = "Peças de Teste";

// The pieces the coming windows use, each reporting what it saw.
class TPiecesForm : public TForm {
public:
    // KeyPreview is set before the form's window exists.
    explicit TPiecesForm(bool previewKeys = false) : TForm(IDD_TEST_PIECES) { KeyPreview = previewKeys; }

    TSpinEdit Year{this, IDC_T_YEAR};
    TRadioGroup Version{this, IDC_T_VERSION};
    TEdit Coo{this, IDC_T_COO};
    TCanvasImage Canvas{this, IDC_T_CANVAS};
    TDateTimePicker Date{this, IDC_T_PIECE_DATE};
    TPageControl Pages{this, IDC_T_PIECE_PAGES};

    std::vector<std::string> events;
    std::vector<WORD> keysDown;
    std::string typed;
    std::vector<SIZE> resizes;

protected:
    void FormCreate() override {
        Version.SetItems({"Versão 1", "Versão 2"});
        Pages.AddPage("Informações", IDD_TEST_PAGE_INFO);
        Pages.AddPage("Documentos", IDD_TEST_PAGE_DOCS);
    }
    void FormKeyDown(WORD& key) override {
        keysDown.push_back(key);
        // A key set to 0 here never reaches the focused control. With preview on, 'Z' never shows
        // in the edit.
        if (key == 'Z') key = 0;
    }
    void FormKeyPress(char& key) override {
        // Every character is recorded, including those changed below, so typed holds 'x' while the
        // control never gets it.
        typed += key;
        // 27 is Esc: the form closes itself from its key preview.
        if (key == 27) Close();
        if (key == 'x') key = 0;
    }
    void FormResize() override {
        RECT area;
        ::GetClientRect(Handle(), &area);
        // The size is read while the event runs, so a test can check it against the final client
        // area.
        resizes.push_back(SIZE{area.right, area.bottom});
    }
    const TEventTable& Events() const override {
        static const TEventTable table = {
            On(IDC_T_YEAR, evChange, &TPiecesForm::YearChange),
            On(IDC_T_VERSION, evClick, &TPiecesForm::VersionClick),
            On(IDC_T_COO, evKeyUp, &TPiecesForm::CooKeyUp),
            On(IDC_T_PIECE_DATE, evChange, &TPiecesForm::DateChange),
            On(IDD_TEST_PAGE_INFO, evShow, &TPiecesForm::InfoShow),
            On(IDD_TEST_PAGE_DOCS, evShow, &TPiecesForm::DocsShow),
        };
        return table;
    }

private:
    void YearChange() { events.push_back("Ano " + Year.Text()); }
    void VersionClick() { events.push_back("Versão " + std::to_string(Version.ItemIndex())); }
    void CooKeyUp(WORD& key) {
        // Only Enter is reported, with the field's text as it is when the key is released.
        if (key == VK_RETURN) events.push_back("Procura " + Coo.Text());
    }
    void DateChange() {
        const TDateTime d = Date.DateTime();
        // The numbers are not zero-padded, so 29 February 2024 at 18:45 reads "Data 29/2/2024
        // 18:45".
        events.push_back("Data " + std::to_string(d.Day) + "/" + std::to_string(d.Month) + "/" + std::to_string(d.Year) +
                         " " + std::to_string(d.Hour) + ":" + std::to_string(d.Minute));
    }
    void InfoShow() { events.push_back("Mostra Informações"); }
    void DocsShow() { events.push_back("Mostra Documentos"); }
};

// Types the keys into a control as the keyboard does (pressed, then released).
void Type(HWND control, const std::vector<WPARAM>& keys) {
    // Posting rather than sending puts the keys in the queue, so they pass through the message
    // loop's translation, key preview and filters in order. They arrive only when a loop pumps.
    for (WPARAM key : keys) {
        ::PostMessageA(control, WM_KEYDOWN, key, 0);
        ::PostMessageA(control, WM_KEYUP, key, 0xC0000001);
    }
}

// The visible hint window of this thread and the text it shows; "" when none shows.
std::string HintShown() {
    std::string shown;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) {
            // Windows whose class is not the tooltip class, or that are hidden, are skipped by
            // returning TRUE. Returning FALSE ends the enumeration.
            char kind[64] = {};
            ::GetClassNameA(hwnd, kind, sizeof(kind));
            if (lstrcmpiA(kind, TOOLTIPS_CLASSA) != 0 || !::IsWindowVisible(hwnd)) return TRUE;
            // The tool under the mouse, then its whole text (the ANSI copies stop at 80 characters).
            TTTOOLINFOW tool = {};
            // cbSize is the version-2 size, the one whose fields this code fills.
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            // With no current tool the enumeration stops and shown stays "".
            if (!::SendMessageW(hwnd, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return FALSE;
            wchar_t text[1024] = {};
            tool.lpszText = text;
            ::SendMessageW(hwnd, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
            char ansi[2048] = {};
            ::WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof(ansi), nullptr, nullptr);
            *reinterpret_cast<std::string*>(found) = ansi;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// The hint window of this thread knows a hint for the control.
bool HasHintTool(HWND control) {
    // Passes both the control and the result through the single LPARAM of the enumeration
    // callback.
    struct Query {
        HWND control;
        bool found;
    } query{control, false};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) {
            auto* q = reinterpret_cast<Query*>(param);
            char kind[64] = {};
            ::GetClassNameA(hwnd, kind, sizeof(kind));
            if (lstrcmpiA(kind, TOOLTIPS_CLASSA) != 0) return TRUE;
            TTTOOLINFOA tool = {};
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            // A tool is looked up by its parent window and by the control's handle as its id,
            // which is how a tool identified by its window is keyed.
            tool.hwnd = ::GetParent(q->control);
            tool.uId = reinterpret_cast<UINT_PTR>(q->control);
            // Every tooltip window of the thread is asked, and the result stays true once any of
            // them knows the tool.
            q->found = q->found || ::SendMessageA(hwnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// The mouse comes to rest on the control.
void RestMouseOn(HWND control) {
    // SetCursorPos moves the real pointer in screen coordinates. The posted move carries the same
    // centre measured from the control's window rectangle.
    RECT place;
    ::GetWindowRect(control, &place);
    ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    ::PostMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM((place.right - place.left) / 2, (place.bottom - place.top) / 2));
}

// The mouse rests on the control until the hint shown is `expected` ("" for none). A resting hand
// stirs now and then: under load the tooltip's show timer can find the pointer not yet moved and
// give up until the next move, so the move is made again each second.
bool HintOver(HWND control, const std::string& expected) {
    // At most 10 rounds of about a second each, so roughly ten seconds in all. An expected "" is
    // met as soon as no hint window is visible.
    for (int second = 0; second < 10; ++second) {
        RestMouseOn(control);
        if (PumpUntil([&] { return HintShown() == expected; }, 1000)) return true;
    }
    return false;
}

// A 24-bit bitmap file: the left half `left`, the right half `right`.
std::string BitmapFile(int width, int height, COLORREF left, COLORREF right) {
    // Rows are padded to a multiple of 4 bytes. For example, width 600 gives 1800, already
    // aligned, and width 9 gives 27, rounded to 28.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;  // "BM"
    // A 24-bit bitmap has no colour table, so the pixels start right after the two headers.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means rows stored bottom-up; every row is identical here, so the order
    // makes no difference.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
        const COLORREF color = x < width / 2 ? left : right;
        // Bitmap pixels are stored blue, green, red, the reverse of the COLORREF byte order.
        row[static_cast<size_t>(x * 3)] = static_cast<char>(GetBValue(color));
        row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(color));
        row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(color));
    }
    for (int y = 0; y < height; ++y) bytes += row;
    return bytes;
}

// The first window below `parent` that `wanted` accepts.
HWND FindBelow(HWND parent, const std::function<bool(HWND)>& wanted) {
    // Depth-first: a window's own children are searched before its later siblings.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (wanted(child)) return child;
        if (HWND below = FindBelow(child, wanted)) return below;
    }
    return nullptr;
}

bool OfClass(HWND hwnd, const char* kind) {
    // Class names longer than 63 characters are cut before the case-insensitive comparison.
    char name[64] = {};
    ::GetClassNameA(hwnd, name, sizeof(name));
    return lstrcmpiA(name, kind) == 0;
}

// Two printers of the test's own, each writing its PostScript into a file of
// `folder` (through Wine's PostScript driver and a small printer description),
// removed again at the end. Neither is the default printer.
class TestPrinters {
public:
    static constexpr const char* kA = "Daxmon Teste A";
    static constexpr const char* kB = "Daxmon Teste B";

    // The folder is kept by reference, so it must outlive this object. The tests declare the
    // TempFolder first so that it is destroyed last.
    explicit TestPrinters(const TempFolder& folder) : folder_(folder) {
        char drivers[MAX_PATH] = {};
        DWORD size = 0;
        ::GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(drivers), sizeof(drivers), &size);
        description_ = std::string(drivers) + "\\daxmonteste.ppd";
        installed_ = std::string(drivers) + "\\3\\daxmonteste.ppd";  // where the driver's version keeps its copy
        WriteFileText(description_,
                      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"DAXTESTE.PPD\"\n*Manufacturer: \"Teste\"\n"
                      "*Product: \"(Teste)\"\n*PSVersion: \"(3010) 0\"\n*ModelName: \"Teste\"\n"
                      "*ShortNickName: \"Teste\"\n"
                      "*NickName: \"Teste\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*DefaultPageSize: A4\n"
                      "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*DefaultImageableArea: A4\n"
                      "*ImageableArea A4/A4: \"18 18 577 824\"\n*DefaultPaperDimension: A4\n"
                      "*PaperDimension A4/A4: \"595 842\"\n*DefaultFont: Courier\n"
                      "*Font Courier: Standard \"(001.000)\" Standard ROM\n");
        DRIVER_INFO_3A driver = {};
        driver.cVersion = 3;
        driver.pName = const_cast<char*>(kDriver);
        driver.pDriverPath = const_cast<char*>("wineps.drv");
        driver.pDataFile = description_.data();
        driver.pConfigFile = const_cast<char*>("wineps.drv");
        // Short-circuits: if the driver cannot be registered no printer is added, and if A fails B
        // is not tried. Ready() then stays false.
        ready_ = ::AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) && Add(kA) && Add(kB);
    }
    ~TestPrinters() {
        // The printers are removed before the driver they use.
        for (const char* name : {kA, kB}) Remove(name);
        ::DeletePrinterDriverA(nullptr, nullptr, const_cast<char*>(kDriver));
        for (const std::string& file : {description_, installed_}) ::DeleteFileA(file.c_str());
    }
    TestPrinters(const TestPrinters&) = delete;
    TestPrinters& operator=(const TestPrinters&) = delete;

    bool Ready() const { return ready_; }
    // The file is also the printer's port, so a print to this printer ends up in it.
    std::string Output(const char* printer) const { return folder_.File(std::string(printer) + ".ps"); }

    // DEVNAMES of one of them.
    std::vector<BYTE> DevNames(const char* printer) const {
        // The three strings follow the header, each with its terminating NUL. A setup dialog
        // reading these bytes finds the device and port by their offsets.
        const std::string driver = "winspool", device = printer, port = Output(printer);
        std::vector<BYTE> bytes(sizeof(DEVNAMES));
        DEVNAMES header = {};
        // Offsets are counted from the start of the block. With an 8-byte header, "winspool"
        // starts at 8 and the device at 8 + 9 = 17, and the port follows the device's NUL.
        header.wDriverOffset = static_cast<WORD>(bytes.size());
        header.wDeviceOffset = static_cast<WORD>(header.wDriverOffset + driver.size() + 1);
        header.wOutputOffset = static_cast<WORD>(header.wDeviceOffset + device.size() + 1);
        std::memcpy(bytes.data(), &header, sizeof(header));
        for (const std::string& text : {driver, device, port})
            bytes.insert(bytes.end(), text.c_str(), text.c_str() + text.size() + 1);
        return bytes;
    }
    // Its DEVMODE, with the paper turned or not.
    std::vector<BYTE> DevMode(const char* printer, bool landscape) const {
        HANDLE handle = nullptr;
        std::vector<BYTE> bytes;
        // Returns an empty block when the printer cannot be opened.
        if (!::OpenPrinterA(const_cast<char*>(printer), &handle, nullptr)) return bytes;
        // Called with no buffers and mode 0, DocumentPropertiesA returns the size that the full
        // settings need.
        const LONG size = ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer), nullptr, nullptr, 0);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            auto* settings = reinterpret_cast<DEVMODEA*>(bytes.data());
            ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer), settings, nullptr, DM_OUT_BUFFER);
            settings->dmOrientation = static_cast<short>(landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
            // The orientation flag tells the driver that dmOrientation is set.
            settings->dmFields |= DM_ORIENTATION;
        }
        ::ClosePrinter(handle);
        return bytes;
    }

private:
    static constexpr const char* kDriver = "Daxmon Teste PostScript";

    bool Add(const char* name) {
        Remove(name);  // left by a run that did not end
        const std::string port = Output(name);
        PRINTER_INFO_2A printer = {};
        printer.pPrinterName = const_cast<char*>(name);
        // The port is the output file path, so the spooled PostScript is written there.
        printer.pPortName = const_cast<char*>(port.c_str());
        printer.pDriverName = const_cast<char*>(kDriver);
        printer.pPrintProcessor = const_cast<char*>("WinPrint");
        printer.pDatatype = const_cast<char*>("RAW");
        HANDLE handle = ::AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
        if (handle) ::ClosePrinter(handle);
        return handle != nullptr;
    }
    static void Remove(const char* name) {
        HANDLE handle = nullptr;
        // A printer that does not exist is left alone.
        if (!::OpenPrinterA(const_cast<char*>(name), &handle, nullptr)) return;
        ::DeletePrinter(handle);
        ::ClosePrinter(handle);
    }

    const TempFolder& folder_;
    std::string description_, installed_;
    bool ready_ = false;
};

// Each test starts from a freshly initialised Application that has the fixed title.
class FormLayer : public testing::Test {
protected:
    void SetUp() override {
        Application->Initialize(::GetModuleHandleA(nullptr));
        Application->Title = kTitle;
    }
    void TearDown() override {
        // The main form is freed only if a test created it through Main().
        if (main_) Application->Free(main_);
        // Clears the chosen printer, so a printer picked in one test does not carry over to the
        // next.
        Printer().SetDevice({}, {});
    }
    // Creates and shows the main form on first use, so tests that never call this run with no main
    // form at all.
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
    // Each top item shows its caption as given, access-key marks included.
    EXPECT_EQ(MenuTexts(bar), (std::vector<std::string>{"&Arquivo", "&Modelo", "&Window"}));
    HMENU file = ::GetSubMenu(bar, 0);
    EXPECT_EQ(MenuTexts(file),
              (std::vector<std::string>{"&Salvar\tCtrl+S", "Ar&quivos Recentes", "", "I&mprimir..\tCtrl+P"}));
    // Position 2 is the "-" entry, which became a real separator.
    EXPECT_TRUE(::GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);

    // The item carries its action's command.
    ::SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(file, 3), 0), 0);
    EXPECT_EQ(main.prints, 1);
    // An item without an action runs nothing.
    EXPECT_EQ(::GetMenuItemID(file, 1), 0u);

    // Hidden, disabled, renamed, checked: the menu follows at once.
    TAction& print = main.Actions.Actions(1);
    print.SetVisible(false);
    // A hidden action's item is removed from the menu, not just greyed.
    EXPECT_EQ(MenuTexts(file), (std::vector<std::string>{"&Salvar\tCtrl+S", "Ar&quivos Recentes", ""}));
    print.SetVisible(true);
    print.SetEnabled(false);
    EXPECT_TRUE(::GetMenuState(file, 3, MF_BYPOSITION) & MF_GRAYED);
    ::SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(print.CommandId(), 0), 0);
    EXPECT_EQ(main.prints, 1) << "a disabled action does not run";
    main.Actions.Actions(0).SetCaption("Salvar &Como...");
    // A new caption keeps the shortcut text appended after it.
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
    // 0x80 is the high bit that marks a key as down.
    held[VK_CONTROL] = 0x80;
    ::SetKeyboardState(held);
    ::PostMessageA(main.Handle(), WM_KEYDOWN, 'S', 0);
    // The posted key is handled only inside PumpUntil, which is why the faked state must still
    // hold while pumping.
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
        // The script lives in this block, so its callbacks run during this ShowModal only.
        UiScript script;
        script.OnWindow(kFormCaption, [&](DialogHandle& d) {
            // Read while the modal form is up, since by the time ShowModal returns the other
            // windows are enabled again.
            mainDisabled = !::IsWindowEnabled(main.Handle());
            d.SetText(IDC_T_NAME, "Loja 1");
            d.Click(IDOK);
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
    }
    EXPECT_TRUE(mainDisabled) << "the other windows wait while a modal form is up";
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));
    // Ending the modal loop hides the form; it is not destroyed, so the second showing keeps its
    // contents.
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
    // Answers are given in order: the first box is the refusal, the second comes from the
    // conversion error.
    boxes.Answer(IDOK).Answer(IDOK);
    HWND focusAfterRefusal = nullptr, focusAfterError = nullptr;
    UiScript script;
    script.OnWindow(kFormCaption, [&](DialogHandle& d) {
        d.Activate();
        // Only '0' passes the digit filter: 'A', 'B' and the space are dropped, which leaves "00".
        for (WPARAM key : std::vector<WPARAM>{'A', '0', 'B', VK_SPACE, '0'}) ::PostMessageA(d.Item(IDC_T_CODE), WM_KEYDOWN, key, 0);
    });
    // Runs once the two digits have arrived, since the posted keys are handled only as the modal
    // loop pumps.
    script.OnWindowWhen(
        kFormCaption, [](DialogHandle& d) { return d.Text(IDC_T_CODE).size() >= 2; },
        [&](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_T_CODE), "00");
            // The limit set in FormCreate is on the real edit control.
            EXPECT_EQ(::SendMessageA(d.Item(IDC_T_CODE), EM_GETLIMITTEXT, 0, 0), 6);
            ::SetFocus(d.Item(IDC_T_CODE));
            ::SetFocus(d.Item(IDC_T_NAME));  // leaving the field runs its check
        });
    // The next step waits for the first box to be answered, so the focus it reads is the one after
    // the refusal.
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
    // "00" converts to 0, below 1, so CodeExit shows its box and puts the focus back on the code
    // field.
    EXPECT_EQ(focusAfterRefusal, form->Control(IDC_T_CODE)) << "the refused field takes the focus back";
    // The conversion error reaches the application's handler, which says what failed.
    EXPECT_EQ(calls[1].text, "'' não é um valor inteiro válido.");
    EXPECT_EQ(calls[1].caption, kTitle);
    EXPECT_EQ(calls[1].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    // The exception left CodeExit before its SetFocus, so the focus stays on the name field.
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
        // The click runs the handler during this call, so the state read right after shows its
        // effect.
        d.Click(IDC_T_FAIL);
        // After the exception the form is still visible and has no modal result, so the modal loop
        // goes on.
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
        // The value is kept to the second, so it compares equal after the round trip through the
        // picker.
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
        // TCM_SETCURSEL does not notify the parent, so the TCN_SELCHANGE that a user's click would
        // send is built and sent by hand.
        HWND tabs = d.Item(IDC_T_PAGES);
        ::SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
        NMHDR change = {tabs, static_cast<UINT_PTR>(IDC_T_PAGES), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(::GetParent(tabs), WM_NOTIFY, IDC_T_PAGES, reinterpret_cast<LPARAM>(&change));
        EXPECT_FALSE(d.IsVisible(IDC_T_SERIAL));
        EXPECT_TRUE(d.IsVisible(IDC_T_FILTER));
        // The program's own page change shows the page but adds no "Página" event, which is why
        // the events list ends at "Página 1".
        form->Pages.SetActivePageIndex(0);
        EXPECT_TRUE(d.IsVisible(IDC_T_SERIAL));
        form->Serial.SetText("BE0123456789");
        EXPECT_EQ(d.Text(IDC_T_SERIAL), "BE0123456789");
        d.Click(IDCANCEL);
    });
    form->ShowModal();
    // The order is the two programmatic radio checks, the user's list choice and the user's tab.
    EXPECT_EQ(form->events, (std::vector<std::string>{"Por Data", "Total", "Tipo 1", "Página 1"}));
    Application->Free(form);
}

TEST_F(FormLayer, AControlIsFoundInItsPageAndFollowsItsWindowAsItChanges) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    HWND info = winui::FindControl(form->Handle(), IDD_TEST_PAGE_INFO);
    HWND docs = winui::FindControl(form->Handle(), IDD_TEST_PAGE_DOCS);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(docs, nullptr);
    HWND serial = ::GetDlgItem(info, IDC_T_SERIAL);
    ASSERT_NE(serial, nullptr);
    // Control finds a control that sits in a page, not only among the form's direct children.
    EXPECT_EQ(form->Control(IDC_T_SERIAL), serial);
    EXPECT_EQ(form->Control(IDC_T_PAGES + 1000), nullptr) << "no such control";
    // Gone, then made again in the other page: the new one.
    ::DestroyWindow(serial);
    // Lookups go to the current windows rather than to a handle saved earlier, so a destroyed
    // control reads as nullptr.
    EXPECT_EQ(form->Control(IDC_T_SERIAL), nullptr);
    HWND remade = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 12, docs,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_T_SERIAL)), nullptr, nullptr);
    EXPECT_EQ(form->Control(IDC_T_SERIAL), remade);
    // The member follows the new window with that id, so setting the text reaches the remade edit.
    form->Serial.SetText("BE0123456789");
    EXPECT_EQ(winui::WindowText(remade), "BE0123456789");
    // Given another id: found by that one only.
    ::SetWindowLongPtrA(remade, GWLP_ID, IDC_T_PAGES + 1000);
    EXPECT_EQ(form->Control(IDC_T_SERIAL), nullptr);
    EXPECT_EQ(form->Control(IDC_T_PAGES + 1000), remade);
    // Moved out of the form: not its control any more.
    ::SetParent(remade, nullptr);
    EXPECT_EQ(form->Control(IDC_T_PAGES + 1000), nullptr);
    ::DestroyWindow(remade);
    // A control of the form's own panel comes before one of a page with the same id.
    HWND filter = ::GetDlgItem(docs, IDC_T_FILTER);
    EXPECT_EQ(form->Control(IDC_T_FILTER), filter);
    // The new control has the same id as the filter in the documents page but is a child of the
    // pages' parent, and it is found first.
    HWND own = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 12, ::GetParent(docs),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_T_FILTER)), nullptr, nullptr);
    EXPECT_EQ(form->Control(IDC_T_FILTER), own);
    Application->Free(form);
}

TEST_F(FormLayer, MdiChildShowsTextFindsSavesAndIsFreedWhenClosed) {
    TTestMain& main = Main();
    TempFolder folder("forms");
    TAction& cascade = main.Actions.Actions(4);
    // Update runs the OnUpdate set by ForChildren, which disables the action while there is no
    // child.
    cascade.Update();
    EXPECT_FALSE(cascade.Enabled()) << "window actions wait for a child";

    bool freed = false;
    auto* text = new TTestText(&freed);
    // Own hands the form to Application; caFree deletes it when it closes.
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
    // The RTF text has a paragraph mark, so the text reads "Redução Z\rCOO 000123": one \r per
    // paragraph break.
    ASSERT_TRUE(WriteFileText(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 Redu\\'e7\\'e3o {\\b Z}\\par COO 000123\\par}"));
    text->Rich.LoadFromFile(rtf);
    EXPECT_EQ(text->Rich.Text().substr(0, 21), "Redução Z\rCOO 000123");
    // Positions count every character: "Redução Z" has 9, \r makes 10, "COO " ends at 13, so
    // "000123" starts at 14.
    EXPECT_EQ(text->Rich.Find("000123", 0, text->Rich.TextLength(), true), 14);
    // The last argument asks for matching case: "coo" is not found with it and is found at 10
    // without it.
    EXPECT_EQ(text->Rich.Find("coo", 0, text->Rich.TextLength(), true), -1);
    EXPECT_EQ(text->Rich.Find("coo", 0, text->Rich.TextLength(), false), 10);

    const std::string plain = folder.File("retorno.txt");
    ASSERT_TRUE(WriteFileText(plain, "{\\b nada}\r\nLeitura X"));
    text->Rich.LoadFromFile(plain);
    // Text that is not RTF is shown as written, and its "\r\n" reads back as one "\r".
    EXPECT_EQ(text->Rich.Text().substr(0, 19), "{\\b nada}\rLeitura X") << "not rich text: shown as it is";
    // Arguments are start and length: 10 and 7 cover "Leitura", just after the 9 characters and
    // one \r before it.
    text->Rich.SetSelection(10, 7);
    EXPECT_EQ(text->Rich.SelStart(), 10);
    EXPECT_EQ(text->Rich.SelLength(), 7);

    // Saved as rich text over an existing file.
    const std::string saved = folder.File("salvo.txt");
    ASSERT_TRUE(WriteFileText(saved, "antigo"));
    text->Rich.SaveToFile(saved);
    EXPECT_EQ(ReadFileText(saved).substr(0, 5), "{\\rtf");
    EXPECT_NE(ReadFileText(saved).find("Leitura X"), std::string::npos);
    // Saving into a folder that does not exist throws, and the file saved before is untouched.
    EXPECT_THROW(text->Rich.SaveToFile(folder.File("sem\\pasta\\salvo.txt")), Exception);
    EXPECT_EQ(ReadFileText(saved).substr(0, 5), "{\\rtf");
    EXPECT_THROW(text->Rich.LoadFromFile(folder.File("ausente.txt")), Exception);
    // The load failure throws and keeps the text already shown.
    EXPECT_EQ(text->Rich.Text().substr(0, 9), "{\\b nada}") << "a failed load leaves the text";

    // Printing without a printer set up (as on the test machines) says so.
    char printer[256];
    DWORD size = sizeof(printer);
    // Checked only on a machine with no default printer; with one, the print step is skipped.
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
    // Each dialog type has its own caption and icon flag; the confirmation case answers No to show
    // that the button pressed is returned.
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
        // MessageDlg returns the scripted answer itself.
        EXPECT_EQ(MessageDlg("Texto não encontrado.", c.type, c.buttons), c.answer);
        EXPECT_EQ(boxes.Last().text, "Texto não encontrado.");
        EXPECT_EQ(boxes.Last().caption, c.caption);
        EXPECT_EQ(boxes.Last().type, c.flags);
    }
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    ShowMessage("ERRO AO GERAR O ARQUIVO DE LOG");
    EXPECT_EQ(boxes.Last().caption, kTitle);
    // ShowMessage uses the application title and a plain OK box with no icon.
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK));
}

TEST_F(FormLayer, FileChooserAsksAgainWhileItsCloseCheckRefuses) {
    ScriptedFileDialogs choosers;
    // The answers are used in order: existing.mfd is refused by OnCanClose, novo.tdm is accepted
    // with filter 2, and the Cancel is left for the second Execute.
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
    // The leading "*." of DefaultExt is stripped before it is passed on.
    EXPECT_EQ(requests[0].defaultExt, "mfd") << "the chooser gets the extension alone";
    // The chooser is shown again on the refused name, so the user sees what was refused.
    EXPECT_EQ(requests[1].initialName, "Z:\\saida\\existe.mfd") << "asked again on the refused name";
    EXPECT_FALSE(dialog.Execute()) << "cancelled";
}

TEST_F(FormLayer, AChoiceCancelledAfterItsCloseCheckRefusedLeavesNameAndFilterAsTheyWere) {
    // The user picks an existing text file, says No to replacing it, then cancels.
    ScriptedFileDialogs choosers;
    // The refused choice carries filter 1 while the dialog kept filter 2, so a restore after
    // cancel is visible.
    choosers.Choose("Z:\\saida\\existe.txt", 1).Cancel();
    TSaveDialog dialog;
    dialog.Filter = "Arquivo de Texto (*.txt)|*.txt|Arquivo de Dados (*.mdb)|*.mdb";
    dialog.FileName = "Z:\\saida\\banco.mdb";
    dialog.FilterIndex = 2;
    std::vector<std::string> asked;
    dialog.OnCanClose = [&](TOpenDialog& self) {
        asked.push_back(self.FileName + " " + std::to_string(self.FilterIndex));
        return false;
    };
    EXPECT_FALSE(dialog.Execute());
    // OnCanClose sees the chosen name and filter index, not the ones the dialog held before.
    EXPECT_EQ(asked, (std::vector<std::string>{"Z:\\saida\\existe.txt 1"})) << "the check reads the name chosen";
    EXPECT_EQ(dialog.FileName, "Z:\\saida\\banco.mdb");
    EXPECT_EQ(dialog.FilterIndex, 2);
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].initialName, "Z:\\saida\\existe.txt") << "asked again on the refused name";
    EXPECT_EQ(requests[1].filterIndex, 1);
    // The next showing starts from what the dialog kept.
    choosers.Cancel();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(choosers.Requests().back().initialName, "Z:\\saida\\banco.mdb");
    EXPECT_EQ(choosers.Requests().back().filterIndex, 2);
}

TEST_F(FormLayer, FindFolderAndPrinterDialogsGoThroughTheSeam) {
    ScriptedCommonDialogs dialogs;
    // "abab" is accepted with FR_MATCHCASE but without FR_DOWN, so the search reads as going up
    // with matching case.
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
    // The find dialog is opened searching downward and with only that flag.
    EXPECT_EQ(requests[0].flags, static_cast<DWORD>(FR_DOWN));
    EXPECT_EQ(requests[1].kind, winui::CommonDialogKind::Folder);
    EXPECT_EQ(requests[1].title, "Selecione o path de destino dos arquivos");
    EXPECT_EQ(requests[2].kind, winui::CommonDialogKind::PrinterSetup);
}

TEST_F(FormLayer, QueuedCallsRunOnTheInterfaceThread) {
    DWORD ranOn = 0;
    // The worker only queues and ends; the call runs when the interface thread pumps, never on the
    // worker.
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
    // Every enabled window of the task except the given one is disabled, and the list returned is
    // what EnableTaskWindows turns back on.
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
    // Handles messages, including the queued call, until the event is signalled. The WM_QUIT that
    // the call posts stays in the queue.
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
    // The quit is still queued with its exit code 3, left for an outer loop to see.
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
    // (4, 2) lies in the red left half of the 32 by 16 picture, and (28, 13) in the blue right
    // half near the bottom.
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 4, 2), red));
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 28, 13), blue)) << "rows and colours in their places";
    // Nine grey columns give a row width that is not a multiple of 4, and the last column (8, 4)
    // must still read grey.
    ASSERT_TRUE(form->Picture.LoadJpeg(EncodeJpeg(9, 5, 1, grey, grey)));
    EXPECT_EQ(form->Picture.PictureSize().cx, 9) << "odd widths keep their rows";
    EXPECT_TRUE(Near(PixelOf(form->Picture.Picture(), 8, 4), grey));

    // A picture of more than 16 million pixels is refused before anything is made for it.
    const std::string huge = EncodeJpeg(4097, 4097, 1, grey, grey);
    const std::string damaged[] = {std::string(), "isto nao e uma figura", colour.substr(0, colour.size() / 2), huge};
    for (const std::string& bytes : damaged) {
        // Each bad input is loaded right after a good picture, so a failure must also clear the
        // picture already there.
        ASSERT_TRUE(form->Picture.LoadJpeg(colour));
        EXPECT_FALSE(form->Picture.LoadJpeg(bytes)) << bytes.size();
        EXPECT_EQ(form->Picture.Picture(), nullptr);
        EXPECT_EQ(form->Picture.PictureSize().cx, 0);
    }
    // IDD_TEST_PICTURE is a dialog template id, not a picture resource, so the load fails.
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
        // Asks the parent for the label's colours as the system does before painting a static
        // control. The DC receives the text and background colours, and the brush returned is what
        // fills the label.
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
    // clDefault for the background falls back to the button face colour, used for both the
    // background and the fill.
    EXPECT_EQ(colours(), (std::vector<COLORREF>{RGB(0, 0, 255), face, face}));
    form->Link.SetColors(clDefault, RGB(255, 255, 255));
    EXPECT_EQ(colours(), (std::vector<COLORREF>{::GetSysColor(COLOR_BTNTEXT), RGB(255, 255, 255), RGB(255, 255, 255)}));

    form->Link.SetFont("Tahoma", 11, false, true);
    LOGFONTA font = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(link, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_TRUE(font.lfUnderline);
    // A negative height asks for a character height of 11 rather than a cell height.
    EXPECT_EQ(font.lfHeight, -11);

    form->Link.SetCursor(IDC_HAND);
    // TRUE means the label set the cursor itself instead of leaving it to its parent.
    EXPECT_EQ(::SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_HAND));

    DialogHandle(form->Handle()).Click(IDC_T_LINK);
    EXPECT_EQ(form->clicks, 1);
    Application->Free(form);
}

TEST_F(FormLayer, TextToIntegerAtTheLimitsOfAnInt) {
    struct Caso {
        const char* texto;
        bool valido;
        int valor;
    };
    // Both the valid cases and the rejected ones pass through the same checks in StrToInt, and
    // each rejection must carry the exact message with the text quoted.
    const Caso casos[] = {
        {"2147483647", true, INT_MAX},         {"+2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},        {"   -2147483648", true, INT_MIN},
        {"00000000002147483647", true, INT_MAX}, {"-00002147483648", true, INT_MIN},
        {"0", true, 0},                        {"-0", true, 0},
        {"2147483646", true, INT_MAX - 1},     {"-2147483647", true, INT_MIN + 1},
        // One past each end, and what would wrap around.
        {"2147483648", false, 0},              {"-2147483649", false, 0},
        {"4294967295", false, 0},              {"4294967296", false, 0},
        {"-4294967296", false, 0},             {"99999999999999999999", false, 0},
        {"-99999999999999999999", false, 0},   {"18446744073709551617", false, 0},
        // Not numbers.
        {"", false, 0},   {" ", false, 0},    {"-", false, 0},   {"+", false, 0},  {"--1", false, 0},
        {"12 ", false, 0}, {"1a", false, 0},  {"0x10", false, 0}, {"\t1", false, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        if (caso.valido) {
            EXPECT_EQ(StrToInt(caso.texto), caso.valor);
            continue;
        }
        try {
            StrToInt(caso.texto);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError& erro) {
            EXPECT_EQ(erro.what(), "'" + std::string(caso.texto) + "' não é um valor inteiro válido");
        }
    }
}

TEST_F(FormLayer, SpinEditKeepsToDigitsStepsWithItsArrowsAndStaysWithinItsBounds) {
    TPiecesForm* form = nullptr;
    Application->CreateForm(form);
    // The arrows window exists as soon as the form is created, before it is shown.
    HWND arrows = form->Year.Arrows();
    ASSERT_NE(arrows, nullptr) << "the arrows are made with the form";
    UiScript script;
    script.OnWindow(kPiecesCaption, [&](DialogHandle& d) {
        d.Activate();
        form->Year.SetFocus();
        // Only the digits pass: the letter, the space and the minus are dropped, which leaves
        // "2024".
        Type(d.Item(IDC_T_YEAR), {'2', 'A', '0', VK_SPACE, '2', VK_OEM_MINUS, '4'});
    });
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_YEAR).size() >= 4; },
        [&](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_T_YEAR), "2024") << "letters, blanks and signs are dropped";
            EXPECT_EQ(form->Year.Value(), 2024) << "no bounds yet";
            form->events.clear();
            // The event list is cleared, so only the arrow's change is seen.
            Type(d.Item(IDC_T_YEAR), {VK_UP});
        });
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_YEAR) != "2024"; },
        [&](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_T_YEAR), "2025");
            EXPECT_EQ(form->Year.Value(), 2025);
            EXPECT_EQ(form->events, (std::vector<std::string>{"Ano 2025"})) << "the arrows change the text";
            // Bounds: a value given, a value typed and an empty text all keep within them.
            form->Year.SetBounds(2000, 2030);
            // A value above the bounds is clamped to the upper one: 2100 gives 2030.
            form->Year.SetValue(2100);
            EXPECT_EQ(d.Text(IDC_T_YEAR), "2030");
            // Up at the upper bound, then down: one below it if up stopped there.
            Type(d.Item(IDC_T_YEAR), {VK_UP, VK_DOWN});
        });
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_YEAR) != "2030"; },
        [&](DialogHandle& d) {
            EXPECT_EQ(d.Text(IDC_T_YEAR), "2029") << "the arrows stop at the upper bound";
            d.SetText(IDC_T_YEAR, "1999");
            // Typed text below the lower bound reads as that bound: 1999 gives 2000.
            EXPECT_EQ(form->Year.Value(), 2000);
            d.SetText(IDC_T_YEAR, "");
            EXPECT_EQ(form->Year.Value(), 2000) << "no number: the lower bound";
            // Equal bounds of 0 and 0 lift the limits, so -5 is kept.
            form->Year.SetBounds(0, 0);
            form->Year.SetValue(-5);
            EXPECT_EQ(form->Year.Value(), -5) << "without bounds again";
            form->Year.SetEnabled(false);
            EXPECT_FALSE(::IsWindowEnabled(arrows)) << "the arrows follow the edit";
            form->Year.SetVisible(false);
            EXPECT_FALSE(::IsWindowVisible(arrows));
            form->Close();
        });
    form->ShowModal();
    EXPECT_TRUE(script.AllDone());
    Application->Free(form);
}

TEST_F(FormLayer, RadioGroupMakesItsItemsAndReportsTheChoice) {
    TPiecesForm* form = nullptr;
    Application->CreateForm(form);
    UiScript script;
    script.OnWindow(kPiecesCaption, [&](DialogHandle& d) {
        TRadioGroup& version = form->Version;
        ASSERT_EQ(version.Count(), 2);
        EXPECT_EQ(version.Item(0), "Versão 1");
        EXPECT_EQ(version.Item(1), "Versão 2");
        // -1 means no item chosen yet, and an index past the last item has no handle.
        EXPECT_EQ(version.ItemIndex(), -1);
        EXPECT_EQ(version.ItemHandle(2), nullptr);
        // Each item inside the box, one below the other.
        RECT box, first, second;
        ::GetWindowRect(version.Handle(), &box);
        ::GetWindowRect(version.ItemHandle(0), &first);
        ::GetWindowRect(version.ItemHandle(1), &second);
        for (const RECT& item : {first, second}) {
            EXPECT_TRUE(item.left > box.left && item.right < box.right);
            EXPECT_TRUE(item.top > box.top && item.bottom < box.bottom);
        }
        EXPECT_TRUE(::IsWindowVisible(version.ItemHandle(0)) && ::IsWindowVisible(version.ItemHandle(1)));
        EXPECT_GE(second.top, first.bottom);
        // The user's click, then the program's choice.
        ::SendMessageA(version.ItemHandle(1), BM_CLICK, 0, 0);
        EXPECT_EQ(version.ItemIndex(), 1);
        // The program's choice records "Versão 0" and unchecks the other item.
        version.SetItemIndex(0);
        EXPECT_EQ(version.ItemIndex(), 0);
        EXPECT_EQ(::SendMessageA(version.ItemHandle(1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // The arrow keys move the choice among the items only.
        d.Activate();
        ::SetFocus(version.ItemHandle(0));
        // Down from the first item moves the choice to the second; the next step waits for index 1
        // before pressing Down again.
        Type(version.ItemHandle(0), {VK_DOWN});
    });
    script.OnWindowWhen(
        kPiecesCaption, [&](DialogHandle&) { return form->Version.ItemIndex() == 1; },
        [&](DialogHandle&) { Type(form->Version.ItemHandle(1), {VK_DOWN}); });
    script.OnWindowWhen(
        kPiecesCaption, [&](DialogHandle&) { return form->Version.ItemIndex() == 0; },
        [&](DialogHandle& d) {
            EXPECT_EQ(::GetFocus(), form->Version.ItemHandle(0)) << "round to the first, not on to the next control";
            EXPECT_NE(::GetFocus(), d.Item(IDC_T_AFTER_VERSION));
            form->Version.SetEnabled(false);
            EXPECT_FALSE(::IsWindowEnabled(form->Version.ItemHandle(0)));
            EXPECT_FALSE(::IsWindowEnabled(form->Version.ItemHandle(1)));
            form->Version.SetItems({"Um", "Dois", "Três"});
            EXPECT_EQ(form->Version.Count(), 3);
            EXPECT_EQ(form->Version.Item(2), "Três");
            // Items made while the group is disabled start disabled too.
            EXPECT_FALSE(::IsWindowEnabled(form->Version.ItemHandle(2))) << "new items of a disabled group";
            form->Close();
        });
    form->ShowModal();
    EXPECT_TRUE(script.AllDone());
    // Clicked, chosen by the program, then the arrows: down to the second, and round to the first.
    EXPECT_EQ(form->events,
              (std::vector<std::string>{"Mostra Informações", "Versão 1", "Versão 0", "Versão 1", "Versão 0"}));
    Application->Free(form);
}

TEST_F(FormLayer, HintsShowWhileTheMouseRestsOnTheirControl) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    const std::string hint =
        "Utilizar versão 1 até disposição contrária do fisco para versão 2 (desenvolvido para ECFs 09/09).";
    form->Year.SetHint("Ano do relatório");
    form->Version.SetHint(hint);
    EXPECT_EQ(form->Year.Hint(), "Ano do relatório");
    EXPECT_TRUE(form->Year.ShowHint());
    // A control given no hint reports "", and nothing shows over it.
    EXPECT_EQ(form->Coo.Hint(), "");
    form->Show();
    EXPECT_TRUE(HintOver(form->Year.Handle(), "Ano do relatório"));
    EXPECT_TRUE(HintOver(form->Coo.Handle(), "")) << "no hint of its own";
    // A radio group's items show its hint.
    EXPECT_TRUE(HintOver(form->Version.ItemHandle(1), hint));
    // Not shown, the text is kept.
    form->Year.SetShowHint(false);
    EXPECT_FALSE(form->Year.ShowHint());
    EXPECT_EQ(form->Year.Hint(), "Ano do relatório");
    // With its hint turned off, the control has no tool in any hint window, while the radio items
    // keep theirs.
    EXPECT_FALSE(HasHintTool(form->Year.Handle())) << "nothing to show over it";
    EXPECT_TRUE(HasHintTool(form->Version.ItemHandle(0)));
    EXPECT_TRUE(HintOver(form->Coo.Handle(), ""));
    form->Year.SetShowHint(true);
    EXPECT_TRUE(HintOver(form->Year.Handle(), "Ano do relatório")) << "shown again";
    Application->Free(form);
}

TEST_F(FormLayer, KeyPreviewLetsTheFormSeeKeysFirstAndEscCloseIt) {
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "previewed" : "not previewed");
        auto* form = new TPiecesForm(preview);
        Application->Own(form);
        bool leftOpen = false;
        UiScript script;
        script.OnWindow(kPiecesCaption, [&](DialogHandle& d) {
            d.Activate();
            form->Coo.SetFocus();
            // 'A' and 'B' always arrive. With preview on, 'X' is dropped in key press and 'Z' in
            // key down.
            Type(d.Item(IDC_T_COO), {'A', 'X', 'Z', 'B'});
        });
        script.OnWindowWhen(
            kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_COO).back() == 'b'; },
            [&](DialogHandle& d) {
                EXPECT_EQ(d.Text(IDC_T_COO), preview ? "ab" : "axzb") << "a key the form sets to 0 never arrives";
                // Esc, then a key that shows, when it arrives, that the Esc was handled.
                Type(d.Item(IDC_T_COO), {VK_ESCAPE, 'C'});
            });
        if (!preview) {
            script.OnWindowWhen(
                kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_COO).back() == 'c'; },
                [&](DialogHandle&) {
                    leftOpen = true;
                    form->Close();
                });
        }
        // Both ways end with mrCancel: through the form's own Close on Esc, or through the
        // script's Close.
        EXPECT_EQ(form->ShowModal(), mrCancel);
        EXPECT_TRUE(script.AllDone());
        if (preview) {
            // 'x' was zeroed in key press but was recorded before that, so typed holds "axb"
            // followed by Esc's character. 'Z' never became a character.
            EXPECT_EQ(form->typed, std::string("axb") + "\x1b") << "the characters (none for a key set to 0), Esc's too";
            EXPECT_EQ(form->keysDown, (std::vector<WORD>{'A', 'X', 'Z', 'B', VK_ESCAPE}));
            EXPECT_FALSE(leftOpen) << "Esc closes the form without a cancel button";
        } else {
            EXPECT_EQ(form->typed, "");
            EXPECT_TRUE(form->keysDown.empty());
            EXPECT_TRUE(leftOpen) << "no cancel button, no preview: Esc does nothing";
        }
        Application->Free(form);
    }
}

TEST_F(FormLayer, KeyUpEventsReachTheirControlsHandler) {
    TPiecesForm* form = nullptr;
    Application->CreateForm(form);
    UiScript script;
    script.OnWindow(kPiecesCaption, [&](DialogHandle& d) {
        d.Activate();
        form->Coo.SetFocus();
        Type(d.Item(IDC_T_COO), {'1', '2'});
    });
    // Each Enter once the digits before it are in the field.
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_COO) == "12"; },
        [](DialogHandle& d) { Type(d.Item(IDC_T_COO), {VK_RETURN, '3'}); });
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_COO) == "123"; },
        [](DialogHandle& d) {
            Type(d.Item(IDC_T_COO), {VK_RETURN});
            // Released in another edit: not this handler's.
            Type(d.Item(IDC_T_AFTER_VERSION), {VK_RETURN, '9'});
        });
    script.OnWindowWhen(
        kPiecesCaption, [](DialogHandle& d) { return d.Text(IDC_T_AFTER_VERSION) == "9"; },
        [&](DialogHandle&) { form->Close(); });
    form->ShowModal();
    // The page shown with the form comes first, then one search per Enter with the text as it
    // stood.
    EXPECT_EQ(form->events, (std::vector<std::string>{"Mostra Informações", "Procura 12", "Procura 123"}));
    Application->Free(form);
}

TEST_F(FormLayer, PagesRunTheirShowEventWhenTheyComeToTheFront) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    form->Pages.SetActivePageIndex(1);
    form->Pages.SetActivePageIndex(0);
    // Page changes on a form not yet shown run no show event.
    EXPECT_TRUE(form->events.empty()) << "a hidden form shows no page";
    form->Show();
    EXPECT_EQ(form->events, (std::vector<std::string>{"Mostra Informações"})) << "the front page, with the form";
    // The user's tab.
    HWND tabs = form->Pages.Handle();
    ::SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR change = {tabs, static_cast<UINT_PTR>(IDC_T_PIECE_PAGES), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(::GetParent(tabs), WM_NOTIFY, IDC_T_PIECE_PAGES, reinterpret_cast<LPARAM>(&change));
    // The program's turn, and one to the page already in front.
    form->Pages.SetActivePageIndex(0);
    // Activating the page already in front runs no event, so only three events are recorded.
    form->Pages.SetActivePageIndex(0);
    EXPECT_EQ(form->events,
              (std::vector<std::string>{"Mostra Informações", "Mostra Documentos", "Mostra Informações"}));
    form->Hide();
    // The change made while hidden takes effect when the form is shown and records one event.
    form->Pages.SetActivePageIndex(1);
    form->Show();
    EXPECT_EQ(form->events.back(), "Mostra Documentos");
    EXPECT_EQ(form->events.size(), 4u);
    Application->Free(form);
}

TEST_F(FormLayer, ResizeRunsAfterTheFormTookItsNewSize) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    form->Show();
    form->resizes.clear();
    RECT frame;
    ::GetWindowRect(form->Handle(), &frame);
    ::SetWindowPos(form->Handle(), nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 30,
                   SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(form->resizes.size(), 1u);
    RECT area;
    ::GetClientRect(form->Handle(), &area);
    EXPECT_EQ(form->resizes[0].cx, area.right);
    EXPECT_EQ(form->resizes[0].cy, area.bottom);
    ::ShowWindow(form->Handle(), SW_MINIMIZE);
    // Minimising runs no resize event, and restoring runs one with the client size from before.
    EXPECT_EQ(form->resizes.size(), 1u) << "not when minimised";
    ::ShowWindow(form->Handle(), SW_RESTORE);
    ASSERT_EQ(form->resizes.size(), 2u);
    EXPECT_EQ(form->resizes[1].cx, area.right);
    Application->Free(form);
}

TEST_F(FormLayer, APictureIsDrawnOnTheInterfaceThreadAndShownByItsControl) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    form->Show();
    TCanvasImage& canvas = form->Canvas;
    RECT area;
    ::GetClientRect(canvas.Handle(), &area);
    EXPECT_EQ(canvas.Width(), area.right);
    EXPECT_EQ(canvas.Height(), area.bottom);
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(255, 255, 255));
    const COLORREF blue = RGB(0, 0, 255);
    std::string refused;
    std::atomic<bool> queued{false};
    std::thread worker([&] {
        try {
            // Drawing off the interface thread throws, and nothing is drawn.
            canvas.Rectangle(0, 0, 40, 20);
        } catch (const Exception& error) {
            refused = error.what();
        }
        // As the scanner's reading thread marks a block.
        Application->Queue([&canvas, blue] {
            canvas.BrushColor = blue;
            canvas.FontColor = RGB(255, 255, 255);
            canvas.FontBold = true;
            canvas.Rectangle(40, 20, 80, 40);
            canvas.TextOut(45, 23, "  6");
        });
        queued = true;
    });
    worker.join();
    EXPECT_EQ(refused, "Um desenho só pode ser feito na linha de execução da interface");
    EXPECT_EQ(canvas.Pixel(20, 10), RGB(255, 255, 255)) << "nothing drawn from the other thread";
    // (78, 38) lies inside the rectangle from (40, 20) to (80, 40), whose right and bottom edges
    // are not drawn.
    ASSERT_TRUE(PumpUntil([&] { return canvas.Pixel(78, 38) == blue; }));
    EXPECT_EQ(canvas.Pixel(40, 20), RGB(0, 0, 0)) << "the pen's outline";
    // (81, 41) lies past the rectangle's edges, where the canvas stays white.
    EXPECT_EQ(canvas.Pixel(81, 41), RGB(255, 255, 255));
    // The control shows it.
    ::UpdateWindow(canvas.Handle());
    HDC screen = ::GetDC(canvas.Handle());
    EXPECT_EQ(::GetPixel(screen, 78, 38), blue);
    EXPECT_EQ(::GetPixel(screen, 81, 41), RGB(255, 255, 255));
    ::ReleaseDC(canvas.Handle(), screen);
    // Grown, it keeps what was drawn; the new rows are white.
    canvas.SetHeight(canvas.Height() + 60);
    EXPECT_EQ(canvas.Height(), area.bottom + 60);
    RECT grown;
    ::GetClientRect(canvas.Handle(), &grown);
    EXPECT_EQ(grown.bottom, canvas.Height()) << "the control with it";
    EXPECT_EQ(canvas.Pixel(78, 38), blue);
    EXPECT_EQ(canvas.Pixel(10, canvas.Height() - 5), RGB(255, 255, 255));
    Application->Free(form);
}

// A drawing repaints only the area it covers; many drawings in one update
// repaint once, the area they cover together.
TEST_F(FormLayer, APictureRepaintsOnlyWhatChanged) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    form->Show();
    TCanvasImage& canvas = form->Canvas;
    HWND control = canvas.Handle();
    // Reads the part of the control waiting to be painted; an empty rectangle means none.
    const auto pendente = [control] {
        RECT area = {0, 0, 0, 0};
        ::GetUpdateRect(control, &area, FALSE);
        return area;
    };
    const auto igual = [](const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; };
    ::UpdateWindow(control);
    canvas.Rectangle(40, 20, 80, 40);
    EXPECT_TRUE(igual(pendente(), RECT{40, 20, 80, 40}));
    ::ValidateRect(control, nullptr);
    canvas.BeginUpdate();
    canvas.Rectangle(0, 0, 40, 20);
    // Updates nest: only the EndUpdate that matches the first BeginUpdate makes the area pending.
    canvas.BeginUpdate();
    canvas.Rectangle(80, 40, 120, 60);
    canvas.EndUpdate();
    EXPECT_TRUE(igual(pendente(), RECT{0, 0, 0, 0})) << "nothing shown before the last EndUpdate";
    canvas.EndUpdate();
    // The union of (0, 0, 40, 20) and (80, 40, 120, 60) is (0, 0, 120, 60).
    EXPECT_TRUE(igual(pendente(), RECT{0, 0, 120, 60}));
    ::UpdateWindow(control);
    HDC screen = ::GetDC(control);
    EXPECT_EQ(::GetPixel(screen, 100, 50), canvas.Pixel(100, 50));
    // (80, 40) is the top-left corner of the second rectangle, drawn in the black pen.
    EXPECT_EQ(::GetPixel(screen, 80, 40), RGB(0, 0, 0));
    ::ReleaseDC(control, screen);
    Application->Free(form);
}

TEST_F(FormLayer, DatePickerTakesADateAsTheUserGivesIt) {
    auto* form = new TPiecesForm(false);
    Application->Own(form);
    form->Show();
    form->events.clear();
    // Goes through SetPickerDate, so the form's change event runs as it would for the user.
    SetPickerDate(form->Date.Handle(), TDateTime{2024, 2, 29, 18, 45, 0});
    EXPECT_EQ(form->events, (std::vector<std::string>{"Data 29/2/2024 18:45"}));
    EXPECT_EQ(form->Date.DateTime(), (TDateTime{2024, 2, 29, 18, 45, 0}));
    // Shown as the programs' Brazilian users read a date.
    char shown[32] = {};
    ::GetWindowTextA(form->Date.Handle(), shown, sizeof(shown));
    // The control shows the date day first, with zero-padded day and month.
    EXPECT_STREQ(shown, "29/02/2024");
    Application->Free(form);
}

TEST_F(FormLayer, PictureChooserAsksThroughTheSeamForAPreview) {
    ScriptedFileDialogs choosers;
    // The plain chooser takes the second answer, so each Execute uses one.
    choosers.Choose("Z:\\imagens\\codigo.bmp").Choose("Z:\\imagens\\outro.mfd");
    TOpenPictureDialog pictures;
    pictures.DefaultExt = "bmp";
    pictures.Filter = "Bitmaps (*.bmp)|*.bmp";
    ASSERT_TRUE(pictures.Execute());
    EXPECT_EQ(pictures.FileName, "Z:\\imagens\\codigo.bmp");
    TOpenDialog plain;
    ASSERT_TRUE(plain.Execute());
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].open);
    // Only the picture chooser asks for a preview.
    EXPECT_TRUE(requests[0].preview);
    EXPECT_EQ(requests[0].filter, "Bitmaps (*.bmp)|*.bmp");
    EXPECT_FALSE(requests[1].preview);
}

TEST_F(FormLayer, PictureChooserShowsThePickedBitmapShrunkToFit) {
    TempFolder folder("forms-figuras");
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 160, 0);
    // 600 by 150 gives a ratio of 4 that the preview must keep.
    ASSERT_TRUE(WriteFileText(folder.File("codigo.bmp"), BitmapFile(600, 150, red, green)));
    // The real chooser: no answer of the test in its place.
    struct RealChooser {
        // The test handler is removed for the real chooser and put back by the destructor, even if
        // an assertion ends the test early.
        winui::FileDialogHandler previous = winui::SetFileDialogHandler(nullptr);
        ~RealChooser() { winui::SetFileDialogHandler(std::move(previous)); }
    } real;
    TOpenPictureDialog pictures;
    pictures.Title = "Figuras de Teste";
    pictures.Filter = "Bitmaps (*.bmp)|*.bmp";
    pictures.InitialDir = folder.Path();
    auto fileList = [](DialogHandle& d) {
        return FindBelow(d.Hwnd(), [](HWND h) { return OfClass(h, "SysListView32"); });
    };
    HBITMAP shown = nullptr;
    SIZE shownSize = {};
    COLORREF shownLeft = 0, shownRight = 0;
    UiScript script;
    script.OnWindowWhen(
        "Figuras de Teste",
        [&](DialogHandle& d) {
            HWND list = fileList(d);
            // Waits until the list holds the one bitmap in the folder.
            return list && ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1;
        },
        [&](DialogHandle& d) {
            HWND list = fileList(d);
            LVITEMA item = {};
            // Selecting and focusing the item is what makes the chooser load its preview.
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        });
    script.OnWindowWhen(
        "Figuras de Teste",
        [&](DialogHandle& d) {
            HWND preview = FindBelow(d.Hwnd(), [](HWND h) {
                // The preview is the first static control holding a bitmap.
                return OfClass(h, "Static") && (::GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
            });
            if (preview) shown = reinterpret_cast<HBITMAP>(::SendMessageA(preview, STM_GETIMAGE, IMAGE_BITMAP, 0));
            return shown != nullptr;
        },
        [&](DialogHandle& d) {
            BITMAP info = {};
            ::GetObjectA(shown, sizeof(info), &info);
            shownSize = SIZE{info.bmWidth, info.bmHeight};
            // Pixels two in from each edge avoid the blending of colours at the border of the
            // shrunk picture.
            shownLeft = PixelOf(shown, 2, info.bmHeight / 2);
            shownRight = PixelOf(shown, info.bmWidth - 3, info.bmHeight / 2);
            d.Click(IDOK);
        });
    ASSERT_TRUE(pictures.Execute());
    EXPECT_EQ(pictures.FileName, folder.File("codigo.bmp"));
    EXPECT_GT(shownSize.cx, 0);
    EXPECT_LT(shownSize.cx, 600) << "shrunk to fit";
    EXPECT_NEAR(static_cast<double>(shownSize.cx) / shownSize.cy, 4.0, 0.1) << "in proportion";
    EXPECT_TRUE(Near(shownLeft, red));
    EXPECT_TRUE(Near(shownRight, green));
}

TEST_F(FormLayer, FolderChooserWithNewFolderMakesATypedFolderOnceTheUserAgrees) {
    TempFolder folder("forms-pastas");
    const std::string novo = folder.File("CAT52\\2024");
    {
        ScriptedCommonDialogs dialogs;
        ScriptedMessageBoxes boxes;
        // The typed folder does not exist, so the user is asked, and the No answer leaves
        // directory unchanged.
        dialogs.Accept(novo);
        boxes.Answer(IDNO);
        std::string directory = folder.Path();
        EXPECT_FALSE(SelectDirectory(directory));
        EXPECT_EQ(directory, folder.Path()) << "unchanged";
        EXPECT_EQ(::GetFileAttributesA(novo.c_str()), INVALID_FILE_ATTRIBUTES) << "not made when the user says no";
        EXPECT_EQ(boxes.Last().text, "A pasta \"" + novo + "\" não existe. Deseja criá-la?");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        const auto requests = dialogs.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, winui::CommonDialogKind::Folder);
        EXPECT_TRUE(requests[0].newFolder);
        // The chooser starts on the folder passed in.
        EXPECT_EQ(requests[0].text, folder.Path()) << "it opens on the folder given";
    }
    {
        ScriptedCommonDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Accept(novo).Accept(folder.Path()).Cancel();
        // Only one Yes is queued; the second SelectDirectory must ask nothing.
        boxes.Answer(IDYES);
        std::string directory;
        EXPECT_TRUE(SelectDirectory(directory));
        EXPECT_EQ(directory, novo);
        // The parent folder CAT52 is created along with the typed folder.
        EXPECT_NE(::GetFileAttributesA(novo.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "made, with its parent";
        EXPECT_TRUE(SelectDirectory(directory));
        EXPECT_EQ(directory, folder.Path()) << "an existing folder is taken without a question";
        EXPECT_EQ(boxes.Count(), 1u);
        EXPECT_FALSE(SelectDirectory(directory)) << "cancelled";
        EXPECT_EQ(directory, folder.Path());
    }
    {
        // A file where the folder would go.
        ASSERT_TRUE(WriteFileText(folder.File("arquivo"), "x"));
        ScriptedCommonDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Accept(folder.File("arquivo")).Accept(folder.File("arquivo\\dentro"));
        // The answers in order: OK for "not a folder", Yes to make arquivo\dentro, then OK for the
        // failure to make it under a file.
        boxes.Answer(IDOK).Answer(IDYES).Answer(IDOK);
        std::string directory;
        EXPECT_FALSE(SelectDirectory(directory));
        EXPECT_EQ(boxes.Calls()[0].text, "\"" + folder.File("arquivo") + "\" não é uma pasta.");
        EXPECT_FALSE(SelectDirectory(directory));
        EXPECT_EQ(boxes.Last().text, "Não foi possível criar a pasta \"" + folder.File("arquivo\\dentro") + "\".");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Failed choices leave directory empty, as it started.
        EXPECT_TRUE(directory.empty());
    }
}

TEST_F(FormLayer, PrintsGoToThePrinterChosenInTheSetUpWithItsSettings) {
    TTestMain& main = Main();
    TempFolder folder("forms-impressoras");
    TestPrinters printers(folder);
    ASSERT_TRUE(printers.Ready());
    bool freed = false;
    auto* text = new TTestText(&freed);
    Application->Own(text);
    text->Show();
    const std::string plain = folder.File("relatorio.txt");
    ASSERT_TRUE(WriteFileText(plain, "Leitura X\r\nCOO 000123"));
    text->Rich.LoadFromFile(plain);

    ScriptedCommonDialogs dialogs;
    // The answers in order: B in landscape, a cancel, then A in portrait.
    dialogs.AcceptPrinter(printers.DevNames(TestPrinters::kB), printers.DevMode(TestPrinters::kB, true))
        .Cancel()
        .AcceptPrinter(printers.DevNames(TestPrinters::kA), printers.DevMode(TestPrinters::kA, false));
    // "Configurar Impressora" as the menu runs it.
    TPrinterSetupDialog setup;
    TAction& printSetup = main.Actions.Add("FilePrintSetup1", "&Configurar Impressora");
    StdActions::FilePrintSetup(printSetup, setup);
    // Run as the menu runs it, through the action and its OnExecute.
    printSetup.Execute();
    EXPECT_EQ(Printer().PrinterName(), TestPrinters::kB);
    text->Rich.Print("Leitura X - retorno.txt");
    const std::string outputB = printers.Output(TestPrinters::kB);
    // Printing goes through the spooler, so the test waits until the PostScript in B's file has
    // its end marker.
    ASSERT_TRUE(PumpUntil([&] { return ReadFileText(outputB).find("%%EOF") != std::string::npos; }));
    const std::string printedB = ReadFileText(outputB);
    EXPECT_NE(printedB.find("%%Title: Leitura X - retorno.txt"), std::string::npos) << "the window's caption";
    EXPECT_NE(printedB.find("%%Orientation: Landscape"), std::string::npos) << "with the settings chosen";
    // A's file does not exist yet, so nothing went to the other printer.
    EXPECT_EQ(::GetFileAttributesA(printers.Output(TestPrinters::kA).c_str()), INVALID_FILE_ATTRIBUTES);

    // The set-up opens on the printer chosen; cancelled, it keeps it.
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(Printer().PrinterName(), TestPrinters::kB);
    printSetup.Execute();
    EXPECT_EQ(Printer().PrinterName(), TestPrinters::kA);
    text->Rich.Print("Leitura Memória Fiscal - retorno.txt");
    const std::string outputA = printers.Output(TestPrinters::kA);
    ASSERT_TRUE(PumpUntil([&] { return ReadFileText(outputA).find("%%EOF") != std::string::npos; }));
    EXPECT_NE(ReadFileText(outputA).find("%%Orientation: Portrait"), std::string::npos);
    EXPECT_EQ(ReadFileText(outputB), printedB) << "nothing more on B";

    const auto requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The first showing gets no device names, so the dialog opens on the default printer.
    EXPECT_TRUE(requests[0].devNames.empty()) << "at first, the default printer";
    EXPECT_EQ(requests[1].devNames, printers.DevNames(TestPrinters::kB));
    EXPECT_EQ(requests[1].devMode, printers.DevMode(TestPrinters::kB, true));
    // The third showing still opens on B, since the cancel did not change the choice.
    EXPECT_EQ(requests[2].devNames, printers.DevNames(TestPrinters::kB));
    ::PostMessageA(text->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
}

TEST_F(FormLayer, PrinterSetUpOpensOnTheProgramsPrinterAndKeepsTheOneAccepted) {
    TempFolder folder("forms-configurar");
    TestPrinters printers(folder);
    ASSERT_TRUE(printers.Ready());
    // The real dialog: no answer of the test in its place.
    struct RealDialogs {
        // The test handler is removed for the real dialog and put back on leaving.
        winui::CommonDialogHandler previous = winui::SetCommonDialogHandler(nullptr);
        ~RealDialogs() { winui::SetCommonDialogHandler(std::move(previous)); }
    } real;
    auto printerList = [](DialogHandle& d) {
        // The printer list is the combo box that holds B; it exists only once the dialog has
        // filled its list.
        return FindBelow(d.Hwnd(), [](HWND h) {
            return OfClass(h, "ComboBox") &&
                   ::SendMessageA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(TestPrinters::kB)) != CB_ERR;
        });
    };
    std::string shownFirst;
    TPrinterSetupDialog setup;
    {
        UiScript script;
        script.OnWindowWhen(
            "Configurações de Impressão", [&](DialogHandle& d) { return printerList(d) != nullptr; },
            [&](DialogHandle& d) {
                d.SelectComboText(::GetDlgCtrlID(printerList(d)), TestPrinters::kB);
                d.Click(IDOK);
            });
        ASSERT_TRUE(setup.Execute());
        EXPECT_TRUE(script.AllDone());
    }
    EXPECT_EQ(Printer().PrinterName(), TestPrinters::kB);
    // Its settings are kept with it.
    ASSERT_GE(Printer().DevMode().size(), offsetof(DEVMODEA, dmFields));
    const auto* settings = reinterpret_cast<const DEVMODEA*>(Printer().DevMode().data());
    // The settings kept are B's own, carrying its device name.
    EXPECT_STREQ(reinterpret_cast<const char*>(settings->dmDeviceName), TestPrinters::kB);
    {
        UiScript script;
        script.OnWindowWhen(
            "Configurações de Impressão", [&](DialogHandle& d) { return printerList(d) != nullptr; },
            [&](DialogHandle& d) {
                // Reads the printer shown when the dialog opens, then cancels.
                shownFirst = winui::WindowText(printerList(d));
                d.Click(IDCANCEL);
            });
        EXPECT_FALSE(setup.Execute());
        EXPECT_TRUE(script.AllDone());
    }
    EXPECT_EQ(shownFirst, TestPrinters::kB) << "it opens on the printer chosen";
    EXPECT_EQ(Printer().PrinterName(), TestPrinters::kB) << "cancelled, the choice stays";
}
