// The logo configuration (the frame's command 300), driven as a user drives
// it over the simulated printer: bitmaps written as a paint program saves
// them, the exact blocks the printer receives, and what it keeps.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LayoutChecks.h"
#include "LogoTestBitmaps.h"
#include "PrinterDll.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "TestFrame.h"
#include "resource.h"

using logotest::BitmapFile;
using logotest::TestBitmap;
using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using Names = std::vector<std::string>;

namespace {

const char kCaption[] = "Configurar Logotipo";
const UINT kLogoCommand = 300;
// The export names that the journal lookups below key on: the block writer and the logo switch.
const char kBlock[] = "TIREL_Config_Logotipo";
const char kSwitch[] = "TIREL_Config_Habilita_LogotipoEX";
// Message texts exactly as the dialog shows them. Each refusal is matched against one of these.
const char kNoPrinter[] = "Erro! Não foi possivel localizar uma impressora conectada ao micro.";
const char kUnreadable[] = "Erro! Arquivo de imagem não existe ou não pode ser aberto.";
const char kTooLargeWide[] = "Erro! Imagem com dimensões incorretas. Tamanho máximo: 575x168 pixels.";
const char kTooLargeOther[] = "Erro! Imagem com dimensões incorretas. Tamanho máximo: 480x168 pixels.";
const char kNotBlackAndWhite[] = "Erro! Imagem deve ser preto e branco.";
const char kWriteFailed[] = "Erro ao gravar logotipo. \nFalha simulada..";
// A national code whose third character is not "1": a printer of the other kind.
const char kOtherKind[] = "070502";

// 3456 zeros is 576 columns of 6 digits. A band with no image rows is sent as this full blank.
const std::string kBlankBlock(3456, '0');

// Zero or fewer times gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Black for every row from `from` to `to`, both included. The unused `x` keeps the signature in
// line with a bitmap's (x, y) test.
bool RowsBlack(int from, int to, int, int y) { return y >= from && y <= to; }

// One call of the journal as "Name(arguments)", the text of a block by its length and first digit.
std::string Shown(const tirelsim::JournalCall& call) {
    // A block argument is shortened to its first digit and its length. For example, a 1206-digit
    // block starting with 0 becomes "0...1206", so whole call lists stay comparable. "?" marks an
    // argument `JournalText` could not read.
    std::string text = call.name + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        std::string arg = call.args[i];
        if (call.name == kBlock && i == 0) {
            const std::string block = tirelsim::JournalText(arg).value_or("?");
            arg = block.substr(0, 1) + "..." + std::to_string(block.size());
        }
        text += (i ? ", " : "") + arg;
    }
    return text + ")";
}

// Member order puts the printer first and the frame last, so the frame is destroyed before the
// folder and the simulation.
class LogoConfig : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(frame_.Open(), nullptr); }
    void TearDown() override {
        printer_.Sim().ClearSwitches();
        frame_.Close();
    }

    // Writes into this test's folder and returns the path. Writing a name a second time replaces
    // the earlier file.
    std::string Bitmap(const std::string& name, const TestBitmap& bitmap) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(orvixtest::WriteFileText(path, BitmapFile(bitmap)));
        return path;
    }

    // Opens the logo dialog with command 300 and runs `act` while it is up.
    void UseDialog(const std::function<void(DialogHandle&)>& act) { frame_.UseDialog(kLogoCommand, kCaption, act); }

    // Every call journaled since the last `ClearJournal`, in order, formatted by `Shown`.
    Names Calls() {
        Names calls;
        for (const auto& call : printer_.Sim().Journal()) calls.push_back(Shown(call));
        return calls;
    }

    // The decoded first argument of each block call, in sending order. An empty string stands
    // where the text could not be read.
    std::vector<std::string> SentBlocks() {
        std::vector<std::string> blocks;
        for (const auto& call : printer_.Sim().CallsTo(kBlock)) blocks.push_back(tirelsim::JournalText(call.args[0]).value_or(""));
        return blocks;
    }

    // A value the printer keeps in its state file ("logo_mode", "logo.1" ...).
    std::string Kept(const std::string& key) {
        const std::string state = orvixtest::ReadFileText(printer_.Sim().FilePath(tirelsim::kStateFile));
        const std::string start = key + "=";
        // A hit counts only at the start of the text or right after a newline. A key ending inside
        // a longer key is therefore skipped, and the search resumes one character later.
        for (size_t at = 0; (at = state.find(start, at)) != std::string::npos; ++at)
            if (at == 0 || state[at - 1] == '\n') return state.substr(at + start.size(), state.find('\n', at) - at - start.size());
        // Marks a key the state file does not hold.
        return "(none)";
    }

    orvixtest::SimulatedPrinter printer_;
    orvixtest::TempFolder folder_{"logo"};
    orvixtest::TestFrame frame_;
};

