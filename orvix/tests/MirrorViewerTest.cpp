/*
 * Checks the mirror viewer's readers and its dialog against files written into a test folder by
 * the ViewerTest fixture. TextLineReader is compared piece by piece with text-mode fgets on random
 * files, and its Find with a search over those pieces. CMirrorFileReader's whole-line count and
 * 50-line pages are checked on short, over-long and multi-gigabyte files. The dialog tests run
 * C_MIRRORview modally: UiScript callbacks act once the captioned window appears, and scripted
 * message boxes and file choosers answer in the order their answers were queued. The shared
 * g_MirrorReader shows when the viewer opens and closes its file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "C_MIRRORview.h"
#include "DialogDriver.h"
#include "MirrorFile.h"
#include "MirrorFileReader.h"
#include "MirrorLines.h"
#include "ScriptedUi.h"
#include "TextLineReader.h"
#include "TextScan.h"
#include "ViewerTestSupport.h"

using winui::test::DialogHandle;
using winui::test::ScriptedFileDialogs;
using winui::test::ScriptedMessageBoxes;
using winui::test::UiScript;

using orvixtest::kCooColumn;
using orvixtest::kLineBytes;
using orvixtest::LineName;
using orvixtest::MirrorLine;
using orvixtest::NumberedMirror;

namespace {

// UiScript finds the dialog by this caption, so it must match the window title byte for byte.
const char kCaption[] = "Visualiação dos Espelhos";
// Returns the text before the first CR LF, or the whole page when there is none.
std::string FirstLine(const std::string& page) { return page.substr(0, page.find("\r\n")); }

// Sends WM_VSCROLL with the bar's handle as lParam, as the bar itself would, and with the thumb
// position in the high word of wParam.
void Scroll(DialogHandle& d, WORD request, WORD thumb = 0) {
    ::SendMessageA(d.Hwnd(), WM_VSCROLL, MAKEWPARAM(request, thumb),
                   reinterpret_cast<LPARAM>(d.Item(IDC_MIRROR_SCROLL)));
}

int ScrollPosition(DialogHandle& d) { return ::GetScrollPos(d.Item(IDC_MIRROR_SCROLL), SB_CTL); }

// Converts the control's screen rectangle to the dialog's client coordinates; the two POINTs are
// the rectangle's corners.
RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect = {};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Pieces of a file as read: their texts and whether each took its line end.
struct Reads {
    std::vector<std::string> texts;
    std::vector<bool> endsLine;
};

// What fgets gives on a text-mode stream.
Reads ByFgets(const std::string& path, size_t maxChars) {
    Reads reads;
    FILE* file = std::fopen(path.c_str(), "r");
    std::vector<char> buffer(maxChars + 1);
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), file)) {
        // Building the string from the C buffer stops at the first NUL, so a piece holding a NUL
        // loses its tail and its '\n'. The NUL rounds therefore do not compare endsLine.
        std::string text = buffer.data();
        // A piece ending in '\n' took its line end; the '\n' is dropped and recorded in endsLine
        // instead.
        const bool ends = !text.empty() && text.back() == '\n';
        if (ends) text.pop_back();
        reads.texts.push_back(text);
        reads.endsLine.push_back(ends);
    }
    std::fclose(file);
    return reads;
}

// Reads in binary mode so the reader sees raw CR bytes and has to handle them itself. `block` is
// the reader's buffer size, and the caller also passes 0.
Reads ByReader(const std::string& path, size_t maxChars, size_t block) {
    Reads reads;
    FILE* file = std::fopen(path.c_str(), "rb");
    TextLineReader reader(file, maxChars, block);
    TextPiece piece;
    while (reader.Next(piece)) {
        reads.texts.emplace_back(piece.text, piece.length);
        reads.endsLine.push_back(piece.endsLine);
    }
    std::fclose(file);
    return reads;
}

class MirrorViewer : public orvixtest::ViewerTest {};

}  // namespace

// The line reader must give exactly what fgets gives on a text-mode stream,
// block boundaries, CR LF, lone CRs, NULs and over-long lines included, and its
// search must agree with it whichever way the processor scans.
TEST_F(MirrorViewer, LinesAndSearchesMatchTextModeReads) {
    // A fixed seed makes every round's file the same on each run, so a failure can be reproduced.
    std::mt19937 random(20240102);
    const char alphabet[] = "aaaaaaaaCCCOOOO::00112   \r\n\n\n\n";
    const std::string key = "COO:01";
    // Gives a value from 0 to limit - 1.
    auto below = [&](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    for (int round = 0; round < 60; ++round) {
        // 20: every group looked at closely; 200 and 1022: groups passed over between long lines.
        const size_t maxChars = std::vector<size_t>{20, 200, 1022}[round % 3];
        // Every other file has NULs, which hide whether a piece took its line end.
        const bool nuls = round % 2 == 1;
        // Files grow with maxChars, up to maxChars * 6 + 599 bytes; for maxChars 20 that is 719.
        const int size = below(static_cast<int>(maxChars) * 6 + 600);
        std::string bytes;
        while (static_cast<int>(bytes.size()) < size) {
            // Out of 100 picks: 0 to 2 add the key. 3 adds a NUL in NUL rounds and otherwise falls
            // through to CR LF, as 4 does. 5 adds a run longer than maxChars, and the rest add one
            // alphabet character.
            const int pick = below(100);
            if (pick < 3) bytes += key;
            else if (pick < 4 && nuls) bytes += '\0';
            else if (pick < 5) bytes += "\r\n";
            else if (pick < 6) bytes += std::string(maxChars + static_cast<size_t>(below(80)), 'x');
            else bytes += alphabet[below(sizeof(alphabet) - 1)];
        }
        const std::string path = Write("pedacos.txt", bytes);
        const Reads expected = ByFgets(path, maxChars);
        // The search column varies from 0 to 12, across and beyond where the key tends to sit.
        const size_t column = static_cast<size_t>(below(13));
        int64_t expectedHit = -1;
        // The expected hit is the first fgets piece, with its '\n' restored, that holds the key at
        // or after the column. Pieces no longer than the column cannot match.
        for (size_t i = 0; i < expected.texts.size() && expectedHit < 0; ++i) {
            const std::string read = expected.texts[i] + (expected.endsLine[i] ? "\n" : "");  // as fgets left it
            if (read.size() > column && read.find(key, column) != std::string::npos) expectedHit = static_cast<int64_t>(i);
        }
        // The buffer sizes 0, 256 and 4096 put buffer edges at different places within lines and
        // CR LF pairs, and the pieces must not change with them.
        for (const size_t block : {size_t{0}, size_t{256}, size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", block " << block << ", column " << column);
            const Reads reads = ByReader(path, maxChars, block);
            EXPECT_EQ(reads.texts, expected.texts);
            if (!nuls) {
                EXPECT_EQ(reads.endsLine, expected.endsLine);
            }
            for (const TextScan scan : {TextScan::Portable, TextScan::Sse2, TextScan::Avx2}) {
                if (!UseTextScan(scan)) continue;
                FILE* file = std::fopen(path.c_str(), "rb");
                // Find runs on a fresh reader, so the index it returns counts pieces from the
                // file's start.
                EXPECT_EQ(TextLineReader(file, maxChars, block).Find(key, column), expectedHit)
                    << "scan " << static_cast<int>(scan);
                std::fclose(file);
            }
        }
    }
}

TEST_F(MirrorViewer, PageShowsFiftyLinesOfAtMostFiftySixCharacters) {
    std::string file = NumberedMirror(60);
    file.replace(58 * 3, 56, std::string(70, 'w'));  // line 3 runs to 70 characters
    const std::string path = Write("espelho.txt", file);
    CMirrorFileReader reader;
    // 60 * 58 + 14 = 3494 bytes, and 3494 / 58 is still 60.
    EXPECT_EQ(reader.Open(path.c_str()), 60);  // the longer line adds 14 bytes: still 60 whole lines
    std::string page = reader.ReadPage(1);
    EXPECT_EQ(page.size(), 50u * 58);
    EXPECT_EQ(FirstLine(page), LineName(1) + std::string(46, ' '));
    EXPECT_EQ(page.substr(2 * 58, 58), std::string(56, 'w') + "\r\n");
    page = reader.ReadPage(50);  // byte 2900: 44 characters into line 49, after the longer line
    EXPECT_EQ(FirstLine(page), std::string(12, ' '));
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 11);
    // A page starting past the last line is empty.
    EXPECT_STREQ(reader.ReadPage(61), "");
    reader.Close();
}

TEST_F(MirrorViewer, PagesOfAFileOfSeveralGigabytesOpenAtOnce) {
    // Sparse: over 4 GB of lines without writing them, the last twenty real.
    const int64_t records = (int64_t{5} << 30) / kLineBytes;
    const std::string path = folder_.File("grande.txt");
    FILE* file = std::fopen(path.c_str(), "wb");
    // The seek lands on the first of the last twenty records, so those are the only bytes written.
    ASSERT_TRUE(SeekFile(file, (records - 20) * kLineBytes));
    for (int64_t line = records - 20; line < records; ++line)
        std::fputs(MirrorLine("LINHA " + std::to_string(line)).c_str(), file);
    std::fclose(file);

    CMirrorFileReader reader;
    // The whole-line count comes from a file size above 4 GB, which the reader must hold in 64
    // bits.
    EXPECT_EQ(reader.Open(path.c_str()), records);
    // Only twenty records remain from here, so the page is short: 20 * 58 bytes.
    const std::string page = reader.ReadPage(records - 20);
    EXPECT_EQ(FirstLine(page), MirrorLine("LINHA " + std::to_string(records - 20)).substr(0, 56));
    EXPECT_EQ(page.size(), 20u * 58);
    reader.Close();
}

TEST_F(MirrorViewer, OpensOnTheFileSecondLineAndScrollsOverTheWholeFile) {
    C_MIRRORview viewer;
    SetPath(viewer, Write("espelho.txt", NumberedMirror(1000)));
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        EXPECT_TRUE(d.IsVisible(IDC_MIRROR_PAGE));
        EXPECT_TRUE(d.IsVisible(IDC_MIRROR_SCROLL));
        EXPECT_TRUE(d.IsChecked(IDC_MIRROR_COO));
        const std::string page = d.Text(IDC_MIRROR_PAGE);
        EXPECT_EQ(FirstLine(page), MirrorLine(LineName(1)).substr(0, 56));
        EXPECT_EQ(page.size(), 50u * 58);
        EXPECT_EQ(ScrollPosition(d), 1);
        Scroll(d, SB_THUMBTRACK, 101);
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10), LineName(11));
        EXPECT_EQ(ScrollPosition(d), 110);
        Scroll(d, SB_THUMBTRACK, 9800);
        Scroll(d, SB_PAGEDOWN);
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10), LineName(980));
        // One line up gives 979, and the bar position follows at 979 / 0.1.
        Scroll(d, SB_LINEUP);
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10), LineName(979));
        EXPECT_EQ(ScrollPosition(d), 9790);
        // The shared reader keeps the file open while the dialog shows.
        EXPECT_NE(g_MirrorReader.file, nullptr);
        d.Close();
    });
    // Closing the dialog ends DoModal with IDCANCEL.
    EXPECT_EQ(viewer.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(viewer.m_szFilePath, folder_.File("espelho.txt"));
}

TEST_F(MirrorViewer, ClosesTheReaderFileWhenItEnds) {
    {
        C_MIRRORview viewer;
        SetPath(viewer, Write("espelho.txt", NumberedMirror(30)));
        UiScript script;
        script.OnWindow(kCaption, [](DialogHandle& d) { d.Close(); });
        viewer.DoModal();
        // The file is still open after DoModal returns; only the viewer's destruction at the end
        // of the block closes it.
        EXPECT_NE(g_MirrorReader.file, nullptr);
    }
    EXPECT_EQ(g_MirrorReader.file, nullptr);
}

TEST_F(MirrorViewer, SearchesByCooAndByDate) {
    std::string file = NumberedMirror(1000, {{500, "COO:000123"}});
    file.replace(58 * 4 + 20, 10, "  1/2/2024");
    C_MIRRORview viewer;
    SetPath(viewer, Write("espelho.txt", file));
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_MIRROR_LABEL), "COO:");
        // The search text is trimmed before use: the box later reads "123".
        d.SetText(IDC_MIRROR_SEARCH, "  123 ");
        d.Click(IDC_MIRROR_LOCALIZAR);
        std::string page = d.Text(IDC_MIRROR_PAGE);
        EXPECT_EQ(FirstLine(page).substr(0, 10), LineName(490));
        EXPECT_EQ(page.substr(49 * 58, 10), LineName(539));
        EXPECT_EQ(ScrollPosition(d), 4900);  // 490 / 0.1
        EXPECT_EQ(d.Text(IDC_MIRROR_SEARCH), "123");

        d.Click(IDC_MIRROR_DATA);
        EXPECT_EQ(d.Text(IDC_MIRROR_LABEL), "DATA:");
        EXPECT_TRUE(d.IsVisible(IDC_MIRROR_FORMAT));
        d.SetText(IDC_MIRROR_SEARCH, "1/2/2024");
        d.Click(IDC_MIRROR_LOCALIZAR);
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10), LineName(0));
        EXPECT_EQ(ScrollPosition(d), 1);  // position 0 is below the bar's range

        // Going back to COO hides the date format hint.
        d.Click(IDC_MIRROR_COO);
        EXPECT_EQ(d.Text(IDC_MIRROR_LABEL), "COO:");
        EXPECT_FALSE(d.IsVisible(IDC_MIRROR_FORMAT));
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(script.AllDone());
}

TEST_F(MirrorViewer, BlankSearchesAndMissesLeaveThePage) {
    C_MIRRORview viewer;
    SetPath(viewer, Write("espelho.txt", NumberedMirror(1000, {{500, "COO:000123"}})));
    ScriptedMessageBoxes boxes;
    // One OK is queued for each of the three boxes the failed searches raise.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        // Moves away from the top first, so that a search which changed the page would show.
        Scroll(d, SB_THUMBTRACK, 3001);
        const std::string page = d.Text(IDC_MIRROR_PAGE);
        const int position = ScrollPosition(d);
        d.SetText(IDC_MIRROR_SEARCH, "   ");
        d.Click(IDC_MIRROR_LOCALIZAR);
        d.SetText(IDC_MIRROR_SEARCH, "124");
        d.Click(IDC_MIRROR_LOCALIZAR);
        d.Click(IDC_MIRROR_DATA);
        d.SetText(IDC_MIRROR_SEARCH, "31/12/2099");
        d.Click(IDC_MIRROR_LOCALIZAR);
        // Neither a blank field nor a miss changes the page or the bar.
        EXPECT_EQ(d.Text(IDC_MIRROR_PAGE), page);
        EXPECT_EQ(ScrollPosition(d), position);
        d.Close();
    });
    viewer.DoModal();
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"Campo não preenchido.", "Procurar"}, {"COO não encontrado!", "Localizar"}, {"Data não encontrada!", "Localizar"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].text, expected[i].first);
        EXPECT_EQ(calls[i].caption, expected[i].second);
        EXPECT_EQ(calls[i].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
}

TEST_F(MirrorViewer, MissingFileAsksForAnEarlierReading) {
    struct Case {
        const char* what;
        int answer;
        bool choose;  // false: the chooser is cancelled
        bool chosenExists;
        INT_PTR result;
        bool pageShown;
    } const cases[] = {
        {"No ends the viewer", IDNO, false, false, IDCANCEL, false},
        {"cancelled chooser: an empty page", IDYES, false, false, IDCANCEL, true},
        {"chosen file missing too", IDYES, true, false, IDCANCEL, false},
        {"chosen file shown", IDYES, true, true, IDCANCEL, true},
    };
    const std::string other = Write("anterior.txt", NumberedMirror(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetCurrentDirectoryA(startFolder_.c_str());
        C_MIRRORview viewer;
        SetPath(viewer, Missing());
        // Only a chosen file that is also missing raises a second box, answered OK.
        const bool secondFailure = c.choose && !c.chosenExists;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        if (secondFailure) boxes.Answer(IDOK);
        ScriptedFileDialogs choosers;
        if (c.choose)
            choosers.Choose(c.chosenExists ? other : folder_.File("outra.txt"));
        else if (c.answer == IDYES)
            choosers.Cancel();
        bool pageShown = false;
        std::string page;
        UiScript script;
        // The window is scripted only after a Yes, because after a No the dialog never appears.
        if (c.answer == IDYES)
            script.OnWindow(kCaption, [&](DialogHandle& d) {
                pageShown = d.IsVisible(IDC_MIRROR_PAGE) && d.IsVisible(IDC_MIRROR_SCROLL);
                page = d.Text(IDC_MIRROR_PAGE);
                d.Close();
            });
        EXPECT_EQ(viewer.DoModal(), c.result);
        EXPECT_EQ(pageShown, c.pageShown);
        EXPECT_EQ(FirstLine(page).substr(0, 10), c.chosenExists ? LineName(1) : "");

        // The fixture helper checks the prompt, the chooser titled "Abrir Espelhos" and the second
        // failure against what was queued.
        ASSERT_NO_FATAL_FAILURE(
            ExpectEarlierReadingAsked(boxes, choosers, "Abrir Espelhos", c.answer == IDYES, secondFailure));
        // A choice makes the data folder current.
        EXPECT_EQ(orvixtest::CurrentFolder() == folder_.Path(), c.choose);
    }
}

TEST_F(MirrorViewer, OpensAnotherReading) {
    C_MIRRORview viewer;
    SetPath(viewer, Write("espelho.txt", NumberedMirror(100)));
    const std::string other = Write("outra.txt", MirrorLine("OUTRA 0") + MirrorLine("OUTRA 1"));
    // Neither the DLL's folder nor the fallback can be used: the viewer's check gives "??".
    printer_.Sim().Reset();
    // The printer setting points at a folder that does not exist.
    printer_.Sim().Set("state", "setting.Path", folder_.File("nada"));
    ScriptedFileDialogs choosers;
    // The three clicks of Abrir meet these answers in order: a cancel, a path of over 1100
    // characters, then the other file.
    choosers.Cancel().Choose("Z:\\" + std::string(1100, 'p') + ".txt").Choose(other);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        d.Click(IDC_MIRROR_ABRIR);  // cancelled: the page comes back
        EXPECT_TRUE(d.IsVisible(IDC_MIRROR_PAGE));
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10), LineName(1));
        // The viewer refuses the over-long path and hides the page. This is the only message box
        // raised.
        d.Click(IDC_MIRROR_ABRIR);  // a path too long for the viewer
        EXPECT_FALSE(d.IsVisible(IDC_MIRROR_PAGE));
        d.Click(IDC_MIRROR_ABRIR);
        EXPECT_TRUE(d.IsVisible(IDC_MIRROR_PAGE));
        EXPECT_EQ(FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 7), "OUTRA 1");
        EXPECT_EQ(ScrollPosition(d), 1);  // a file of two lines
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(script.AllDone());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Leitura não encontrada!");
    EXPECT_EQ(viewer.m_szFilePath, other);
    // No data folder: the chooser leaves the current folder alone.
    EXPECT_EQ(orvixtest::CurrentFolder(), startFolder_);
}

TEST_F(MirrorViewer, LaysOutAColumnAtTheScreenTopLeft) {
    C_MIRRORview viewer;
    SetPath(viewer, Write("espelho.txt", NumberedMirror(100)));
    UiScript script;
    script.OnWindow(kCaption, [&](DialogHandle& d) {
        RECT window = {};
        ::GetWindowRect(d.Hwnd(), &window);
        EXPECT_EQ(window.left, 0);
        EXPECT_EQ(window.top, 0);
        EXPECT_EQ(window.right, 490);
        const RECT page = ClientRectOf(d.Hwnd(), d.Item(IDC_MIRROR_PAGE));
        const RECT bar = ClientRectOf(d.Hwnd(), d.Item(IDC_MIRROR_SCROLL));
        EXPECT_EQ(page.left, 10);
        EXPECT_EQ(page.top, 90);
        EXPECT_EQ(page.right - page.left, 450);
        EXPECT_EQ(bar.left, 460);
        EXPECT_EQ(bar.right - bar.left, 20);
        EXPECT_EQ(bar.bottom, page.bottom);
        // The receipts' columns line up.
        EXPECT_TRUE(winui::test::IsFixedPitch(
            reinterpret_cast<HFONT>(::SendMessageA(d.Item(IDC_MIRROR_PAGE), WM_GETFONT, 0, 0))));
        // Sized for the maximised client height H: the page H - 150 high, the window H - 15.
        EXPECT_EQ((window.bottom - window.top) - (page.bottom - page.top), 135);
        // The page's text stands on pale yellow.
        HDC dc = ::CreateCompatibleDC(nullptr);
        ::SendMessageA(d.Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(d.Item(IDC_MIRROR_PAGE)));
        EXPECT_EQ(::GetBkColor(dc), RGB(253, 245, 171));
        ::DeleteDC(dc);
        d.Close();
    });
    viewer.DoModal();
    EXPECT_TRUE(script.AllDone());
}

TEST_F(MirrorViewer, CooSearchInTheViewerLooksOnlyFromColumn45) {
    struct Case {
        const char* what;
        std::string file;
        const char* firstShown;  // nullptr: "COO não encontrado!" and the page stays
    };
    // Line 3 holds the number left of the column; line 300 (when there) at its place.
    std::string leftOnly = NumberedMirror(400);
    leftOnly.replace(58 * 3 + 11, 10, "COO:000123");
    std::string both = NumberedMirror(400, {{300, "COO:000123"}});
    both.replace(58 * 3 + 11, 10, "COO:000123");
    const Case cases[] = {{"left of the column and in it", both, "LINHA 0290"},
                          {"only left of the column", leftOnly, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C_MIRRORview viewer;
        SetPath(viewer, Write("espelho.txt", c.file));
        ScriptedMessageBoxes boxes;
        if (!c.firstShown) boxes.Answer(IDOK);
        std::string first;
        UiScript script;
        script.OnWindow(kCaption, [&](DialogHandle& d) {
            d.SetText(IDC_MIRROR_SEARCH, "123");
            d.Click(IDC_MIRROR_LOCALIZAR);
            first = FirstLine(d.Text(IDC_MIRROR_PAGE)).substr(0, 10);
            d.Close();
        });
        viewer.DoModal();
        EXPECT_EQ(first, c.firstShown ? c.firstShown : "LINHA 0001");
        ASSERT_EQ(boxes.Count(), c.firstShown ? 0u : 1u);
        if (!c.firstShown) {
            EXPECT_EQ(boxes.Last().text, "COO não encontrado!");
        }
    }
}