// The image has 100 rows, so it fills five 24-row bands. Rows 96 to 99 are the first four rows of
// band 5, so each column there reads "f00000" (top four bits set). Blocks 6 and 7 are blank.
TEST_F(LogoConfig, SendsEveryBlockAndSwitchesTheLogoOnWithItsClass) {
    // 200 x 100, black in rows 96 to 99 only: block 5 has dots, block 6 none.
    const std::string logo =
        Bitmap("logo.bmp", {200, 100, [](int x, int y) { return RowsBlack(96, 99, x, y); }});
    ScriptedFileDialogs choosers;
    choosers.Choose(logo);
    ScriptedMessageBoxes boxes;
    Names loading;
    UseDialog([&](DialogHandle& d) {
        // The journal is cleared inside the dialog, so calls made while opening it are not
        // counted. Loading and writing are then captured separately.
        printer_.Sim().ClearJournal();
        d.Click(IDC_LOGO_PROCURAR);
        loading = Calls();
        printer_.Sim().ClearJournal();
        d.Click(IDC_LOGO_GRAVAR);
    });

    EXPECT_EQ(boxes.Count(), 0u);  // a logo written says nothing
    const auto requests = choosers.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].defaultExt, "*.bmp");
    EXPECT_EQ(requests[0].initialName, "");
    EXPECT_EQ(requests[0].filter, "Bitmap (*.bmp)|*.bmp||");
    EXPECT_EQ(requests[0].flags, 0x1006u);
    // Loading asks the printer's kind on a port of its own.
    EXPECT_EQ(loading, (Names{"TIREL_Serial_Abrir_PortaEX()", "TIREL_Obter_Codigo_Nacional_ECF(OUT, OUT)",
                              "TIREL_Serial_Fechar_Porta()"}));
    // Writing switches the logo off, sends all seven blocks, asks the printer's kind, and then
    // switches the logo on. The class is 3 because the last block sent is 3456 long on the wide
    // kind.
    EXPECT_EQ(Calls(), (Names{"TIREL_Serial_Abrir_PortaEX()", "TIREL_Config_Habilita_LogotipoEX(0)",
                              "TIREL_Config_Logotipo(0...1206, 1206, \"1\")", "TIREL_Config_Logotipo(0...1206, 1206, \"2\")",
                              "TIREL_Config_Logotipo(0...1206, 1206, \"3\")", "TIREL_Config_Logotipo(0...1206, 1206, \"4\")",
                              "TIREL_Config_Logotipo(f...1206, 1206, \"5\")", "TIREL_Config_Logotipo(8...3456, 3456, \"6\")",
                              "TIREL_Config_Logotipo(0...3456, 3456, \"7\")", "TIREL_Obter_Codigo_Nacional_ECF(OUT, OUT)",
                              "TIREL_Config_Habilita_LogotipoEX(3)", "TIREL_Serial_Fechar_Porta()"}));
    // 200 image columns plus one trailing zero column: 201 × 6 = 1206 digits.
    const std::string blank = Repeat("000000", 201);
    // The sixth block is blank, but it follows a dotted fifth, so it is sent with a leading "8".
    const Names expected = {blank, blank, blank, blank, Repeat("f00000", 200) + "000000",
                            "8" + kBlankBlock.substr(1), kBlankBlock};
    EXPECT_EQ(SentBlocks(), expected);
    // The printer keeps the logo and shows it switched on.
    for (size_t block = 0; block < expected.size(); ++block)
        EXPECT_EQ(Kept("logo." + std::to_string(block + 1)), expected[block]) << block + 1;
    EXPECT_EQ(Kept("logo_mode"), "3");
}

// Lengths are (width + 1) × 6: 575 gives 3456, 100 gives 606, 480 gives 2886. At 100 rows there
// are five bands, so blocks 6 and 7 are full blanks of 3456. That last length gives class 3 on the
// wide kind and 2 on the other kind.
TEST_F(LogoConfig, EdgeSizesGiveTheirBlocksAndClass) {
    struct Case {
        const char* name;
        int width, height;
        bool wide;
        std::vector<size_t> lengths;
        const char* sizeClass;
    };
    const Case cases[] = {
        {"575 x 168, wide", 575, 168, true, {3456, 3456, 3456, 3456, 3456, 3456, 3456}, "3"},
        {"100 x 168, wide", 100, 168, true, {606, 606, 606, 606, 606, 606, 606}, "1"},
        {"100 x 168, other", 100, 168, false, {606, 606, 606, 606, 606, 606, 606}, "1"},
        {"480 x 100, wide", 480, 100, true, {2886, 2886, 2886, 2886, 2886, 3456, 3456}, "3"},
        {"480 x 100, other", 480, 100, false, {2886, 2886, 2886, 2886, 2886, 3456, 3456}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the other-kind code left by an earlier case, so a case not marked other runs on
        // the wide kind.
        printer_.Sim().ClearSwitches();
        if (!c.wide) printer_.Sim().Set("printer", "national_code", kOtherKind);
        // Each case overwrites the same file with its own size.
        const std::string logo = Bitmap("logo.bmp", {c.width, c.height, [](int x, int y) { return (x + y) % 3 == 0; }});
        ScriptedFileDialogs choosers;
        choosers.Choose(logo);
        ScriptedMessageBoxes boxes;
        printer_.Sim().ClearJournal();
        UseDialog([&](DialogHandle& d) {
            d.Click(IDC_LOGO_PROCURAR);
            d.Click(IDC_LOGO_GRAVAR);
        });
        EXPECT_EQ(boxes.Count(), 0u);
        std::vector<size_t> lengths;
        for (const std::string& block : SentBlocks()) lengths.push_back(block.size());
        EXPECT_EQ(lengths, c.lengths);
        const auto switches = printer_.Sim().CallsTo(kSwitch);
        // One switch call turns the logo off before the blocks; the other turns it on with the
        // class after them.
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_EQ(switches[0].args[0], "0");
        EXPECT_EQ(switches[1].args[0], c.sizeClass);
    }
}

// The first logo is 8 × 24 with one dot at the top left. Its block 1 is therefore "800000"
// followed by eight zero columns: 9 columns × 6 digits.
TEST_F(LogoConfig, RefusedFilesLeaveTheLastLogo) {
    // First a good logo, whose block 1 begins with a dot in its first column.
    const std::string first = Bitmap("primeiro.bmp", {8, 24, [](int x, int y) { return x == 0 && y == 0; }});
    std::string text = folder_.File("texto.bmp");
    ASSERT_TRUE(orvixtest::WriteFileText(text, "Isto não é uma imagem.\r\n"));
    struct Case {
        const char* name;
        std::string file;
        bool otherKind;
        const char* refusal;
    };
    const Case cases[] = {
        {"not a bitmap", text, false, kUnreadable},
        {"a file cut short", folder_.File("cortado.bmp"), false, kUnreadable},
        {"24-bit colour", Bitmap("cores.bmp", {100, 50, nullptr, 24}), false, kNotBlackAndWhite},
        {"600 x 50 on the wide kind", Bitmap("largo.bmp", {600, 50, nullptr}), false, kTooLargeWide},
        {"600 x 50 on the other kind", Bitmap("largo.bmp", {600, 50, nullptr}), true, kTooLargeOther},
        {"500 x 100 on the other kind", Bitmap("medio.bmp", {500, 100, nullptr}), true, kTooLargeOther},
        {"169 rows", Bitmap("alto.bmp", {100, 169, nullptr}), false, kTooLargeWide},
        {"colour and too wide", Bitmap("grande.bmp", {600, 50, nullptr, 24}), false, kTooLargeWide},
    };
    // The cut file loses its last 10 bytes. It is written before the dialog opens, although its
    // path was taken above.
    const std::string cut = BitmapFile({100, 50, nullptr});
    ASSERT_TRUE(orvixtest::WriteFileText(folder_.File("cortado.bmp"), cut.substr(0, cut.size() - 10)));
    ScriptedFileDialogs choosers;
    choosers.Choose(first);
    ScriptedMessageBoxes boxes;
    // One chosen file and one OK answer per case, queued after the first logo in the order the
    // clicks use them.
    for (const Case& c : cases) {
        choosers.Choose(c.file);
        boxes.Answer(IDOK);
    }
    printer_.Sim().ClearJournal();
    UseDialog([&](DialogHandle& d) {
        d.Click(IDC_LOGO_PROCURAR);
        for (const Case& c : cases) {
            // The printer's kind is asked at each load. Clearing first makes the other kind apply
            // only to the case that sets it.
            printer_.Sim().ClearSwitches();
            if (c.otherKind) printer_.Sim().Set("printer", "national_code", kOtherKind);
            d.Click(IDC_LOGO_PROCURAR);
        }
        d.Click(IDC_LOGO_GRAVAR);
    });
    const auto shown = boxes.Calls();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(shown[i].text, cases[i].refusal);
        EXPECT_EQ(shown[i].caption, "Erro");
        EXPECT_EQ(shown[i].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    // What is written is still the first logo.
    const auto blocks = SentBlocks();
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(blocks[0], "800000" + Repeat("000000", 8));
    // The same 500 x 100 image is taken by a printer of the wide kind.
    printer_.Sim().ClearSwitches();
    choosers.Choose(folder_.File("medio.bmp"));
    printer_.Sim().ClearJournal();
    UseDialog([](DialogHandle& d) {
        d.Click(IDC_LOGO_PROCURAR);
        d.Click(IDC_LOGO_GRAVAR);
    });
    // No new box appeared: the wide kind accepted the 500 × 100 image.
    EXPECT_EQ(boxes.Count(), std::size(cases));
    ASSERT_EQ(SentBlocks().size(), 7u);
    // 500 columns plus one: 501 × 6 = 3006.
    EXPECT_EQ(SentBlocks()[0].size(), 3006u);
}

TEST_F(LogoConfig, NothingIsWrittenBeforeALogoIsChosen) {
    ScriptedFileDialogs choosers;
    // The file chooser is cancelled, so no logo is loaded. Writing must then refuse with a box and
    // make no printer call at all, not even opening the port.
    choosers.Cancel();
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    printer_.Sim().ClearJournal();
    UseDialog([](DialogHandle& d) {
        d.Click(IDC_LOGO_PROCURAR);  // cancelled
        d.Click(IDC_LOGO_GRAVAR);
    });
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro! Nenhum logotipo selecionado!");
    EXPECT_EQ(boxes.Last().caption, "Erro");
    EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Calls(), Names{});
}

TEST_F(LogoConfig, AFailureWhileWritingLeavesTheLogoOffAndThePortClosed) {
    struct Case {
        const char* name;
        const char* failing;
        const char* callNumber;
        size_t blocksSent;
        Names switches;  // the classes asked for
    };
    // `fail_on` fails that numbered call of the export. The printer's kind is asked once at
    // loading, so its second call is the one during writing, after all seven blocks. A failed call
    // is still journaled, so "the fourth block" counts four calls.
    const Case cases[] = {
        {"switching it off first", kSwitch, "1", 0, {"0"}},
        {"the fourth block", kBlock, "4", 4, {"0"}},
        {"the seventh block", kBlock, "7", 7, {"0"}},
        {"the printer's kind", "TIREL_Obter_Codigo_Nacional_ECF", "2", 7, {"0"}},
        {"switching it on", kSwitch, "2", 7, {"0", "3"}},
    };
    const std::string logo = Bitmap("logo.bmp", {100, 30, [](int x, int y) { return x == y; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer_.Sim().ClearSwitches();
        // Clearing first removes the previous case's failing call before this case sets its own.
        printer_.Sim().Set(c.failing, "fail_on", c.callNumber);
        ScriptedFileDialogs choosers;
        choosers.Choose(logo);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        printer_.Sim().ClearJournal();
        UseDialog([&](DialogHandle& d) {
            d.Click(IDC_LOGO_PROCURAR);
            d.Click(IDC_LOGO_GRAVAR);
        });
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, kWriteFailed);
        EXPECT_EQ(boxes.Last().caption, "Erro!");
        EXPECT_EQ(boxes.Last().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(printer_.Sim().CallsTo(kBlock).size(), c.blocksSent);
        Names switches;
        for (const auto& call : printer_.Sim().CallsTo(kSwitch)) switches.push_back(call.args[0]);
        EXPECT_EQ(switches, c.switches);
        // The port is closed last in every case, wherever the failure came.
        EXPECT_EQ(Calls().back(), "TIREL_Serial_Fechar_Porta()");
        EXPECT_EQ(Kept("logo_mode"), "0");
    }
}

TEST_F(LogoConfig, WithoutAPrinterTheSmallerLimitHolds) {
    // Opening the port returns 2, so every action stops at "no printer".
    printer_.Sim().Set("TIREL_Serial_Abrir_PortaEX", "result", "2");
    ScriptedFileDialogs choosers;
    choosers.Choose(Bitmap("medio.bmp", {500, 100, nullptr})).Choose(Bitmap("pequeno.bmp", {100, 50, nullptr}));
    ScriptedMessageBoxes boxes;
    // Five boxes are expected: two loads give four, then writing and disabling give one each.
    for (int i = 0; i < 5; ++i) boxes.Answer(IDOK);
    printer_.Sim().ClearJournal();
    UseDialog([](DialogHandle& d) {
        // With the kind unknown, the smaller limit of 480 refuses the 500-pixel width.
        d.Click(IDC_LOGO_PROCURAR);      // no printer, then too wide for the other kind
        d.Click(IDC_LOGO_PROCURAR);      // no printer, then taken
        d.Click(IDC_LOGO_GRAVAR);        // no printer
        d.Click(IDC_LOGO_DESABILITAR);   // no printer
    });
    Names texts;
    for (const auto& box : boxes.Calls()) texts.push_back(box.text);
    EXPECT_EQ(texts, (Names{kNoPrinter, kTooLargeOther, kNoPrinter, kNoPrinter, kNoPrinter}));
    for (const auto& box : boxes.Calls()) EXPECT_EQ(box.caption, "Erro");
    // Only the port was tried: nothing else, and no port to close.
    EXPECT_EQ(Calls(), Names(4, "TIREL_Serial_Abrir_PortaEX()"));
}

TEST_F(LogoConfig, DisablingSwitchesTheLogoOff) {
    // The logo is switched on with class 2 straight through the DLL, so disabling has something to
    // turn off.
    ASSERT_EQ(g_Printer.TIREL_Serial_Abrir_PortaEX(), 0);
    ASSERT_EQ(g_Printer.TIREL_Config_Habilita_LogotipoEX(2), 0);
    g_Printer.TIREL_Serial_Fechar_Porta();
    ASSERT_EQ(Kept("logo_mode"), "2");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Names first;
    UseDialog([&](DialogHandle& d) {
        printer_.Sim().ClearJournal();
        d.Click(IDC_LOGO_DESABILITAR);
        first = Calls();
        // A printer that refuses is said, not taken as done.
        printer_.Sim().Set(kSwitch, "result", "3");
        printer_.Sim().ClearJournal();
        d.Click(IDC_LOGO_DESABILITAR);
    });
    // A successful disable shows no box.
    EXPECT_EQ(first, (Names{"TIREL_Serial_Abrir_PortaEX()", "TIREL_Config_Habilita_LogotipoEX(0)",
                            "TIREL_Serial_Fechar_Porta()"}));
    // Still 0 after the refused second attempt.
    EXPECT_EQ(Kept("logo_mode"), "0");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Erro ao gravar logotipo. \nComando não permitido no estado atual da impressora..");
    EXPECT_EQ(Calls().back(), "TIREL_Serial_Fechar_Porta()");
}

TEST_F(LogoConfig, ThePreviewShowsTheLogoInItsFrame) {
    // 120 x 40: black left half, white right half.
    const std::string logo = Bitmap("logo.bmp", {120, 40, [](int x, int) { return x < 60; }});
    ScriptedFileDialogs choosers;
    choosers.Choose(logo);
    ScriptedMessageBoxes boxes;
    COLORREF border = 0, sheetBefore = 0, left = 0, right = 0, sheetAfter = 0;
    RECT preview = {}, client = {}, button = {};
    UseDialog([&](DialogHandle& d) {
        HWND control = d.Item(IDC_LOGO_PREVIEW);
        RECT frame = {};
        ::GetClientRect(control, &frame);
        // The centre of the frame. If the 120-pixel logo is centred and drawn one to one, it spans
        // cx-60 to cx+60. Then cx-30 falls in the black half, cx+30 in the white half, and cx-70
        // on the sheet beside the logo.
        const int cx = frame.right / 2, cy = frame.bottom / 2;
        auto pixel = [&](int x, int y) {
            // A device context is taken for each read and released right after it.
            HDC dc = ::GetDC(control);
            const COLORREF colour = ::GetPixel(dc, x, y);
            ::ReleaseDC(control, dc);
            return colour;
        };
        border = pixel(1, 1);
        sheetBefore = pixel(cx - 30, cy);
        d.Click(IDC_LOGO_PROCURAR);
        ::RedrawWindow(d.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        left = pixel(cx - 30, cy);
        right = pixel(cx + 30, cy);
        sheetAfter = pixel(cx - 70, cy);
        preview = orvixtest::RectIn(d.Hwnd(), control);
        ::GetClientRect(d.Hwnd(), &client);
        button = orvixtest::RectIn(d.Hwnd(), d.Item(IDC_LOGO_PROCURAR));
    });
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(border, RGB(0x3f, 0x7f, 0xb6));
    EXPECT_EQ(sheetBefore, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(left, RGB(0, 0, 0));
    EXPECT_EQ(right, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(sheetAfter, RGB(0xFF, 0xFF, 0xFF));
    // The frame holds the largest logo and lies above the buttons, inside the window.
    EXPECT_GE(preview.right - preview.left, 575 + 2 * 8);
    EXPECT_GE(preview.bottom - preview.top, 168 + 2 * 8);
    EXPECT_LE(preview.right, client.right);
    EXPECT_LE(preview.bottom, button.top);
}

}  // namespace
